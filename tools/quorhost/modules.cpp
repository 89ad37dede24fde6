/*
 * Registers make-believe procedure modules with the test platform, so that a call into one leaves
 * a transcript line and returns 0. A static table lists each file's entry names by call signature.
 * Installation walks it, reports the files the caller calls missing, and gives each other name a
 * lambda that formats its arguments. The same table decides which file names count as modules.
 */
#include "tools/quorhost/modules.h"

#include <array>
#include <map>
#include <vector>

#include "platform/testing/world.h"
#include "platform/win16.h"

namespace quorhost {

namespace {

// The list a name stands in picks the function slot filled in its ModuleEntry, and so what follows
// the name in its line: nothing for plain, three numbers for dialog, seven for callback, two for
// syntax.
struct ModuleList {
  const char* file;
  std::vector<const char*> plain, dialog, callback, syntax;
};

const ModuleList kModules[] = {
    {"QUORADDC.DLL", {"DoAddCasesDlg", "DoAddVarsDlg", "CloseAddMatch"}, {}, {}, {}},
    {"QUORADV.DLL",
     {},
     {"GenFactAnova", "MultivarAnova", "vRepeatedMeasuresANOVA", "ProbitAnalysis"},
     {"cbCox", "cbLREG", "cbNLRE", "cbLoglinear", "cbKMEI"},
     {}},
    {"QUORTRNP.DLL", {}, {}, {"cbWLSQ", "cbTSLS"}, {}},
    {"QUORTRND.DLL", {}, {}, {"cbEXSM", "cbSEAS", "cbARIM", "cbX11A", "cbSPEC", "cbAREG"}, {}},
    {"QUORTABL.DLL", {}, {}, {"cbTables"}, {"iTableCustomSyntax"}},
};

}  // namespace

// The match is exact, case included: "quortabl.dll" is refused.
bool isProcedureModule(const std::string& fileName) {
  for (const ModuleList& m : kModules)
    if (fileName == m.file) return true;
  return false;
}

void installProcedureModules(const std::function<void(const std::string&)>& print,
                             const std::function<bool(const std::string&)>& missing) {
  for (const ModuleList& m : kModules) {
    const std::string file = m.file;
    if (missing(file)) {
      plat::testing::missingModule(file);
      continue;
    }
    std::map<std::string, ModuleEntry> entries;
    for (const char* name : m.plain) {
      const std::string head = "module " + file + " " + name;
      // print and head are captured by copy because the entry is called after this loop, and its
      // locals, are gone.
      entries[name].noArgs = [print, head] {
        print(head);
        return int16_t(0);
      };
    }
    for (const char* name : m.dialog) {
      const std::string head = "module " + file + " " + name;
      entries[name].dialog = [print, head](int32_t proc, int32_t control, int32_t event) {
        print(head + " " + std::to_string(proc) + " " + std::to_string(control) + " " + std::to_string(event));
        return int16_t(0);
      };
    }
    for (const char* name : m.callback) {
      const std::string head = "module " + file + " " + name;
      entries[name].callback = [print, head](const std::array<int32_t, 5>& p, int32_t proc, int32_t dialog) {
        // The five parameters come first, then proc and dialog, as in "module QUORTRNP.DLL cbWLSQ
        // 1 2 3 4 5 6 7".
        std::string line = head;
        for (int32_t v : p) line += " " + std::to_string(v);
        print(line + " " + std::to_string(proc) + " " + std::to_string(dialog));
        return int16_t(0);
      };
    }
    for (const char* name : m.syntax) {
      const std::string head = "module " + file + " " + name;
      // the stand-in has no tables to describe: it stores no text
      entries[name].syntax = [print, head](int16_t generator, const char** result, int32_t proc) {
        print(head + " " + std::to_string(generator) + " " + std::to_string(proc));
        *result = nullptr;
        return int16_t(0);
      };
    }
    plat::testing::addModule(file, entries);
  }
}

}  // namespace quorhost
