// The columns REPORT dialog as its user meets it: the selected column opens
// its summary or its total's composition, the format sub-dialogs check
// their layout at Continue and keep what they stored, a composition with
// too many components for its function is refused, and the OK checks that
// the totals are complete and the report fits its page.
#include <functional>
#include <string>
#include <vector>

#include "quordlg/callbacks.h"
#include "report_callback_fixture.h"

namespace W = plat::testing;
namespace pu = plat::user;
using cbfx::cb;
using cbfx::openSub;

namespace {

// The dialogs are declared under this number, SetUp puts it in proc_, and the tests that call
// _CBREPORTCOLS themselves pass it on, so it has to be the same in all three places.
constexpr int32_t kProc = 179;

// Declares dialog 279 and the sub-dialogs its buttons lead to, with the op words that each event
// hands to the callback. The tests depend on these words: a changed control number or code here
// would send a click to another branch of the callback, or to none.
cbfw::File colsFile() {
  cbfw::File f;
  auto& p = f.proc(kProc);
  auto& d = p.dialog(279);
  // The words go in pairs, low word first, so 279, 0, 1, 0 is the number 279 followed by code 1.
  d.push(1).on(0, {cb({279, 0, 1, 0})});
  d.push(2);
  d.push(6);
  d.push(8);
  d.edit(69, 16);
  d.varList(100).source();
  d.varList(120).typeMask(1584);
  // the arrow moves the selected variables into the columns, guarded
  // against too many repeats, and numbers them
  d.push(105).on(0, {cb({100, 0}), cbfw::op(8, {100, 0, 120, 0}), cb({120, 0, 2, 0})});
  d.push(125).on(0, {cb({125, 0})});
  d.push(130).on(0, {cb({120, 0, 3, 0})});
  // Button 140 goes through the callback because its target depends on the selected column: 1470
  // for a variable, 1510 for a total, and nothing without a selection. Button 145 names its dialog
  // directly.
  d.push(140).on(0, {cb({140, 0})});
  d.push(145).on(0, {openSub(1475)});
  const cbfw::Op breakSelection = cb({160, 0, 0, 0, 0, 0, 5120, 0, 0, 0});
  d.varList(160).on(0, {breakSelection}).on(1, {breakSelection});
  d.push(165).on(0, {openSub(1480)});
  d.push(170).on(0, {openSub(1485)});
  d.push(171);
  d.push(190).on(0, {openSub(1495)});
  d.push(195).on(0, {openSub(1500)});
  for (int32_t id : {180, 481, 484}) d.check(id);
  for (int32_t id : {475, 480, 483, 485}) d.edit(id, 16);

  auto& s = p.dialog(1470);
  s.push(20).on(0, {cb({1470, 0, 20, 0})});
  s.push(2);
  s.staticText(74, 20);
  s.radioGroup({250, 251, 252, 253, 254, 255, 256, 257, 258, 259, 260, 261});
  for (int32_t id : {270, 280, 285}) s.staticText(id, 20);
  for (int32_t id : {275, 290, 291}) s.edit(id, 16);
  s.push(9000 + 1470).on(0, {cb({1470, 0, 0, 0})});

  auto& c = p.dialog(1475);
  // Continue carries two ops in this order, as do buttons 22 and 23 below in part or in full. A
  // refused layout must leave the dialog open and the element without a format record, which the
  // format test checks through button 23.
  c.push(21).on(0, {cb({1475, 0, 21, 0}), cb({21, 0})});
  c.push(2);
  c.edit(300, 120);
  c.dropDown(305, 5010, 3);
  c.radioGroup({306, 307, 308});
  c.radioGroup({310, 311});
  c.edit(320, 16);
  c.edit(325, 16);
  c.push(9000 + 1475).on(0, {cb({1475, 0, 1475, 0}), cb({1475, 0, 0, 0})});

  auto& o = p.dialog(1480);
  o.push(22).on(0, {cb({1480, 0, 22, 0})});
  o.push(2);
  o.check(335);
  o.edit(345, 40);
  o.radioGroup({350, 351, 352});
  o.edit(360, 16);
  o.edit(365, 16);
  o.push(9000 + 1480).on(0, {cb({1480, 0, 1480, 0}), cb({1480, 0, 0, 0})});

  auto& k = p.dialog(1485);
  k.push(23).on(0, {cb({1485, 0, 23, 0}), cb({23, 0})});
  k.push(2);
  for (int32_t id : {368, 372, 392}) k.staticText(id, 20);
  k.edit(370, 120);
  k.dropDown(375, 5010, 3);
  k.radioGroup({376, 377, 378});
  k.radioGroup({380, 381});
  k.edit(390, 16);
  k.edit(400, 16);
  k.radioGroup({405, 406});
  // radioGroup declares all its buttons in one call, so the ops of 405 and 406 are attached
  // afterwards by looking the two controls up. Each passes its own number as the code.
  for (auto& ctl : k.controls) {
    if (ctl.id == 405) ctl.on(0, {cb({1485, 0, 405, 0})});
    if (ctl.id == 406) ctl.on(0, {cb({1485, 0, 406, 0})});
  }
  k.push(9000 + 1485).on(0, {cb({1485, 0, 1485, 0}), cb({1485, 0, 0, 0})});

  auto& g = p.dialog(1495);
  g.push(25).on(0, {cb({1495, 0, 25, 0})});
  g.push(2);
  for (int32_t id : {450, 451, 460, 461}) g.edit(id, 16);
  g.push(9000 + 1495).on(0, {cb({1495, 0, 0, 0})});

  auto& t = p.dialog(1500);
  t.push(28);
  t.push(2);
  t.staticText(510, 40);
  t.staticText(550, 40);
  for (int32_t id : {516, 518, 520, 556, 558, 560}) t.layered(id, Kind::Edit, 3, 60);
  t.push(505).on(0, {cb({505, 0}), cb({1500, 0, 505, 0})});
  t.push(545).on(0, {cb({545, 0}), cb({1500, 0, 545, 0})});

  auto& x = p.dialog(1510);
  x.push(27).on(0, {cb({1510, 0, 27, 0})});
  x.push(9000 + 1510).on(0, {cb({1510, 0, 0, 0})});
  x.push(2);
  x.varList(565).typeMask(1584);
  x.varList(575).typeMask(1584);
  // The two events of this button are the two directions: event 1 sends code 2 with source 565 and
  // target 575, event 2 sends code 3 with the lists swapped. Tests that move components repeat
  // exactly these words in a direct call, so keep both in step.
  x.push(570).on(1, {cb({570, 0, 2, 0, 565, 0, 575, 0})}).on(2, {cb({570, 0, 3, 0, 575, 0, 565, 0})});
  x.push(580);
  // The list takes 7 lines from string 5139 on and has one radio button for each line below it. A
  // total's function number is the line number: function 3 is string 5142, which SetUp names f3.
  x.dropDown(585, 5139, 7);
  x.radioGroup({586, 587, 588, 589, 590, 591, 592});

  p.defaultOp(cbfx::setNumber(450, 1)).defaultOp(cbfx::setNumber(451, 60)).defaultOp(cbfx::setNumber(460, 1));
  return f;
}

// Opens dialog 279 over a dictionary of three variables and one total entry, and gives the list
// elements their attributes by hand. A test can thus start from a state, such as a total without a
// composition, without clicking its way there. The table tests rerun TearDown and SetUp for each
// case, so both must work repeatedly within one test.
class ColsCallbackTest : public CallbackTest {
 protected:
  void SetUp() override {
    CallbackTest::SetUp();
    proc_ = kProc;
    for (int32_t n = 5142; n <= 5145; ++n) W::resourceString(n, " (f" + std::to_string(n - 5139) + ")");
  }
  // Loads the dialogs, builds the dictionary and opens 279. The indices kept in age_, income_,
  // city_ and total_ belong to the dictionary of this call, so after another SetUp they are usable
  // again only once this has run.
  WINDOW openCols() {
    start(colsFile());
    age_ = variable("AGE", true, 3);
    income_ = variable("INCOME", true, 8);
    city_ = variable("CITY", false, 12);
    DlgDictEntry e;
    e.name = "Total";
    e.type = 1025;
    _DLGDICT.entries.push_back(e);
    // The entry was just appended, so its index is the size less one. Every total column in the
    // tests names this same entry; what tells two totals apart is the attributes on their list
    // elements.
    total_ = int32_t(_DLGDICT.entries.size() - 1);
    // the total columns' pseudo entry, added since the dictionary's build
    _DLGDICT.entriesUsed = int32_t(_DLGDICT.entries.size());
    _DLGDICT.added = 1;
    const WINDOW w = open(279);
    EXPECT_NE(w, 0) << ::testing::PrintToString(W::transcript());
    return w;
  }
  bool open279() const { return W::dialogWindow(279) != 0; }
  static std::string textOf(WINDOW dialog, int32_t id) { return W::text(GET_CTL_WINDOW(dialog, id)); }

