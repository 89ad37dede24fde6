// The variable-set dialogs: defining sets (Add, Change, Remove, OK writing
// the file, Cancel dropping the edits, the 201st set, names the file cannot
// store) and choosing the sets in use (the fill's default choice, the
// transfer order, OK narrowing the lists of open dialogs).
#include <cstring>
#include <string>
#include <vector>

#include "sets_fixture.h"
#include "platform/quoripc.h"
#include "platform/quormgr.h"
#include "platform/testing/files.h"
#include "procdialogs/variable_sets.h"
#include "quordlg/dictionary.h"
#include "quordlg/list_transfer.h"
#include "quordlg/procdialogs.h"

namespace pt = plat::testing;

namespace {

using setsfx::DEFINE;
using setsfx::kSetsPath;
using setsfx::MAIN;
using setsfx::readHostFile;
using setsfx::SOURCE;
using setsfx::USE;
using Texts = std::vector<std::string>;

class SetDialogsTest : public SetsTest {
 protected:
  void SetUp() override {
    SetsTest::SetUp();
    cbfw::File& f = file_;
    cbfw::Dialog& def = f.proc(DEFINE).dialog(100 + DEFINE);
    def.push(1).on(0, {cbfw::op(13, {1})});
    def.push(2);
    def.edit(100, 40);
    def.stringList(110);
    def.varList(120).source().typeMask(7);
    def.varList(140).typeMask(7);
    for (int32_t b : {150, 160, 170}) def.push(b);
    f.proc(DEFINE).defaultOp(cbfw::op(1, {120}));
    cbfw::Dialog& use = f.proc(USE).dialog(100 + USE);
    use.push(1).on(0, {cbfw::op(13, {1})});
    use.push(2);
    use.stringList(100);
    use.push(110);
    use.stringList(120);
    startSets();
  }

  WINDOW openDialog(int32_t p) {
    EXPECT_EQ(_EVENTMAPPERNEWDIALOG(p, WD_MODELESS, 100 + p), 1);
    const WINDOW w = pt::dialogWindow(100 + p);
    code(p, 0);
    return w;
  }
  void code(int32_t p, int32_t c, int32_t p3 = 0) {
    const OpWords w = OpWords::fromParams({c, p3, 0, 0, 0});
    if (p == DEFINE) _CBDEFINESETS(w, p, 100 + p);
    else _CBUSESETS(w, p, 100 + p);
  }
  // In the define dialog: types the name, moves the variables at those
  // lines of the variables list to the member list and tells the callback.
  void compose(WINDOW dlg, const std::string& name, const std::vector<int32_t>& lines) {
    pt::typeText(dlg, 100, name);
    pt::selectLines(dlg, 120, lines);
    _MOVESELECTTOLIST(OpWords::fromParams({120, 140, 0, 0, 0}), DEFINE);
    code(DEFINE, 130);
    code(DEFINE, 100);
  }
  static bool enabledCtl(int32_t p, int32_t id) {
    return _CURRENTVALUERECORD(p, _LGETCTLINDEXINPROCVEC(p, id))->enabled != 0;
  }
  static Texts lines(WINDOW dlg, int32_t id) { return pt::listLines(GET_CTL_WINDOW(dlg, id)); }
  static Texts keptInUse() { return varsets::inUseNames(false); }
};

}  // namespace

