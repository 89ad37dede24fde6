// Rule chaining, the conditional alerts and the custom callbacks, run on a
// loaded procedure with its main dialog open; the posted OK through a real
// dialog and its event handler.
#include <cstring>
#include <string>
#include <vector>

#include "../engine/dialog_fixture.h"
#include "../engine/ops_fixture.h"
#include "platform/testing/user.h"
#include "platform/win16.h"
#include "quordlg/callbacks.h"
#include "quordlg/control_state.h"
#include "quordlg/dictionary.h"
#include "quordlg/events.h"
#include "quordlg/interpreter.h"
#include "quordlg/rule_actions.h"

namespace pt = plat::testing;
using opsfx::ids;
using opsfx::log;
using opsfx::op32;
using opsfx::P;

namespace {

// Test action: logs the control and event it names.
constexpr int32_t SEEN = 29;
// Reads its two operands at word positions 1 and 3, so op32(SEEN, {11, 1}) logs "11 ev1". The
// tests compare that exact string.
void seenOp(const OpWords& w, int32_t) { log().push_back(std::to_string(w.pp(1)) + " ev" + std::to_string(w.pp(3))); }

// 10, 11 push buttons (11 logs its event 1), 301 check box, 311/312 radio
// group, 321 edit (20), 322 edit (10), 331 string list, 332 variable list,
// 341 static (20), 380 edit on three layers, 381 string list on two layers.
cbfw::File dialogFile() {
  cbfw::File f;
  auto& d = f.proc(P).dialog(opsfx::MAIN);
  d.push(10);
  // The ops are stored under on(0) but run when event 1 of the button is requested. The 1 in the
  // op is only its logged operand, not the event received.
  d.push(11).on(0, {op32(SEEN, {11, 1})});
  d.check(301);
  d.radioGroup({311, 312});
  d.edit(321, 21);
  d.edit(322, 11);
  d.stringList(331);
  d.varList(332);
  d.staticText(341, 21);
  // The size passed is one more than the text an edit keeps: 21 leaves 20 characters, which the
  // cutting step of the ReplaceString test relies on.
  d.layered(380, Kind::Edit, 3, 21);
  d.layered(381, Kind::SList, 2);
  return f;
}

class RuleChainingTest : public OpsTest {
 protected:
  void SetUp() override {
    OpsTest::SetUp();
    actions_ = {{SEEN, seenOp}};
    // Resource 2001 holds the text that the ReplaceString test searches for. 2999 is not defined
    // here, so it can stand for a missing resource.
    pt::resourceString(2001, "old");
    load(dialogFile());
    dialog_ = openMain();
    // Cleared last, so that nothing logged while the dialog loads and opens is counted in a test.
    log().clear();
  }
  // Actions report a refusal in this record's stop field. The tests that run several cases put it
  // back to 0 before each one, so that a 1 seen afterwards comes from that case.
  ProcRecord& rec() { return _PROCEDUREVECTOR[P]; }
  // The current value of the k-th layer copy of a control.
  static ValueRecord& copy(int32_t id, int k) { return *_CURRENTVALUERECORD(P, vi(id) + k); }
  // Sets value to the number of texts passed, not to the length of the list. The two agree only if
  // the list was empty before the call.
  static void items(ValueRecord& r, const std::vector<std::string>& texts) {
    for (const std::string& s : texts) SLIST_ADD(r.list.get(), 0, s.c_str(), 0);
    r.value = int16_t(texts.size());
  }
  // Messages shown since the last mark(), by kind: notes (38 flag 0),
  // questions (34, 38 flag 1), alerts (36), warnings (42).
  void mark() { mark_ = pt::messages().size(); }
  // Returns copies, so the result stays valid when more messages arrive. The start is clamped to
  // the store's size: with a mark of 5 and only 3 messages left, the range is empty instead of
  // starting past the end.
  std::vector<pt::Message> since() const {
    const auto& all = pt::messages();
    return std::vector<pt::Message>(all.begin() + long(std::min(mark_, all.size())), all.end());
  }
  // Gives the numbers of the matching messages in the order shown. The default flag of -1 accepts
  // every value of m.a; a flag of 0 or more must match it exactly.
  std::vector<int16_t> shown(int ordinal, int flag = -1) const {
    std::vector<int16_t> out;
    for (const auto& m : since())
      if (m.ordinal == ordinal && (flag < 0 || m.a == flag)) out.push_back(m.number);
    return out;
  }
  std::vector<int16_t> notes() const { return shown(38, 0); }
  // Questions come in two forms, so the result lists those of ordinal 34 first and then the
  // flagged 38s. The order between the two forms is not the order in which they were shown.
  std::vector<int16_t> questions() const {
    std::vector<int16_t> out = shown(34);
    for (int16_t n : shown(38, 1)) out.push_back(n);
    return out;
  }
  std::vector<int16_t> alerts() const { return shown(36); }
  std::vector<int16_t> warnings() const { return shown(42); }
  // Alert 3346 carries its code as the first argument. Alerts without arguments are skipped, while
  // a first argument that is not a string makes std::get throw and fails the test.
  std::vector<std::string> codes() const {
    std::vector<std::string> out;
    for (const auto& m : since())
      if (m.ordinal == 36 && m.number == 3346 && !m.args.empty()) out.push_back(std::get<std::string>(m.args[0]));
    return out;
  }
  // A dictionary entry with an engine variable of that width behind it.
  static int32_t variable(const char* name, int16_t type, uint8_t width) {
    return opsfx::addVariableEntry(name, type, width);
  }
  // The item's text is the dictionary name and its data is a new element for the entry, stored as
  // a pointer. The count in value grows by one per call, so whoever replaces the list must also
  // set value back to 0.
  static void addVariableItem(ValueRecord& r, int32_t entry) {
    SLIST_ADD(r.list.get(), 0, _DLGDICT.entries[size_t(entry)].name.c_str(),
              reinterpret_cast<SLIST_DATA>(_NEWVLELEMENT(entry, 0)));
    ++r.value;
  }
  WINDOW dialog_ = 0;
  // While this is 0, since() returns the whole message store, so a test that never calls mark()
  // also sees anything shown during SetUp().
  size_t mark_ = 0;
};

}  // namespace

