// Shut-down: temporary files, every procedure dialog and image, the
// dictionary, the library heap and the definition file.
#include <string>

#include "engine/library_state.h"
#include "fixture.h"
#include "quordlg/engine.h"

namespace pt = plat::testing;

// Puts a path straight into control 75's kept text, so a test can choose which file shut-down
// finds there without opening a dialog.
class ShutdownTest : public LibraryTest {
 protected:
  // Procedure 55 loaded, with control 75's kept text set to text.
  void startWithProc55(const std::string& text) {
    cbfw::File f = allPresent();
    f.proc(55).dialog(155).edit(75, 128);
    pt::winIni("QUOR", "FakeDict", "1");
    ASSERT_EQ(startWith(f), 1);
    ASSERT_EQ(_LOADPROCIMAGE(55), 1);
    _PROCEDUREVECTOR[55].state = -2;
    // The kept records are indexed by the control's position in the procedure, not by its id 75,
    // so the image is loaded before the lookup.
    const int32_t idx = _LGETCTLINDEXINPROCVEC(55, 75);
    ASSERT_GE(idx, 0);
    _PROCEDUREVECTOR[55].kept->rec[size_t(idx)].text.assign(text);
  }
};

TEST_F(ShutdownTest, ReleasesEverythingStartupAndOpeningsTook) {
  cbfw::File f = allPresent();
  f.proc(55).dialog(155).edit(75, 128);
  pt::winIni("QUOR", "FakeDict", "1");
  ASSERT_EQ(startWith(f), 1);
  // Opening the dialog gives shut-down a live window to destroy as well as a loaded image to
  // release.
  ASSERT_EQ(_BSTATSDIALOG(155), 1);
  const WINDOW main = pt::dialogWindow(155);
  ASSERT_EQ(_GETDIALOGWINDOW(55, 155), main);
  pt::writeFile("C:\\reorder.tmp", {1});
  ASSERT_TRUE(pt::heapExists("DlgMisc"));

  _VDIALOGCLOSE();
  EXPECT_FALSE(pt::fileExists("C:\\reorder.tmp"));
  EXPECT_FALSE(pt::windowAlive(main));
  EXPECT_FALSE(_PROCEDUREVECTOR[55].loaded());
  EXPECT_FALSE(pt::heapExists("DlgMisc"));
  EXPECT_EQ(g_cbf.fd, -1);
  EXPECT_EQ(g_procMap, nullptr);
  // Start-up keeps one plain block, the procedure map, so zero shows that it was freed.
  EXPECT_EQ(pt::livePlainBlocks(), 0);
  // With FakeDict at 1 start-up leaves these items enabled, so the graying seen here comes from
  // shut-down.
  EXPECT_TRUE(menuGrayed(101));
  EXPECT_TRUE(menuGrayed(10101));
  EXPECT_TRUE(pt::alerts().empty());
  EXPECT_TRUE(pt::errors().empty()) << ::testing::PrintToString(pt::errors());
}

// Control 75's file goes only when it is the temporary file the library
// itself named, directly in the engine's temporary directory.
TEST_F(ShutdownTest, DeletesOnlyTheRecordedTemporaryFile) {
  struct Case {
    const char* name;
    const char* recorded;
    const char* text;
    bool deleted;
  };
  const Case cases[] = {
      {"the recorded file", "C:\\TEMP\\QDLG0001.TMP", "C:\\TEMP\\QDLG0001.TMP", true},
      {"nothing recorded", "", "C:\\TEMP\\QDLG0001.TMP", false},
      {"a path the user typed", "C:\\TEMP\\QDLG0001.TMP", "C:\\TEMP\\OTHER.TMP", false},
      {"recorded outside the temporary directory", "C:\\DATA\\SURVEY.SAV", "C:\\DATA\\SURVEY.SAV", false},
      {"recorded below the temporary directory", "C:\\TEMP\\SUB\\X.TMP", "C:\\TEMP\\SUB\\X.TMP", false},
      {"recorded through a parent step", "C:\\TEMP\\..\\SURVEY.SAV", "C:\\TEMP\\..\\SURVEY.SAV", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh world, because the shut-down below ends the library state of the case
    // before.
    SetUp();
    startWithProc55(c.text);
    // Set after start-up and apart from the kept text, so the two can differ: with OTHER.TMP kept
    // and QDLG0001.TMP recorded, the file stays.
    g_recordedTempFile = c.recorded;
    pt::writeFile(c.text, {1, 2, 3});
    ASSERT_TRUE(pt::fileExists(c.text));
    _VDIALOGCLOSE();
    EXPECT_EQ(pt::fileExists(c.text), !c.deleted);
    TearDown();
  }
}

TEST_F(ShutdownTest, WorksAfterAFailedStartup) {
  EXPECT_EQ(_DIALOGFACILINIT(), 0);  // no definition file
  _VDIALOGCLOSE();
  // The one alert is start-up's own; shut-down adds none although there is no map or open file to
  // release.
  EXPECT_EQ(alertNumbers(), std::vector<int16_t>{3390});
  EXPECT_EQ(pt::livePlainBlocks(), 0);
  EXPECT_TRUE(pt::errors().empty());
}
