// Start-up of the library: the definition file and its procedure map, the
// procedure menu items, the WIN.INI keys and the type marks.
#include <cstring>
#include <string>

#include "engine/cbf_format.h"
#include "engine/library_state.h"
#include "platform/quoripc.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "platform/win16.h"
#include "quordlg/control_helpers.h"
#include "quordlg/dictionary.h"
#include "quordlg/engine.h"
#include "quordlg/procdialogs.h"

namespace {

constexpr const char* kCbfName = "QUORDLG.CBF";

// The definition file's directory from the engine link, with the file name
// appended (a separator is added only when the directory lacks one).
std::string definitionFilePath() {
  char dir[256] = {};
  QUORIPC_69(dir, 255);
  std::string path(dir, strnlen(dir, sizeof dir - 1));
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
  path += kCbfName;
  return path;
}

// Alert for a result code of the size query; 0 for none.
int16_t openAlert(int16_t code) {
  switch (code) {
    case CBF_CANNOT_OPEN: return 3390;
    case CBF_BAD_VERSION: return 3391;
    case CBF_BAD_REVISION: return 3392;
    case CBF_BAD_MAGIC: return 3393;
    case CBF_MAP_TOO_BIG: return 3394;
    default: return 3395;
  }
}

void releaseMap() {
  if (g_procMap != nullptr) XVT_FREE(g_procMap);
  g_procMap = nullptr;
  g_procMapSize = 0;
  g_mapEntriesInUse = 0;
}

// A type mark: the string resource holds the character's code as a decimal
// number; the low byte is kept.
char typeMark(int32_t resource) {
  char text[20] = {};
  if (GET_RES_STR(resource, text, sizeof text) == nullptr) {
    QUORMGR_36(1078, 0, 0, resource);
    return 0;
  }
  return char(uint8_t(_SAFEATOL(text) & 0xFF));
}

char firstCharOfProfile(const char* section, const char* key, const char* dflt) {
  char text[8] = {};
  GetProfileString(section, key, dflt, text, sizeof text);
  return text[0];
}

int16_t failStartup() {
  _VDISABLEDLGMENUS(1);
  return 0;
}

}  // namespace

extern "C" {

int16_t _DIALOGFACILINIT() {
  g_initialised = 0;
  // A second start-up closes what the first one left open, as disabling the
  // procedure menus does, so no window outlives the image it belongs to.
  for (int32_t p = 0; p < kProcCount; ++p)
    if (_PROCEDUREVECTOR[p].loaded()) _CLOSEPROCDIALOGS(p);
  // A second start-up does not keep the first one's file and map open.
  if (g_cbf.fd != -1) _CLOSECBFFILE(&g_cbf);
  releaseMap();

  const std::string path = definitionFilePath();

  uint16_t capacity = 0;
  int16_t code = _OPENCBFFILE(path.c_str(), 0, nullptr, &capacity, 0, &g_cbf);
  if (code != CBF_OK) {
    const int16_t alert = openAlert(code);
    if (alert == 3390 || alert == 3395)
      QUORMGR_36(alert, 0, 0, path);
    else
      QUORMGR_36(alert, 0, 0);
    return failStartup();
  }

  g_procMap = static_cast<uint8_t*>(XVT_RMALLOC(capacity));
  if (g_procMap == nullptr) {
    QUORMGR_36(3396, 0, 0);
    return failStartup();
  }
  g_procMapSize = capacity;

  code = _OPENCBFFILE(path.c_str(), 0, g_procMap, &capacity, 0, &g_cbf);
  if (code != CBF_OK) {
    QUORMGR_36(3395, 0, 0, path);
    if (g_cbf.fd != -1) _CLOSECBFFILE(&g_cbf);
    releaseMap();
    return failStartup();
  }

  g_mapEntriesInUse = g_cbf.entries < kProcCount ? g_cbf.entries : int16_t(kProcCount);
  // Records the map does not reach keep no image or block offset of an
  // earlier file either.
  for (int32_t i = g_mapEntriesInUse; i < kProcCount; ++i) {
    _CLEARPROCRECORD(i);
    _PROCEDUREVECTOR[i].blockOffset = 0;
  }
  for (int32_t i = 0; i < g_mapEntriesInUse; ++i) {
    _CLEARPROCRECORD(i);
    // an entry outside the procedure commands has no block, whatever an
    // earlier start-up stored
    _PROCEDUREVECTOR[i].blockOffset = 0;
    const cbf::MapEntry entry = cbf::mapEntry(g_procMap, i);
    const int16_t id = int16_t(uint16_t(uint32_t(entry.id) & 0xFFFF));
    if (id < 101 || id > 350) continue;
    if (entry.present != 0)
      _ENABLEPROCMENUITEM(id, 1);
    else
      _DELETEPROCMENUITEM(id);
    // An offset of 0 or -1 (or any other negative one) means "no block".
    _PROCEDUREVECTOR[i].blockOffset = entry.offset > 0 ? entry.offset : 0;
  }

  _ENABLEPROCMENUITEM(277, 1);
  _ENABLEPROCMENUITEM(103, 1);
  _TIDYPROCMENUS();
  _ENABLEPROCMENUITEM(280, 0);
  _ENABLEPROCMENUITEM(283, 0);

  _INITARROWBUTTON();
  _INITSETSTABLE();

  g_fakeDict = firstCharOfProfile("QUOR", "FakeDict", "0") != '0' ? 1 : 0;

  _CNUMIDCHAR = typeMark(1003);
  _CSSTRIDCHAR = typeMark(1004);
  _CLSTRIDCHAR = typeMark(1005);
  _CNUMIDCHARALT = typeMark(1006);
  _CSSTRIDCHARALT = typeMark(1007);
  _CLSTRIDCHARALT = typeMark(1008);

  if (g_fakeDict == 0) _VDISABLEDLGMENUS(0);

  _CDECIMAL = firstCharOfProfile("intl", "sDecimal", ".") == ',' ? ',' : '.';

  _SETDLGDICTORDER(QUORIPC_36(100, "ListOrder", 1));

  g_initialised = 1;
  return 1;
}

int16_t _ISDIALOGFACILINIT() { return g_initialised; }

// The type-mark getters live with the list-editing routines.

}  // extern "C"
