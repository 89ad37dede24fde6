// The procedure items of the frame menu: enabling, graying and deleting by
// id, tidying after deletions, and closing procedures when they become
// unavailable.
#include <memory>
#include <string>
#include <vector>

#include "engine/library_state.h"
#include "fixture.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "quordlg/engine.h"

namespace pt = plat::testing;

namespace {

// Menus written as text: items separated by ',', a number is a command item,
// '-' a separator, Name(...) a pop-up.
std::vector<pt::MenuItem> parseItems(const std::string& s, size_t& i) {
  std::vector<pt::MenuItem> items;
  while (i < s.size() && s[i] != ')') {
    pt::MenuItem item;
    if (s[i] == '-') {
      ++i;
    } else if (std::isdigit(static_cast<unsigned char>(s[i]))) {
      size_t end = i;
      while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end]))) ++end;
      item.id = uint32_t(std::stoul(s.substr(i, end - i)));
      item.text = "Item " + s.substr(i, end - i);
      i = end;
    } else {
      size_t open = s.find('(', i);
      item.text = s.substr(i, open - i);
      item.isPopup = true;
      i = open + 1;
      item.popup = parseItems(s, i);
      ++i;  // ')'
    }
    items.push_back(item);
    if (i < s.size() && s[i] == ',') ++i;
  }
  return items;
}

std::vector<pt::MenuItem> menu(const std::string& s) {
  size_t i = 0;
  return parseItems(s, i);
}

std::string render(const std::vector<pt::MenuItem>& items) {
  std::string out;
  for (const pt::MenuItem& item : items) {
    if (!out.empty()) out += ',';
    if (item.isPopup)
      out += item.text + "(" + render(item.popup) + ")";
    else if (item.id == 0)
      out += "-";
    else
      out += std::to_string(item.id);
  }
  return out;
}

}  // namespace

class MenusTest : public LibraryTest {};

TEST_F(MenusTest, TidyRemovesEmptyPopupsAndStraySeparators) {
  struct Case {
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"File(101),Empty(),Edit(102)", "File(101),Edit(102)"},
      {"A(101,-,-,102)", "A(101,-,102)"},
      {"A(101,-,-,-,102)", "A(101,-,102)"},
      {"A(101,-)", "A(101)"},
      {"A(101,-,-)", "A(101)"},
      {"A(-,101)", "A(-,101)"},                        // a leading separator stays
      {"A(-,-),B(101)", "B(101)"},                     // only separators: the pop-up goes
      {"A(101,-,Sub(),-,102)", "A(101,-,102)"},        // an empty nested pop-up goes
      {"A(Sub(103,-),101)", "A(Sub(103),101)"},
      {"A(Sub(-)),B(101)", "B(101)"},                  // a pop-up emptied by its nested one
      {"A(101,-,Sub())", "A(101)"},
      {"A(101,-,102),B(103)", "A(101,-,102),B(103)"},  // nothing to tidy
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    pt::frameMenu(menu(c.before));
    ASSERT_EQ(render(pt::menuTree()), c.before);  // the notation round-trips
    const int draws = pt::drawMenuBarCount();
    _TIDYPROCMENUS();
    EXPECT_EQ(render(pt::menuTree()), c.after);
    EXPECT_EQ(pt::drawMenuBarCount(), draws + 1);
  }
}

TEST_F(MenusTest, ItemsAreEnabledGrayedAndDeletedById) {
  pt::frameMenu(menu("A(101,150,-,B(151)),C(10101)"));
  _ENABLEPROCMENUITEM(151, 0);
  _ENABLEPROCMENUITEM(10101, 0);
  EXPECT_TRUE(menuGrayed(151));  // found inside a nested pop-up
  EXPECT_TRUE(menuGrayed(10101));
  EXPECT_FALSE(menuGrayed(150));
  _ENABLEPROCMENUITEM(151, 1);
  EXPECT_FALSE(menuGrayed(151));
  _DELETEPROCMENUITEM(150);
  _DELETEPROCMENUITEM(999);  // absent: nothing happens
  EXPECT_EQ(render(pt::menuTree()), "A(101,-,B(151)),C(10101)");
}