  // Column number n on the element.
  static void number(VlElementHeader* h, int32_t n) {
    // The number is an attribute of the element, apart from its position in the list. Compositions
    // refer to columns by this number, so a column without one cannot be matched as a component.
    attach(h, 13, _FREECOLUMNID, _COPYCOLUMNID, ColumnIdRecord{n});
  }
  // The total's composition: a function and its components, or no record.
  static void composition(VlElementHeader* h, int16_t function, const std::vector<int32_t>& components,
                          bool record = true) {
    // The attribute goes in with a null record: the element then carries the total's attribute 12
    // but has no function and no components. This differs from a record with zero components, and
    // _TOTALCOLUMNOF gives null for it until Continue stores one.
    if (!record) {
      _INSERTVLNODE(h, _NEWVLATTRIBUTE(_FREETOTALCOLUMN, _COPYTOTALCOLUMN, nullptr, 12));
      return;
    }
    TotalColumnRecord proto;
    proto.function = function;
    // The attribute frees its record with _FREETOTALCOLUMN, so the record must come from the
    // matching copy function and not be the local proto. It then gets arrays of its own, copied
    // from an empty set, before the first component is appended.
    auto* r = static_cast<TotalColumnRecord*>(_COPYTOTALCOLUMN(&proto));
    const TotalComponentArrays none;
    r->arrays = _COPYTOTALARRAYS(&none, 0);
    for (int32_t c : components) _APPENDTOTALCOMPONENT(r, c);
    _INSERTVLNODE(h, _NEWVLATTRIBUTE(_FREETOTALCOLUMN, _COPYTOTALCOLUMN, r, 12));
  }
  // List 120: AGE (1), INCOME (2) and a total of them.
  std::vector<VlElementHeader*> ageIncomeTotal(int16_t function, const std::vector<int32_t>& components) {
    // Only the two variables are numbered. The total stays without a number, so a component 3
    // matches no column unless the test numbers the total itself.
    const auto e = fill(120, {{"AGE", age_}, {"INCOME", income_}, {"Total", total_}});
    number(e[0], 1);
    number(e[1], 2);
    composition(e[2], function, components);
    return e;
  }

