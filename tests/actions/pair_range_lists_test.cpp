// Pair, range and column-field items on a procedure whose main dialog is
// open: each kind of item is built, taken apart again and built back.
#include <functional>
#include <string>
#include <vector>

#include "../engine/ops_fixture.h"
#include "platform/quoripc.h"
#include "quordlg/control_state.h"
#include "quordlg/pair_range_lists.h"
#include "quordlg/syntax.h"

using opsfx::ids;
using opsfx::P;

namespace {

using Texts = std::vector<std::string>;
namespace W = plat::testing;

// Pairs: 300 the variable list, 301/302 the pair statics, 303 the button
// disabled below two variables, 310 the pair list (at most three pairs).
// Ranges: 400 the range list, value controls 410 (slot 0), 411-412 (slot 1),
// 413-414 (slot 2, a list and an edit), marked by 9410, 9411, 9413; radio
// buttons 420-422; 430 a variable list, 470 the first value control used
// for string variables.  Column fields: edits 500-503 (name, record, first,
// last column), drop-down 510 of three formats, 520 the item, 521 the
// allowed widths, 530 the static set from the format, 540 a field list.
cbfw::File rangeFile() {
  cbfw::File f;
  auto& d = f.proc(P).dialog(194);
  d.stringList(300);
  d.staticText(301, 41);
  d.staticText(302, 41);
  d.push(303);
  d.stringList(310).length(3);
  d.stringList(400).typeMask(1584);
  d.edit(410, 21);
  d.edit(411, 21);
  d.edit(412, 21);
  d.stringList(413);
  d.edit(414, 21);
  for (int32_t id : {9410, 9411, 9413, 9470}) d.staticText(id, 2);
  d.radioGroup({420, 421, 422});
  d.varList(430);
  d.edit(470, 41);
  d.edit(500, 30);
  d.edit(501, 4);
  d.edit(502, 5);
  d.edit(503, 5);
  d.dropDown(510, 2020, 3);
  d.radioGroup({511, 512, 513});
  d.staticText(520, 81);
  d.staticText(521, 21);
  d.staticText(530, 41);
  d.stringList(540);
  return f;
}

class PairRangeTest : public OpsTest {
 protected:
  void SetUp() override {
    OpsTest::SetUp();
    const std::vector<std::pair<int32_t, std::string>> texts = {
        {3357, "<-> "}, {3000, "%s(%s)"}, {3001, "?"}, {3013, ","}, {3402, " THRU "}, {700, "%s(%s)"},
        {2058, "%s %s - %s %s"}, {2020, "Numeric (F)"}, {2021, "Dollar (DOLLAR)"}, {2022, "Date (DATE)"},
        {2030, "plain numbers"}, {2031, "money"}, {2032, "days"}, {1801, "?low"}, {1802, "?high"},
    };
    for (const auto& [n, t] : texts) W::resourceString(n, t);
    load(rangeFile());
    dialog_ = openMain();
  }

 public:
  void put(int32_t id, const std::string& t) {
    cur(id).text.assign(t);
    if (WINDOW w = ctl(id)) SET_TITLE(w, t.c_str());
  }
  void items(int32_t id, const Texts& lines) {
    if (WINDOW w = ctl(id)) WIN_LIST_CLEAR(w);
    SLIST fresh = SLIST_NEW();
    cur(id).list.reset(fresh);
    for (const std::string& s : lines) {
      SLIST_ADD(cur(id).list.get(), 0, s.c_str(), 0);
      WIN_LIST_ADD(ctl(id), -1, s.c_str());
    }
    cur(id).value = int16_t(lines.size());
  }
  void select(int32_t id, std::initializer_list<int32_t> lines) {
    WIN_LIST_SET_SEL(ctl(id), -1, 0);
    for (int32_t k : lines) WIN_LIST_SET_SEL(ctl(id), k, 1);
  }
  // The text of a control, checked to agree with its window.
  std::string shown(int32_t id) {
    const std::string t = cur(id).text.s;
    EXPECT_EQ(W::text(ctl(id)), t) << id;
    return t;
  }
  // The items of a list, checked to agree with its window.
  Texts lines(int32_t id) {
    const Texts t = texts(cur(id).list.get());
    EXPECT_EQ(W::listLines(ctl(id)), t) << id;
    return t;
  }
  void check(int32_t radio) { _CHECKRADIO(ids({radio}), P); }
  bool checked(int32_t radio) { return cur(radio).value != 0; }

