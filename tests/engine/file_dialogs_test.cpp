// Common file dialogs: the wrapper's checks, the system record it fills per
// kind, failures, and the six procedures whose dialog is a file dialog,
// each run from a scripted open or save.
#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/commdlg.h"
#include "platform/testing/files.h"
#include "platform/testing/world.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"
#include "quordlg/file_dialogs.h"

namespace pt = plat::testing;

namespace {

// Texts of the hooks' own controls and labels.
void hookTexts() {
  for (int32_t n : {6501, 6502, 6503, 6504, 6505, 6506, 6507, 6508, 6509, 6510, 6511, 6512, 6513, 6514, 6515, 6516,
                    6517, 6518, 6519, 6520, 6521, 6576, 6577, 6578, 6580, 6581, 6582, 6583, 6584})
    pt::resourceString(n, "text " + std::to_string(n));
}

// The file types text of n types: "Data (*.QDT)#*.QDT#Type 2#*.T2#...".
std::string typesText(int n) {
  std::string t = "Data (*.qdt)#*.QDT#";
  for (int i = 2; i <= n; ++i) t += "Type " + std::to_string(i) + "#*.T" + std::to_string(i) + "#";
  return t;
}

void chooseNext(const std::string& name, int type = 0) {
  pt::pushModalStep([name, type] {
    if (type) pt::fileDialogFileType(type);
    pt::fileDialogChoose(name);
  });
}
void cancelNext() { pt::pushModalStep([] { pt::fileDialogCancel(); }); }

}  // namespace

class WrapperTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    pt::makeDirectory("C:\\DATA");
    pt::writeFile("C:\\DATA\\OLD.QDT", {1});
    hookTexts();
    std::memset(path_, 0, sizeof path_);
  }
  FileDialogRequest request(int16_t kind, const std::string& types, const std::string& path = "") {
    types_ = types;
    std::memcpy(path_, path.c_str(), path.size() + 1);
    FileDialogRequest r;
    r.kind = kind;
    r.title = "Open";
    r.fileTypes = types_.c_str();
    r.path = path_;
    return r;
  }
  std::string types_;
  char path_[kFileDialogPathSize];
};