  int32_t age_ = 0, income_ = 0, city_ = 0, total_ = 0;
};

}  // namespace

// A sub-dialog runs inside the click that opens it, so each step is queued before its click and
// the results are read after the click returns. The steps record a text when the expected window
// is missing, so that a wrong dialog shows up in the final comparison instead of as a click on
// window 0.
TEST_F(ColsCallbackTest, TheSelectedColumnOpensItsSummaryOrItsComposition) {
  const WINDOW w = openCols();
  ageIncomeTotal(3, {1, 2});
  std::vector<std::string> seen;
  pu::click(w, 140);
  EXPECT_TRUE(W::openDialogs().size() == 1) << "no column selected: nothing opens";
  pu::select(w, 120, {0});
  W::pushModalStep([&] {
    const WINDOW s = W::dialogWindow(1470);
    seen.push_back(s != 0 ? titleOf(s) : "no 1470");
    if (s != 0) {
      pu::click(s, 252);
      pu::click(s, 20);
    }
  });
  pu::click(w, 140);
  EXPECT_EQ(W::dialogWindow(1470), 0);
  const SummaryFunctionRecord* f = _SUMMARYFUNCTIONOF(elementAt(value(120)->list.get(), 0));
  ASSERT_NE(f, nullptr) << "Continue stored the summary";
  // Radio 252 is the third of the group that starts at 250, and the stored code counts from zero:
  // 252 - 250 = 2.
  EXPECT_EQ(f->code, 2);
  // The total column opens its composition with its function.
  pu::select(w, 120, {2});
  W::pushModalStep([&] {
    const WINDOW s = W::dialogWindow(1510);
    seen.push_back(s != 0 ? "1510" : "no 1510");
    if (s != 0) {
      seen.push_back(std::to_string(value(585)->value));
      pu::click(s, 2);
    }
  });
  pu::click(w, 140);
  EXPECT_EQ(seen, (std::vector<std::string>{"Summaries: AGE", "1510", "3"}));
  EXPECT_TRUE(W::alerts().empty());
}