 protected:
  void mark() { mark_ = W::messages().size(); }
  std::vector<int16_t> messageNumbers() const {
    std::vector<int16_t> out;
    const auto& all = W::messages();
    for (size_t i = mark_; i < all.size(); ++i) out.push_back(all[i].number);
    return out;
  }
  bool stopped() const { return _PROCEDUREVECTOR[P].stop != 0; }

  size_t mark_ = 0;
  WINDOW dialog_ = 0;
};

}  // namespace

// ---- pairs ----------------------------------------------------------------------------------

TEST_F(PairRangeTest, APairIsBuiltFromTwoSelectedVariablesAndSwapsBack) {
  items(300, {"AGE      #", "LONGNAME #", "X        $"});
  select(300, {0, 1});
  _COPYSELTOPAIREDSTATIC(ids({300, 301, 302, 303}), P);
  EXPECT_EQ(shown(301), "AGE      #");
  EXPECT_EQ(shown(302), "LONGNAME #");
  EXPECT_NE(cur(303).enabled, 0);

  _PAIREDSTATICTOLIST(ids({310, 300, 301, 302}), P);
  // Nine characters each: the type marks are cut off.
  const std::string pair = "AGE      <-> LONGNAME ";
  EXPECT_EQ(lines(310), Texts{pair});
  EXPECT_EQ(cur(310).value, 1);
  EXPECT_EQ(WIN_LIST_COUNT_SEL(ctl(300)), 0);
  EXPECT_EQ(WIN_LIST_GET_SEL_INDEX(ctl(310)), 0);
  EXPECT_EQ(shown(301), "");
  EXPECT_EQ(shown(302), "");

  _SWAPPAIRINLIST(ids({310}), P);
  EXPECT_EQ(lines(310), Texts{"LONGNAME <-> AGE      "});
  EXPECT_EQ(WIN_LIST_GET_SEL_INDEX(ctl(310)), 0);
  _SWAPPAIRINLIST(ids({310}), P);
  EXPECT_EQ(lines(310), Texts{pair});
  EXPECT_EQ(messageNumbers(), std::vector<int16_t>{});
}

TEST_F(PairRangeTest, FewerThanTwoSelectedVariablesFillOnlyTheFirstStatic) {
  items(300, {"AGE      #", "LONGNAME #"});
  put(302, "stale");
  select(300, {1});
  _COPYSELTOPAIREDSTATIC(ids({300, 301, 302, 303}), P);
  EXPECT_EQ(shown(301), "LONGNAME #");
  EXPECT_EQ(shown(302), "");
  EXPECT_EQ(cur(303).enabled, 0);
  // Half a pair is not added.
  _PAIREDSTATICTOLIST(ids({310, 300, 301, 302}), P);
  EXPECT_EQ(lines(310), Texts{});
  select(300, {});
  _COPYSELTOPAIREDSTATIC(ids({300, 301, 302, 303}), P);
  EXPECT_EQ(shown(301), "");
}

TEST_F(PairRangeTest, APairIsRefusedWhenTheListIsFullOrTooManyAreSelected) {
  items(300, {"A        #", "B        #", "C        #"});
  items(310, {"1", "2", "3"});
  put(301, "A        #");
  put(302, "B        #");
  select(300, {0, 1, 2});
  mark();
  _PAIREDSTATICTOLIST(ids({310, 300, 301, 302}), P);
  EXPECT_EQ(messageNumbers(), std::vector<int16_t>{2003});
  EXPECT_FALSE(stopped());

  select(300, {0, 1});
  mark();
  _PAIREDSTATICTOLIST(ids({310, 300, 301, 302}), P);
  ASSERT_EQ(messageNumbers(), std::vector<int16_t>{1087});
  EXPECT_EQ(std::get<long>(W::messages().back().args[0]), 3);
  EXPECT_TRUE(stopped());
  EXPECT_EQ(WIN_LIST_COUNT_SEL(ctl(300)), 0);
  EXPECT_EQ(lines(310), (Texts{"1", "2", "3"}));
}

TEST_F(PairRangeTest, ASwapLeavesLinesThatAreNoPairs) {
  items(310, {"plain text", "A        <-> B        "});
  select(310, {0, 1});
  _SWAPPAIRINLIST(ids({310}), P);
  EXPECT_EQ(lines(310), (Texts{"plain text", "B        <-> A        "}));
}

// ---- ranges ---------------------------------------------------------------------------------