// Refused requests run no dialog, show nothing and leave the caller's texts
// as they came, so the same request can be mended and sent again.
TEST_F(WrapperTest, RefusedRequestsRunNoDialogAndKeepTheCallersTexts) {
  struct Case {
    const char* what;
    int16_t kind;
    std::string types;
    int16_t expected;
    bool noTitle;
    int16_t result;
  };
  const Case cases[] = {
      {"three marks", 0, "Data (*.qdt)#*.QDT#More#", 0, false, 4},
      {"no marks", 0, "Data", 0, false, 4},
      {"two parts, two expected", 0, "Data (*.qdt)#*.QDT#", 2, false, 4},
      {"no point in the first description", 0, "Data#*.QDT#", 0, false, 4},
      {"no title", 0, typesText(1), 0, true, 3},
      {"kind above 16", 17, typesText(1), 0, false, 2},
      {"negative kind", -1, typesText(1), 0, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileDialogRequest r = request(c.kind, c.types, "C:\\DATA\\OLD.QDT");
    r.expectedTypes = c.expected;
    if (c.noTitle) r.title = nullptr;
    r.resetFlag = r.pasteChoice = 5;
    EXPECT_EQ(_COMMONDIALOGWRAPPER(&r), c.result);
    EXPECT_EQ(types_, c.types);
    EXPECT_STREQ(path_, "C:\\DATA\\OLD.QDT");
    EXPECT_EQ(r.resetFlag, 0);
    EXPECT_EQ(r.pasteChoice, 0);
  }
  EXPECT_TRUE(pt::fileDialogRuns().empty());
  EXPECT_TRUE(pt::alerts().empty());
  EXPECT_EQ(pt::liveProcInstances(), 0);
  EXPECT_EQ(pt::livePlainBlocks(), 0);
}

// Each kind gets its dialog's flags, the help button by its option word, the
// default extension's first three characters, the initial directory and name
// split from the path (a root stays the root) and its hook.
TEST_F(WrapperTest, EachKindRunsItsDialogWithItsFlags) {
  // every kind's option word has the help bit
  constexpr uint32_t kOpen = OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_FILEMUSTEXIST | OFN_SHOWHELP;
  constexpr uint32_t kSave = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_PATHMUSTEXIST | OFN_SHOWHELP;
  const uint32_t flags[17] = {kOpen, kSave, kOpen, kSave, kOpen, kOpen, kSave, kOpen, kSave,
                              kOpen, kSave, kSave, kSave & ~uint32_t(OFN_OVERWRITEPROMPT), kSave, kOpen, kOpen, kOpen};
  const bool saves[17] = {false, true, false, true, false, false, true, false, true,
                          false, true, true, true, true, false, false, false};
  for (int16_t kind = 0; kind <= 16; ++kind) {
    SCOPED_TRACE(kind);
    FileDialogRequest r = request(kind, typesText(2), "C:\\DATA\\OLD.QDT");
    cancelNext();
    EXPECT_EQ(_COMMONDIALOGWRAPPER(&r), 1);
    const pt::FileDialogRun& run = pt::fileDialogRuns().back();
    EXPECT_EQ(run.flags, flags[kind]);
    EXPECT_EQ(run.save, saves[kind]);
    EXPECT_TRUE(run.hooked);
    EXPECT_EQ(run.initialDir, "C:\\DATA");
    EXPECT_EQ(run.initialName, "OLD.QDT");
    EXPECT_EQ(run.defExt, "qdt)");
    EXPECT_EQ(run.filter, (std::vector<std::string>{"Data (*.qdt)", "*.QDT", "Type 2", "*.T2"}));
  }
  FileDialogRequest root = request(0, typesText(1), "C:\\TOP.QDT");
  cancelNext();
  _COMMONDIALOGWRAPPER(&root);
  EXPECT_EQ(pt::fileDialogRuns().back().initialDir, "C:\\");
  EXPECT_EQ(pt::fileDialogRuns().back().initialName, "TOP.QDT");
  EXPECT_TRUE(pt::alerts().empty());
  EXPECT_EQ(pt::liveProcInstances(), 0);
  EXPECT_EQ(pt::livePlainBlocks(), 0);
}

// A chosen path comes back whole with its type; a name without extension
// gets the default extension's first three characters; a cancel leaves the
// path alone and shows nothing; a failed dialog shows the alert of its error.
TEST_F(WrapperTest, ChosenPathsTypesCancelsAndFailures) {
  FileDialogRequest r = request(1, typesText(3), "C:\\DATA\\OLD.QDT");
  chooseNext("NEW", 3);
  ASSERT_EQ(_COMMONDIALOGWRAPPER(&r), 0);
  EXPECT_STREQ(path_, "C:\\DATA\\NEW.QDT");
  EXPECT_EQ(r.fileType, 3);

  r = request(1, typesText(1), "C:\\DATA\\OLD.QDT");
  cancelNext();
  EXPECT_EQ(_COMMONDIALOGWRAPPER(&r), 1);
  EXPECT_STREQ(path_, "C:\\DATA\\OLD.QDT");
  EXPECT_TRUE(pt::alerts().empty());

  // an existing file is replaced only when the user says so
  r = request(1, typesText(1), "C:\\DATA\\NEW.QDT");
  pt::writeFile("C:\\DATA\\NEW.QDT", {1});
  pt::pushModalStep([] {
    pt::fileDialogChoose("OLD.QDT", false);
    EXPECT_NE(pt::fileDialogWindow(), 0);
    pt::fileDialogCancel();
  });
  EXPECT_EQ(_COMMONDIALOGWRAPPER(&r), 1);
  EXPECT_STREQ(path_, "C:\\DATA\\NEW.QDT");

  const std::pair<uint32_t, int16_t> failures[] = {{CDERR_STRUCTSIZE, 6547}, {CDERR_NOHOOK, 6557},
                                                   {FNERR_SUBCLASSFAILURE, 6558}, {FNERR_INVALIDFILENAME, 6559},
                                                   {FNERR_BUFFERTOOSMALL, 6560}, {CDERR_DIALOGFAILURE, 6546},
                                                   {0x4001, 6567}};
  for (const auto& [code, alert] : failures) {
    SCOPED_TRACE(code);
    pt::failFileDialog(code);
    r = request(0, typesText(1));
    EXPECT_EQ(_COMMONDIALOGWRAPPER(&r), 1);
    ASSERT_FALSE(pt::alerts().empty());
    EXPECT_EQ(pt::alerts().back().number, alert);
  }
  EXPECT_EQ(pt::liveProcInstances(), 0);
}

// No memory for the working block: result 7 and no dialog.
TEST_F(WrapperTest, NoMemoryForTheWorkingBlockIsResultSeven) {
  FileDialogRequest r = request(0, typesText(1));
  pt::failAllocation(1);
  EXPECT_EQ(_COMMONDIALOGWRAPPER(&r), 7);
  EXPECT_TRUE(pt::fileDialogRuns().empty());
}

// ---- the file-dialog procedures ---------------------------------------------------------------

class FileProcTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    pt::makeDirectory("C:\\DATA");
    pt::writeFile("C:\\DATA\\SURVEY.QDT", {1});
    pt::writeFile("C:\\DATA\\OLD.QDS", {1});
    hookTexts();
    const std::pair<int32_t, std::string> strings[] = {
        {6523, "Open Data"},   {6534, typesText(8)},   {6535, "1,3,0,2"},  {6524, "Save %s as %s"},
        {6572, "data file"},   {6536, typesText(6)},   {6537, "More#*.M#Type 8#*.T8#Type 9#*.T9#Type 10#*.T10#"
                                                               "Type 11#*.T11#Type 12#*.T12#Type 13#*.T13#"},
        {6538, "3,1,2"},       {6525, "Read Text"},    {6540, "Text (*.txt)#*.TXT#"},
        {6530, "Run"},         {6539, "Syntax (*.qss)#*.QSS#"}, {6531, "Include"},
        {6526, "Chart Template"}, {6542, "Template (*.qct)#*.QCT#"}, {1131, "data"}};
    for (const auto& [n, t] : strings) pt::resourceString(n, t);
  }
  // A file with procedure p's controls and a command that shows them.
  void start(int32_t p) {
    cbfw::File f = allPresent();
    auto& pr = f.proc(p);
    auto& d = pr.dialog(100 + p);
    d.edit(100, 64);
    auto cmd = pr.command("CMD").entry(100, " FILE=", "", "~", "", 4);
    if (p == 88) {
      d.check(130);
      d.check(131);
      d.push(20).on(0, {cbfw::op(36, {131})});
    }
    if (p == 167) {
      d.check(112);
      d.edit(113, 14);
      d.radioGroup({104, 105, 106, 107, 108, 109, 110, 111});
      cmd.entry(112, " /OPT", "", "", "", 1);
    }
    if (p == 168) {
      d.check(160);
      d.check(170);
      d.radioGroup({140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152});
    }
    if (p == 180) d.check(140);
    ASSERT_EQ(startWith(f), 1);
    p_ = p;
  }
  ValueRecord& kept(int32_t id) { return _PROCEDUREVECTOR[p_].kept->rec[size_t(_LGETCTLINDEXINPROCVEC(p_, id))]; }
  // Every text submitted so far, one after another.
  std::string lastSubmitted() {
    std::string all;
    for (const pt::Submission& s : pt::submitted()) all += s.text + "\n";
    return all;
  }
  int32_t p_ = 0;
};

