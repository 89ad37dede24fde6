// Multiple-response sets: defined in their dialog (add, change, remove,
// show, the button rules, the range check, a refused allocation), kept
// across openings of the define dialog, and offered to the frequencies and
// crosstabs dialogs, whose OK copies the chosen definitions into the hidden
// controls their commands are built from.
#include <cstring>
#include <string>
#include <vector>

#include "../engine/dialog_fixture.h"
#include "platform/quormgr.h"
#include "platform/testing/world.h"
#include "quordlg/callbacks.h"
#include "quordlg/control_state.h"
#include "quordlg/dictionary.h"
#include "quordlg/list_transfer.h"
#include "quordlg/multiple_response.h"

namespace pt = plat::testing;

namespace {

constexpr int32_t DEF = 98, FREQ = 92, CROSS = 93;
using Texts = std::vector<std::string>;

VarDescriptor var(const std::string& name) {
  VarDescriptor d;
  std::strncpy(d.name, name.c_str(), sizeof d.name - 1);
  return d;
}

OpWords words(std::initializer_list<int32_t> params) {
  std::array<int32_t, 5> a{};
  size_t i = 0;
  for (int32_t v : params) a[i++] = v;
  return OpWords::fromParams(a);
}

class MrSetsTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    for (const char* n : {"a1", "a2", "a3", "b1", "b2", "c1", "c2", "x"}) pt::addVariable(var(n));
    cbfw::File f;
    cbfw::Dialog& def = f.proc(DEF).dialog(198);
    def.push(1).on(0, {cbfw::op(13, {1})});
    def.push(2);
    def.edit(200, 40);
    def.edit(210, 200);
    def.radioGroup({130, 131});
    def.edit(150, 20).validation(39).data32(0, -1000000).data32(4, 1000000);
    def.edit(170, 20);
    def.edit(171, 20);
    def.varList(100).source().typeMask(7);
    def.varList(120).typeMask(7);
    def.stringList(250);
    for (int32_t b : {220, 230, 240}) def.push(b);
    f.proc(DEF).defaultOp(cbfw::op(1, {100})).defaultOp(cbfw::op(41, {130}));

    cbfw::Dialog& freq = f.proc(FREQ).dialog(192);
    freq.push(1).on(0, {cbfw::op(13, {1})});
    freq.push(2);
    freq.stringList(100);
    freq.stringList(150);
    freq.push(120);
    freq.push(75).on(0, {cbfw::op(13, {0, 0, 0, 0, 1})});
    freq.layered(70, Kind::Edit, 20, 20);
    freq.layered(71, Kind::Edit, 20, 130);
    freq.layered(72, Kind::Edit, 20, 20);
    freq.layered(73, Kind::Edit, 20, 20);
    freq.layered(74, Kind::SList, 20);
    f.proc(FREQ).command("MULT RESPONSE").subcommand("/GROUPS=")
        .entry(9070, " ", "", "", "", 4)
        .entry(71, " '", "'", "", "", 2)
        .entry(9074, " = ", "", "!", "", 2)
        .entry(72, "(", ")", "", "", 2)
        .entry(73, " THRU ", "", "", "", 2);

