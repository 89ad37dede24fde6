/*
 * Puts the platform world and the library back to a known start and gives tests what they build
 * on: a definition file with matching dialog templates, procedure modules, and queries on alerts
 * and the menu. SetUp resets first and fills the world afterwards, so a test adds its own modules
 * and files once SetUp has run. The definition file and its templates must be in place before
 * start-up runs, which is the order startWith keeps.
 */
#include "fixture.h"

#include <map>
#include <memory>

#include "dialog_templates.h"

#include "engine/library_state.h"
#include "quordlg/engine.h"

namespace pt = plat::testing;

void LibraryTest::SetUp() {
  resetLibraryForTests();
  pt::reset();
  pt::directories(kCbfDir, kModuleDir, kTempDir);
  pt::frameMenu(pt::defaultFrameMenu());
  // Each mark is stored as the decimal text of its character code, not as the character itself:
  // kNumMark '#' gives string 1003 the text 35.
  const std::pair<int32_t, char> marks[] = {{1003, kNumMark},    {1004, kShortMark},    {1005, kLongMark},
                                            {1006, kNumMarkAlt}, {1007, kShortMarkAlt}, {1008, kLongMarkAlt}};
  for (const auto& [number, mark] : marks) pt::resourceString(number, std::to_string(int(mark)));
}

void LibraryTest::TearDown() { resetLibraryForTests(); }

// The host's dialog resources go with its definition file: every dialog the
// file defines has a template, and so has the host's own variables window
// (a template a test gives itself comes first).
void LibraryTest::writeCbf(const cbfw::File& file) {
  // Shared with the provider below, which is still called after this function has returned.
  auto templates = std::make_shared<std::map<int32_t, std::vector<pt::ControlTemplate>>>();
  // emplace keeps the first template for an id, so a later procedure with the same dialog id does
  // not replace it.
  for (const auto& [index, proc] : file.procs)
    for (const cbfw::DialogTemplate& t : cbfw::dialogTemplates(proc)) templates->emplace(t.id, dlgtpl::controls(t));
  pt::setTemplateProvider([templates](int32_t id) -> std::optional<std::vector<pt::ControlTemplate>> {
    auto it = templates->find(id);
    if (it == templates->end()) {
      // An empty list is a template without controls, while nullopt says that the id has no
      // template.
      if (id == 13006) return std::vector<pt::ControlTemplate>{};  // the host's variables window
      return std::nullopt;
    }
    return it->second;
  });
  writeCbfBytes(file.bytes());
}

void LibraryTest::writeCbfBytes(const std::vector<uint8_t>& bytes) { pt::writeFile(cbfPath(), bytes); }

int16_t LibraryTest::startWith(const cbfw::File& file) {
  writeCbf(file);
  return _DIALOGFACILINIT();
}

cbfw::File LibraryTest::allPresent() {
  cbfw::File file;
  for (int32_t p = 1; p < kProcCount; ++p) file.present(p, true);
  return file;
}

void LibraryTest::addProcedureModules() {
  // Each entry has one call form set, and it must be the form the library uses for that name: the
  // bridge tests get FNT015 for a dialog routine under cbKMEI.
  ModuleEntry plain, dialog, callback, syntax;
  plain.noArgs = [] { return int16_t(0); };
  dialog.dialog = [](int32_t, int32_t, int32_t) { return int16_t(0); };
  callback.callback = [](const std::array<int32_t, 5>&, int32_t, int32_t) { return int16_t(0); };
  syntax.syntax = [](int16_t, const char** result, int32_t) {
    *result = nullptr;
    return int16_t(0);
  };
  pt::addModule("QUORADDC.DLL", {{"DoAddCasesDlg", plain}, {"DoAddVarsDlg", plain}, {"CloseAddMatch", plain}});
  pt::addModule("QUORADV.DLL", {{"GenFactAnova", dialog}, {"MultivarAnova", dialog},
                                {"vRepeatedMeasuresANOVA", dialog}, {"ProbitAnalysis", dialog}, {"cbCox", callback},
                                {"cbLREG", callback}, {"cbNLRE", callback}, {"cbLoglinear", callback},
                                {"cbKMEI", callback}});
  pt::addModule("QUORTRNP.DLL", {{"cbWLSQ", callback}, {"cbTSLS", callback}});
  pt::addModule("QUORTRND.DLL", {{"cbEXSM", callback}, {"cbSEAS", callback}, {"cbARIM", callback},
                                 {"cbX11A", callback}, {"cbSPEC", callback}, {"cbAREG", callback}});
  pt::addModule("QUORTABL.DLL", {{"cbTables", callback}, {"iTableCustomSyntax", syntax}});
}

std::vector<int16_t> LibraryTest::alertNumbers() {
  std::vector<int16_t> out;
  for (const pt::Message& m : pt::alerts()) out.push_back(m.number);
  return out;
}

bool LibraryTest::menuHas(uint32_t id) {
  for (const pt::MenuState& m : pt::menuItems())
    if (m.id == id) return true;
  return false;
}

bool LibraryTest::menuGrayed(uint32_t id) {
  for (const pt::MenuState& m : pt::menuItems())
    if (m.id == id) return m.grayed;
  // False alone would read as present and enabled, so an absent item also fails the test.
  ADD_FAILURE() << "menu item " << id << " is not in the menu";
  return false;
}