// Functions 4 and 6 take at most two components while function 3 takes three. The pair 6 with 2
// shows that the refusal depends on the count and not on the function alone.
TEST_F(ColsCallbackTest, CompositionContinueLimitsTheFunctionsOfTwo) {
  struct Case {
    int16_t function;
    int components;
    bool refused;
  };
  for (const Case& c : std::vector<Case>{{6, 3, true}, {4, 3, true}, {6, 2, false}, {3, 3, false}}) {
    SCOPED_TRACE("function " + std::to_string(c.function) + ", components " + std::to_string(c.components));
    // The framework has already run SetUp once and will run TearDown at the end. Tearing down
    // first keeps the calls paired and gives each case new dialogs and an empty message log.
    TearDown();
    SetUp();
    const WINDOW w = openCols();
    const auto e = fill(120, {{"AGE", age_}, {"INCOME", income_}, {"CITY", city_}, {"Total", total_}});
    for (int32_t i = 0; i < 3; ++i) number(e[size_t(i)], i + 1);
    // Starting without a record makes the later check meaningful: a null result after a refusal
    // proves that Continue stored nothing, where an existing record could hide a partial change.
    composition(e[3], 0, {}, false);
    pu::select(w, 120, {3});
    bool stayed = false;
    inSubDialog(w, 140, 1510, [&](WINDOW s) {
      // the numbered columns are offered; the first ones become components
      std::vector<int32_t> lines;
      for (int32_t i = 0; i < c.components; ++i) lines.push_back(i);
      pu::select(s, 565, lines);
      _CBREPORTCOLS(OpWords::of({570, 0, 2, 0, 565, 0, 575, 0}), kProc, 1510);
      pu::choose(s, 585, c.function);
      pu::click(s, 27);
      // An accepted Continue has closed the dialog by now. A refused one leaves it open, and the
      // modal step must then end it with Cancel or the click that opened it would not return.
      stayed = W::dialogWindow(1510) != 0;
      if (stayed) pu::click(s, 2);
    });
    EXPECT_EQ(stayed, c.refused);
    EXPECT_EQ(noteNumbers(), c.refused ? std::vector<int16_t>{5218} : std::vector<int16_t>{});
    // the sub-dialog's Cancel puts the working values back from its snapshot, as copies
    const TotalColumnRecord* r = _TOTALCOLUMNOF(elementAt(value(120)->list.get(), 3));
    if (c.refused) {
      EXPECT_EQ(r, nullptr) << "nothing stored";
    } else {
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->function, c.function);
      EXPECT_EQ(r->count, c.components);
    }
  }
}

// The function list 585 and button 580 make sense for two or more components. Each state call
// appends a pair, 585 first, so the expected values read as one component, two components, then
// one again after moving back.
TEST_F(ColsCallbackTest, MovingComponentsEnablesTheFunctionForSeveral) {
  const WINDOW w = openCols();
  const auto e = fill(120, {{"AGE", age_}, {"Total", total_}});
  composition(e[1], 0, {}, false);
  pu::select(w, 120, {1});
  std::vector<bool> seen;
  inSubDialog(w, 140, 1510, [&](WINDOW s) {
    fill(565, {{"AGE", age_}, {"INCOME", income_}});
    const auto state = [&] {
      seen.push_back(W::enabled(GET_CTL_WINDOW(s, 585)));
      seen.push_back(W::enabled(GET_CTL_WINDOW(s, 580)));
    };
    pu::select(s, 565, {0});
    _CBREPORTCOLS(OpWords::of({570, 0, 2, 0, 565, 0, 575, 0}), kProc, 1510);
    state();
    pu::select(s, 565, {0});
    _CBREPORTCOLS(OpWords::of({570, 0, 2, 0, 565, 0, 575, 0}), kProc, 1510);
    state();
    pu::select(s, 575, {0});
    _CBREPORTCOLS(OpWords::of({570, 0, 3, 0, 575, 0, 565, 0}), kProc, 1510);
    state();
    pu::click(s, 2);
  });
  EXPECT_EQ(seen, (std::vector<bool>{false, false, true, true, false, false}));
}

