// The bridges to the run-time procedure modules: which entry each procedure
// reaches with which arguments, and how missing or broken modules are told.
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/quorheap.h"
#include "quordlg/engine.h"
#include "quordlg/interpreter.h"
#include "quordlg/modules.h"
#include "quordlg/syntax.h"

namespace pt = plat::testing;

namespace {

// Every entry of the five modules, each recording "MODULE ENTRY ARGS...".
class ModuleBridgesTest : public LibraryTest {
 protected:
  // Filled by the module entries in the order they run. SetUp does not clear it, so a test that
  // runs SetUp again, or checks several cases, clears it itself.
  std::vector<std::string> calls;
  // The syntax entry hands out a pointer into this string, so it must stay unchanged until the
  // library has copied the text.
  std::string tablesText = "/TABLE=x";

  void SetUp() override {
    // The base SetUp resets the world, so it has to come before the modules are added.
    LibraryTest::SetUp();
    install("QUORADDC.DLL", {"DoAddCasesDlg", "DoAddVarsDlg", "CloseAddMatch"}, {}, {});
    install("QUORADV.DLL", {}, {"GenFactAnova", "MultivarAnova", "vRepeatedMeasuresANOVA", "ProbitAnalysis"},
            {"cbCox", "cbLREG", "cbNLRE", "cbLoglinear", "cbKMEI"});
    install("QUORTRNP.DLL", {}, {}, {"cbWLSQ", "cbTSLS"});
    install("QUORTRND.DLL", {}, {}, {"cbEXSM", "cbSEAS", "cbARIM", "cbX11A", "cbSPEC", "cbAREG"});
    ModuleEntry syntax;
    // The only entry that returns text. It gets the generator before the procedure, and the record
    // keeps that order.
    syntax.syntax = [this](int16_t generator, const char** result, int32_t proc) -> int16_t {
      calls.push_back("QUORTABL iTableCustomSyntax " + std::to_string(generator) + " " + std::to_string(proc));
      *result = tablesText.c_str();
      return 1;
    };
    // The syntax form is not one that entriesFor can build, so its entry is put into the map
    // before the whole module is added.
    auto entries = entriesFor("QUORTABL", {}, {}, {"cbTables"});
    entries["iTableCustomSyntax"] = syntax;
    pt::addModule("QUORTABL.DLL", entries);
  }

  // Builds one recording entry for each name, in the call form of the list the name stands in. The
  // lambdas copy module and name because they run long after the loop variables are gone, and
  // reach calls through the fixture.
  std::map<std::string, ModuleEntry> entriesFor(const std::string& module, const std::vector<std::string>& plain,
                                                const std::vector<std::string>& dialog,
                                                const std::vector<std::string>& callback) {
    std::map<std::string, ModuleEntry> out;
    for (const std::string& name : plain)
      out[name].noArgs = [this, module, name]() -> int16_t {
        calls.push_back(module + " " + name);
        return 1;
      };
    for (const std::string& name : dialog)
      out[name].dialog = [this, module, name](int32_t p, int32_t c, int32_t e) -> int16_t {
        calls.push_back(module + " " + name + " " + std::to_string(p) + " " + std::to_string(c) + " " +
                        std::to_string(e));
        return 1;
      };
    for (const std::string& name : callback)
      out[name].callback = [this, module, name](const std::array<int32_t, 5>& a, int32_t p, int32_t d) -> int16_t {
        // The five arguments come first, then the procedure and its current dialog: procedure 22
        // with dialog 1122 gives "QUORADV cbCox 1 2 3 4 5 22 1122".
        std::string line = module + " " + name;
        for (int32_t v : a) line += " " + std::to_string(v);
        calls.push_back(line + " " + std::to_string(p) + " " + std::to_string(d));
        return 1;
      };
    return out;
  }
  void install(const std::string& file, const std::vector<std::string>& plain, const std::vector<std::string>& dialog,
               const std::vector<std::string>& callback) {
    // Records name the module by its file name up to the dot, so QUORADV.DLL is written as
    // QUORADV.
    pt::addModule(file, entriesFor(file.substr(0, file.find('.')), plain, dialog, callback));
  }

  // Gives the code of each alert in order and fails the test on an alert other than 3346, so
  // comparing the codes also rules out alerts of another kind.
  static std::vector<std::string> alertCodes() {
    std::vector<std::string> out;
    for (const pt::Message& m : pt::alerts()) {
      EXPECT_EQ(m.number, 3346);
      out.push_back(m.args.empty() ? "" : std::get<std::string>(m.args[0]));
    }
    return out;
  }
};

using Codes = std::vector<std::string>;

}  // namespace

