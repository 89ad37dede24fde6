// Start-up: the definition file's alerts, the procedure map's effect on the
// menu and the records, and the WIN.INI keys, type marks and settings.
#include <functional>
#include <string>
#include <utility>
#include <variant>

#include "engine/library_state.h"
#include "dialog_fixture.h"
#include "platform/quormgr.h"
#include "quordlg/dictionary.h"
#include "quordlg/engine.h"

namespace pt = plat::testing;

namespace {

std::string textArg(const pt::Message& m, size_t i) {
  if (i >= m.args.size() || !std::holds_alternative<std::string>(m.args[i])) return "<none>";
  return std::get<std::string>(m.args[i]);
}

}  // namespace

class StartupTest : public LibraryTest {};

// Every way start-up can fail shows its alert, grays every procedure item,
// leaves the library uninitialised and keeps no map.
TEST_F(StartupTest, EachFailureShowsItsAlertAndGraysTheMenus) {
  struct Case {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;  // null: no file at all
    std::function<void()> before;
    int16_t alert;
    bool withPath;
  };
  auto fileWith = [](std::function<void(cbfw::File&)> edit) {
    return [edit] {
      cbfw::File f = allPresent();
      edit(f);
      return f.bytes();
    };
  };
  auto cut = [](size_t keep) {
    return [keep] {
      std::vector<uint8_t> b = allPresent().bytes();
      b.resize(keep);
      return b;
    };
  };
  const Case cases[] = {
      {"no file", nullptr, nullptr, 3390, true},
      {"ninth version byte not NUL", fileWith([](cbfw::File& f) { f.versionByte9 = 'x'; }), nullptr, 3391, false},
      {"other version", fileWith([](cbfw::File& f) { f.version = "05.00.00"; }), nullptr, 3391, false},
      {"revision 3", fileWith([](cbfw::File& f) { f.revision = 3; }), nullptr, 3392, false},
      {"bad magic", fileWith([](cbfw::File& f) { f.magic = 0x1234; }), nullptr, 3393, false},
      {"word after magic not 1", fileWith([](cbfw::File& f) { f.one = 2; }), nullptr, 3393, false},
      {"map of 249 entries", fileWith([](cbfw::File& f) { f.entries = 249; }), nullptr, 3395, true},
      {"header cut short", cut(12), nullptr, 3395, true},
      {"map too big", fileWith([](cbfw::File& f) { f.entries = 3634; }), nullptr, 3394, false},
      // The size query reads only the header; the second open meets the cut map.
      {"map cut short", cut(17 + 18 * 100), nullptr, 3395, true},
      {"map not allocated", fileWith([](cbfw::File&) {}), [] { pt::failRMalloc(1); }, 3396, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    _VENABLEDLGMENUS();
    if (c.bytes) writeCbfBytes(c.bytes());
    if (c.before) c.before();

    EXPECT_EQ(_DIALOGFACILINIT(), 0);
    EXPECT_EQ(_ISDIALOGFACILINIT(), 0);
    ASSERT_EQ(alertNumbers(), std::vector<int16_t>{c.alert});
    const pt::Message alert = pt::alerts()[0];
    if (c.withPath) {
      EXPECT_EQ(textArg(alert, 0), cbfPath());
    } else {
      EXPECT_TRUE(alert.args.empty());
    }
    for (uint32_t id : {101u, 188u, 194u, 283u, 349u, 350u, 10101u}) EXPECT_TRUE(menuGrayed(id)) << id;
    EXPECT_EQ(g_procMap, nullptr);
    EXPECT_EQ(pt::livePlainBlocks(), 0);
    TearDown();
  }
}

TEST_F(StartupTest, AddsTheFileNameToTheDirectoryWithOneSeparator) {
  for (const char* dir : {"C:\\QUORDLG\\", "C:\\QUORDLG"}) {
    SCOPED_TRACE(dir);
    SetUp();
    pt::directories(dir, kModuleDir, kTempDir);
    EXPECT_EQ(_DIALOGFACILINIT(), 0);
    ASSERT_EQ(pt::alerts().size(), 1u);
    EXPECT_EQ(textArg(pt::alerts()[0], 0), "C:\\QUORDLG\\QUORDLG.CBF");
    writeCbf(allPresent());
    EXPECT_EQ(_DIALOGFACILINIT(), 1);
    TearDown();
  }
}

TEST_F(StartupTest, SucceedsAndKeepsTheFileOpen) {
  pt::winIni("QUOR", "FakeDict", "1");
  EXPECT_EQ(startWith(allPresent()), 1);
  EXPECT_EQ(_ISDIALOGFACILINIT(), 1);
  EXPECT_TRUE(pt::alerts().empty());
  EXPECT_NE(g_cbf.fd, -1);
  EXPECT_EQ(g_mapEntriesInUse, 250);
  ASSERT_NE(g_procMap, nullptr);
  EXPECT_EQ(pt::livePlainBlocks(), 1);
}

TEST_F(StartupTest, OnlyTheFirst250MapEntriesAreUsed) {
  cbfw::File f = allPresent();
  f.entries = 300;
  f.mapOverride(260, {160, 0, 0});  // would delete item 160 if it were read
  pt::winIni("QUOR", "FakeDict", "1");
  ASSERT_EQ(startWith(f), 1);
  EXPECT_EQ(g_mapEntriesInUse, 250);
  EXPECT_TRUE(menuHas(160));
}

// Entries with ids 101 to 350 enable or delete their item and store their
// block offset; other ids touch no item and store nothing.
TEST_F(StartupTest, TheMapEnablesDeletesAndStoresOffsets) {
  cbfw::File f = allPresent();
  f.proc(5).dialog(105).push(1);                   // present, with a block
  f.present(6, false);                              // item 106 deleted
  f.mapOverride(7, {100, 1, 5000});                 // id 100: nothing happens
  f.mapOverride(8, {351, 0, 6000});                 // id 351: nothing happens
  f.mapOverride(9, {109, 1, -1});                   // -1: no block
  f.mapOverride(10, {0x10000 + 110, 0, 0});         // the low word names the item
  f.mapOverride(249, {350, 1, 7000});               // the last command id
  f.mapOverride(11, {0x8000 + 111, 0, 100});        // low word negative: nothing happens
  _VDISABLEDLGMENUS(1);
  _PROCEDUREVECTOR[5].valuesAccepted = 1;
  _PROCEDUREVECTOR[7].blockOffset = 99;
  pt::winIni("QUOR", "FakeDict", "1");
  ASSERT_EQ(startWith(f), 1);

  EXPECT_FALSE(menuGrayed(105));
  EXPECT_GT(_PROCEDUREVECTOR[5].blockOffset, 0);
  EXPECT_EQ(_PROCEDUREVECTOR[5].valuesAccepted, 0);  // the record was cleared
  EXPECT_FALSE(menuHas(106));
  EXPECT_TRUE(menuGrayed(107));
  EXPECT_EQ(_PROCEDUREVECTOR[7].blockOffset, 0);      // no block, whatever was stored before
  EXPECT_TRUE(menuGrayed(108));
  EXPECT_EQ(_PROCEDUREVECTOR[8].blockOffset, 0);
  EXPECT_FALSE(menuGrayed(109));
  EXPECT_EQ(_PROCEDUREVECTOR[9].blockOffset, 0);
  EXPECT_FALSE(menuHas(110));
  EXPECT_TRUE(menuGrayed(111));
  EXPECT_EQ(_PROCEDUREVECTOR[11].blockOffset, 0);
  EXPECT_FALSE(menuGrayed(350));
  EXPECT_EQ(_PROCEDUREVECTOR[249].blockOffset, 7000);
  // Start-up's own items: 277 and 103 enabled, 280 and 283 grayed.
  EXPECT_FALSE(menuGrayed(277));
  EXPECT_FALSE(menuGrayed(103));
  EXPECT_TRUE(menuGrayed(280));
  EXPECT_TRUE(menuGrayed(283));
}

TEST_F(StartupTest, DeletedItemsLeaveATidyMenu) {
  // Every procedure item deleted: no pop-up of procedures is left empty.
  pt::winIni("QUOR", "FakeDict", "1");
  ASSERT_EQ(startWith(cbfw::File{}), 1);
  for (const pt::MenuItem& top : pt::menuTree()) EXPECT_FALSE(top.isPopup && top.popup.empty()) << top.text;
  EXPECT_GE(pt::drawMenuBarCount(), 1);
}

// FakeDict decides whether start-up leaves the procedures unavailable; data
// item 33 decides whether 188, 191, 269, 275 and 283 are grayed with them.
TEST_F(StartupTest, FakeDictAndDataItem33) {
  struct Case {
    const char* value;  // null: key absent
    int16_t item33;
    bool proceduresGrayed;
    bool fiveGrayed;    // 188, 191, 269, 275
  };
  const Case cases[] = {
      {nullptr, 0, true, false}, {"0", 0, true, false}, {"0", 1, true, true},
      {"1", 0, false, false},    {"1", 1, false, false}, {"yes", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value ? c.value : "(absent)") + " item33=" + std::to_string(c.item33));
    SetUp();
    if (c.value) pt::winIni("QUOR", "FakeDict", c.value);
    QUORMGR_DATA_33 = c.item33;
    ASSERT_EQ(startWith(allPresent()), 1);
    EXPECT_EQ(g_fakeDict, c.proceduresGrayed ? 0 : 1);
    for (uint32_t id : {101u, 130u, 194u, 277u, 103u, 349u}) EXPECT_EQ(menuGrayed(id), c.proceduresGrayed) << id;
    EXPECT_EQ(menuGrayed(10101), c.proceduresGrayed);
    for (uint32_t id : {188u, 191u, 269u, 275u}) EXPECT_EQ(menuGrayed(id), c.fiveGrayed) << id;
    EXPECT_TRUE(menuGrayed(283));  // grayed by start-up itself
    EXPECT_TRUE(menuGrayed(280));
    QUORMGR_DATA_33 = 0;
    TearDown();
  }
}

