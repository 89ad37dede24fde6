// File and directory actions on a file picker of ordinary controls: name
// edit 301, directory static 302, directory list 303, file list 304, a check
// box 305, a narrow static 306, and the DOS file system behind them.
#include <unistd.h>

#include <string>
#include <vector>

#include "../engine/dialog_fixture.h"
#include "../engine/ops_fixture.h"
#include "engine/library_state.h"
#include "platform/testing/files.h"
#include "platform/win16.h"
#include "quordlg/file_actions.h"

namespace pt = plat::testing;
using opsfx::ids;

namespace {

constexpr int32_t P = 50, MAIN = 150;

// _LOADFILES's words: edit (+9000 save), file list, options, static, directory list.
OpWords loadFiles(int16_t options, bool save = false) {
  OpWords w = ids({save ? 9301 : 301, 304, 0, 302, 303});
  w.w[4] = options;
  return w;
}

}  // namespace

class FileActionsTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    for (const char* dir : {"C:\\DATA", "C:\\DATA\\SUB", "C:\\WORK"}) pt::makeDirectory(dir);
    for (const char* f : {"C:\\DATA\\A.QDT", "C:\\DATA\\B.QDT", "C:\\DATA\\C.TXT", "C:\\DATA\\NOEXT", "C:\\TOP.QDT"})
      pt::writeFile(f, {1});
    pt::resourceString(2055, "\\");
    pt::resourceString(3401, "...");
    cbfw::File f = allPresent();
    auto& d = f.proc(P).dialog(MAIN);
    d.push(1);
    d.edit(301, 260);
    d.staticText(302, 260);
    d.stringList(303);
    d.stringList(304);
    d.check(305);
    d.staticText(306, 20);
    start(f);
    dlg_ = open(MAIN);
    ASSERT_NE(dlg_, 0);
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    processDir_ = here;
  }
  void TearDown() override {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    EXPECT_EQ(processDir_, here) << "the process's own directory changed";
    DialogTest::TearDown();
  }
  std::vector<std::string> lines(int32_t id) { return pt::listLines(ctl(dlg_, id)); }
  std::string textOf(int32_t id) { return value(id)->text.s; }
  void setText(int32_t id, const std::string& t) { value(id)->text.s = t; }
  int16_t& stop() { return rec().stop; }

  WINDOW dlg_ = 0;
  std::string processDir_;
};

// The directory list: at a drive's root the parent item goes and the static
// shows the drive alone; below it the parent item leads and the static shows
// the directory without its final "\"; the drives follow.
TEST_F(FileActionsTest, LoadDirListsDirectoriesAndDrives) {
  pt::addDrive('D');
  _LOADDIR(ids({303, 302}), P);
  EXPECT_EQ(lines(303), (std::vector<std::string>{"[DATA]", "[QUORDLG]", "[TEMP]", "[WORK]", "[-c-]", "[-d-]"}));
  EXPECT_EQ(textOf(302), "C:");
  EXPECT_EQ(pt::text(ctl(dlg_, 302)), "C:");
  EXPECT_EQ(value(303)->value, 6);
  EXPECT_EQ(_NPD_LIST_FILES_BRACKETS, 1);

  ASSERT_TRUE(pt::currentDirectory("C:\\DATA"));
  _LOADDIR(ids({303, 302}), P);
  EXPECT_EQ(lines(303), (std::vector<std::string>{"[..]", "[SUB]", "[-c-]", "[-d-]"}));
  EXPECT_EQ(textOf(302), "C:\\DATA");

  pt::failGetDir(1);
  _LOADDIR(ids({303, 302}), P);
  EXPECT_EQ(stop(), 1);
  EXPECT_TRUE(pt::alerts().empty());
}

// The file list follows the pattern by the DOS rules; the static is made the
// current directory, so the list is always of the directory it shows; a
// failed listing leaves the list as it was and is logged.
TEST_F(FileActionsTest, FillDirListsTheShownDirectoryByPattern) {
  struct Case {
    const char* pattern;
    std::vector<std::string> files;
  };
  const Case cases[] = {{"*.QDT", {"A.QDT", "B.QDT"}}, {"*.*", {"A.QDT", "B.QDT", "C.TXT", "NOEXT"}},
                        {"*.", {"NOEXT"}},          {"?.q*", {"A.QDT", "B.QDT"}},
                        {"A.QDT", {"A.QDT"}},        {"", {"A.QDT", "B.QDT", "C.TXT", "NOEXT"}}};
  setText(302, "C:\\DATA");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    setText(301, c.pattern);
    _FILLDIR(ids({301, 302, 0, 304}), P);
    EXPECT_EQ(lines(304), c.files);
    EXPECT_EQ(value(304)->value, int16_t(c.files.size()));
  }
  EXPECT_EQ(pt::currentDirectory(), "C:\\DATA");
  setText(302, "");
  _FILLDIR(ids({301, 302, 0, 304}), P);
  EXPECT_EQ(textOf(302), "C:\\DATA");

  pt::failListings(1);
  setText(301, "*.TXT");
  _FILLDIR(ids({301, 302, 0, 304}), P);
  EXPECT_EQ(lines(304), (std::vector<std::string>{"A.QDT", "B.QDT", "C.TXT", "NOEXT"}));
  EXPECT_EQ(pt::listingFailures(), std::vector<std::string>{"*.TXT"});
}

