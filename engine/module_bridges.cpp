// Bridges to the procedure modules the library loads at run time.  Each
// module has one bridge: it loads the module at its first use, picks the
// entry by procedure number and calls it in the entry's call form.
//
// Modules come from the platform's registry (see platform/win16.h): nothing
// is loaded from a file and run unchecked, and an entry whose call form is
// not the one the bridge passes counts as missing.
//
// A module whose file is missing is reported once with the module's first
// load code, until _VCLEANUPDLGSUB; a module that fails to load is reported
// at every call, as the load is not retried until then.
#include <array>
#include <cstring>
#include <string>

#include "engine/library_state.h"
#include "engine/paths.h"
#include "platform/quoripc.h"
#include "platform/quormgr.h"
#include "platform/win16.h"
#include "quordlg/engine.h"
#include "quordlg/modules.h"

namespace {

enum class Form { NoArgs, Dialog, Callback, Syntax };

// What a bridge says about one of its procedures.
struct EntryChoice {
  const char* name;  // null: the procedure has no entry in this module
  Form form;
};

struct ModuleInfo {
  const char* file;
  // alert codes: load failed with 0, 2, 3, 10; procedure without an entry;
  // entry not found
  std::array<const char*, 4> loadCodes;
  const char* noEntryCode;
  const char* missingEntryCode;
};

enum ModuleId { kAddCases, kAdvanced, kProfessional, kTrends, kTables, kModuleCount };

constexpr ModuleInfo kModules[kModuleCount] = {
    {"QUORADDC.DLL", {"FNT003", "FNT004", "FNT005", "FNT006"}, "FNT007", "FNT008"},
    {"QUORADV.DLL", {"FNT010", "FNT011", "FNT012", "FNT013"}, "FNT014", "FNT015"},
    {"QUORTRNP.DLL", {"FNT016", "FNT017", "FNT018", "FNT019"}, "FNT020", "FNT021"},
    {"QUORTRND.DLL", {"FNT022", "FNT023", "FNT024", "FNT025"}, "FNT026", "FNT027"},
    {"QUORTABL.DLL", {"FNT030", "FNT031", "FNT032", "FNT033"}, "FNT034", "FNT035"},
};

// Process-wide state of one module.
struct ModuleState {
  enum { Unloaded, Loaded, Failed } state = Unloaded;
  HMODULE handle = 0;      // a real handle (32 or more) while Loaded
  int32_t loadError = 0;   // the loader's error while Failed
  bool missingShown = false;  // the missing file was reported
};

std::array<ModuleState, kModuleCount> g_modules{};

void resetModules() { g_modules = {}; }
const bool kResetRegistered = (registerLibraryReset(&resetModules), true);

// Longest module path the loader takes, terminator not counted.
constexpr size_t kMaxPath = 259;

void alertCode(const char* code) {
  if (code != nullptr) QUORMGR_36(3346, 0, 0, code);
}

// The code for a load error: 0, 2, 3 and 10 have one; others show nothing.
const char* loadCode(const ModuleInfo& m, int32_t error) {
  switch (error) {
    case 0: return m.loadCodes[0];
    case 2: return m.loadCodes[1];
    case 3: return m.loadCodes[2];
    case 10: return m.loadCodes[3];
    default: return nullptr;
  }
}

// The module's file: the module directory of the engine link, a separator
// when it lacks one, the file name.  Empty when the whole path is too long.
std::string modulePath(const ModuleInfo& m) {
  char dir[248] = {};
  QUORIPC_33(dir, int16_t(sizeof dir));
  std::string path(dir, strnlen(dir, sizeof dir));
  appendPathSeparator(path);
  path += m.file;
  return path.size() <= kMaxPath ? path : std::string();
}

// Makes the module loaded: 0 loaded, 1 missing or not loadable (reported).
int16_t ensureLoaded(ModuleId id) {
  const ModuleInfo& m = kModules[id];
  ModuleState& s = g_modules[id];
  if (s.state == ModuleState::Loaded) return 0;
  if (s.state == ModuleState::Failed) {
    alertCode(loadCode(m, s.loadError));
    return 1;
  }
  const std::string path = modulePath(m);
  OFSTRUCT of;
  if (path.empty() || OpenFile(path.c_str(), &of, OF_EXIST) == -1) {
    // A missing module never looks like a success: told once, and looked
    // for again at the next call in case it has been installed.
    if (!s.missingShown) alertCode(m.loadCodes[0]);
    s.missingShown = true;
    return 1;
  }
  const HMODULE h = LoadLibrary(path.c_str());
  if (h < 32) {
    s.state = ModuleState::Failed;
    s.loadError = h;
    alertCode(loadCode(m, h));
    return 1;
  }
  s.state = ModuleState::Loaded;
  s.handle = h;
  return 0;
}

// The entry of the choice in the form it must have, or null (reported).
const ModuleEntry* findEntry(ModuleId id, const EntryChoice& choice) {
  const ModuleInfo& m = kModules[id];
  if (choice.name == nullptr) {
    alertCode(m.noEntryCode);
    alertCode(m.missingEntryCode);
    return nullptr;
  }
  const ModuleEntry* e = GetProcAddress(g_modules[id].handle, choice.name);
  const bool rightForm = e != nullptr && [&] {
    switch (choice.form) {
      case Form::NoArgs: return bool(e->noArgs);
      case Form::Dialog: return bool(e->dialog);
      case Form::Callback: return bool(e->callback);
      case Form::Syntax: return bool(e->syntax);
    }
    return false;
  }();
  if (!rightForm) {
    alertCode(m.missingEntryCode);
    return nullptr;
  }
  return e;
}

int32_t currentDialogOf(int32_t proc) { return procInTable(proc) ? _PROCEDUREVECTOR[proc].currentDialog : 0; }

// The common road of the four bridges that take a procedure and five words.
int16_t callStatsModule(ModuleId id, EntryChoice choice, int32_t proc, const std::array<int32_t, 5>& a,
                        const char** result = nullptr) {
  if (proc == -1) return 0;  // a probe: never loads, always answers 0
  if (ensureLoaded(id) != 0) return 1;
  const ModuleEntry* e = findEntry(id, choice);
  if (e == nullptr) return 2;
  switch (choice.form) {
    case Form::NoArgs: e->noArgs(); break;
    case Form::Dialog: e->dialog(proc, a[0], a[1]); break;
    case Form::Callback: e->callback(a, proc, currentDialogOf(proc)); break;
    case Form::Syntax: {
      const char* ignored = nullptr;
      e->syntax(int16_t(a[0]), result != nullptr ? result : &ignored, proc);
      break;
    }
  }
  return 0;
}

EntryChoice advancedEntry(int32_t proc) {
  switch (proc) {
    case 28: return {"GenFactAnova", Form::Dialog};
    case 29: return {"MultivarAnova", Form::Dialog};
    case 30:
    case 181: return {"vRepeatedMeasuresANOVA", Form::Dialog};
    case 38: return {"ProbitAnalysis", Form::Dialog};
    case 22:
    case 76:
    case 104: return {"cbCox", Form::Callback};
    case 35: return {"cbLREG", Form::Callback};
    case 36: return {"cbNLRE", Form::Callback};
    case 43:
    case 44:
    case 100: return {"cbLoglinear", Form::Callback};
    case 75: return {"cbKMEI", Form::Callback};
    default: return {nullptr, Form::Callback};
  }
}

EntryChoice professionalEntry(int32_t proc) {
  switch (proc) {
    case 40: return {"cbWLSQ", Form::Callback};
    case 41: return {"cbTSLS", Form::Callback};
    default: return {nullptr, Form::Callback};
  }
}

EntryChoice trendsEntry(int32_t proc) {
  switch (proc) {
    case 68: return {"cbEXSM", Form::Callback};
    case 69: return {"cbSEAS", Form::Callback};
    case 71: return {"cbARIM", Form::Callback};
    case 72: return {"cbX11A", Form::Callback};
    case 73: return {"cbSPEC", Form::Callback};
    case 102: return {"cbAREG", Form::Callback};
    default: return {nullptr, Form::Callback};
  }
}

}  // namespace