TEST_F(StartupTest, DecimalCharacterFromIntl) {
  const std::pair<const char*, char> cases[] = {{nullptr, '.'}, {",", ','}, {".", '.'}, {";", '.'}, {",x", ','}};
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(value ? value : "(absent)");
    SetUp();
    _CDECIMAL = 'q';
    if (value) pt::winIni("intl", "sDecimal", value);
    ASSERT_EQ(startWith(allPresent()), 1);
    EXPECT_EQ(_CDECIMAL, expected);
    TearDown();
  }
}

TEST_F(StartupTest, TypeMarksFromTheirStrings) {
  pt::resourceString(1005, "321");  // only the low byte counts: 321 = 0x141
  ASSERT_EQ(startWith(allPresent()), 1);
  EXPECT_EQ(_CNUMIDCHAR, kNumMark);
  EXPECT_EQ(_CSSTRIDCHAR, kShortMark);
  EXPECT_EQ(_CLSTRIDCHAR, char(0x41));
  EXPECT_EQ(_CNUMIDCHARALT, kNumMarkAlt);
  EXPECT_EQ(_CSSTRIDCHARALT, kShortMarkAlt);
  EXPECT_EQ(_CLSTRIDCHARALT, kLongMarkAlt);
  char mark = 0;
  EXPECT_EQ(_GETNUMVARDISPLAYCHAR(&mark), 0);
  EXPECT_EQ(mark, kNumMark);
  EXPECT_EQ(_GETSSTRVARDISPLAYCHAR(&mark), 0);
  EXPECT_EQ(mark, kShortMark);
  EXPECT_EQ(_GETLSTRVARDISPLAYCHAR(&mark), 0);
  EXPECT_EQ(mark, char(0x41));
}