TEST_F(ColsCallbackTest, FormatContinueChecksOffsetsAndStoresOnlyByItsOwnOp) {
  const WINDOW w = openCols();
  fill(160, {{"AGE", age_}});
  fill(120, {{"INCOME", income_}});
  pu::select(w, 160, {0});
  std::vector<std::string> seen;
  inSubDialog(w, 170, 1485, [&](WINDOW s) {
    seen.push_back(titleOf(s));
    seen.push_back(textOf(s, 380));
    pu::click(s, 406);
    seen.push_back(textOf(s, 380));
    pu::click(s, 380);
    // The offset has to be less than the width: 5 against 5 is refused with note 5067, while 5
    // against 12 in the data column below passes.
    pu::type(s, 390, "5");
    pu::type(s, 400, "5");
    pu::click(s, 23);
    seen.push_back(W::dialogWindow(1485) != 0 ? "open" : "closed");
    pu::click(s, 2);
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"Break column: AGE", "Offset", "Offset", "open"}));
  EXPECT_EQ(noteNumbers(), std::vector<int16_t>{5067});
  EXPECT_EQ(_COLUMNFORMATOF(elementAt(value(160)->list.get(), 0)), nullptr) << "opening, the radios and the refused check store nothing";

  // The data column: its wording is the same for every variable; width 12
  // passes and the next opening shows what was stored, also after OK.
  pu::select(w, 120, {0});
  inSubDialog(w, 145, 1475, [&](WINDOW s) {
    seen = {titleOf(s), textOf(s, 310)};
    pu::click(s, 310);
    pu::type(s, 320, "5");
    pu::type(s, 325, "12");
    pu::click(s, 21);
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"Data column: INCOME", "Offset from the right"}));
  ASSERT_NE(_COLUMNFORMATOF(elementAt(value(120)->list.get(), 0)), nullptr);
  // OK accepts the dialog, and the format stored by the sub-dialog must outlive it. The dialog
  // opened next is a new window, so the column has to be selected again before 145 can show the
  // texts.
  pu::click(w, 1);
  ASSERT_FALSE(open279()) << ::testing::PrintToString(noteNumbers());
  const WINDOW again = open(279);
  pu::select(again, 120, {0});
  inSubDialog(again, 145, 1475, [&](WINDOW s) {
    seen = {textOf(s, 320), textOf(s, 325)};
    pu::click(s, 2);
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"5", "12"}));
  EXPECT_TRUE(W::alerts().empty());
}

