// Moving list items up and down from the system menu: the menu items' states,
// the moves on the window, the item list and a partner list, and the lists
// that cannot move.
#include <string>
#include <vector>

#include "../engine/dialog_fixture.h"
#include "quordlg/control_state.h"
#include "quordlg/events.h"

namespace pt = plat::testing;

namespace {

using Lines = std::vector<std::string>;
using Indexes = std::vector<int32_t>;

class ListReorderingTest : public DialogTest {
 protected:
  static constexpr int32_t kDialog = 150;  // procedure 50's main dialog
  WINDOW dlg = 0;

  void SetUp() override {
    DialogTest::SetUp();
    pt::resourceString(3355, "Move up");
    pt::resourceString(3356, "Move down");
  }

  // Procedure 50: a source list first, then a reorderable list, a list
  // moved with partner 140, the partner, and a list that cannot move.
  void openDialog(int32_t proc = 50, int32_t dialog = kDialog) {
    proc_ = proc;
    cbfw::File f;
    cbfw::Dialog& d = f.proc(proc).dialog(dialog);
    d.varList(110).source();
    d.stringList(120).reorderable();
    d.stringList(130).reorderable(140);
    d.stringList(140);
    d.stringList(150);
    d.push(230);
    d.push(240);
    d.stringList(250);
    start(f);
    _EVENTMAPPERNEWDIALOG(proc, WD_MODELESS, dialog);  // 198 would open modal from the menu
    dlg = pt::dialogWindow(dialog);
    ASSERT_NE(dlg, 0);
  }

  // Gives the list its lines, in the window and the current item list.
  void fill(int32_t id, const Lines& lines, bool window = true) {
    ValueRecord* v = value(id);
    ASSERT_NE(v, nullptr);
    SLIST l = SLIST_NEW();
    for (size_t i = 0; i < lines.size(); ++i) SLIST_ADD(l, 0, lines[i].c_str(), SLIST_DATA(100 + i));
    v->list = OwnedSList(l, false);  // plain numbers as data: nothing to free
    if (!window) return;
    WINDOW w = ctl(dlg, id);
    WIN_LIST_CLEAR(w);
    for (const std::string& s : lines) WIN_LIST_ADD(w, -1, s.c_str());
  }
  Lines windowLines(int32_t id) { return pt::listLines(ctl(dlg, id)); }
  Indexes selected(int32_t id) { return pt::listSelection(ctl(dlg, id)); }
  // The item list's texts, each with its element data as "TEXT/DATA".
  Lines items(int32_t id) {
    Lines out;
    SLIST l = value(id)->list.get();
    for (SLIST_ELT e = SLIST_FIRST(l); e; e = SLIST_NEXT(l, e)) {
      SLIST_DATA data = 0;
      const char* t = SLIST_GET(l, e, &data);
      out.push_back(std::string(t) + "/" + std::to_string(data));
    }
    return out;
  }
  // "901 grayed" / "902 enabled" for the two reorder items.
  Lines menu() {
    Lines out;
    const HWND native = HWND(GET_VALUE(dlg, ATTR_NATIVE_WINDOW));
    for (const pt::MenuState& m : pt::systemMenuItems(native))
      if (m.id == 901 || m.id == 902) out.push_back(std::to_string(m.id) + (m.grayed ? " grayed" : " enabled"));
    return out;
  }
};

}  // namespace