TEST_F(StartupTest, MissingTypeMarkStringIsReported) {
  pt::reset();
  pt::directories(kCbfDir, kModuleDir, kTempDir);
  pt::frameMenu(pt::defaultFrameMenu());
  for (int32_t n : {1003, 1004, 1005, 1007, 1008}) pt::resourceString(n, "65");
  ASSERT_EQ(startWith(allPresent()), 1);
  ASSERT_EQ(alertNumbers(), std::vector<int16_t>{1078});
  ASSERT_EQ(pt::alerts()[0].args.size(), 1u);
  EXPECT_EQ(std::get<int64_t>(pt::alerts()[0].args[0]), 1006);
  EXPECT_EQ(_CNUMIDCHARALT, 0);
  EXPECT_EQ(_CNUMIDCHAR, 'A');
}

TEST_F(StartupTest, ListOrderSettingReachesTheDictionary) {
  ASSERT_EQ(startWith(allPresent()), 1);
  EXPECT_EQ(_DLGDICT.orderPreference, 1);  // the default
  SetUp();
  pt::namedSetting("ListOrder", 0);
  ASSERT_EQ(startWith(allPresent()), 1);
  EXPECT_EQ(_DLGDICT.orderPreference, 0);
}

TEST_F(StartupTest, StartingAgainDoesNotKeepTheFirstMap) {
  ASSERT_EQ(startWith(allPresent()), 1);
  ASSERT_EQ(_DIALOGFACILINIT(), 1);
  EXPECT_EQ(pt::livePlainBlocks(), 1);
  // A second start-up that fails leaves the library uninitialised.
  pt::writeFile(cbfPath(), {1, 2, 3});
  EXPECT_EQ(_DIALOGFACILINIT(), 0);
  EXPECT_EQ(_ISDIALOGFACILINIT(), 0);
  EXPECT_EQ(pt::livePlainBlocks(), 0);
}