// What the typed text names decides what _LOADFILES does with it.
TEST_F(FileActionsTest, LoadFilesTakesDirectoriesPatternsAndFiles) {
  struct Case {
    const char* what;
    const char* typed;
    int16_t options;
    int16_t stop;
    const char* edit;
    const char* shown;
    std::vector<std::string> files;
    std::vector<int16_t> alerts;
  };
  const std::vector<std::string> all = {"A.QDT", "B.QDT", "C.TXT", "NOEXT"}, qdt = {"A.QDT", "B.QDT"};
  const Case cases[] = {
      {"a directory", "data", 1, 1, "*.*", "C:\\DATA", all, {}},
      {"a directory without the check", "C:\\DATA", 0, 0, "*.*", "C:\\DATA", all, {}},
      {"a pattern", "C:\\DATA\\*.QDT", 1, 1, "*.QDT", "C:\\DATA", qdt, {}},
      {"an existing file", "C:\\DATA\\A.QDT", 1, 0, "A.QDT", "C:\\DATA", qdt, {}},
      {"a missing file", "C:\\DATA\\NONE.QDT", 1, 1, "NONE.QDT", "C:\\DATA", qdt, {67}},
      {"a file in the root", "C:\\TOP.QDT", 1, 0, "TOP.QDT", "C:", {"TOP.QDT"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pt::currentDirectory("C:\\");
    setText(302, "");
    setText(301, c.typed);
    stop() = 0;
    const size_t alerts = pt::alerts().size();
    _LOADFILES(loadFiles(c.options), P);
    EXPECT_EQ(stop(), c.stop);
    EXPECT_EQ(textOf(301), c.edit);
    EXPECT_EQ(textOf(302), c.shown);
    EXPECT_EQ(lines(304), c.files);
    std::vector<int16_t> shown;
    for (size_t i = alerts; i < pt::alerts().size(); ++i) shown.push_back(pt::alerts()[i].number);
    EXPECT_EQ(shown, c.alerts);
  }
}

// A typed name without a directory lies in the directory the static shows;
// a file with the system attribute is a file, not a directory; a name that
// holds a line break is refused.
TEST_F(FileActionsTest, LoadFilesNamesRelativeSystemAndBadNames) {
  setText(302, "C:\\DATA");
  setText(301, "b.qdt");
  _LOADFILES(loadFiles(1), P);
  EXPECT_EQ(stop(), 0);
  EXPECT_EQ(textOf(301), "B.QDT");
  EXPECT_EQ(pt::currentDirectory(), "C:\\DATA");

  pt::fileAttributes("C:\\DATA\\A.QDT", FA_SYSTEM);
  setText(301, "A.QDT");
  _LOADFILES(loadFiles(1), P);
  EXPECT_EQ(stop(), 0);
  EXPECT_EQ(textOf(301), "A.QDT");
  EXPECT_EQ(textOf(302), "C:\\DATA");

  setText(301, "A\nB.QDT");
  _LOADFILES(loadFiles(1), P);
  EXPECT_EQ(stop(), 1);
  EXPECT_EQ(rec().pendingEdit, -301);  // the edit takes the focus
}

// Save mode asks before an existing file is replaced: only the answer that
// confirms it (No to "choose another name?") goes on.
TEST_F(FileActionsTest, SaveModeReplacesAnExistingFileOnlyWhenConfirmed) {
  const std::pair<int16_t, int16_t> answers[] = {{6, 1}, {2, 1}, {0, 1}, {7, 0}};
  for (const auto& [answer, stops] : answers) {
    SCOPED_TRACE(answer);
    setText(302, "C:\\DATA");
    setText(301, "A.QDT");
    stop() = 0;
    pt::queueAnswer(1066, answer);
    _LOADFILES(loadFiles(1, true), P);
    EXPECT_EQ(stop(), stops);
    ASSERT_FALSE(pt::questions().empty());
    EXPECT_EQ(pt::questions().back().number, 1066);
  }
  const size_t asked = pt::questions().size();
  setText(301, "NEW.QDT");
  stop() = 0;
  _LOADFILES(loadFiles(1, true), P);
  EXPECT_EQ(stop(), 0);
  EXPECT_EQ(pt::questions().size(), asked);
}

// Choosing a directory item: compose mode writes a relative name and leaves
// the directory; change mode goes there, a drive item to that drive's own
// current directory, and "[..]" at a root stays at the root.
TEST_F(FileActionsTest, ChngDirComposesOrChangesDirectory) {
  pt::addDrive('D');
  pt::makeDirectory("D:\\STUFF");
  ASSERT_TRUE(pt::currentDirectory("D:\\STUFF"));
  ASSERT_TRUE(pt::currentDirectory("C:\\DATA"));
  _LOADDIR(ids({303, 302}), P);  // [..] [SUB] [-c-] [-d-]
  setText(301, "*.QDT");
  pt::selectLines(dlg_, 303, {1});
  _CHNGDIR(ids({303, 302, 301, 1}), P);
  EXPECT_EQ(textOf(301), "SUB\\*.QDT");
  EXPECT_EQ(stop(), 1);
  EXPECT_EQ(pt::currentDirectory(), "C:\\DATA");
  stop() = 0;
  setText(301, "*.QDT");
  pt::selectLines(dlg_, 303, {0});
  _CHNGDIR(ids({303, 302, 301, 1}), P);
  EXPECT_EQ(textOf(301), "..\\*.QDT");

  pt::selectLines(dlg_, 303, {1});
  _CHNGDIR(ids({303, 302, 301, 0}), P);
  EXPECT_EQ(pt::currentDirectory(), "C:\\DATA\\SUB");
  EXPECT_EQ(textOf(302), "C:\\DATA\\SUB");
  EXPECT_EQ(textOf(301), "*.QDT");

  pt::selectLines(dlg_, 303, {2});  // [..] [-c-] [-d-]
  _CHNGDIR(ids({303, 302, 301, 0}), P);
  EXPECT_EQ(pt::currentDirectory(), "D:\\STUFF");
  EXPECT_EQ(textOf(302), "D:\\STUFF");
  EXPECT_EQ(pt::driveDirectory('C'), "C:\\DATA\\SUB");

  pt::currentDirectory("C:\\");
  _LOADDIR(ids({303, 302}), P);
  EXPECT_EQ(textOf(302), "C:");  // no "\\" to go up to: the directory stays
  WIN_LIST_ADD(ctl(dlg_, 303), 0, "[..]");
  pt::selectLines(dlg_, 303, {0});
  _CHNGDIR(ids({303, 302, 301, 0}), P);
  EXPECT_EQ(pt::currentDirectory(), "C:\\");
}

// A path that fits is shown whole; one too wide loses its directories to
// the ellipsis, and at last all but the drive; the value keeps it whole.
TEST_F(FileActionsTest, FitPathShortensOnlyWhatIsShown) {
  struct Case {
    int32_t charWidth;
    const char* shown;
  };
  const std::string full = "C:\\DATA\\SUB\\DEEP\\FILE.QDT";
  const Case cases[] = {{5, "C:\\DATA\\SUB\\DEEP\\FILE.QDT"}, {8, "C:\\...\\FILE.QDT"}, {12, "C:\\..."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charWidth);
    pt::textMetrics(c.charWidth, 16);
    setText(302, full);
    _FITPATHTOCONTROL(ids({302}), P);
    EXPECT_EQ(pt::text(ctl(dlg_, 302)), c.shown);
    EXPECT_EQ(textOf(302), full);
  }
}

// The temporary directory and a name go into the edit; procedure 55's
// control 75 records the path that shut-down may delete.
TEST_F(FileActionsTest, TempDirectoryToEditAndWildcardNames) {
  pt::resourceString(900, "REPORT.TMP");
  _TEMPDIRECTORYTOEDIT(ids({301, 900}), P);
  EXPECT_EQ(textOf(301), "C:\\TEMP\\REPORT.TMP");
  EXPECT_EQ(pt::text(ctl(dlg_, 301)), "C:\\TEMP\\REPORT.TMP");
  EXPECT_TRUE(g_recordedTempFile.empty());

  pt::resourceString(901, std::string(30, 'N'));
  _TEMPDIRECTORYTOEDIT(ids({306, 901}), P);  // 20 bytes: it does not fit
  EXPECT_EQ(stop(), 1);
  EXPECT_EQ(textOf(306), "");
  ASSERT_FALSE(pt::notes().empty());
  EXPECT_EQ(pt::notes().back().number, 256);

  pt::resourceString(902, "OUT.QDT");
  const std::pair<const char*, const char*> names[] = {
      {"C:\\DATA\\*.QDT", "C:\\DATA\\OUT.QDT"}, {"C:*.*", "C:OUT.QDT"}, {"?.QDT", "OUT.QDT"}, {"C:\\DATA\\A.QDT", "C:\\DATA\\A.QDT"}};
  for (const auto& [typed, after] : names) {
    setText(301, typed);
    _CHANGEEDITFILENAMEIFWILD(ids({301, 902}), P);
    EXPECT_EQ(textOf(301), after);
  }
}

// The two questions: the save offer by the check box or always, and the
// replace question for an existing output file.
TEST_F(FileActionsTest, SaveOfferAndOutputFileQuestion) {
  OpWords always = OpWords::of({0, 0, 1});
  pt::saveOfferAnswer(0);
  _QUERYSAVEACTIVEFILE(always, P);
  EXPECT_EQ(stop(), 1);
  stop() = 0;
  _QUERYSAVEACTIVEFILE(OpWords::of({0, 0, 0}), P);
  EXPECT_EQ(stop(), 0);
  _QUERYSAVEACTIVEFILE(OpWords::of({305, 0, 1}), P);  // box clear: no offer
  EXPECT_EQ(stop(), 0);
  value(305)->value = 1;
  _QUERYSAVEACTIVEFILE(OpWords::of({305, 0, 1}), P);
  EXPECT_EQ(stop(), 1);
  stop() = 0;
  _QUERYSAVEACTIVEFILE(OpWords::of({399, 0, 1}), P);
  EXPECT_EQ(alertNumbers(), std::vector<int16_t>{1068});

  setText(301, "C:\\DATA\\A.QDT");
  const std::pair<int16_t, int16_t> answers[] = {{6, 1}, {2, 1}, {7, 0}};
  for (const auto& [answer, stops] : answers) {
    stop() = 0;
    pt::queueAnswer(1066, answer);
    _CONFIRMOUTPUTFILE(ids({305, 301}), P);
    EXPECT_EQ(stop(), stops) << answer;
  }
  stop() = 0;
  setText(301, "C:\\DATA\\NEW.QDT");
  _CONFIRMOUTPUTFILE(ids({305, 301}), P);
  EXPECT_EQ(stop(), 0);
  value(305)->value = 0;
  _CONFIRMOUTPUTFILE(ids({305, 301}), P);  // the offer answered 0 above
  EXPECT_EQ(stop(), 1);
}

// The browse action: the chosen path goes into the target and is shown
// shortened; while its dialog shows, a second run returns at once and the
// application is held.
TEST_F(FileActionsTest, BrowseFileToTextPutsTheChosenPathIntoTheTarget) {
  pt::resourceString(910, "Data (*.qdt)#*.QDT#");
  pt::resourceString(911, "Find");
  OpWords w = ids({302, 910, 911, 0, 0});
  setText(302, "C:\\DATA\\A.QDT");
  pt::pushModalStep([&] {
    _BROWSEFILETOTEXT(w, P);  // returns at once
    EXPECT_EQ(pt::applicationEnables(), std::vector<int16_t>{0});
    pt::fileDialogChoose("B.QDT");
  });
  _BROWSEFILETOTEXT(w, P);
  EXPECT_EQ(textOf(302), "C:\\DATA\\B.QDT");
  EXPECT_EQ(pt::text(ctl(dlg_, 302)), "C:\\DATA\\B.QDT");
  EXPECT_EQ(pt::fileDialogRuns().size(), 1u);
  EXPECT_EQ(pt::fileDialogRuns()[0].initialDir, "C:\\DATA");
  EXPECT_EQ(pt::applicationEnables(), (std::vector<int16_t>{0, 1}));

  // a chosen path longer than the target holds is refused
  pt::makeDirectory("C:\\LONGDIRECTORYNAME");
  pt::writeFile("C:\\LONGDIRECTORYNAME\\A.QDT", {1});
  pt::pushModalStep([] { pt::fileDialogChoose("C:\\LONGDIRECTORYNAME\\A.QDT"); });
  _BROWSEFILETOTEXT(ids({306, 910, 911, 0, 0}), P);
  EXPECT_EQ(alertNumbers(), std::vector<int16_t>{6560});
  EXPECT_EQ(textOf(306), "");
}