TEST_F(PairRangeTest, RangeItemsAreBuiltFromTheCheckedSlotAndReadBack) {
  struct Case {
    const char* name;
    int32_t radio;
    int32_t firstWord;                      // p5p6 of the build (+9000: two-value form)
    std::function<void(PairRangeTest&)> set;
    std::string item;
    std::function<void(PairRangeTest&)> verify;   // after the item is read back
  };
  const std::vector<Case> cases = {
      {"one edit", 420, 410, [](PairRangeTest& t) { t.put(410, "7"); }, "AGE(7)",
       [](PairRangeTest& t) {
         EXPECT_EQ(t.shown(410), "7");
         EXPECT_TRUE(t.checked(420));
       }},
      {"two edits joined as a list", 421, 410,
       [](PairRangeTest& t) {
         t.put(411, "1");
         t.put(412, "5");
       },
       "AGE(1,5)",
       [](PairRangeTest& t) {
         EXPECT_EQ(t.shown(411), "1");
         EXPECT_EQ(t.shown(412), "5");
         EXPECT_TRUE(t.checked(421));
       }},
      {"two edits in the two-value form", 421, 9410,
       [](PairRangeTest& t) {
         t.put(411, "1.5");
         t.put(412, "20");
       },
       "AGE(1.5 THRU 20)",
       [](PairRangeTest& t) {
         EXPECT_EQ(t.shown(411), "1.5");
         EXPECT_EQ(t.shown(412), "20");
         EXPECT_TRUE(t.checked(421));
       }},
      {"a list of values", 422, 410, [](PairRangeTest& t) { t.items(413, {"1", "2", "3"}); }, "AGE(1,2,3)",
       [](PairRangeTest& t) { EXPECT_EQ(t.lines(413), (Texts{"1", "2", "3"})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    items(400, {"AGE(?)"});
    select(400, {0});
    check(c.radio);
    c.set(*this);
    mark();
    _REPLACESELFROMRANGE(ids({0, 400, c.firstWord, 420}), P);
    EXPECT_EQ(lines(400), Texts{c.item});
    EXPECT_EQ(WIN_LIST_GET_SEL_INDEX(ctl(400)), 0);
    // Everything emptied, then read back from the item.
    select(400, {});
    _SETRANGEFROMSEL(ids({400, 410, 0, 0}), P);
    for (int32_t id : {410, 411, 412, 414}) EXPECT_EQ(shown(id), "") << id;
    EXPECT_EQ(lines(413), Texts{});
    check(420);
    cur(420).value = 0;
    select(400, {0});
    _SETRANGEFROMSEL(ids({400, 410, 420, 0}), P);
    c.verify(*this);
    EXPECT_EQ(messageNumbers(), std::vector<int16_t>{});
  }
}

TEST_F(PairRangeTest, ARebuiltItemKeepsItsElementData) {
  // Two variable-list items whose element data carries an attribute chain:
  // the new texts take over the same records, and the list still owns and
  // frees them once (the sanitizer build sees any second free).
  SLIST l = SLIST_NEW();
  std::vector<VlElementHeader*> headers;
  for (const char* t : {"A(1)", "B(2)"}) {
    VlElementHeader* h = _NEWVLELEMENT(0, 0);
    ASSERT_NE(_ATTACHCONSTRAINT(h, "x", 1, "0"), nullptr);
    headers.push_back(h);
    SLIST_ADD(l, 0, t, reinterpret_cast<SLIST_DATA>(h));
    WIN_LIST_ADD(ctl(430), -1, t);
  }
  cur(430).list = OwnedSList(l, true);
  cur(430).value = 2;
  select(430, {0, 1});
  check(420);
  put(410, "9");
  _REPLACESELFROMRANGE(ids({1, 430, 410, 420}), P);
  EXPECT_EQ(lines(430), (Texts{"A(9)", "B(9)"}));
  SLIST now = cur(430).list.get();
  size_t k = 0;
  for (SLIST_ELT e = SLIST_FIRST(now); e != 0; e = SLIST_NEXT(now, e), ++k) {
    SLIST_DATA d = 0;
    SLIST_GET(now, e, &d);
    EXPECT_EQ(reinterpret_cast<VlElementHeader*>(d), headers[k]);
    EXPECT_NE(_CONSTRAINTOF(headers[k]), nullptr);
  }
  EXPECT_EQ(k, 2u);
}

TEST_F(PairRangeTest, AnIncompleteOrWrongValueLeavesTheRangeItems) {
  struct Case {
    const char* name;
    std::string value;
    std::vector<int16_t> messages;
  };
  const std::vector<Case> cases = {
      {"empty", "", {}},
      {"a value still to be chosen", "?lowest", {}},
      {"not a number in a numeric slot", "1; DELETE", {1108}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    items(400, {"AGE(3)", "no range"});
    select(400, {0, 1});
    check(420);
    put(410, c.value);
    mark();
    _REPLACESELFROMRANGE(ids({0, 400, 410, 420}), P);
    EXPECT_EQ(lines(400), (Texts{"AGE(3)", "no range"}));
    EXPECT_EQ(messageNumbers(), c.messages);
  }
  // Nothing checked: nothing happens.
  for (int32_t r : {420, 421, 422}) cur(r).value = 0;
  put(410, "4");
  _REPLACESELFROMRANGE(ids({0, 400, 410, 420}), P);
  EXPECT_EQ(lines(400)[0], "AGE(3)");
}

TEST_F(PairRangeTest, ARangeTextStopsAtSixHundredCharactersWithOneAlert) {
  items(400, {"AGE(?)"});
  select(400, {0});
  check(422);
  items(413, Texts(200, "123"));
  mark();
  _REPLACESELFROMRANGE(ids({0, 400, 410, 420}), P);
  EXPECT_EQ(messageNumbers(), std::vector<int16_t>{3403});
  // 150 values: 3 + 149 * 4 = 599 characters; one more would pass 600.
  std::string expected = "123";
  for (int k = 1; k < 150; ++k) expected += ",123";
  EXPECT_EQ(lines(400), Texts{"AGE(" + expected + ")"});
}

TEST_F(PairRangeTest, StringVariablesGetQuotedValuesInTheirOwnControls) {
  VarDescriptor d;
  std::snprintf(d.name, sizeof d.name, "%s", "NAME");
  d.type = 2;
  W::addVariable(d);
  items(430, {"NAME     $(?)"});
  select(430, {0});
  put(470, "it's");
  put(410, "ignored");
  check(420);
  // Without the keep flag the string controls from 470 on form one slot.
  _REPLACESELFROMRANGE(ids({0, 430, 410, 420}), P);
  EXPECT_EQ(lines(430), Texts{"NAME     $(\"it's\")"});
  // With it, the checked slot of the numeric controls is used, quoted.
  put(410, "a");
  _REPLACESELFROMRANGE(ids({1, 430, 410, 420}), P);
  EXPECT_EQ(lines(430), Texts{"NAME     $('a')"});
  // An empty variable list is a layout fault.
  items(430, {});
  mark();
  _REPLACESELFROMRANGE(ids({0, 430, 410, 420}), P);
  EXPECT_EQ(internalErrors(), std::vector<std::string>{"DCT002"});
  EXPECT_TRUE(stopped());
}

TEST_F(PairRangeTest, AnItemWithValuesToChooseShowsTheHostsTexts) {
  items(400, {"AGE(? THRU 5)"});
  select(400, {0});
  _SETRANGEFROMSEL(ids({400, 410, 420, 1800}), P);
  // The two-control slot starts at offset 1: texts 1801 and 1802; no value
  // is read, so no radio button is checked.
  EXPECT_EQ(shown(411), "?low");
  EXPECT_EQ(shown(412), "?high");
  EXPECT_FALSE(checked(421));
  // Without texts for them the edits are emptied.
  _SETRANGEFROMSEL(ids({400, 410, 420, 0}), P);
  EXPECT_EQ(shown(411), "");
}

TEST_F(PairRangeTest, RangeLayoutFaultsAreReported) {
  items(400, {"AGE(1 THRU 5)", "plain"});
  // a value control before the first marked one
  select(400, {0});
  _SETRANGEFROMSEL(ids({400, 412, 0, 0}), P);
  // an item without "("
  select(400, {1});
  _SETRANGEFROMSEL(ids({400, 410, 0, 0}), P);
  EXPECT_EQ(internalErrors(), (std::vector<std::string>{"TXT004", "TXT005"}));
}

TEST_F(PairRangeTest, TheFocusGoesToTheEditOfTheCheckedSlot) {
  struct Case {
    int32_t radio;
    int32_t focused;
  };
  for (const Case& c : std::vector<Case>{{420, 410}, {421, 411}, {422, 414}}) {
    check(c.radio);
    _RANGEDLGGOTORBEDIT(ids({410, 420}), P);
    EXPECT_EQ(_PROCEDUREVECTOR[P].pendingEdit, -c.focused) << c.radio;
  }
  // a group without a checked button reports no missing button
  for (int32_t r : {420, 421, 422}) cur(r).value = 0;
  mark();
  _RANGEDLGGOTORBEDIT(ids({410, 420}), P);
  EXPECT_EQ(internalErrors(), std::vector<std::string>{"TXT012"});
  EXPECT_EQ(messageNumbers(), std::vector<int16_t>{3346});
}

TEST_F(PairRangeTest, SelectedVariablesAreCopiedIntoAnEmptyRangeList) {
  items(300, {"AGE      #", "X        $"});
  select(300, {0});
  _COPYSELTORANGELIST(ids({300, 400, 700, 3001}), P);
  EXPECT_EQ(lines(400), Texts{"AGE      #(?)"});
  EXPECT_EQ(lines(300).size(), 2u);
  // A range list that holds an item takes no more by a copy.
  select(300, {1});
  _COPYSELTORANGELIST(ids({300, 400, 700, 3001}), P);
  EXPECT_EQ(lines(400).size(), 1u);
  // A move adds to it, with the item format and text 3001.
  _MOVESELTORANGELIST(ids({300, 400, 700}), P);
  EXPECT_EQ(lines(400), (Texts{"AGE      #(?)", "X        $(?)"}));
  EXPECT_EQ(lines(300), Texts{"AGE      #"});
}

// ---- column fields --------------------------------------------------------------------------

TEST_F(PairRangeTest, AColumnFieldIsCombinedAndSplitBack) {
  put(500, "INCOME");
  put(501, "1");
  put(502, "5");
  put(503, "");
  put(521, "1,8");
  _SELECTDROPDOWNITEM(ids({510, 1, 194}), P);
  _COMBINEFIELDS(ids({500, 510, 520, 0, 521}), P);
  // An empty last column makes a one-column field.
  EXPECT_EQ(shown(503), "5");
  const std::string item = "  1    5 -    5 INCOME(DOLLAR)";
  EXPECT_EQ(shown(520), item);

  for (int32_t id : {500, 501, 502, 503}) put(id, "");
  _SELECTDROPDOWNITEM(ids({510, 0, 194}), P);
  _SPLITFIELD(ids({500, 510, 520, 530, 2030}), P);
  EXPECT_EQ(shown(500), "INCOME");
  EXPECT_EQ(shown(501), "1");
  EXPECT_EQ(shown(502), "5");
  EXPECT_EQ(shown(503), "5");
  EXPECT_EQ(cur(510).value, 1);
  EXPECT_EQ(shown(530), "money");

  // A format found in no text is the first one.
  put(520, "  2    1 -    3 X(OTHER)");
  _SPLITFIELD(ids({500, 510, 520, 530, 2030}), P);
  EXPECT_EQ(cur(510).value, 0);
  EXPECT_EQ(shown(500), "X");
  EXPECT_EQ(shown(501), "2");
}

TEST_F(PairRangeTest, ColumnFieldsOutsideTheAllowedWidthsAreRefused) {
  struct Case {
    const char* widths;
    const char* first;
    const char* last;
    int16_t alert;   // 0: built
  };
  const std::vector<Case> cases = {
      {"1,8", "5", "4", 2060},
      {"2,4", "1", "1", 5102},
      {"2,4", "1", "9", 5103},
      {"", "1", "99", 0},      // no numbers: no limits
      {",3", "1", "3", 0},
      {",3", "1", "4", 5103},
      {"2", "1", "1", 5102},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.widths) + " " + c.first + "-" + c.last);
    put(500, "V");
    put(501, "1");
    put(502, c.first);
    put(503, c.last);
    put(520, "before");
    put(521, c.widths);
    _PROCEDUREVECTOR[P].stop = 0;
    _PROCEDUREVECTOR[P].pendingEdit = 0;
    mark();
    _COMBINEFIELDS(ids({500, 510, 520, 0, 521}), P);
    if (c.alert == 0) {
      EXPECT_NE(shown(520), "before");
      EXPECT_FALSE(stopped());
    } else {
      EXPECT_EQ(messageNumbers(), std::vector<int16_t>{c.alert});
      EXPECT_EQ(shown(520), "before");
      EXPECT_TRUE(stopped());
      EXPECT_EQ(_PROCEDUREVECTOR[P].pendingEdit, -502);
    }
  }
}

TEST_F(PairRangeTest, TheHighestRecordNumberOfAFieldList) {
  items(540, {});
  _MAXREC_DLFX(ids({540, 501}), P);
  EXPECT_EQ(shown(501), "0");
  items(540, {"  1    5 -    5 A", " 12    1 -    2 B", "  3    1 -    1 C"});
  _MAXREC_DLFX(ids({540, 501}), P);
  EXPECT_EQ(shown(501), "12");
}

TEST(RightAlignField, PadsToTheWidthAndKeepsLongerTexts) {
  EXPECT_EQ(_RIGHTALIGNFIELD("12", 4), "  12");
  EXPECT_EQ(_RIGHTALIGNFIELD("", 3), "   ");
  EXPECT_EQ(_RIGHTALIGNFIELD("12345", 4), "12345");
}