TEST_F(SetDialogsTest, DefiningSetsWritesTheFileAtOkOnly) {
  WINDOW dlg = openDialog(DEFINE);
  ASSERT_NE(dlg, 0);
  EXPECT_TRUE(lines(dlg, 110).empty());
  compose(dlg, "Demo", {0, 3});
  EXPECT_TRUE(enabledCtl(DEFINE, 150));
  code(DEFINE, 150);
  EXPECT_EQ(lines(dlg, 110), Texts{"Demo"});
  EXPECT_TRUE(lines(dlg, 140).empty());  // the members went back
  EXPECT_EQ(lines(dlg, 120).size(), 4u);
  compose(dlg, "Other", {1});
  code(DEFINE, 150);
  // the table and the file wait for OK
  EXPECT_EQ(varsets::state().count, 0);
  EXPECT_EQ(readHostFile(kSetsPath), "<missing>");

  // Change: the selected set gets the typed name and members
  pt::selectLines(dlg, 110, {1});
  compose(dlg, "Renamed", {2});
  code(DEFINE, 160);
  EXPECT_EQ(lines(dlg, 110), (Texts{"Demo", "Renamed"}));
  // nothing selected: Change and Remove do nothing
  pt::selectLines(dlg, 110, {});
  code(DEFINE, 160);
  code(DEFINE, 170);
  EXPECT_EQ(lines(dlg, 110).size(), 2u);

  code(DEFINE, 100);  // the typed name is a set's: Add and Change stay off
  pt::click(dlg, 1);
  EXPECT_EQ(pt::dialogWindow(100 + DEFINE), 0);
  EXPECT_EQ(readHostFile(kSetsPath), "Demo= age sex\r\nRenamed= region\r\n");
  EXPECT_EQ(varsets::state().count, 2);
  EXPECT_EQ(_VARSETSTAMP(), 1);
  EXPECT_EQ(pt::setsNotified().size(), 1u);
  EXPECT_EQ(pt::bracketDepth(), 0);

  // Remove, then Cancel: the table and the file stay as they were
  dlg = openDialog(DEFINE);
  EXPECT_EQ(lines(dlg, 110), (Texts{"Demo", "Renamed"}));
  pt::selectLines(dlg, 110, {0});
  code(DEFINE, 170);
  EXPECT_EQ(lines(dlg, 110), Texts{"Renamed"});
  pt::click(dlg, 2);
  EXPECT_EQ(varsets::state().count, 2);
  EXPECT_EQ(varsets::state().table[0].name, "Demo");
  EXPECT_EQ(_VARSETSTAMP(), 1);
  dlg = openDialog(DEFINE);
  EXPECT_EQ(lines(dlg, 110), (Texts{"Demo", "Renamed"}));
  EXPECT_EQ(pt::bracketDepth(), 0);
}

TEST_F(SetDialogsTest, OkAsksAboutAnUnaddedSetAndAFailedWriteKeepsTheDialogOpen) {
  WINDOW dlg = openDialog(DEFINE);
  compose(dlg, "Demo", {0});
  ASSERT_TRUE(enabledCtl(DEFINE, 150));
  pt::queueAnswer(1118, 1);
  pt::click(dlg, 1);
  EXPECT_NE(pt::dialogWindow(100 + DEFINE), 0);
  ASSERT_EQ(pt::questions().size(), 1u);
  EXPECT_EQ(pt::questions()[0].number, 1118);
  code(DEFINE, 150);
  // the write fails: nothing is committed, the stamp stays, the dialog stays
  pt::failWriteAfter(2);
  pt::click(dlg, 1);
  pt::failWriteAfter(-1);
  EXPECT_NE(pt::dialogWindow(100 + DEFINE), 0);
  EXPECT_EQ(varsets::state().count, 0);
  EXPECT_TRUE(varsets::state().table[0].name.empty());
  EXPECT_EQ(_VARSETSTAMP(), 0);
  EXPECT_EQ(alertNumbers().back(), varsets::kSetsFileWriteAlert);
  // and a retry succeeds with the same edits
  pt::click(dlg, 1);
  EXPECT_EQ(pt::dialogWindow(100 + DEFINE), 0);
  EXPECT_EQ(readHostFile(kSetsPath), "Demo= age\r\n");
  EXPECT_EQ(pt::bracketDepth(), 0);
}

TEST_F(SetDialogsTest, TheTableTakes200SetsAndNamesTheFileCanStore) {
  std::string file;
  for (int i = 0; i < 199; ++i) file += "S" + std::to_string(i) + "= age\r\n";
  pt::writeFile(kSetsPath, std::vector<uint8_t>(file.begin(), file.end()));
  const WINDOW dlg = openDialog(DEFINE);
  EXPECT_EQ(lines(dlg, 110).size(), 199u);
  compose(dlg, "last", {0});
  code(DEFINE, 150);
  EXPECT_EQ(lines(dlg, 110).size(), 200u);
  compose(dlg, "one more", {0});
  code(DEFINE, 150);
  EXPECT_EQ(lines(dlg, 110).size(), 200u);
  EXPECT_EQ(alertNumbers().back(), 3400);
  // "=" cannot be stored: Add is off and a forced Add is refused
  pt::selectLines(dlg, 140, {0});
  compose(dlg, "a=b", {});
  EXPECT_FALSE(enabledCtl(DEFINE, 150));
  pt::selectLines(dlg, 110, {0});
  code(DEFINE, 160);
  EXPECT_EQ(alertNumbers().back(), varsets::kSetNameAlert);
  EXPECT_EQ(lines(dlg, 110)[0], "S0");
  // a name equal to an existing one but for case counts as that set
  compose(dlg, "s5", {0});
  EXPECT_FALSE(enabledCtl(DEFINE, 150));
  EXPECT_EQ(pt::listSelection(GET_CTL_WINDOW(dlg, 110)), (std::vector<int32_t>{5}));
  // a built-in name is no set name
  compose(dlg, "$all", {0});
  EXPECT_FALSE(enabledCtl(DEFINE, 150));
  EXPECT_FALSE(enabledCtl(DEFINE, 160));
  EXPECT_EQ(pt::bracketDepth(), 0);
}