TEST_F(ModuleBridgesTest, EachProcedureReachesItsEntryWithTheArgumentsOfItsForm) {
  // Only these two records get a current dialog. The callback form passes it on as its last value,
  // so procedure 22 shows 1122 and procedure 76, which shares cbCox, shows 0.
  _PROCEDUREVECTOR[22].currentDialog = 1122;
  _PROCEDUREVECTOR[41].currentDialog = 141;
  struct Case {
    int16_t (*call)();
    std::string expected;
  };
  // The cases share one library and run in order. The dialog form passes on just the procedure and
  // the next two values. In the tables bridge the seventh argument picks the form: 1 reaches
  // cbTables with all five values, 2 reaches iTableCustomSyntax with the first value and the
  // procedure, 21 and 172.
  const Case cases[] = {
      {[] { return _ICALLADDCASESLIB(3); }, "QUORADDC DoAddCasesDlg"},
      {[] { return _ICALLADDCASESLIB(177); }, "QUORADDC DoAddVarsDlg"},
      {[] { return _ICALLADDCASESLIB(-1); }, "QUORADDC CloseAddMatch"},  // the module is loaded by now
      {[] { return _ICALLADVSTATSLIB(28, 10, 1, 0, 0, 0); }, "QUORADV GenFactAnova 28 10 1"},
      {[] { return _ICALLADVSTATSLIB(29, 11, 2, 0, 0, 0); }, "QUORADV MultivarAnova 29 11 2"},
      {[] { return _ICALLADVSTATSLIB(30, 12, 3, 0, 0, 0); }, "QUORADV vRepeatedMeasuresANOVA 30 12 3"},
      {[] { return _ICALLADVSTATSLIB(181, 140, 1, 0, 0, 0); }, "QUORADV vRepeatedMeasuresANOVA 181 140 1"},
      {[] { return _ICALLADVSTATSLIB(38, 13, 4, 0, 0, 0); }, "QUORADV ProbitAnalysis 38 13 4"},
      {[] { return _ICALLADVSTATSLIB(22, 1, 2, 3, 4, 5); }, "QUORADV cbCox 1 2 3 4 5 22 1122"},
      {[] { return _ICALLADVSTATSLIB(76, 1, 2, 3, 4, 5); }, "QUORADV cbCox 1 2 3 4 5 76 0"},
      {[] { return _ICALLADVSTATSLIB(104, 0, 0, 0, 0, 0); }, "QUORADV cbCox 0 0 0 0 0 104 0"},
      {[] { return _ICALLADVSTATSLIB(35, -1, 0, 7, 0, 0); }, "QUORADV cbLREG -1 0 7 0 0 35 0"},
      {[] { return _ICALLADVSTATSLIB(36, 0, 0, 0, 0, 9); }, "QUORADV cbNLRE 0 0 0 0 9 36 0"},
      {[] { return _ICALLADVSTATSLIB(43, 0, 0, 0, 0, 0); }, "QUORADV cbLoglinear 0 0 0 0 0 43 0"},
      {[] { return _ICALLADVSTATSLIB(44, 0, 0, 0, 0, 0); }, "QUORADV cbLoglinear 0 0 0 0 0 44 0"},
      {[] { return _ICALLADVSTATSLIB(100, 0, 0, 0, 0, 0); }, "QUORADV cbLoglinear 0 0 0 0 0 100 0"},
      {[] { return _ICALLADVSTATSLIB(75, 0, 0, 0, 0, 0); }, "QUORADV cbKMEI 0 0 0 0 0 75 0"},
      {[] { return _ICALLPROFSTATSLIB(40, 6, 0, 0, 0, 0); }, "QUORTRNP cbWLSQ 6 0 0 0 0 40 0"},
      {[] { return _ICALLPROFSTATSLIB(41, 0, 0, 0, 0, 0); }, "QUORTRNP cbTSLS 0 0 0 0 0 41 141"},
      {[] { return _ICALLTRENDSSTATSLIB(68, 0, 0, 0, 0, 0); }, "QUORTRND cbEXSM 0 0 0 0 0 68 0"},
      {[] { return _ICALLTRENDSSTATSLIB(69, 0, 0, 0, 0, 0); }, "QUORTRND cbSEAS 0 0 0 0 0 69 0"},
      {[] { return _ICALLTRENDSSTATSLIB(71, 0, 0, 0, 0, 0); }, "QUORTRND cbARIM 0 0 0 0 0 71 0"},
      {[] { return _ICALLTRENDSSTATSLIB(72, 0, 0, 0, 0, 0); }, "QUORTRND cbX11A 0 0 0 0 0 72 0"},
      {[] { return _ICALLTRENDSSTATSLIB(73, 0, 0, 0, 0, 0); }, "QUORTRND cbSPEC 0 0 0 0 0 73 0"},
      {[] { return _ICALLTRENDSSTATSLIB(102, 0, 0, 0, 0, 0); }, "QUORTRND cbAREG 0 0 0 0 0 102 0"},
      {[] { return _ICALLTABLESLIB(4, 8, 9, 0, 0, 0, 1, nullptr); }, "QUORTABL cbTables 8 9 0 0 0 4 0"},
      {[] { return _ICALLTABLESLIB(23, 0, 0, 0, 0, 0, 1, nullptr); }, "QUORTABL cbTables 0 0 0 0 0 23 0"},
      {[] { return _ICALLTABLESLIB(172, 21, 0, 0, 0, 0, 2, nullptr); }, "QUORTABL iTableCustomSyntax 21 172"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    calls.clear();
    EXPECT_EQ(c.call(), 0);  // the first call, which loads, answers 0 as well
    // Comparing the whole list also shows that no second entry ran.
    EXPECT_EQ(calls, std::vector<std::string>{c.expected});
  }
  EXPECT_TRUE(pt::alerts().empty());
}

TEST_F(ModuleBridgesTest, TheEngineReachesTheModulesThroughItsHooksAndGenerators) {
  // The hooks answer 1 where the bridges answer 0. The 1 keeps the definition's own ops from
  // running, and it stays 1 when the module cannot be found.
  EXPECT_EQ(_ADVOPHOOK(29, 15, 6), 1);
  EXPECT_EQ(_ADVREORDERHOOK(181, 810, 0), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"QUORADV MultivarAnova 29 15 6",
                                             "QUORADV vRepeatedMeasuresANOVA 181 810 0"}));
  calls.clear();

  // The generator puts its text into this heap, so the heap must exist before the call and may go
  // only after the text has been freed.
  _SYNTAXPOOL = QUORHEAP_10("DlgSyntax");
  char* text = _SPECIALSYNTAX(4, 23);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "/TABLE=x");
  EXPECT_NE(text, tablesText.c_str());  // a copy in the syntax heap, freed by the generator
  QUORHEAP_8(text);
  // The generator takes the procedure first, but the entry gets it last: the call with 4, 23
  // arrives as 23 4.
  EXPECT_EQ(calls, std::vector<std::string>{"QUORTABL iTableCustomSyntax 23 4"});
  pt::missingModule("QUORTABL.DLL");
  // QUORTABL is already loaded at this point. The clean-up lets go of it, so that the next call
  // has to look for the file again and finds it missing.
  _VCLEANUPDLGSUB();
  EXPECT_EQ(_SPECIALSYNTAX(4, 23), nullptr);
  QUORHEAP_11(_SYNTAXPOOL);
  _SYNTAXPOOL = 0;
}