    cbfw::Dialog& cross = f.proc(CROSS).dialog(193);
    cross.push(1).on(0, {cbfw::op(13, {1})});
    cross.push(2);
    cross.stringList(110);
    for (int32_t l : {150, 160, 170}) cross.stringList(l);
    for (int32_t b : {81, 120, 130, 140}) cross.push(b);
    cross.push(70).on(0, {cbfw::op(13, {0})});
    cross.layered(71, Kind::Edit, 20, 20);
    cross.layered(72, Kind::Edit, 20, 130);
    cross.layered(73, Kind::SList, 20);
    cross.layered(74, Kind::Edit, 20, 20);
    cross.layered(75, Kind::Edit, 20, 20);
    for (int32_t l : {77, 78, 79, 80}) cross.stringList(l);
    start(f);
    _BUILDDLGDICT();
  }

  WINDOW openDialog(int32_t p) {
    EXPECT_EQ(_EVENTMAPPERNEWDIALOG(p, WD_MODELESS, 100 + p), 1);
    return pt::dialogWindow(100 + p);
  }
  // The callback as action 13 calls it.
  static void code(int32_t p, int32_t c, int32_t second = 0, int32_t third = 0) {
    _CUSTOMCALLBACK(words({c, second, third}), p);
  }
  static Texts lines(WINDOW dlg, int32_t id) { return pt::listLines(GET_CTL_WINDOW(dlg, id)); }
  static ValueRecord* cur(int32_t p, int32_t id) { return _CURRENTVALUERECORD(p, _LGETCTLINDEXINPROCVEC(p, id)); }
  static bool enabledCtl(int32_t id) { return cur(DEF, id)->enabled != 0; }
  static Texts texts(SLIST l) {
    Texts out;
    for (SLIST_ELT e = l != 0 ? SLIST_FIRST(l) : 0; e != 0; e = SLIST_NEXT(l, e)) out.emplace_back(SLIST_GET(l, e, nullptr));
    return out;
  }
  static const VlElementHeader* setAt(SLIST l, int32_t i) {
    SLIST_DATA data = 0;
    SLIST_GET(l, SLIST_ELT_AT(l, i), &data);
    return reinterpret_cast<const VlElementHeader*>(data);
  }
  // The value of layer k of a hidden control (kept or current).
  static ValueRecord& layer(int32_t p, int32_t id, int32_t k, bool kept) {
    const int32_t vi = _LGETCTLINDEXINPROCVEC(p, id) + k;
    return kept ? _PROCEDUREVECTOR[p].kept->rec[size_t(vi)] : *_CURRENTVALUERECORD(p, vi);
  }
  static SLIST keptSets() {
    return _PROCEDUREVECTOR[DEF].kept->rec[size_t(_LGETCTLINDEXINPROCVEC(DEF, 250))].list.get();
  }

  // Fills the define dialog's form: name, label, the members (lines of the
  // variables list), and either a counted value or a range.
  void form(WINDOW dlg, const std::string& name, const std::vector<int32_t>& memberLines, const std::string& counted,
            const std::string& low = "", const std::string& high = "", const std::string& label = "") {
    pt::typeText(dlg, 200, name);
    pt::typeText(dlg, 210, label);
    pt::selectLines(dlg, 100, memberLines);
    _MOVESELECTTOLIST(words({100, 120}), DEF);
    if (low.empty() && high.empty()) {
      pt::click(dlg, 130);
      pt::typeText(dlg, 150, counted);
    } else {
      pt::click(dlg, 131);
      pt::typeText(dlg, 170, low);
      pt::typeText(dlg, 171, high);
    }
    code(DEF, 200);
  }
  // Two sets defined and committed: $A (dichotomies a1 a2 a3 counting 1)
  // and $B (categories b1 b2, 1 to 5).
  void defineTwo() {
    const WINDOW dlg = openDialog(DEF);
    form(dlg, "A", {0, 1, 2}, "1", "", "", "answers a");
    code(DEF, 220);
    form(dlg, "B", {3, 4}, "", "1", "5", "answers b");
    code(DEF, 220);
    pt::click(dlg, 1);
    ASSERT_EQ(pt::dialogWindow(198), 0);
  }
};

}  // namespace