// Until start-up succeeds no dialog opens and the event handler refuses events.
TEST_F(StartupTest, NothingOpensBeforeStartup) {
  for (bool failedStartup : {false, true}) {
    SCOPED_TRACE(failedStartup ? "after a failed start-up" : "before start-up");
    SetUp();
    if (failedStartup) {
      EXPECT_EQ(_DIALOGFACILINIT(), 0);  // no file
      ASSERT_EQ(alertNumbers(), std::vector<int16_t>{3390});
    }
    EXPECT_EQ(_BSTATSDIALOG(130), 0);
    EXPECT_EQ(_EVENTMAPPERNEWDIALOG(20, 9, 120), 0);
    EVENT ev;
    ev.type = E_FOCUS;
    EXPECT_EQ(_EVENTMAPPER_CB(1, &ev), 0);
    std::vector<int16_t> expected = {3362, 3362, 3362};
    if (failedStartup) expected.insert(expected.begin(), 3390);
    EXPECT_EQ(alertNumbers(), expected);
    EXPECT_TRUE(pt::openDialogs().empty());
    TearDown();
  }
}

// A second start-up closes the dialogs the first one left open: none stays
// registered or outlives the image it belonged to, and the next menu command
// opens one dialog, not a second copy.
class StartAgainTest : public DialogTest {};

TEST_F(StartAgainTest, StartingAgainClosesOpenDialogs) {
  cbfw::File f;
  cbfw::Dialog& d = f.proc(50).dialog(150);
  d.push(1);
  d.push(2);
  f.proc(50).dialog(151).push(2);
  start(f);
  const WINDOW w = open(150);
  ASSERT_NE(w, 0);
  _EVENTMAPPERNEWDIALOG(50, WD_MODELESS, 151);
  const WINDOW sub = pt::dialogWindow(151);
  ASSERT_NE(sub, 0);
  ASSERT_EQ(_DIALOGFACILINIT(), 1);
  EXPECT_FALSE(pt::windowAlive(w));
  EXPECT_FALSE(pt::windowAlive(sub));
  EXPECT_TRUE(pt::openDialogs().empty());
  EXPECT_TRUE(pt::registered().empty());
  EXPECT_FALSE(_PROCEDUREVECTOR[50].loaded());
  const WINDOW again = open(150);
  EXPECT_NE(again, 0);
  EXPECT_EQ(pt::openDialogs(), std::vector<WINDOW>{again});
  EXPECT_TRUE(alertNumbers().empty());
}