TEST_F(ModuleBridgesTest, AMissingModuleIsToldOnceAndFoundWhenItComes) {
  pt::missingModule("QUORADV.DLL");
  EXPECT_EQ(_ICALLADVSTATSLIB(28, 10, 1, 0, 0, 0), 1);
  // Another procedure of the same module also answers 1, but the alert belongs to the module and
  // is not shown a second time.
  EXPECT_EQ(_ICALLADVSTATSLIB(35, 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(_ADVOPHOOK(28, 10, 1), 1);  // the definition's ops still do not run
  EXPECT_EQ(alertCodes(), Codes{"FNT010"});
  EXPECT_EQ(_ICALLADVSTATSLIB(-1, -1, 0, 0, 0, 0), 0);  // a probe answers 0 and tells nothing
  EXPECT_EQ(alertCodes(), Codes{"FNT010"});
  EXPECT_TRUE(calls.empty());

  install("QUORADV.DLL", {}, {"GenFactAnova"}, {});
  // No clean-up is needed in between: a module that was not found is looked for again at the next
  // call, and only its alert is held back.
  EXPECT_EQ(_ICALLADVSTATSLIB(28, 10, 1, 0, 0, 0), 0);
  EXPECT_EQ(calls, std::vector<std::string>{"QUORADV GenFactAnova 28 10 1"});

  // after the clean-up a missing module is told again
  pt::missingModule("QUORTRND.DLL");
  EXPECT_EQ(_ICALLTRENDSSTATSLIB(68, 0, 0, 0, 0, 0), 1);
  _VCLEANUPDLGSUB();
  EXPECT_EQ(_ICALLTRENDSSTATSLIB(68, 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(alertCodes(), (Codes{"FNT010", "FNT022", "FNT022"}));
}

TEST_F(ModuleBridgesTest, AFailedLoadIsToldAtEveryCallUntilTheCleanUp) {
  struct Case {
    int32_t error;
    const char* code;  // null: nothing shown
  };
  // Errors 11 and 1 show nothing, yet the call answers 1 for them just as for the errors with a
  // code.
  const Case cases[] = {{0, "FNT030"}, {2, "FNT031"}, {3, "FNT032"}, {10, "FNT033"}, {11, nullptr}, {1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // Run by hand so that each error meets a library that has not tried to load the module yet;
    // the matching TearDown closes the round.
    SetUp();
    pt::moduleLoadError("QUORTABL.DLL", c.error);
    EXPECT_EQ(_ICALLTABLESLIB(4, 0, 0, 0, 0, 0, 1, nullptr), 1);
    pt::moduleLoadError("QUORTABL.DLL", 32);  // loadable now, but not retried
    // Unlike a missing module, a failed load is remembered, and its alert is shown again at this
    // second call. That is why the expected list holds the same code twice.
    EXPECT_EQ(_ICALLTABLESLIB(4, 0, 0, 0, 0, 0, 1, nullptr), 1);
    EXPECT_EQ(alertCodes(), (c.code ? Codes{c.code, c.code} : Codes{}));
    _VCLEANUPDLGSUB();
    EXPECT_EQ(pt::freedModules(), 0);  // an error value is never freed as a module
    // The clean-up has dropped the remembered error, so this call tries the load again and reaches
    // the entry.
    EXPECT_EQ(_ICALLTABLESLIB(4, 0, 0, 0, 0, 0, 1, nullptr), 0);
    EXPECT_EQ(calls, std::vector<std::string>{"QUORTABL cbTables 0 0 0 0 0 4 0"});
    TearDown();
    calls.clear();
  }
}

TEST_F(ModuleBridgesTest, ProceduresAndEntriesTheModuleLacks) {
  struct Case {
    const char* what;
    int16_t (*call)();
    Codes codes;
  };
  // Where a procedure or request has no entry name, two codes come in a row: 40 in QUORADV gives
  // FNT014 and then FNT015. A known procedure whose routine cannot be used, such as 38, gives only
  // the second.
  const Case cases[] = {
      {"no entry for the procedure", [] { return _ICALLADVSTATSLIB(40, 0, 0, 0, 0, 0); }, {"FNT014", "FNT015"}},
      {"no entry for the request", [] { return _ICALLADDCASESLIB(5); }, {"FNT007", "FNT008"}},
      {"no entry in the second family", [] { return _ICALLPROFSTATSLIB(68, 0, 0, 0, 0, 0); }, {"FNT020", "FNT021"}},
      {"no entry in the third family", [] { return _ICALLTRENDSSTATSLIB(40, 0, 0, 0, 0, 0); }, {"FNT026", "FNT027"}},
      {"no tables procedure", [] { return _ICALLTABLESLIB(5, 0, 0, 0, 0, 0, 1, nullptr); }, {"FNT034", "FNT035"}},
      {"a selector naming no form", [] { return _ICALLTABLESLIB(4, 0, 0, 0, 0, 0, 0, nullptr); }, {"FNT035"}},
      {"an entry the module does not export", [] { return _ICALLADVSTATSLIB(38, 0, 0, 0, 0, 0); }, {"FNT015"}},
      {"an entry of another call form", [] { return _ICALLADVSTATSLIB(75, 0, 0, 0, 0, 0); }, {"FNT015"}},
  };
  std::map<std::string, ModuleEntry> adv = entriesFor("QUORADV", {}, {"GenFactAnova"}, {});
  // The copied entry has no callback routine, so procedure 75 finds the name but nothing it can
  // call in its own form.
  adv["cbKMEI"] = adv["GenFactAnova"];  // a dialog-form routine under a callback name
  pt::addModule("QUORADV.DLL", adv);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the alerts, so that alertCodes sees this case alone. The directories and modules go
    // with them and have to be set again.
    pt::reset();
    pt::directories(kCbfDir, kModuleDir, kTempDir);
    pt::addModule("QUORADV.DLL", adv);
    // Each module has at least one entry and can be loaded, so the failure lies in the choice of
    // the entry and not in the load.
    install("QUORADDC.DLL", {"DoAddCasesDlg"}, {}, {});
    install("QUORTRNP.DLL", {}, {}, {"cbWLSQ"});
    install("QUORTRND.DLL", {}, {}, {"cbEXSM"});
    install("QUORTABL.DLL", {}, {}, {"cbTables"});
    calls.clear();
    // The answer 2 means that the module was there but no routine was called; a module that did
    // not load gives 1.
    EXPECT_EQ(c.call(), 2);
    EXPECT_EQ(alertCodes(), c.codes);
    EXPECT_TRUE(calls.empty());
  }
}

TEST_F(ModuleBridgesTest, LoadingClosingAndTheModulePath) {
  // the close request loads nothing: there is nothing of the module to close
  EXPECT_EQ(_ICALLADDCASESLIB(-1), 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(pt::moduleCalls().empty());
  pt::missingModule("QUORADDC.DLL");
  // A close request does not look for the module, so even a missing one raises no alert.
  EXPECT_EQ(_ICALLADDCASESLIB(-1), 0);
  EXPECT_TRUE(pt::alerts().empty());

  // a module directory without its separator still finds the module
  install("QUORADDC.DLL", {"DoAddCasesDlg", "CloseAddMatch"}, {}, {});
  pt::directories(kCbfDir, "C:\\QUORDLG\\BIN", kTempDir);
  EXPECT_EQ(_ICALLADDCASESLIB(3), 0);
  EXPECT_EQ(_ICALLADDCASESLIB(-1), 0);
  // This module still comes from SetUp, with its full set of entries, and is found through the
  // same directory without a separator.
  EXPECT_EQ(_ICALLADVSTATSLIB(28, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"QUORADDC DoAddCasesDlg", "QUORADDC CloseAddMatch",
                                             "QUORADV GenFactAnova 28 0 0"}));
  // each module loads once and is freed by the clean-up; the next call loads again
  _VCLEANUPDLGSUB();
  // Only QUORADDC and QUORADV were loaded, so two modules are freed, however many calls went
  // through them.
  EXPECT_EQ(pt::freedModules(), 2);
  EXPECT_EQ(_ICALLADDCASESLIB(-1), 0);  // not loaded any more
  EXPECT_EQ(_ICALLADDCASESLIB(3), 0);
  // Three calls came before the clean-up and one after it; the close request in between added
  // none.
  EXPECT_EQ(calls.size(), 4u);

  // a path longer than the loader takes counts as a missing module
  _VCLEANUPDLGSUB();
  // The directory has 3 + 250 + 1 = 254 characters, and QUORADDC.DLL adds 12 more, 266 in all. The
  // clean-up above is needed because a module that is still loaded would be used without building
  // the path.
  pt::directories(kCbfDir, "C:\\" + std::string(250, 'D') + "\\", kTempDir);
  EXPECT_EQ(_ICALLADDCASESLIB(3), 1);
  EXPECT_EQ(alertCodes(), Codes{"FNT003"});
}

TEST_F(ModuleBridgesTest, AddCasesFromTheMenuFailsWhenTheModuleIsMissing) {
  // The file defines no dialog for 3 or 177, so their menu items have to be marked present
  // explicitly.
  cbfw::File f = allPresent();
  ASSERT_EQ(startWith(f), 1);
  // Procedure 3 has no dialog of its own in the file; opening it succeeds because the module's
  // routine is called instead.
  EXPECT_EQ(_EVENTMAPPERNEWDIALOG(3, WD_MODELESS, 103), 1);
  EXPECT_EQ(calls, std::vector<std::string>{"QUORADDC DoAddCasesDlg"});
  _VCLEANUPDLGSUB();
  pt::missingModule("QUORADDC.DLL");
  // The bridge's 1 for a missing module becomes 0 here, which tells the caller that nothing was
  // opened. Procedure 177 uses the same module as 3, so without the clean-up it would still have
  // been reached.
  EXPECT_EQ(_EVENTMAPPERNEWDIALOG(177, WD_MODELESS, 277), 0);
  EXPECT_EQ(alertCodes(), Codes{"FNT003"});
}