TEST_F(MrSetsTest, SetsAreDefinedChangedRemovedAndKeptAcrossOpenings) {
  WINDOW dlg = openDialog(DEF);
  ASSERT_NE(dlg, 0);
  EXPECT_TRUE(menuGrayed(192));
  form(dlg, "SCORES", {0, 1, 2}, "1", "", "", "scores");
  EXPECT_TRUE(enabledCtl(220));
  EXPECT_FALSE(enabledCtl(230));
  code(DEF, 220);
  EXPECT_EQ(lines(dlg, 250), Texts{"$SCORES"});
  const SLIST sets = cur(DEF, 250)->list.get();
  ASSERT_EQ(cur(DEF, 250)->value, 1);
  const VlElementHeader* h = setAt(sets, 0);
  const MrSetRecord* r = _MRSETOF(h);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(h->kind, kMrDichotomiesKind);
  EXPECT_EQ(r->radioId, 130);
  EXPECT_EQ(std::get<int32_t>(r->first), 1);
  EXPECT_EQ(r->second, 0);
  EXPECT_EQ(r->label, "scores");
  EXPECT_EQ(texts(r->members), (Texts{"a1", "a2", "a3"}));
  // the form is ready for the next set
  EXPECT_TRUE(lines(dlg, 120).empty());
  EXPECT_EQ(cur(DEF, 100)->value, 8);
  EXPECT_EQ(cur(DEF, 200)->text.s, "");
  EXPECT_EQ(cur(DEF, 150)->validation, 39);

  // categories: a range whose minimum is not below its maximum is refused
  form(dlg, "CATS", {3, 4}, "", "1", "1");
  code(DEF, 220);
  EXPECT_EQ(alertNumbers().back(), 1011);
  EXPECT_EQ(_PROCEDUREVECTOR[DEF].stop, 1);
  EXPECT_EQ(_PROCEDUREVECTOR[DEF].pendingEdit, -170);
  EXPECT_EQ(lines(dlg, 250).size(), 1u);
  _PROCEDUREVECTOR[DEF].stop = 0;
  // read in 32 bits: 40000 stays above 2
  pt::typeText(dlg, 170, "2");
  pt::typeText(dlg, 171, "40000");
  code(DEF, 220);
  ASSERT_EQ(lines(dlg, 250), (Texts{"$SCORES", "$CATS"}));
  const VlElementHeader* hc = setAt(sets, 1);
  EXPECT_EQ(hc->kind, kMrCategoriesKind);
  EXPECT_EQ(_MRSETOF(hc)->radioId, 131);
  EXPECT_EQ(std::get<int32_t>(_MRSETOF(hc)->first), 2);
  EXPECT_EQ(_MRSETOF(hc)->second, 40000);
  EXPECT_EQ(cur(DEF, 130)->value, 1);  // dichotomies checked again

  // showing a set puts it back in the form, its members out of the variables list
  pt::selectLines(dlg, 250, {0});
  code(DEF, 250);
  EXPECT_EQ(cur(DEF, 200)->text.s, "SCORES");
  EXPECT_EQ(cur(DEF, 210)->text.s, "scores");
  EXPECT_EQ(cur(DEF, 150)->text.s, "1");
  EXPECT_EQ(texts(cur(DEF, 120)->list.get()), (Texts{"a1", "a2", "a3"}));
  EXPECT_EQ(texts(cur(DEF, 100)->list.get()), (Texts{"b1", "b2", "c1", "c2", "x"}));
  pt::selectLines(dlg, 250, {1});
  code(DEF, 250);
  EXPECT_EQ(cur(DEF, 131)->value, 1);
  EXPECT_EQ(cur(DEF, 170)->text.s, "2");
  EXPECT_EQ(cur(DEF, 171)->text.s, "40000");
  EXPECT_EQ(texts(cur(DEF, 120)->list.get()), (Texts{"b1", "b2"}));
  EXPECT_EQ(texts(cur(DEF, 100)->list.get()).size(), 6u);

  // change: the selected set gets the form's name, members and values; the
  // item keeps its place and its data
  pt::typeText(dlg, 200, "CATS2");
  pt::selectLines(dlg, 100, {0});
  _MOVESELECTTOLIST(words({100, 120}), DEF);
  code(DEF, 200);
  EXPECT_TRUE(enabledCtl(230));
  code(DEF, 230);
  EXPECT_EQ(lines(dlg, 250), (Texts{"$SCORES", "$CATS2"}));
  EXPECT_EQ(texts(cur(DEF, 250)->list.get()), (Texts{"$SCORES", "$CATS2"}));
  EXPECT_EQ(setAt(sets, 1), hc);
  EXPECT_EQ(texts(_MRSETOF(hc)->members), (Texts{"b1", "b2", "a1"}));
  EXPECT_TRUE(lines(dlg, 120).empty());

  // OK keeps the sets and opens the analyses' menu items
  pt::click(dlg, 1);
  ASSERT_EQ(pt::dialogWindow(198), 0);
  EXPECT_EQ(texts(keptSets()), (Texts{"$SCORES", "$CATS2"}));
  EXPECT_FALSE(menuGrayed(192));
  EXPECT_FALSE(menuGrayed(193));

  // the next opening shows them; a removal then Cancel leaves them as they were
  dlg = openDialog(DEF);
  EXPECT_EQ(lines(dlg, 250), (Texts{"$SCORES", "$CATS2"}));
  pt::selectLines(dlg, 250, {0});
  code(DEF, 240);
  EXPECT_EQ(lines(dlg, 250), Texts{"$CATS2"});
  EXPECT_EQ(cur(DEF, 250)->value, 1);
  pt::click(dlg, 2);
  dlg = openDialog(DEF);
  EXPECT_EQ(lines(dlg, 250), (Texts{"$SCORES", "$CATS2"}));
  EXPECT_EQ(texts(_MRSETOF(setAt(keptSets(), 0))->members), (Texts{"a1", "a2", "a3"}));

  // with nothing selected, change, remove and show do nothing
  pt::selectLines(dlg, 250, {});
  for (int32_t c : {230, 240, 250}) code(DEF, c);
  EXPECT_EQ(lines(dlg, 250).size(), 2u);
  for (int16_t n : alertNumbers()) EXPECT_NE(n, 3346);
  EXPECT_TRUE(pt::errors().empty());
}