TEST_F(SetDialogsTest, TheUseDialogOffersTheSetsAndKeepsItsOrder) {
  // no sets file: both built-in sets are in use by default
  WINDOW dlg = openDialog(USE);
  EXPECT_TRUE(lines(dlg, 100).empty());
  EXPECT_EQ(lines(dlg, 120), (Texts{"$ALL", "$NEW"}));
  pt::click(dlg, 1);
  EXPECT_EQ(_VARSETSTAMP(), 1);
  EXPECT_EQ(keptInUse(), (Texts{"$ALL", "$NEW"}));

  pt::writeFile(kSetsPath, {'A', '=', ' ', 'a', 'g', 'e', '\n', 'B', '=', '\n'});
  _CLEARSETSINFO();
  dlg = openDialog(USE);
  EXPECT_EQ(lines(dlg, 100), (Texts{"A", "B"}));
  struct Move {
    int32_t direction;
    std::vector<int32_t> lines;
    Texts available, inUse;
  } moves[] = {
      {1, {1}, {"$NEW", "A", "B"}, {"$ALL"}},            // new-variables back, first
      {1, {0}, {"$ALL", "$NEW", "A", "B"}, {}},          // all-variables first, new second
      {2, {3, 2}, {"$ALL", "$NEW"}, {"A", "B"}},         // user sets at the end, in line order
      {2, {1}, {"$ALL"}, {"$NEW", "A", "B"}},            // new-variables first without all
      {2, {0}, {}, {"$ALL", "$NEW", "A", "B"}},
      {1, {2}, {"A"}, {"$ALL", "$NEW", "B"}},
  };
  for (const Move& m : moves) {
    pt::selectLines(dlg, m.direction == 2 ? 100 : 120, m.lines);
    code(USE, 110, m.direction);
    EXPECT_EQ(lines(dlg, 100), m.available);
    EXPECT_EQ(lines(dlg, 120), m.inUse);
  }
  // the set in use that left the file disappears from the next fill
  pt::selectLines(dlg, 120, {0, 1});
  code(USE, 110, 1);
  pt::click(dlg, 1);
  EXPECT_EQ(keptInUse(), Texts{"B"});
  pt::writeFile(kSetsPath, {'A', '=', ' ', 'a', 'g', 'e', '\n'});
  _CLEARSETSINFO();
  dlg = openDialog(USE);
  EXPECT_EQ(lines(dlg, 120), (Texts{"$ALL", "$NEW"}));
  EXPECT_EQ(lines(dlg, 100), Texts{"A"});
}

TEST_F(SetDialogsTest, ChoosingASetNarrowsOpenDialogsAndRemovingItDropsItFromTheChoice) {
  pt::writeFile(kSetsPath, {'A', '=', ' ', 'a', 'g', 'e', '\n'});
  const WINDOW w = open(MAIN);
  ASSERT_NE(w, 0);
  WINDOW dlg = openDialog(USE);
  pt::selectLines(dlg, 120, {0, 1});
  code(USE, 110, 1);
  pt::selectLines(dlg, 100, {2});
  code(USE, 110, 2);
  EXPECT_EQ(lines(dlg, 120), Texts{"A"});
  pt::click(dlg, 1);
  EVENT ev;
  ev.type = E_FOCUS;
  ev.focus.gained = true;
  pt::dispatch(w, ev);
  EXPECT_EQ(pt::listLines(GET_CTL_WINDOW(w, SOURCE)), Texts{"age      #"});

  // removing the set in the define dialog takes it out of the choice at OK
  dlg = openDialog(DEFINE);
  pt::selectLines(dlg, 110, {0});
  code(DEFINE, 170);
  EXPECT_EQ(keptInUse(), Texts{"A"});
  pt::click(dlg, 1);
  EXPECT_TRUE(keptInUse().empty());
  EXPECT_EQ(readHostFile(kSetsPath), "");
  pt::dispatch(w, ev);
  EXPECT_EQ(pt::listLines(GET_CTL_WINDOW(w, SOURCE)).size(), 4u);
}