// Each row puts the open dialog into a state, clicks OK and compares the notes, the questions and
// whether the dialog closed. Rows with two expected numbers also fix the order of the checks.
TEST_F(ColsCallbackTest, OkChecksTotalsPageAndColumns) {
  struct Case {
    const char* name;
    std::function<void(WINDOW)> set;
    std::vector<int16_t> notes, questions;
    bool closes;
  };
  // Offset and width are kept as texts, as typed. An empty width stands for none given, which the
  // shared column case uses.
  const auto offsetFormat = [](const std::string& offset, const std::string& width, int16_t valuesOnly = 0) {
    ColumnFormatRecord r;
    r.title = "";
    r.offsetGiven = 1;
    r.offsetText = offset;
    r.widthText = width;
    r.valuesOnly = valuesOnly;
    return r;
  };
  // The setters capture by reference and run after openCols, so they see the dictionary indices of
  // their own case and not the zeros present while the table is built.
  const std::vector<Case> cases = {
      {"two components with function 5 pass", [&](WINDOW) { ageIncomeTotal(5, {1, 2}); }, {}, {}, true},
      {"three components with function 5 are refused",
       [&](WINDOW) {
         const auto e = ageIncomeTotal(5, {1, 2, 3});
         // Component 3 needs a column to count. Numbering the total 3 makes three live components,
         // one more than function 5 takes; without it 3 would be ignored like 7 in the later case,
         // leaving two, which pass.
         number(e[2], 3);
       },
       {5168}, {}, false},
      {"one component is refused", [&](WINDOW) { ageIncomeTotal(1, {1}); }, {5168}, {}, false},
      {"a total without its composition is refused",
       [&](WINDOW) {
         const auto e = fill(120, {{"AGE", age_}, {"Total", total_}});
         composition(e[1], 0, {}, false);
       },
       {5168}, {}, false},
      {"a component whose column has gone does not count", [&](WINDOW) { ageIncomeTotal(1, {1, 7}); }, {5168}, {},
       false},
      {"a total whose offset is not inside its width: 5171",
       [&](WINDOW) { format(ageIncomeTotal(1, {1, 2})[2], offsetFormat("9", "9")); }, {5171}, {}, false},
      {"two variable columns outside: one note, refused at once",
       [&](WINDOW) {
         const auto e = fill(120, {{"AGE", age_}, {"INCOME", income_}});
         format(e[0], offsetFormat("9", "9"));
         format(e[1], offsetFormat("9", "9"));
       },
       {5065}, {}, false},
      {"a page without its last column is 256 less the first wide",
       [&](WINDOW) {
         fill(120, {{"AGE", age_}});
         // With no last column given, the room is 256 - 250 = 6 columns, too little for the one
         // variable.
         kept(460).text.s = "250";
       },
       {5041}, {}, false},
      {"the last break variable's options are asked about, and the checks go on",
       [&](WINDOW w) {
         pu::click(w, 481);
         const auto e = fill(160, {{"AGE", age_}, {"INCOME", income_}});
         ColsBreakOptionsRecord o;
         o.choice = 1;
         attach(e[1], 3, _FREECOLSBREAKOPTIONS, _COPYCOLSBREAKOPTIONS, o);
         ColumnFormatRecord r;
         r.alignment = 1;
         // The last argument is true for elements of the break list 160 and left out for those of
         // list 120.
         format(e[1], r, true);
         // The answer 1 to question 5220 lets the checks go on to question 5111. No answer is
         // queued for that one, and the dialog stays open.
         W::queueAnswer(5220, 1);
       },
       {}, {5220, 5111}, false},
      {"the same options on an earlier break variable ask nothing",
       [&](WINDOW) {
         const auto e = fill(160, {{"AGE", age_}, {"INCOME", income_}});
         ColsBreakOptionsRecord o;
         o.totalFlag = 1;
         attach(e[0], 3, _FREECOLSBREAKOPTIONS, _COPYCOLSBREAKOPTIONS, o);
       },
       {}, {}, true},
      {"a break too narrow for its values in the shared column: note 5170, whose OK refuses",
       [&](WINDOW w) {
         pu::click(w, 481);
         pu::type(w, 483, "4");
         const auto e = fill(160, {{"AGE", age_}, {"INCOME", income_}});
         format(e[1], offsetFormat("3", "", 1), true);
       },
       {5170}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const WINDOW w = openCols();
    c.set(w);
    pu::click(w, 1);
    EXPECT_EQ(noteNumbers(), c.notes);
    EXPECT_EQ(questionNumbers(), c.questions);
    EXPECT_EQ(!open279(), c.closes);
    EXPECT_TRUE(W::alerts().empty());
    // A refused OK leaves 279 open; Cancel closes it before the next case tears the fixture down.
    if (open279()) pu::click(w, 2);
  }
}

// A total column goes in only while the list has fewer than 100 columns and
// fewer than 10 extra ones; it comes in numbered from the counter edit.
TEST_F(ColsCallbackTest, TotalColumnsGoInWithinTheLimitsAndNumbered) {
  struct Case {
    const char* name;
    int variables, totals;
    bool inserted;
  };
  const std::vector<Case> cases = {
      {"an empty list takes a total", 0, 0, true},
      {"99 columns take one more", 99, 0, true},
      {"100 columns take none", 100, 0, false},
      {"9 totals take a tenth", 0, 9, true},
      {"10 totals take none", 0, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const WINDOW w = openCols();
    std::vector<std::pair<std::string, int32_t>> items;
    for (int i = 0; i < c.variables; ++i) items.push_back({"V" + std::to_string(i), variable("V" + std::to_string(i), true, 3)});
    // Repeated totals share one dictionary entry and count as extra columns, so ten of them reach
    // the second limit although the list is far below 100. The variables get an entry each and add
    // nothing to the extras.
    for (int i = 0; i < c.totals; ++i) items.push_back({"Total", total_});
    fill(120, items);
    // Edit 69 holds the last number given out, not the next one: from 3 the new total becomes 4,
    // and the edit then shows 4.
    _SETEDITCTLTEXT(69, "3", kProc);
    pu::click(w, 125);
    const int32_t count = SLIST_COUNT(value(120)->list.get());
    EXPECT_EQ(count, c.variables + c.totals + (c.inserted ? 1 : 0));
    EXPECT_EQ(noteNumbers(), c.inserted ? std::vector<int16_t>{} : std::vector<int16_t>{5169});
    if (c.inserted) {
      EXPECT_EQ(value(69)->text.s, "4") << "the new total's number";
      const ColumnIdRecord* id = _COLUMNIDOF(elementAt(value(120)->list.get(), count - 1));
      ASSERT_NE(id, nullptr);
      EXPECT_EQ(id->number, 4);
      EXPECT_EQ(W::listSelection(GET_CTL_WINDOW(w, 120)), std::vector<int32_t>{count - 1});
    }
  }
}

// With list 120 empty there is no report to accept, so OK (button 1) goes off together with 6, 130
// and 140. The totals carry no composition record, so the removal also has to cope with a null
// one.
TEST_F(ColsCallbackTest, RemovingTheOnlyColumnsHoldsOkBack) {
  const WINDOW w = openCols();
  const auto e = fill(120, {{"Total", total_}, {"Total", total_}});
  for (VlElementHeader* h : e) composition(h, 0, {}, false);
  pu::select(w, 120, {0, 1});
  pu::click(w, 130);
  EXPECT_EQ(SLIST_COUNT(value(120)->list.get()), 0);
  for (int32_t id : {1, 6, 130, 140}) EXPECT_FALSE(W::enabled(GET_CTL_WINDOW(w, id))) << id;
  EXPECT_TRUE(W::alerts().empty());
}

TEST_F(ColsCallbackTest, MovingColumnsInIsRefusedPastTenRepeats) {
  const WINDOW w = openCols();
  // 11 columns: 3 totals and 8 variables, each of the 8 selected again
  std::vector<std::pair<std::string, int32_t>> items, source;
  for (int i = 0; i < 8; ++i) {
    const std::string name = "V" + std::to_string(i);
    const int32_t entry = variable(name, true, 3);
    items.push_back({name, entry});
    source.push_back({name, entry});
  }
  // Totals and repeated variables count together: 3 totals and 8 repeats are 11, one over the
  // limit of ten, while the 19 columns in all would be allowed. The second attempt gives 3 + 2 = 5
  // and goes through.
  for (int i = 0; i < 3; ++i) items.push_back({"Total", total_});
  fill(120, items);
  fill(100, source);
  std::vector<int32_t> all;
  for (int32_t i = 0; i < 8; ++i) all.push_back(i);
  pu::select(w, 100, all);
  pu::click(w, 105);
  EXPECT_EQ(noteNumbers(), std::vector<int16_t>{5169});
  EXPECT_EQ(SLIST_COUNT(value(120)->list.get()), 11) << "the move did not run";

  // Two of them pass, numbered on from the counter.
  pu::select(w, 100, {0, 1});
  pu::click(w, 105);
  EXPECT_EQ(SLIST_COUNT(value(120)->list.get()), 13);
  // The columns filled in by hand never went through the counter, so the two moved ones take 1 and
  // 2.
  EXPECT_EQ(value(69)->text.s, "2");
}

// On opening, the numbered columns are split: those named by the composition go to 575 and the
// rest to 565. Component 2 is INCOME, so AGE is left over, and the unnumbered total is offered in
// neither list. A single component is accepted here, since the count is checked at OK.
TEST_F(ColsCallbackTest, CompositionOpensOnTheNumberedColumns) {
  const WINDOW w = openCols();
  ageIncomeTotal(3, {2});
  pu::select(w, 120, {2});
  std::vector<std::string> available, components;
  inSubDialog(w, 140, 1510, [&](WINDOW s) {
    available = W::listLines(GET_CTL_WINDOW(s, 565));
    components = W::listLines(GET_CTL_WINDOW(s, 575));
    pu::click(s, 2);
  });
  EXPECT_EQ(available, std::vector<std::string>{"AGE"});
  EXPECT_EQ(components, std::vector<std::string>{"INCOME"});
}