// The operands are guard, target control, event and menu id. Menu id 0 means the calling
// procedure; another id has 100 taken off to give the table index. So P + 100 is P itself, 269 is
// procedure 169, 50 gives -50 and 100 + kProcCount lies one past the end. The cases that cannot
// run stay silent, without an alert.
TEST_F(RuleChainingTest, ExecBehRulesRunsTheTargetsOpsUnlessItsGuardIsInactive) {
  struct Case {
    const char* name;
    int32_t guard;
    bool guardActive;
    int32_t menuId;
    std::vector<std::string> ran;
  };
  const std::vector<Case> cases = {
      {"no guard", 0, true, 0, {"11 ev1"}},
      {"active guard", 301, true, 0, {"11 ev1"}},
      {"inactive guard", 301, false, 0, {}},
      {"a guard the procedure lacks counts as active", 999, true, 0, {"11 ev1"}},
      {"this procedure by its menu id", 0, true, P + 100, {"11 ev1"}},
      {"a procedure that is not loaded", 0, true, 269, {}},
      {"a menu id below the procedure table", 0, true, 50, {}},
      {"a menu id past the procedure table", 0, true, 100 + kProcCount, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log().clear();
    // Set in every case, so that the inactive guard of one case does not carry over to the next.
    cur(301).enabled = c.guardActive ? 1 : 0;
    _EXECBEHRULES(ids({c.guard, 11, 1, c.menuId}), P);
    EXPECT_EQ(log(), c.ran);
    EXPECT_TRUE(alerts().empty());
  }
}

// The condition depends on the control's kind: an edit counts when disabled, a push button when
// enabled, a radio button when checked. Without the refuse flag the message appears when the
// condition holds. With it the sense turns round: an enabled edit 321 gives note 777 and stop 1, a
// disabled one gives nothing.
TEST_F(RuleChainingTest, InfoAlertShowsOrAsksByItsConditionAndFlags) {
  struct Case {
    const char* name;
    int32_t control;
    int16_t enabled, value;
    int32_t question, refuse;
    int16_t answer;
    std::vector<int16_t> notes, questions;
    int16_t stop;
  };
  const std::vector<Case> cases = {
      {"no condition control: a note", 0, 1, 0, 0, 0, 0, {777}, {}, 0},
      {"a disabled edit: a note", 321, 0, 0, 0, 0, 0, {777}, {}, 0},
      {"an enabled edit: nothing", 321, 1, 0, 0, 0, 0, {}, {}, 0},
      {"an enabled push button: a note", 10, 1, 0, 0, 0, 0, {777}, {}, 0},
      {"a disabled push button: nothing", 10, 0, 0, 0, 0, 0, {}, {}, 0},
      {"a checked radio: a note", 311, 1, 1, 0, 0, 0, {777}, {}, 0},
      {"an unchecked radio: nothing", 311, 1, 0, 0, 0, 0, {}, {}, 0},
      {"question answered 1 refuses", 0, 1, 0, 1, 0, 1, {}, {777}, 1},
      {"question answered 0 goes on", 0, 1, 0, 1, 0, 0, {}, {777}, 0},
      {"refuse flag, condition false: note and refusal", 321, 1, 0, 0, 1, 0, {777}, {}, 1},
      {"refuse flag, condition true: nothing", 321, 0, 0, 0, 1, 0, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mark();
    rec().stop = 0;
    if (c.control != 0) {
      cur(c.control).enabled = uint8_t(c.enabled);
      cur(c.control).value = c.value;
    }
    // An answer is queued only for a case that asks, so none is left over for a later question.
    if (c.question != 0) pt::queueAnswer(c.answer);
    _INFOALERT(ids({c.control, 777, c.question, c.refuse}), P);
    EXPECT_EQ(notes(), c.notes);
    EXPECT_EQ(questions(), c.questions);
    EXPECT_EQ(rec().stop, c.stop);
  }
  mark();
  // Control 0 means no condition, but a nonzero control that the procedure lacks is an error:
  // alert 1068 appears in place of the note.
  _INFOALERT(ids({999, 777}), P);
  EXPECT_EQ(alerts(), std::vector<int16_t>{1068});
  EXPECT_TRUE(notes().empty());
}

// With direction 0 the edit is refused when items plus addend are fewer than the number typed: 3 +
// 1 < 5 refuses, 3 + 1 against 4 passes. With direction 1 it is refused when the items outnumber
// it, so 3 > 2 refuses and 3 against 3 passes. A typed 0 sets no limit in that direction.
TEST_F(RuleChainingTest, ValidateEditFromListCountChecksItemsAndSegments) {
  items(cur(331), {"a", "b", "c"});
  // These two variables are what a list operand of 0 counts: 2 < 3 refuses, 2 against 2 passes.
  pt::addVariable(VarDescriptor{});
  pt::addVariable(VarDescriptor{});
  struct Case {
    const char* name;
    const char* typed;
    int32_t list, addend, direction;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"5 typed, 3 items and 1 added: 4 < 5", "5", 331, 1, 0, true},
      {"4 typed, 3 items and 1 added", "4", 331, 1, 0, false},
      {"negative typed counts too", "-1", 331, 0, 0, false},
      {"direction set: 3 items above 2", "2", 331, 0, 1, true},
      {"direction set: 3 items, 3 typed", "3", 331, 0, 1, false},
      {"direction set: 0 typed never refuses", "0", 331, 0, 1, false},
      {"no list: the active file's 2 variables", "3", 0, 0, 0, true},
      {"no list: 2 variables are enough for 2", "2", 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mark();
    rec().stop = 0;
    cur(321).text.assign(c.typed);
    _VALIDATEEDITFROMLISTCOUNT(ids({321, c.list, 4321, c.addend, c.direction}), P);
    EXPECT_EQ(warnings(), c.refused ? std::vector<int16_t>{4321} : std::vector<int16_t>{});
    EXPECT_EQ(rec().stop, c.refused ? 1 : 0);
    if (c.refused) {
      // The warning's first argument is the number typed, read here from the last message shown.
      EXPECT_EQ(std::get<int64_t>(pt::messages().back().args.at(0)), _SAFEATOL(c.typed));
    }
  }

  // an inactive edit, an edit or a list the procedure lacks: nothing, no alert
  mark();
  // 99 is far above the 3 items, so an active edit would be refused. The silence below therefore
  // comes from the inactive or absent control, not from a passing count.
  cur(321).text.assign("99");
  cur(321).enabled = 0;
  _VALIDATEEDITFROMLISTCOUNT(ids({321, 331, 4321}), P);
  cur(321).enabled = 1;
  _VALIDATEEDITFROMLISTCOUNT(ids({999, 331, 4321}), P);
  _VALIDATEEDITFROMLISTCOUNT(ids({321, 999, 4321}), P);
  EXPECT_TRUE(since().empty());
  EXPECT_EQ(rec().stop, 0);
}

// A typed 10002 asks for 2 segments instead of 2 items, and a refusal shows warning 5104 instead
// of the operand's 4321. Each variable takes its width divided by 8, rounded up: width 20 needs 3
// segments and width 8 needs 1, so the pair needs 4 and is refused.
TEST_F(RuleChainingTest, ValidateEditFromListCountSegmentsCountEightBytePieces) {
  mark();
  const int32_t a = variable("a", 2, 8), b = variable("b", 2, 8), wide = variable("wide", 2, 20);
  struct Case {
    const char* name;
    std::vector<int32_t> vars;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"two variables of width 8 in 2 segments", {a, b}, false},
      {"width 20 and width 8 need 3 + 1 segments", {wide, a}, true},
      {"one variable of width 20 in 2 segments", {wide}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rec().stop = 0;
    cur(332).list.reset(SLIST_NEW());
    cur(332).value = 0;
    for (int32_t v : c.vars) addVariableItem(cur(332), v);
    // mark() is called once for the whole test, so each case compares the number of warnings
    // before and after its own call.
    const size_t before = warnings().size();
    cur(321).text.assign("10002");
    _VALIDATEEDITFROMLISTCOUNT(ids({321, 332, 4321}), P);
    EXPECT_EQ(warnings().size() - before, c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_EQ(warnings().back(), 5104);
    }
    EXPECT_EQ(rec().stop, c.refused ? 1 : 0);
  }
  // without a list: every visible variable (1 + 1 + 3 = 5 segments)
  rec().stop = 0;
  cur(321).text.assign("10005");
  _VALIDATEEDITFROMLISTCOUNT(ids({321, 0, 4321}), P);
  EXPECT_EQ(rec().stop, 0);
  // Hiding b takes away its single segment and leaves 1 + 3 = 4. So 10004 still passes and 10003
  // is refused.
  _DLGDICT.entries[size_t(b)].visible = 0;
  cur(321).text.assign("10004");
  _VALIDATEEDITFROMLISTCOUNT(ids({321, 0, 4321}), P);
  EXPECT_EQ(rec().stop, 0);
  cur(321).text.assign("10003");
  _VALIDATEEDITFROMLISTCOUNT(ids({321, 0, 4321}), P);
  EXPECT_EQ(rec().stop, 1);
}

// The count of the first list is multiplied by each layer of the second and the products are
// added: 10 * 5 + 10 * 6 = 110. A limit equal to the sum passes, while 100 is refused although
// neither product alone exceeds it.
TEST_F(RuleChainingTest, CheckNumTablesReqMultipliesAgainstEveryLayerOfB) {
  items(cur(331), {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
  items(copy(381, 0), {"a", "b", "c", "d", "e"});
  items(copy(381, 1), {"a", "b", "c", "d", "e", "f"});
  _CHECKNUMTABLESREQ(ids({331, 381, 110}), P);
  EXPECT_EQ(rec().stop, 0);
  EXPECT_TRUE(alerts().empty());
  _CHECKNUMTABLESREQ(ids({331, 381, 100}), P);
  EXPECT_EQ(rec().stop, 1);
  EXPECT_EQ(alerts(), std::vector<int16_t>{3377});

  // a negative count ends the walk over the layers
  rec().stop = 0;
  mark();
  // Layer 1 still holds 6 items, which would give 60 against the limit of 0. No refusal shows that
  // the walk stopped at layer 0 and did not merely skip it.
  copy(381, 0).value = -1;
  _CHECKNUMTABLESREQ(ids({331, 381, 0}), P);
  EXPECT_EQ(rec().stop, 0);
  _CHECKNUMTABLESREQ(ids({331, 999, 0}), P);
  EXPECT_EQ(alerts(), std::vector<int16_t>{1068});
}

// The operands are target, text to find and replacement; each text may come from a string resource
// or from a control. A match means the whole text: "older" and "x old" contain "old" but stay as
// they are. Each layer is compared on its own.
TEST_F(RuleChainingTest, ReplaceStringReplacesWholeMatchesInEveryLayer) {
  copy(380, 0).text.assign("old");
  copy(380, 1).text.assign("older");
  copy(380, 2).text.assign("old");
  cur(322).text.assign("new");
  _REPLACESTRING(ids({380, 2001, 322}), P);
  EXPECT_EQ(copy(380, 0).text.s, "new");
  EXPECT_EQ(copy(380, 1).text.s, "older");
  EXPECT_EQ(copy(380, 2).text.s, "new");

  // list items keep their places and data
  items(cur(331), {"old", "x old", "old"});
  SLIST_DATA* slot = SLIST_DATA_OF(cur(331).list.get(), SLIST_FIRST(cur(331).list.get()));
  *slot = 0;
  _REPLACESTRING(ids({331, 2001, 322}), P);
  EXPECT_EQ(texts(cur(331).list.get()), (std::vector<std::string>{"new", "x old", "new"}));

  // a text longer than the edit holds is cut to it
  cur(321).text.assign("a much longer new text");
  // Both texts come from controls here. Layers 0 and 2 hold "new" from the first call, so they
  // match the text of 322 and take that of 321. Its 22 characters come out as 20.
  _REPLACESTRING(ids({380, 322, 321}), P);
  EXPECT_EQ(copy(380, 0).text.s, "a much longer new te");

  // a source without text, or a missing resource: alert, nothing replaced
  struct Case { int32_t from, to; const char* code; };
  // Check box 301 has no text and resource 2999 does not exist. Each is tried as the text to find
  // and as the replacement, and each of the four combinations has its own code.
  for (const Case& c : {Case{301, 322, "MSC007"}, Case{2999, 322, "MSC006"}, Case{2001, 301, "MSC009"},
                        Case{2001, 2999, "MSC008"}}) {
    SCOPED_TRACE(c.code);
    mark();
    copy(380, 0).text.assign("old");
    cur(341).text.assign("");
    _REPLACESTRING(ids({380, c.from, c.to}), P);
    EXPECT_EQ(codes(), std::vector<std::string>{c.code});
    EXPECT_EQ(copy(380, 0).text.s, "old");
  }
}

// Only the number at the start of an item counts, after any spaces and with an optional sign; the
// rest is ignored and "abc" adds 0. The sum is 1.5 + 0 + 2 - 0.25 + 1 = 4.25. A negative number of
// decimals acts like 0, and a very large one is limited.
TEST_F(RuleChainingTest, SumListBoxIntoTextShowsTheSumInTheWindowOnly) {
  items(cur(331), {"1.5", "abc", "2", " -0.25 x", "+1"});
  cur(341).text.assign("kept");
  struct Case { int16_t decimals; const char* shown; };
  for (const Case& c : {Case{2, "4.25"}, Case{0, "4"}, Case{-3, "4"}, Case{99, "4.250000000000000"}}) {
    SCOPED_TRACE(c.decimals);
    _SUMLISTBOXINTOTEXT(ids({331, 341, c.decimals}), P);
    EXPECT_EQ(pt::text(ctl(341)), c.shown);
  }
  // The sum went to the control's window alone, so the record keeps its earlier text.
  EXPECT_EQ(cur(341).text.s, "kept");
  _SUMLISTBOXINTOTEXT(ids({331, 999}), P);
  EXPECT_EQ(alerts(), std::vector<int16_t>{1068});
}

TEST_F(RuleChainingTest, SendDeFileInfoSendsTheEditsTextToTheDataEditor) {
  pt::hostWindow(7, true);
  pt::hostWindow(4, true);
  cur(321).text.assign("abc");
  _SENDDEFILEINFO(ids({321, 301}), P);  // check box clear: nothing
  EXPECT_TRUE(pt::requests().empty());
  // The second operand names a check box that must be checked before anything is sent.
  cur(301).value = 1;
  _SENDDEFILEINFO(ids({321, 301}), P);
  ASSERT_EQ(pt::requests().size(), 1u);
  EXPECT_EQ(pt::requests()[0].ordinal, 52);
  EXPECT_EQ(pt::requests()[0].request, 22);
  // The block starts with the length as 3, 0, then two zero bytes, then the length again as one
  // byte before the text. The closing 0 that dataEditorInfoBlock adds, checked below, is not among
  // the bytes recorded here.
  EXPECT_EQ(pt::requests()[0].block, (std::vector<uint8_t>{3, 0, 0, 0, 3, 'a', 'b', 'c'}));

  // an inactive edit or no data editor: nothing
  cur(321).enabled = 0;
  // No check box is passed in these two calls, so only the edit's state or the missing window 4
  // holds the request back. The count stays at the 1 from before.
  _SENDDEFILEINFO(ids({321}), P);
  cur(321).enabled = 1;
  pt::hostWindow(4, false);
  _SENDDEFILEINFO(ids({321}), P);
  EXPECT_EQ(pt::requests().size(), 1u);

  // the text is cut at 255 characters
  const std::vector<uint8_t> block = dataEditorInfoBlock(std::string(300, 'x').c_str());
  EXPECT_EQ(block.size(), 5u + 255u + 1u);
  EXPECT_EQ(block[0], 255);
  EXPECT_EQ(block[1], 0);
  EXPECT_EQ(block.back(), 0);
}

// The type of the listed variable decides: type 1 is numeric and type 2 is string. For a numeric
// variable the text must be a number, or the alert appears and stop is set, and control 10 ends up
// disabled in either case. For a string variable any text passes and control 10 is enabled.
TEST_F(RuleChainingTest, CheckValueForSelVarTypeValidatesForNumericVariables) {
  mark();
  const int32_t num = variable("age", 1, 8), str = variable("city", 2, 8);
  struct Case {
    const char* name;
    int32_t entry;
    const char* value;
    bool refused;
    bool otherEnabled;
  };
  const std::vector<Case> cases = {
      {"a number for a numeric variable", num, "12.5", false, false},
      {"a text for a numeric variable", num, "abc", true, false},
      {"a text for a string variable", str, "abc", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mark();
    rec().stop = 0;
    // Run before each case, so that the state the last case left on control 10 does not carry
    // over.
    _ENABLECTL(ids({10}), P);
    cur(332).list.reset(SLIST_NEW());
    cur(332).value = 0;
    addVariableItem(cur(332), c.entry);
    // The record's list and the window's list are separate, so both are refilled. The record's
    // item carries the variable element, the window's only the name.
    WIN_LIST_CLEAR(ctl(332));
    WIN_LIST_ADD(ctl(332), -1, _DLGDICT.entries[size_t(c.entry)].name.c_str());
    cur(321).text.assign(c.value);
    _CHECKVALUEFORSELVARTYPE(ids({321, 332, 4400, 10}), P);
    EXPECT_EQ(alerts(), c.refused ? std::vector<int16_t>{4400} : std::vector<int16_t>{});
    EXPECT_EQ(rec().stop, c.refused ? 1 : 0);
    EXPECT_EQ(cur(10).enabled != 0, c.otherEnabled);
  }
  // an empty list: nothing
  mark();
  cur(332).list.reset(SLIST_NEW());
  WIN_LIST_CLEAR(ctl(332));
  cur(321).text.assign("abc");
  _CHECKVALUEFORSELVARTYPE(ids({321, 332, 4400, 10}), P);
  EXPECT_TRUE(alerts().empty());
}

// ---- custom callbacks ----------------------------------------------------------------------

namespace {

struct CallbackCall {
  std::array<int16_t, 10> words;
  int32_t proc, dialog;
};
// The static vector outlives each test in the process, so a test that counts calls has to clear it
// first.
std::vector<CallbackCall>& calls() {
  static std::vector<CallbackCall> c;
  return c;
}
void recordingCallback(const OpWords& w, int32_t proc, int32_t dialog) { calls().push_back({w.w, proc, dialog}); }
// A callback returns nothing, so the stop flag of its procedure is its way to refuse.
void refusingCallback(const OpWords&, int32_t proc, int32_t) { _PROCEDUREVECTOR[proc].stop = 1; }

// Registers for the test's lifetime, then puts the earlier callback back.
class ScopedCallback {
 public:
  // The earlier callback is read in the initializer list, before the body registers the new one.
  // Read any later, it would be the new one, and the destructor would restore nothing.
  ScopedCallback(int32_t proc, CustomCallbackFn fn) : proc_(proc), before_(_CUSTOMCALLBACKOF(proc)) {
    EXPECT_EQ(_REGISTERCUSTOMCALLBACK(proc, fn), 1);
  }
  ~ScopedCallback() { _REGISTERCUSTOMCALLBACK(proc_, before_); }
 private:
  int32_t proc_;
  CustomCallbackFn before_;
};

}  // namespace

TEST_F(RuleChainingTest, CustomCallbackOffersTheHookFirstThenDispatchesByProcedure) {
  calls().clear();
  ScopedCallback report(178, recordingCallback);
  // Procedure 178 is not loaded here. Its current dialog is set by hand, because that is the value
  // passed to the callback as the dialog.
  _PROCEDUREVECTOR[178].currentDialog = 278;
  const OpWords w = ids({5, 6, 7, 8, -9});

  _CUSTOMCALLBACK(w, 178);
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].words, w.w);
  EXPECT_EQ(calls()[0].proc, 178);
  EXPECT_EQ(calls()[0].dialog, 278);

  // the hook sees the same and, claiming, ends the action
  std::vector<int32_t> hooked;
  // The hook returns 1 only for 178, so later calls for other procedures go on to the normal
  // dispatch. It stays installed and refers to w and hooked, which must live as long as it can be
  // called.
  pt::trnbHook2([&](const std::array<int16_t, 10>& words, int32_t proc, int32_t dialog) -> int16_t {
    EXPECT_EQ(words, w.w);
    hooked.push_back(proc);
    hooked.push_back(dialog);
    return proc == 178 ? 1 : 0;
  });
  _CUSTOMCALLBACK(w, 178);
  EXPECT_EQ(hooked, (std::vector<int32_t>{178, 278}));
  EXPECT_EQ(calls().size(), 1u);

  // procedures without a callback beep, the high word included
  for (int32_t p : {50, 177, 0x10000 + 178}) {
    SCOPED_TRACE(p);
    const int before = pt::beeps();
    // 0x10000 + 178 has 178 in its low word, so a 16-bit lookup would find the registered
    // callback. The beep shows that the whole number is compared.
    _CUSTOMCALLBACK(w, p);
    EXPECT_EQ(pt::beeps(), before + 1);
  }
  EXPECT_EQ(calls().size(), 1u);
  // a procedure outside the table takes no registration
  EXPECT_EQ(_REGISTERCUSTOMCALLBACK(kProcCount, recordingCallback), 0);
  EXPECT_EQ(_REGISTERCUSTOMCALLBACK(-1, recordingCallback), 0);

  // the procedures the modules serve reach their modules' callback entries,
  // also when a callback is registered for them
  std::vector<std::string> reached;
  auto module = [&](const std::string& file, const std::string& entry) {
    ModuleEntry e;
    // The entry name is captured by value because the parameter ends with this call. The log line
    // takes the first and last of the five operands, so "5 -9" also shows that the sign of -9
    // survives.
    e.callback = [&reached, entry](const std::array<int32_t, 5>& a, int32_t p, int32_t d) -> int16_t {
      reached.push_back(entry + " " + std::to_string(a[0]) + " " + std::to_string(a[4]) + " " + std::to_string(p) +
                        " " + std::to_string(d));
      return 1;
    };
    pt::addModule(file, {{entry, e}});
  };
  module("QUORTABL.DLL", "cbTables");
  module("QUORADV.DLL", "cbCox");
  module("QUORTRNP.DLL", "cbWLSQ");
  module("QUORTRND.DLL", "cbEXSM");
  // Procedure 4 is served by a module, so this callback must stay unused: the count of calls is
  // still 1 at the end.
  ScopedCallback tables(4, recordingCallback);
  _PROCEDUREVECTOR[22].currentDialog = 122;
  const int beepsBefore = pt::beeps();
  for (int32_t p : {4, 22, 40, 68}) _CUSTOMCALLBACK(w, p);
  EXPECT_EQ(reached, (std::vector<std::string>{"cbTables 5 -9 4 0", "cbCox 5 -9 22 122", "cbWLSQ 5 -9 40 0",
                                               "cbEXSM 5 -9 68 0"}));
  EXPECT_EQ(pt::beeps(), beepsBefore);
  EXPECT_EQ(calls().size(), 1u);
}

TEST_F(RuleChainingTest, ACallbackRefusesThroughTheStopFlagAndEndsTheOpList) {
  // procedure 169's definition: a button whose ops call back, then log
  cbfw::File f;
  auto& d = f.proc(169).dialog(269);
  d.push(10).on(0, {cbfw::op(13, {1}), op32(SEEN, {10, 1})});
  load(f, 169);
  ScopedCallback prefs(169, refusingCallback);
  // The callback sets stop, so the log op after it in the same list does not run and the log stays
  // empty.
  _EXECUTEOPCODES(10, 169, 1);
  EXPECT_EQ(_PROCEDUREVECTOR[169].stop, 1);
  EXPECT_TRUE(log().empty());
}

namespace {

// Procedure 55 with the controls its callback reads.
cbfw::File proc55File() {
  cbfw::File f;
  auto& d = f.proc(55).dialog(155);
  d.check(200);
  d.check(381);
  d.check(151);
  d.check(420);
  d.stringList(140);
  return f;
}

}  // namespace

// Word 20 enables 381 only while 200 is clear. Word 22 enables 200, 151 and 420 only while 381 is
// clear. Word 180 enables the window of 151 again, and another word leads to the split-file
// question.
TEST_F(RuleChainingTest, Procedure55CallbackSwitchesOnItsFirstWord) {
  load(proc55File(), 55);
  openMain(55);
  auto v = [](int32_t id) -> ValueRecord& { return cur(id, 55); };
  auto on = [](int32_t id) { return cur(id, 55).enabled != 0; };

  v(200).value = 1;
  _CUSTOMCALLBACK(ids({20}), 55);
  EXPECT_FALSE(on(381));
  v(200).value = 0;
  _CUSTOMCALLBACK(ids({20}), 55);
  EXPECT_TRUE(on(381));

  v(381).value = 1;
  _CUSTOMCALLBACK(ids({22}), 55);
  EXPECT_FALSE(on(200));
  EXPECT_FALSE(on(151));
  EXPECT_FALSE(on(420));
  v(381).value = 0;
  _CUSTOMCALLBACK(ids({22}), 55);
  EXPECT_TRUE(on(200) && on(151) && on(420));

  // Disables the window directly, without going through an action, so that word 180 has something
  // to undo.
  ENABLE_WINDOW(ctl(151, 55), 0);
  _CUSTOMCALLBACK(ids({180}), 55);
  EXPECT_TRUE(pt::enabled(ctl(151, 55)));

  // any other word: the split-file question with a one-item list
  items(v(140), {"age"});
  _CUSTOMCALLBACK(ids({1}), 55);
  EXPECT_TRUE(questions().empty());
  const char* split = "region";
  // The same call asked nothing before this was set. Now it asks question 1099: answer 0 goes on
  // and answer 1 sets stop.
  _PSZSPLITVARS = split;
  pt::queueAnswer(0);
  _CUSTOMCALLBACK(ids({1}), 55);
  EXPECT_EQ(_PROCEDUREVECTOR[55].stop, 0);
  pt::queueAnswer(1);
  _CUSTOMCALLBACK(ids({1}), 55);
  EXPECT_EQ(_PROCEDUREVECTOR[55].stop, 1);
  EXPECT_EQ(questions(), (std::vector<int16_t>{1099, 1099}));
  // The pointer is global, so it is put back to null to keep later tests from getting the
  // question.
  _PSZSPLITVARS = nullptr;
}

// ---- a posted OK ---------------------------------------------------------------------------

class PostedButtonTest : public DialogTest {};

// Op 96 takes each operand as a low and a high word: {0, 0, 11, 0, 1, 0} is guard 0, control 11,
// event 1. The press of OK is only posted, so it arrives after the op list: 10, then 11, then 1,
// although OK comes first in the list.
TEST_F(PostedButtonTest, ExecBehRulesPressesOkAfterTheOpListEnds) {
  cbfw::File f;
  cbfw::Proc& p = f.proc(proc_);
  cbfw::Dialog& d = p.dialog(proc_ + 100);
  d.push(1);
  d.push(2);
  // button 10: OK posted first, then button 11's rules run
  d.push(10).on(0, {cbfw::op(96, {0, 0, 1, 0}), cbfw::op(96, {0, 0, 11, 0, 1, 0})});
  d.push(11);
  d.staticText(99, 16);
  d.push(9000 + proc_ + 100);
  start(f);
  const WINDOW w = open(proc_ + 100);
  ASSERT_NE(w, 0);
  // Drops the events from opening the dialog, so that the click's own events start at index 0.
  takeEvents();
  plat::user::click(w, 10);
  const std::vector<std::string> ran = takeEvents();
  // Guards the three indexed reads below, and allows further events after the OK.
  ASSERT_GE(ran.size(), 3u);
  EXPECT_EQ(ran[0], "10:1");
  EXPECT_EQ(ran[1], "11:1");
  EXPECT_EQ(ran[2], "1:1");
  EXPECT_EQ(pt::dialogWindow(proc_ + 100), 0);  // OK closed the dialog
}

// The operands are condition control, dialog, height in percent and width in percent. 50 and 200
// halve the height and double the width, and the top left corner stays in place.
TEST_F(RuleChainingTest, ResizeDlgScalesTheDialogWhenItsConditionIsActive) {
  RECT before;
  GetWindowRect(HWND(dialog_), &before);
  // A height of 0 or 1 would halve to 0, and the size checks below would prove little.
  ASSERT_GT(before.bottom - before.top, 1);
  ASSERT_GT(before.right - before.left, 1);
  cur(301).enabled = 0;
  _RESIZEDLG(ids({301, opsfx::MAIN, 50, 200}), P);
  RECT now;
  GetWindowRect(HWND(dialog_), &now);
  EXPECT_EQ(now.bottom - now.top, before.bottom - before.top);
  cur(301).enabled = 1;
  _RESIZEDLG(ids({301, opsfx::MAIN, 50, 200}), P);
  GetWindowRect(HWND(dialog_), &now);
  EXPECT_EQ(now.bottom - now.top, (before.bottom - before.top) / 2);
  EXPECT_EQ(now.right - now.left, (before.right - before.left) * 2);
  EXPECT_EQ(now.left, before.left);
  EXPECT_EQ(now.top, before.top);
}
