// Variable information of the package's data files, read without the engine:
// open a file, take its variables one by one, close it.
#pragma once
#include <cstddef>
#include <cstdint>

// One variable as the calling modules receive it; its byte layout (162
// bytes, no padding) is shared with them.
#pragma pack(push, 1)
struct SysVarInfo {
  char name[9];           // the stored name without trailing blanks and NULs, terminated
  int32_t type;           // 0 numeric, n > 0 a string of width n
  int32_t printFormat;    // as stored
  char label[121];        // at most 120 characters, terminated; empty without a label
  uint8_t missing[3][8];  // missing values, in the package's byte order
};
#pragma pack(pop)
static_assert(sizeof(SysVarInfo) == 162);
static_assert(offsetof(SysVarInfo, type) == 9);
static_assert(offsetof(SysVarInfo, printFormat) == 13);
static_assert(offsetof(SysVarInfo, label) == 17);
static_assert(offsetof(SysVarInfo, missing) == 138);

// The reading handle; opaque to the caller.
struct SysInfoHandle;

extern "C" {

// Opens the data file and reads its header.  *status: 0 ok, 1 the file cannot
// be opened, 2 not a data file of either layout, 3 read error, 4 no memory.
// The handle, or null when the status is not 0.
SysInfoHandle* _SYSINFOPEN(const char* path, int16_t* status);
// The next variable: 0 stored in *out, -1 no more variables, 1 not a valid
// handle, 3 read error (the handle is then good only for closing).
int16_t _SYSINFGETVAR(SysInfoHandle* handle, SysVarInfo* out);
// Closes the file and frees the handle *handle: 0 closed, 1 not a valid
// handle (nothing done), 2 closing the file failed (freed all the same).
// *handle becomes null unless the result is 1.
int16_t _SYSINFCLOSE(SysInfoHandle** handle);

}  // extern "C"