extern "C" {

int16_t _ICALLADDCASESLIB(int32_t request) {
  EntryChoice choice{nullptr, Form::NoArgs};
  if (request == 3) choice.name = "DoAddCasesDlg";
  else if (request == 177) choice.name = "DoAddVarsDlg";
  else if (request == -1) choice.name = "CloseAddMatch";
  // Closing the module's dialogs needs no module: with none loaded there is
  // nothing open to close.
  if (request == -1 && g_modules[kAddCases].state != ModuleState::Loaded) return 0;
  if (ensureLoaded(kAddCases) != 0) return 1;
  const ModuleEntry* e = findEntry(kAddCases, choice);
  if (e == nullptr) return 2;
  e->noArgs();
  return 0;
}

int16_t _ICALLADVSTATSLIB(int32_t proc, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  return callStatsModule(kAdvanced, advancedEntry(proc), proc, {a1, a2, a3, a4, a5});
}

int16_t _ICALLPROFSTATSLIB(int32_t proc, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  return callStatsModule(kProfessional, professionalEntry(proc), proc, {a1, a2, a3, a4, a5});
}

int16_t _ICALLTRENDSSTATSLIB(int32_t proc, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  return callStatsModule(kTrends, trendsEntry(proc), proc, {a1, a2, a3, a4, a5});
}

int16_t _ICALLTABLESLIB(int32_t proc, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int16_t selector,
                        const char** result) {
  EntryChoice choice{nullptr, Form::Callback};
  if (proc == 4 || proc == 23 || proc == 172) {
    // a tables procedure always has an entry name to look for; a selector
    // that names neither form finds none
    if (selector == 1) choice = {"cbTables", Form::Callback};
    else if (selector == 2) choice = {"iTableCustomSyntax", Form::Syntax};
    else choice = {"", Form::Callback};
  }
  return callStatsModule(kTables, choice, proc, {a1, a2, a3, a4, a5}, result);
}

void _VCLEANUPDLGSUB() {
  for (ModuleState& s : g_modules)
    if (s.state == ModuleState::Loaded && s.handle >= 32) FreeLibrary(s.handle);
  g_modules = {};
}

}  // extern "C"
