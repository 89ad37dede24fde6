// Shut-down of the library: temporary files, every procedure dialog and
// image, the dictionary, the library heap and the definition file.
#include <cstring>
#include <string>

#include "engine/library_state.h"
#include "platform/quoripc.h"
#include "platform/quorxvtw.h"
#include "platform/win16.h"
#include "quordlg/control_helpers.h"
#include "quordlg/dictionary.h"
#include "quordlg/engine.h"

namespace {

// True when path names a file directly inside the engine's temporary directory.
bool inTemporaryDirectory(const std::string& path) {
  char buffer[257] = {};
  QUORIPC_43(buffer, 256);
  std::string dir(buffer, strnlen(buffer, sizeof buffer - 1));
  if (dir.empty()) return false;
  if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
  if (path.size() <= dir.size() || path.compare(0, dir.size(), dir) != 0) return false;
  return path.find_first_of("\\/", dir.size()) == std::string::npos;
}

// Procedure 55's control 75 names a temporary file; it goes only when its kept
// text is the very path the library recorded, inside the temporary directory.
void deleteRecordedTempFile() {
  const ProcRecord& rec = _PROCEDUREVECTOR[55];
  if (!rec.loaded() || !rec.kept || g_recordedTempFile.empty()) return;
  const int32_t idx = _LGETCTLINDEXINPROCVEC(55, 75);
  if (idx < 0 || size_t(idx) >= rec.kept->rec.size()) return;
  const std::string& text = rec.kept->rec[size_t(idx)].text.s;
  if (text.empty() || text != g_recordedTempFile || !inTemporaryDirectory(text)) return;
  OFSTRUCT of;
  OpenFile(text.c_str(), &of, OF_DELETE);
}

}  // namespace

extern "C" {

void _VDIALOGCLOSE() {
  deleteRecordedTempFile();
  OFSTRUCT of;
  OpenFile("c:\\reorder.tmp", &of, OF_DELETE);

  _VDISABLEDLGMENUS(1);
  _CLOSEDLGDICT();
  _CLOSEDLGMISCHEAP();

  _CLEANUPARROWBUTTON();
  if (g_cbf.fd != -1) _CLOSECBFFILE(&g_cbf);
  if (g_procMap != nullptr) XVT_FREE(g_procMap);
  g_procMap = nullptr;
  g_procMapSize = 0;
  g_mapEntriesInUse = 0;
}

}  // extern "C"