TEST_F(MrSetsTest, TheButtonRules) {
  const WINDOW dlg = openDialog(DEF);
  for (int i = 0; i < 19; ++i) {
    form(dlg, "S" + std::to_string(i), {0, 1}, "1");
    code(DEF, 220);
  }
  ASSERT_EQ(lines(dlg, 250).size(), 19u);
  struct Case {
    const char* name;
    std::string typed;
    std::vector<int32_t> members;
    std::string counted;
    std::vector<int32_t> selected;
    bool add, change;
  };
  const std::vector<Case> cases = {
      {"complete, nothing selected", "NEW", {0, 1}, "1", {}, true, false},
      {"one member only", "NEW", {0}, "1", {}, false, false},
      {"no counted value", "NEW", {0, 1}, "", {}, false, false},
      {"no name", "", {0, 1}, "1", {}, false, false},
      {"a set selected, another name", "NEW", {0, 1}, "1", {3}, true, true},
      {"the selected set's name, another case", "s3", {0, 1}, "1", {3}, false, true},
      {"another set's name", "S4", {0, 1}, "1", {3}, false, false},
      {"another set's name, nothing selected", "s4", {0, 1}, "1", {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pt::selectLines(dlg, 120, {});
    pt::selectLines(dlg, 120, std::vector<int32_t>{});
    if (const WINDOW m = GET_CTL_WINDOW(dlg, 120)) WIN_LIST_SET_SEL(m, -1, 1);
    _MOVESELECTTOLIST(words({120, 100}), DEF);
    form(dlg, c.typed, c.members, c.counted);
    pt::selectLines(dlg, 250, c.selected);
    code(DEF, 200);
    EXPECT_EQ(enabledCtl(220), c.add);
    EXPECT_EQ(enabledCtl(230), c.change);
    EXPECT_FALSE(enabledCtl(240));
  }
  // a change to another set's name is refused even with the button enabled
  pt::selectLines(dlg, 250, {3});
  pt::typeText(dlg, 200, "S4");
  _ENABLECTL(words({230}), DEF);
  code(DEF, 230);
  EXPECT_EQ(alertNumbers().back(), kMrDuplicateNameAlert);
  EXPECT_EQ(lines(dlg, 250)[3], "$S3");
  // the 20th set: then the add button stays off
  pt::selectLines(dlg, 250, {});
  pt::typeText(dlg, 200, "LAST");
  code(DEF, 200);
  ASSERT_TRUE(enabledCtl(220));
  code(DEF, 220);
  ASSERT_EQ(lines(dlg, 250).size(), 20u);
  form(dlg, "MORE", {0, 1}, "1");
  EXPECT_FALSE(enabledCtl(220));
}

TEST_F(MrSetsTest, TextValuesLabelsAndARefusedAllocation) {
  const WINDOW dlg = openDialog(DEF);
  pt::leadBytes({0x81});
  form(dlg, "T", {0, 1}, "", "", "", std::string(119, 'l') + "\x81\x40" + "rest");
  cur(DEF, 150)->validation = 0;  // the counted value as a text
  pt::typeText(dlg, 150, std::string("YESYESY") + "\x81\x40");
  code(DEF, 220);
  const MrSetRecord* r = _MRSETOF(setAt(cur(DEF, 250)->list.get(), 0));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->second, 1);
  EXPECT_EQ(std::get<std::string>(r->first), "YESYESY");  // cut before the double-byte character
  EXPECT_EQ(r->label, std::string(119, 'l'));
  // shown again: a text value, the edit no longer validating numbers
  cur(DEF, 150)->validation = 39;
  pt::selectLines(dlg, 250, {0});
  code(DEF, 250);
  EXPECT_EQ(cur(DEF, 150)->text.s, "YESYESY");
  EXPECT_EQ(cur(DEF, 150)->validation, 0);
  if (const WINDOW m = GET_CTL_WINDOW(dlg, 120)) WIN_LIST_SET_SEL(m, -1, 1);
  _MOVESELECTTOLIST(words({120, 100}), DEF);

  // a refused allocation: the out-of-memory report, nothing added, the members stay
  form(dlg, "U", {0, 1}, "1");
  // the element, the record, the attribute, the first copied member
  for (int nth = 1; nth <= 4; ++nth) {
    SCOPED_TRACE(nth);
    const size_t reports = pt::messages().size();
    pt::failAllocation(nth);
    code(DEF, 220);
    pt::failAllocation(0);
    EXPECT_EQ(lines(dlg, 250).size(), 1u);
    EXPECT_EQ(lines(dlg, 120).size(), 2u);
    ASSERT_GT(pt::messages().size(), reports);
    EXPECT_EQ(pt::messages()[reports].ordinal, 31);
  }
  code(DEF, 220);
  EXPECT_EQ(lines(dlg, 250).size(), 2u);

  // both analyses hand the text on as it is, and the number in decimal
  pt::click(dlg, 1);
  ASSERT_EQ(pt::dialogWindow(198), 0);
  for (int32_t p : {FREQ, CROSS}) {
    SCOPED_TRACE(p);
    const WINDOW a = openDialog(p);
    code(p, 8);
    pt::selectLines(a, p == FREQ ? 100 : 110, {0, 1});
    code(p, 120, 2);
    pt::click(a, 1);
    ASSERT_EQ(pt::dialogWindow(100 + p), 0);
    const int32_t value = p == FREQ ? 72 : 74;
    EXPECT_EQ(layer(p, value, 0, true).text.s, "YESYESY");
    EXPECT_EQ(layer(p, value, 1, true).text.s, "1");
  }
  EXPECT_TRUE(pt::errors().empty());
}

TEST_F(MrSetsTest, FrequenciesOfferTheSetsAndHandTheChosenOnesToTheCommand) {
  defineTwo();
  WINDOW dlg = openDialog(FREQ);
  ASSERT_NE(dlg, 0);
  code(FREQ, 8);
  EXPECT_EQ(lines(dlg, 100), (Texts{"$A", "$B"}));
  EXPECT_EQ(pt::listSelection(GET_CTL_WINDOW(dlg, 100)), std::vector<int32_t>{0});
  // fresh element data: the kind, no definition of its own
  const VlElementHeader* offered = setAt(cur(FREQ, 100)->list.get(), 0);
  EXPECT_EQ(offered->kind, kMrDichotomiesKind);
  EXPECT_EQ(_MRSETOF(offered), nullptr);
  pt::selectLines(dlg, 100, {0, 1});
  code(FREQ, 120, 2);
  EXPECT_TRUE(lines(dlg, 100).empty());
  EXPECT_EQ(lines(dlg, 150), (Texts{"$A", "$B"}));
  EXPECT_EQ(setAt(cur(FREQ, 150)->list.get(), 0), offered);  // moved with its data
  pt::selectLines(dlg, 150, {0});
  code(FREQ, 120, 1);
  EXPECT_EQ(lines(dlg, 100), Texts{"$A"});
  EXPECT_EQ(lines(dlg, 150), Texts{"$B"});
  pt::selectLines(dlg, 100, {0});
  code(FREQ, 120, 2);
  EXPECT_EQ(lines(dlg, 150), (Texts{"$B", "$A"}));

  pt::click(dlg, 1);
  ASSERT_EQ(pt::dialogWindow(192), 0);
  // the layers, committed with the dialog
  EXPECT_EQ(layer(FREQ, 70, 0, true).text.s, "$B");
  EXPECT_EQ(layer(FREQ, 71, 0, true).text.s, "answers b");
  EXPECT_EQ(layer(FREQ, 72, 0, true).text.s, "1");
  EXPECT_EQ(layer(FREQ, 73, 0, true).text.s, "5");
  EXPECT_EQ(texts(layer(FREQ, 74, 0, true).list.get()), (Texts{"b1", "b2"}));
  EXPECT_EQ(layer(FREQ, 70, 1, true).text.s, "$A");
  EXPECT_EQ(layer(FREQ, 73, 1, true).text.s, "");
  EXPECT_EQ(texts(layer(FREQ, 74, 1, true).list.get()), (Texts{"a1", "a2", "a3"}));
  EXPECT_TRUE(texts(layer(FREQ, 74, 2, true).list.get()).empty());
  ASSERT_FALSE(pt::submitted().empty());
  EXPECT_EQ(pt::submitted().back().text,
            "MULT RESPONSE\n  /GROUPS= $B 'answers b' = b1 b2 (1) THRU 5 $A 'answers a' = a1 a2 a3 (1).\n");
}

TEST_F(MrSetsTest, CrosstabsMoveOnlySetsAndRunTheLayersOnOverTheirLists) {
  defineTwo();
  const WINDOW dlg = openDialog(CROSS);
  code(CROSS, 8);
  EXPECT_EQ(lines(dlg, 110), (Texts{"$A", "$B"}));
  // an ordinary variable with a range in the rows list
  ValueRecord* rows = cur(CROSS, 150);
  SLIST_ADD(rows->list.get(), 0, "x(1 3)", 0);
  WIN_LIST_ADD(GET_CTL_WINDOW(dlg, 150), -1, "x(1 3)");
  pt::selectLines(dlg, 110, {1});
  code(CROSS, 120, 2);
  EXPECT_EQ(lines(dlg, 150), (Texts{"x(1 3)", "$B"}));
  pt::selectLines(dlg, 110, {0});
  code(CROSS, 130, 2);
  EXPECT_EQ(lines(dlg, 160), Texts{"$A"});
  EXPECT_TRUE(lines(dlg, 110).empty());
  // moving back takes only the sets of the selection
  pt::selectLines(dlg, 150, {0, 1});
  code(CROSS, 120, 1);
  EXPECT_EQ(lines(dlg, 150), Texts{"x(1 3)"});
  EXPECT_EQ(lines(dlg, 110), Texts{"$B"});
  pt::selectLines(dlg, 110, {0});
  code(CROSS, 120, 2);

  // a selection of sets only in a target list stops with the range button's ops
  struct Case { std::vector<int32_t> selected; bool stops; };
  for (const Case& c : {Case{{1}, true}, Case{{0}, false}, Case{{0, 1}, false}}) {
    _PROCEDUREVECTOR[CROSS].stop = 0;
    takeEvents();
    pt::selectLines(dlg, 150, c.selected);
    proc_ = CROSS;
    code(CROSS, 150);
    EXPECT_EQ(_PROCEDUREVECTOR[CROSS].stop, c.stops ? 1 : 0);
    EXPECT_EQ(ran("81:1"), c.stops);
    proc_ = 50;
  }
  _PROCEDUREVECTOR[CROSS].stop = 0;

  pt::click(dlg, 1);
  ASSERT_EQ(pt::dialogWindow(193), 0);
  // rows first, then columns: the layers run on; the commit keeps them
  EXPECT_EQ(layer(CROSS, 71, 0, true).text.s, "$B");
  EXPECT_EQ(layer(CROSS, 74, 0, true).text.s, "1");
  EXPECT_EQ(layer(CROSS, 75, 0, true).text.s, "5");
  EXPECT_EQ(layer(CROSS, 71, 1, true).text.s, "$A");
  EXPECT_EQ(layer(CROSS, 72, 1, true).text.s, "answers a");
  EXPECT_EQ(texts(layer(CROSS, 73, 1, true).list.get()), (Texts{"a1", "a2", "a3"}));
  EXPECT_EQ(layer(CROSS, 75, 1, true).text.s, "");
  EXPECT_TRUE(texts(layer(CROSS, 73, 2, true).list.get()).empty());
  auto keptList = [](int32_t id) { return texts(_PROCEDUREVECTOR[CROSS].kept->rec[size_t(_LGETCTLINDEXINPROCVEC(CROSS, id))].list.get()); };
  EXPECT_EQ(keptList(77), Texts{"x(1 3)"});
  EXPECT_EQ(keptList(78), (Texts{"x", "$B"}));
  EXPECT_EQ(keptList(79), Texts{"$A"});
  EXPECT_TRUE(keptList(80).empty());
  EXPECT_TRUE(pt::errors().empty());
}

TEST_F(MrSetsTest, MoreThanAHundredMembersRefuseTheOk) {
  // $A with 99 members, $B with 2: 101 in all
  for (int i = 0; i < 95; ++i) pt::addVariable(var("m" + std::to_string(i)));
  _BUILDDLGDICT();
  const WINDOW def = openDialog(DEF);
  std::vector<int32_t> many;
  for (int32_t i = 0; i < 99; ++i) many.push_back(i);
  form(def, "A", many, "1");
  code(DEF, 220);
  form(def, "B", {0, 1}, "1");
  code(DEF, 220);
  pt::click(def, 1);
  for (int32_t p : {FREQ, CROSS}) {
    SCOPED_TRACE(p);
    const WINDOW dlg = openDialog(p);
    const int32_t source = p == FREQ ? 100 : 110;
    code(p, 8);
    pt::selectLines(dlg, source, {0, 1});
    code(p, 120, 2);
    pt::click(dlg, 1);
    EXPECT_NE(pt::dialogWindow(100 + p), 0);
    EXPECT_EQ(alertNumbers().back(), 1143);
    // one set fewer goes
    pt::selectLines(dlg, 150, {0});
    code(p, 120, 1);
    pt::click(dlg, 1);
    EXPECT_EQ(pt::dialogWindow(100 + p), 0);
  }
}

TEST_F(MrSetsTest, AnalysesFollowTheDefinedSetsAndCloseWhenTheLastGoes) {
  defineTwo();
  const WINDOW freq = openDialog(FREQ);
  const WINDOW cross = openDialog(CROSS);
  code(FREQ, 8);
  code(CROSS, 8);
  pt::selectLines(freq, 100, {0, 1});
  code(FREQ, 120, 2);
  pt::selectLines(cross, 110, {0});
  code(CROSS, 120, 2);

  // the define dialog removes $A: a refill while it is open offers its working sets
  WINDOW def = openDialog(DEF);
  pt::selectLines(def, 250, {0});
  code(DEF, 240);
  pt::selectLines(freq, 150, {0});
  code(FREQ, 0, 0, 1);
  EXPECT_EQ(lines(freq, 150), Texts{"$B"});
  EXPECT_TRUE(lines(freq, 100).empty());
  code(CROSS, 0);
  EXPECT_TRUE(lines(cross, 150).empty());
  EXPECT_EQ(lines(cross, 110), Texts{"$B"});
  // the frequencies OK leaves out a chosen set that its list no longer has
  code(FREQ, 1);
  EXPECT_EQ(layer(FREQ, 70, 0, false).text.s, "$B");
  EXPECT_FALSE(layer(FREQ, 74, 1, false).list);

  // OK of the define dialog posts the refresh to both: they offer a new set
  form(def, "C", {5, 6}, "1");
  code(DEF, 220);
  pt::click(def, 1);
  ASSERT_EQ(pt::dialogWindow(198), 0);
  EXPECT_EQ(lines(freq, 150), Texts{"$B"});
  EXPECT_EQ(lines(freq, 100), Texts{"$C"});
  EXPECT_EQ(lines(cross, 110), (Texts{"$B", "$C"}));

  // removing the last set with both open asks; answer 1 keeps the define dialog open
  def = openDialog(DEF);
  for (int i = 0; i < 2; ++i) {
    pt::selectLines(def, 250, {0});
    code(DEF, 240);
  }
  EXPECT_TRUE(lines(def, 250).empty());
  pt::queueAnswer(1104, 1);
  pt::click(def, 1);
  EXPECT_NE(pt::dialogWindow(198), 0);
  ASSERT_FALSE(pt::questions().empty());
  EXPECT_EQ(pt::questions().back().number, 1104);
  EXPECT_TRUE(menuGrayed(192));
  pt::queueAnswer(1104, 2);
  pt::click(def, 1);
  EXPECT_EQ(pt::dialogWindow(198), 0);
  EXPECT_EQ(pt::dialogWindow(192), 0);
  EXPECT_EQ(pt::dialogWindow(193), 0);
  EXPECT_TRUE(menuGrayed(192));
  EXPECT_TRUE(menuGrayed(193));
  EXPECT_TRUE(pt::errors().empty());
}

TEST_F(MrSetsTest, OkAsksAboutADefinitionNotYetAdded) {
  const WINDOW dlg = openDialog(DEF);
  form(dlg, "A", {0, 1}, "1");
  ASSERT_TRUE(enabledCtl(220));
  pt::queueAnswer(1105, 1);
  pt::click(dlg, 1);
  EXPECT_NE(pt::dialogWindow(198), 0);
  pt::queueAnswer(1105, 2);
  pt::click(dlg, 1);
  EXPECT_EQ(pt::dialogWindow(198), 0);
  // nothing was added: the analyses stay grayed
  EXPECT_TRUE(menuGrayed(192));
  // an op whose first word has a high word set reaches no routine
  const WINDOW again = openDialog(DEF);
  form(again, "B", {0, 1}, "1");
  _CUSTOMCALLBACK(words({220 + (1 << 16)}), DEF);
  EXPECT_TRUE(lines(again, 250).empty());
}