TEST_F(MenusTest, DisableAndEnableAllProcedureItems) {
  _VDISABLEDLGMENUS(1);
  for (uint32_t id = 101; id <= 350; ++id) EXPECT_TRUE(menuGrayed(id)) << id;
  EXPECT_TRUE(menuGrayed(10101));

  _VENABLEDLGMENUS();
  for (uint32_t id = 101; id <= 350; ++id) {
    const bool staysGrayed = id == 192 || id == 193 || id == 280 || id == 283;
    EXPECT_EQ(menuGrayed(id), staysGrayed) << id;
  }
  EXPECT_FALSE(menuGrayed(10101));
}

// A procedure that becomes unavailable loses its open dialogs at once, with
// their values and registration, and then its image.
TEST_F(MenusTest, DisablingClosesDialogsBeforeUnloading) {
  struct Case {
    int32_t proc;
    int32_t state;
    int16_t flag;
    bool closed;
  };
  const Case cases[] = {
      {20, 12345, 1, true},  {20, -2, 1, true},  {20, 12345, 0, true},
      {20, -2, 0, false},    {30, -2, 0, true},  {174, -2, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("proc " + std::to_string(c.proc) + " state " + std::to_string(c.state) + " flag " +
                 std::to_string(c.flag));
    SetUp();
    cbfw::File f = allPresent();
    cbfw::Dialog& main = f.proc(c.proc).dialog(c.proc + 100);
    main.push(1);
    main.check(301);
    f.proc(c.proc).dialog(c.proc + 900).push(20);
    pt::winIni("QUOR", "FakeDict", "1");
    ASSERT_EQ(startWith(f), 1);
    // Opened for real: the event handler loads the image, registers the
    // main dialog, takes the sub-dialog's snapshot and stores the windows.
    ASSERT_EQ(_EVENTMAPPERNEWDIALOG(c.proc, WD_MODELESS, c.proc + 100), 1);
    ASSERT_EQ(_EVENTMAPPERNEWDIALOG(c.proc, WD_MODELESS, c.proc + 900), 1);
    const WINDOW mainWin = pt::dialogWindow(c.proc + 100);
    const WINDOW subWin = pt::dialogWindow(c.proc + 900);
    ProcRecord& rec = _PROCEDUREVECTOR[c.proc];
    ASSERT_TRUE(rec.loaded());
    ASSERT_EQ(_GETDIALOGWINDOW(c.proc, c.proc + 100), mainWin);
    ASSERT_EQ(_GETDIALOGWINDOW(c.proc, c.proc + 900), subWin);
    ASSERT_NE(pt::registered().count(mainWin), 0u);
    ASSERT_NE(rec.working, nullptr);
    ASSERT_NE(rec.workI, nullptr);
    if (!rec.permI) rec.permI = std::make_unique<ValuePool>();  // as after a reopening
    rec.state = c.state;

    _VDISABLEDLGMENUS(c.flag);
    EXPECT_EQ(pt::windowAlive(mainWin), !c.closed);
    EXPECT_EQ(pt::windowAlive(subWin), !c.closed);
    EXPECT_EQ(pt::registered().count(mainWin) != 0, !c.closed);
    EXPECT_EQ(rec.loaded(), !c.closed);
    EXPECT_EQ(rec.working != nullptr, !c.closed);
    EXPECT_EQ(rec.permI != nullptr, !c.closed);
    EXPECT_EQ(rec.workI != nullptr, !c.closed);
    if (c.closed) {
      EXPECT_EQ(pt::liveBlocks("DlgMisc"), 0);  // images and app data alike
      EXPECT_EQ(rec.state, 0);
      EXPECT_EQ(rec.currentDialog, 0);
      EXPECT_GT(rec.blockOffset, 0);  // kept for the next opening
    }
    EXPECT_TRUE(pt::errors().empty()) << ::testing::PrintToString(pt::errors());
    TearDown();
  }
}

TEST_F(MenusTest, DisablingClosesTheVariablesWindow) {
  pt::winIni("QUOR", "FakeDict", "1");
  ASSERT_EQ(startWith(allPresent()), 1);
  ASSERT_EQ(_BSTATSDIALOG(10101), 1);
  const WINDOW vars = pt::dialogWindow(13006);
  ASSERT_NE(vars, 0);
  _VDISABLEDLGMENUS(0);
  pt::pump();  // the close is posted to the window
  EXPECT_FALSE(pt::windowAlive(vars));
}