TEST_F(ListReorderingTest, TheMenuItemsFollowTheSelection) {
  openDialog();
  EXPECT_EQ(menu(), (Lines{"901 grayed", "902 grayed"}));
  fill(110, {"AGE", "SEX"});
  fill(120, {"a", "b", "c", "d", "e"});
  pt::selectLines(dlg, 110, {0});  // a source list's selection never counts
  EXPECT_EQ(menu(), (Lines{"901 grayed", "902 grayed"}));
  struct Case {
    Indexes sel;
    Lines menu;
  };
  const Case cases[] = {
      {{3}, {"901 enabled", "902 enabled"}},
      {{0, 1}, {"901 grayed", "902 enabled"}},
      {{3, 4}, {"901 enabled", "902 grayed"}},
      {{1, 3}, {"901 grayed", "902 grayed"}},  // not one block
      {{0, 1, 2, 3, 4}, {"901 grayed", "902 grayed"}},
      {{}, {"901 grayed", "902 grayed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.sel));
    pt::selectLines(dlg, 120, c.sel);
    EXPECT_EQ(menu(), c.menu);
  }
  EXPECT_TRUE(pt::alerts().empty());  // the updates never call a list unmovable
  // a partnered list moves as well
  fill(130, {"x", "y"});
  fill(140, {"X", "Y"});
  pt::selectLines(dlg, 130, {1});
  EXPECT_EQ(menu(), (Lines{"901 enabled", "902 grayed"}));
}

TEST_F(ListReorderingTest, MovesOfTheSelectedBlock) {
  struct Case {
    const char* what;
    Indexes sel;
    int16_t down;
    int16_t result;
    Lines window;
    Indexes after;
  };
  const Case cases[] = {
      {"one line up", {3}, 0, 0, {"a", "b", "d", "c", "e"}, {2}},
      {"a block up", {2, 3}, 0, 0, {"a", "c", "d", "b", "e"}, {1, 2}},
      {"a block down", {1, 2}, 1, 0, {"a", "d", "b", "c", "e"}, {2, 3}},
      {"down from the top", {0}, 1, 0, {"b", "a", "c", "d", "e"}, {1}},
      {"up at the top", {0, 1}, 0, 4, {"a", "b", "c", "d", "e"}, {0, 1}},
      {"down at the bottom", {4}, 1, 4, {"a", "b", "c", "d", "e"}, {4}},
      {"not one block", {1, 3}, 0, 5, {"a", "b", "c", "d", "e"}, {1, 3}},
      {"nothing selected", {}, 1, 2, {"a", "b", "c", "d", "e"}, {}},
      {"everything selected", {0, 1, 2, 3, 4}, 0, 4, {"a", "b", "c", "d", "e"}, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    openDialog();
    fill(120, {"a", "b", "c", "d", "e"});
    pt::selectLines(dlg, 120, c.sel);
    EXPECT_EQ(_MOVELISTSELECTION(120, proc_, c.down), c.result);
    EXPECT_EQ(windowLines(120), c.window);
    EXPECT_EQ(selected(120), c.after);
    // the item list follows the window, each item with its own data
    Lines expected;
    for (const std::string& s : c.window) expected.push_back(s + "/" + std::to_string(100 + (s[0] - 'a')));
    EXPECT_EQ(items(120), expected);
    EXPECT_TRUE(pt::alerts().empty());
    TearDown();
  }
}

TEST_F(ListReorderingTest, SystemMenuCommandsMoveTheListAndItsPartner) {
  openDialog();
  fill(130, {" A", "!", "C"});
  fill(140, {"p0", "p1", "p2"}, false);
  pt::selectLines(dlg, 130, {0, 1});
  EXPECT_EQ(menu(), (Lines{"901 grayed", "902 enabled"}));
  pt::systemCommand(dlg, 902);
  EXPECT_EQ(windowLines(130), (Lines{"C", " A", "!"}));
  // moved to the head of the item list whatever its text sorts like
  EXPECT_EQ(items(130), (Lines{"C/102", " A/100", "!/101"}));
  EXPECT_EQ(items(140), (Lines{"p2/102", "p0/100", "p1/101"}));
  EXPECT_EQ(selected(130), (Indexes{1, 2}));
  EXPECT_EQ(menu(), (Lines{"901 enabled", "902 grayed"}));
  pt::systemCommand(dlg, 901);
  EXPECT_EQ(windowLines(130), (Lines{" A", "!", "C"}));
  EXPECT_EQ(items(140), (Lines{"p0/100", "p1/101", "p2/102"}));

  // a partner shorter than the move is left alone
  fill(140, {"only"}, false);
  pt::selectLines(dlg, 130, {1});
  EXPECT_EQ(_MOVELISTSELECTION(130, proc_, 1), 0);
  EXPECT_EQ(windowLines(130), (Lines{" A", "C", "!"}));
  EXPECT_EQ(items(140), (Lines{"only/100"}));
  EXPECT_TRUE(pt::alerts().empty());
}

TEST_F(ListReorderingTest, ARefusedLineIsDrawnBackFromTheItemList) {
  openDialog();
  fill(120, {"a", "b", "c"});
  pt::selectLines(dlg, 120, {2});
  // the window takes no more lines than it has: after the delete the moved
  // line comes back, then the redraw succeeds line by line
  pt::listCapacity(ctl(dlg, 120), 2);
  EXPECT_EQ(_MOVELISTSELECTION(120, proc_, 0), 0);
  ASSERT_EQ(pt::notes().size(), 1u);
  EXPECT_EQ(pt::notes()[0].number, 5078);
  EXPECT_EQ(items(120), (Lines{"a/100", "c/102", "b/101"}));
  // the window shows what the list holds as far as it can, never another order
  const Lines shown = windowLines(120);
  EXPECT_EQ(shown, (Lines{"a", "c"}));
  EXPECT_EQ(selected(120), (Indexes{1}));
}

TEST_F(ListReorderingTest, ListsThatCannotMove) {
  openDialog();
  fill(150, {"a", "b"});
  fill(110, {"AGE", "SEX"});
  pt::selectLines(dlg, 150, {1});
  EXPECT_EQ(_MOVELISTSELECTION(150, proc_, 0), 3);  // reorder field below 0
  pt::selectLines(dlg, 110, {1});
  EXPECT_EQ(_MOVELISTSELECTION(110, proc_, 0), 3);  // a source list
  EXPECT_EQ(_MOVELISTSELECTION(230, proc_, 0), 1);  // not a list
  EXPECT_EQ(_ISSELECTIONCONTIGUOUS(150, proc_), 0);
  EXPECT_EQ(alertNumbers(), (std::vector<int16_t>{3354, 3354, 3354}));
  EXPECT_EQ(windowLines(150), (Lines{"a", "b"}));
  EXPECT_EQ(_MOVELISTSELECTION(999, proc_, 0), 4);
  EXPECT_EQ(pt::alerts().back().number, 1068);
}

TEST_F(ListReorderingTest, MovingTheOrderOfProcedure98SetsItsButtons) {
  openDialog(98, 198);
  fill(120, {"a", "b"});
  fill(250, {"s"});
  WIN_LIST_SET_SEL(ctl(dlg, 250), 0, 1);
  _DISABLECTL(OpWords::of({230}), proc_);
  pt::selectLines(dlg, 120, {1});
  EXPECT_EQ(_MOVELISTSELECTION(120, proc_, 0), 0);
  EXPECT_EQ(value(230)->enabled, 1);
  EXPECT_TRUE(pt::enabled(ctl(dlg, 230)));
  EXPECT_EQ(value(240)->enabled, 0);
  EXPECT_FALSE(pt::enabled(ctl(dlg, 240)));
}

TEST(MoveSlistElement, MatchesRemoveAndInsertOnRandomLists) {
  pt::reset();
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int round = 0; round < 200; ++round) {
    const int n = 1 + int(next(12));
    std::vector<std::string> model;
    SLIST l = SLIST_NEW();
    for (int i = 0; i < n; ++i) {
      // texts that sort anywhere, including before any placeholder
      model.push_back(std::string(1, char(' ' + next(4))) + std::to_string(i));
      SLIST_ADD(l, 0, model.back().c_str(), SLIST_DATA(i));
    }
    const int from = int(next(uint32_t(n))), to = int(next(uint32_t(n)));
    const std::string moved = model[size_t(from)];
    model.erase(model.begin() + from);
    model.insert(model.begin() + to, moved);
    EXPECT_EQ(_MOVESLISTELEMENT(l, int16_t(from), int16_t(to)), 0);
    std::vector<std::string> got;
    for (SLIST_ELT e = SLIST_FIRST(l); e; e = SLIST_NEXT(l, e)) {
      SLIST_DATA d = 0;
      got.push_back(SLIST_GET(l, e, &d));
      EXPECT_EQ(got.back().substr(1), std::to_string(d));  // data travel with texts
    }
    EXPECT_EQ(got, model) << from << " -> " << to;
    SLIST_DISPOSE(l);
  }
  EXPECT_EQ(pt::liveSlists(), 0);
}
