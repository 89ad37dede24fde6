// Reader of the dialog-definition file "QUORDLG.CBF".
#pragma once
#include <cstdint>

extern "C" {

struct CbfHandle {
  int16_t magic = 0;     // 0x9317 when filled
  int16_t one = 0;       // 1
  int16_t fd = -1;       // descriptor, -1 when closed
  int16_t entries = 0;   // N, map entries
  int16_t trace = 0;     // nonzero: the readers trace file positions
};

// Result codes of _OPENCBFFILE.
enum : int16_t {
  CBF_OK = 0, CBF_CANNOT_OPEN = 1, CBF_BAD_VERSION = 2, CBF_BAD_REVISION = 3, CBF_BAD_MAGIC = 4,
  CBF_READ_ERROR = 5, CBF_MAP_TOO_BIG = 6, CBF_NO_HANDLE = 7
};

// path null: "QUORDLG.CBF" in the current directory.  map null: size query
// (capacity receives N x 18, the file is closed).  Otherwise the map is read
// and the file stays open.
int16_t _OPENCBFFILE(const char* path, int16_t update, uint8_t* map, uint16_t* capacity, int16_t trace,
                     CbfHandle* handle);
int16_t _CLOSECBFFILE(CbfHandle* handle);
// head: 16 int32 counts of the procedure block.
int16_t _READCBFPROCHEAD(int32_t proc, const uint8_t* map, int32_t* head, CbfHandle* handle);
// buffer null: *size receives the size.  Otherwise *size is the capacity.
int16_t _READCBFDIALOGS(int32_t proc, const uint8_t* map, const int32_t* head, uint8_t* buffer, int32_t* size,
                        CbfHandle* handle);
int16_t _READCBFOPSANDSYNTAX(int32_t proc, const uint8_t* map, const int32_t* head, uint8_t* buffer,
                             int32_t* size, CbfHandle* handle);
int16_t _CBFTRACE(int16_t level, const char* format, ...);

}  // extern "C"