// Each procedure runs its kind of dialog with its title, types and help and
// submits its command from the chosen file; the image stays for next time.
TEST_F(FileProcTest, EachProcedureSubmitsItsCommandFromTheChosenFile) {
  struct Case {
    int32_t proc;
    bool save;
    const char* title;
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      {167, false, "Open Data", "C:\\DATA\\SURVEY.QDT", "C:\\DATA\\SURVEY.QDT"},
      {168, true, "Save Data Analysis as data file", "C:\\DATA\\OUT", "C:\\DATA\\OUT.QDT"},
      {175, false, "Run", "C:\\DATA\\SURVEY.QDT", "C:\\DATA\\SURVEY.QDT"},
      {176, false, "Include", "C:\\DATA\\SURVEY.QDT", "C:\\DATA\\SURVEY.QDT"},
      {180, false, "Chart Template", "C:\\DATA\\SURVEY.QDT", "C:\\DATA\\SURVEY.QDT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.proc);
    SetUp();
    start(c.proc);
    pt::writeFile("C:\\DATA\\SURVEY.QDT", {1});
    if (c.proc == 180) pt::hostWindow(5, true);
    chooseNext(c.name);
    EXPECT_EQ(_BSTATSDIALOG(100 + c.proc), 1);
    ASSERT_FALSE(pt::fileDialogRuns().empty());
    const pt::FileDialogRun& run = pt::fileDialogRuns().back();
    EXPECT_EQ(run.save, c.save);
    EXPECT_EQ(run.title, c.title);
    EXPECT_EQ(kept(100).text.s, c.path);
    if (c.proc == 180) {
      // the chart window gets the template block: the check box word, then the path
      ASSERT_FALSE(pt::requests().empty());
      const pt::Request& block = pt::requests().back();
      EXPECT_EQ(block.ordinal, 52);
      EXPECT_EQ(block.request, 44);
      const std::string sent(block.block.begin() + 2, block.block.end() - 1);
      EXPECT_EQ(sent, c.path);
      EXPECT_EQ(block.block[0], 1);  // first opening: the option starts set
    } else {
      EXPECT_NE(lastSubmitted().find(c.path), std::string::npos) << lastSubmitted();
    }
    EXPECT_TRUE(_PROCEDUREVECTOR[c.proc].loaded());
    EXPECT_EQ(_PROCEDUREVECTOR[c.proc].stop, 0);
    TearDown();
  }
}

// The open-data-file procedure: the radio of the chosen type is set and the
// initial one cleared, the check box and the edit carry their states both
// ways, and the next opening starts from the kept path and type.
TEST_F(FileProcTest, OpenDataFileCarriesTypeOptionAndEditBothWays) {
  start(167);
  pt::pushModalStep([] {
    EXPECT_TRUE(pt::fileDialogClick(6506));         // type 1's bits (1) enable the check box
    EXPECT_FALSE(pt::fileDialogType(6507, "X"));   // ... but not the edit
    pt::fileDialogFileType(4);                     // bits 2: the edit only
    EXPECT_TRUE(pt::fileDialogType(6507, "SHEET1"));
    pt::fileDialogChoose("C:\\DATA\\SURVEY.QDT");
  });
  pt::formatCheck([](int, const std::string&) -> int16_t { return 0; });
  ASSERT_EQ(_BSTATSDIALOG(267), 1);
  EXPECT_EQ(kept(100).text.s, "C:\\DATA\\SURVEY.QDT");
  EXPECT_EQ(kept(112).value, 1);
  EXPECT_EQ(kept(113).text.s, "SHEET1");
  EXPECT_EQ(_CURRENTVALUERECORD(167, _LGETCTLINDEXINPROCVEC(167, 112))->enabled, 0);
  EXPECT_EQ(_CURRENTVALUERECORD(167, _LGETCTLINDEXINPROCVEC(167, 113))->enabled, 1);
  EXPECT_EQ(kept(107).value, 1);
  EXPECT_NE(lastSubmitted().find("SURVEY.QDT"), std::string::npos);

  // the same type again leaves the group as it is; another moves the check
  pt::pushModalStep([] { pt::fileDialogChoose("C:\\DATA\\SURVEY.QDT"); });
  ASSERT_EQ(_BSTATSDIALOG(267), 1);
  EXPECT_EQ(pt::fileDialogRuns().back().initialIndex, 4u);
  EXPECT_EQ(pt::fileDialogRuns().back().initialDir, "C:\\DATA");
  EXPECT_EQ(pt::fileDialogRuns().back().initialName, "SURVEY.QDT");
  EXPECT_EQ(kept(107).value, 1);
  chooseNext("C:\\DATA\\SURVEY.QDT", 2);
  ASSERT_EQ(_BSTATSDIALOG(267), 1);
  EXPECT_EQ(kept(107).value, 0);
  EXPECT_EQ(kept(105).value, 1);
}

// With no radio set the initial type is the first and nothing before the
// group is touched; a chosen file of the wrong format is refused with its
// alert until another is chosen.
TEST_F(FileProcTest, WrongFormatIsRefusedUntilAnotherFileIsChosen) {
  start(167);
  pt::writeFile("C:\\DATA\\BAD.QDT", {1});
  pt::formatCheck([](int ordinal, const std::string& path) -> int16_t {
    return ordinal == 60 && path.find("BAD") != std::string::npos ? 1 : 0;
  });
  pt::pushModalStep([] { pt::fileDialogChoose("C:\\DATA\\BAD.QDT"); });
  pt::pushModalStep([] { pt::fileDialogChoose("C:\\DATA\\SURVEY.QDT"); });
  ASSERT_EQ(_BSTATSDIALOG(267), 1);
  ASSERT_EQ(alertNumbers(), std::vector<int16_t>{1130});
  EXPECT_EQ(kept(100).text.s, "C:\\DATA\\SURVEY.QDT");
  EXPECT_EQ(kept(104).value, 1);  // none was set: the chosen type's radio is, and nothing else changes
  for (int32_t id = 105; id <= 111; ++id) EXPECT_EQ(kept(id).value, 0);
}

// A cancelled procedure loaded by this run leaves no image and reports
// cancelled; one whose values were kept keeps them.
TEST_F(FileProcTest, CancelLeavesNoImageLoadedHereAndReportsCancelled) {
  start(175);
  cancelNext();
  EXPECT_EQ(_BSTATSDIALOG(275), 0);
  EXPECT_FALSE(_PROCEDUREVECTOR[175].loaded());
  EXPECT_EQ(_PROCEDUREVECTOR[175].stop, 1);
  EXPECT_TRUE(pt::submitted().empty());

  chooseNext("C:\\DATA\\SURVEY.QDT");
  ASSERT_EQ(_BSTATSDIALOG(275), 1);
  cancelNext();
  EXPECT_EQ(_BSTATSDIALOG(275), 0);
  ASSERT_TRUE(_PROCEDUREVECTOR[175].loaded());
  EXPECT_EQ(kept(100).text.s, "C:\\DATA\\SURVEY.QDT");
}

// A chosen path longer than control 100 holds is refused with the "buffer
// too small" alert, never cut into another file's name.
TEST_F(FileProcTest, APathThatDoesNotFitItsControlIsRefused) {
  start(176);
  const std::string dir = "C:\\DATA\\" + std::string(60, 'D');
  pt::makeDirectory(dir);
  pt::writeFile(dir + "\\A.QSS", {1});
  chooseNext(dir + "\\A.QSS");
  EXPECT_EQ(_BSTATSDIALOG(276), 0);
  EXPECT_EQ(alertNumbers(), std::vector<int16_t>{6560});
  EXPECT_FALSE(_PROCEDUREVECTOR[176].loaded());
  EXPECT_TRUE(pt::submitted().empty());
}

// Procedure 88 generates no command: its option goes to the two check boxes
// and its control 20's ops carry on.
TEST_F(FileProcTest, ReadTextRunsItsControl20Ops) {
  start(88);
  pt::writeFile("C:\\DATA\\A.TXT", {1});
  pt::pushModalStep([] {
    pt::fileDialogClick(6517);
    pt::fileDialogChoose("C:\\DATA\\A.TXT");
  });
  ASSERT_EQ(_BSTATSDIALOG(188), 1);
  EXPECT_EQ(kept(100).text.s, "C:\\DATA\\A.TXT");
  EXPECT_EQ(kept(130).value, 1);
  EXPECT_EQ(kept(131).value, 1);  // 0 from the dialog, then control 20's op checked it
  EXPECT_TRUE(pt::submitted().empty());
}

// A missing title resource is named with alert 1078 and counts as cancelled.
TEST_F(FileProcTest, MissingResourceIsNamedAndCancels) {
  start(180);
  pt::resourceString(6526, "");
  plat::testing::reset();
  LibraryTest::SetUp();
  start(180);
  EXPECT_EQ(_BSTATSDIALOG(280), 0);
  EXPECT_EQ(alertNumbers(), std::vector<int16_t>{1078});
  EXPECT_EQ(pt::alerts()[0].args, PlatArgs{int64_t(6526)});
  EXPECT_EQ(_PROCEDUREVECTOR[180].stop, 1);
  EXPECT_TRUE(pt::fileDialogRuns().empty());
}

// No memory for the request: the out-of-memory report, no dialog, and the
// kept path of an earlier run stays.
TEST_F(FileProcTest, NoMemoryForTheRequestKeepsTheKeptValues) {
  start(175);
  chooseNext("C:\\DATA\\SURVEY.QDT");
  ASSERT_EQ(_BSTATSDIALOG(275), 1);
  const size_t runs = pt::fileDialogRuns().size();
  pt::failAllocation(1);
  EXPECT_EQ(_BSTATSDIALOG(275), 0);
  EXPECT_EQ(pt::fileDialogRuns().size(), runs);
  ASSERT_FALSE(pt::messages().empty());
  EXPECT_EQ(pt::messages().back().ordinal, 31);
  ASSERT_TRUE(_PROCEDUREVECTOR[175].loaded());
  EXPECT_EQ(kept(100).text.s, "C:\\DATA\\SURVEY.QDT");
}
