// Library-wide state: the exported variables of the dialog engine and the
// state that start-up, the menu commands and dialog opening keep.
#include "engine/library_state.h"

#include <vector>

#include "platform/quorxvtw.h"
#include "quordlg/control_helpers.h"
#include "quordlg/engine.h"

extern "C" {
ProcRecord _PROCEDUREVECTOR[kProcCount];
HEAP _SYNTAXPOOL = 0;
char _CDECIMAL = '.';
char _CNUMIDCHAR = 0, _CSSTRIDCHAR = 0, _CLSTRIDCHAR = 0;
char _CNUMIDCHARALT = 0, _CSSTRIDCHARALT = 0, _CLSTRIDCHARALT = 0;
int32_t _IPERIODICITY = 0;
const uint8_t* _PDATEVAR = nullptr;
}

int16_t g_initialised = 0;
CbfHandle g_cbf;
uint8_t* g_procMap = nullptr;
uint16_t g_procMapSize = 0;
int16_t g_mapEntriesInUse = 0;
int16_t g_fakeDict = 0;
int16_t g_modality = 0;
int32_t g_openingDialog = 0;
int32_t g_openingProc = 0;
std::string g_recordedTempFile;

namespace {
std::vector<void (*)()>& resetHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}
}  // namespace

void registerLibraryReset(void (*reset)()) {
  if (reset != nullptr) resetHooks().push_back(reset);
}

void resetLibraryForTests() {
  // Images and pools first: their blocks live in the library heap.
  for (ProcRecord& rec : _PROCEDUREVECTOR) rec = ProcRecord{};
  for (void (*hook)() : resetHooks()) hook();
  _CLOSEDLGMISCHEAP();
  _CLEANUPARROWBUTTON();  // start-up registers the class and makes its bitmap

  if (g_cbf.fd != -1) _CLOSECBFFILE(&g_cbf);
  g_cbf = CbfHandle{};
  if (g_procMap != nullptr) XVT_FREE(g_procMap);
  g_procMap = nullptr;
  g_procMapSize = 0;
  g_mapEntriesInUse = 0;

  g_initialised = 0;
  g_fakeDict = 0;
  g_modality = 0;
  g_openingDialog = 0;
  g_openingProc = 0;
  g_recordedTempFile.clear();

  _SYNTAXPOOL = 0;
  _CDECIMAL = '.';
  _CNUMIDCHAR = _CSSTRIDCHAR = _CLSTRIDCHAR = 0;
  _CNUMIDCHARALT = _CSSTRIDCHARALT = _CLSTRIDCHARALT = 0;
  _IPERIODICITY = 0;
  _PDATEVAR = nullptr;
}
