// Decoding of control events: push buttons by value, check boxes, radio
// groups with layers and corrupt counts, drop-down lists, lists and edits
// (focus, growth, shrinking, equal-length change, refusal and overflow).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dialog_fixture.h"

namespace pt = plat::testing;
namespace pu = plat::user;

namespace {

constexpr int32_t P = 50, MAIN = 150;
constexpr int32_t PUSH = 201, CHECK = 301, R1 = 311, R2 = 312, R3 = 313, EDIT = 321, INT_EDIT = 322,
                  LIST = 331, DROP = 350;

cbfw::File controlsFile() {
  cbfw::File f;
  cbfw::Proc& p = f.proc(P);
  cbfw::Dialog& d = p.dialog(MAIN);
  d.push(1);
  d.push(2);
  d.push(PUSH);
  d.check(CHECK);
  d.radioGroup({R1, R2, R3});
  d.edit(EDIT, 6);                      // five characters at most
  d.edit(INT_EDIT, 16).validation(6);   // digits only
  d.stringList(LIST);
  d.dropDown(DROP, 4000, 2);
  d.radioGroup({DROP + 1, DROP + 2});
  return f;
}

}  // namespace

class ControlEventsTest : public DialogTest {
 protected:
  WINDOW openWith(const cbfw::File& f) {
    pt::resourceString(4000, "first");
    pt::resourceString(4001, "second");
    start(f);
    const WINDOW w = open(MAIN);
    takeEvents();
    return w;
  }
};

TEST_F(ControlEventsTest, PushButtonEventFollowsItsValue) {
  const WINDOW w = openWith(controlsFile());
  const std::pair<int16_t, std::string> cases[] = {{0, "201:1"}, {1, "201:2"}, {2, "201:3"}, {7, "201:1"}};
  for (const auto& [v, event] : cases) {
    value(PUSH)->value = v;
    pu::click(w, PUSH);
    EXPECT_EQ(takeEvents(), std::vector<std::string>{event}) << v;
  }
}

TEST_F(ControlEventsTest, CheckBoxTogglesValueAndBox) {
  const WINDOW w = openWith(controlsFile());
  pu::click(w, CHECK);
  EXPECT_EQ(value(CHECK)->value, 1);
  EXPECT_TRUE(pt::checked(ctl(w, CHECK)));
  pu::click(w, CHECK);
  EXPECT_EQ(value(CHECK)->value, 0);
  EXPECT_FALSE(pt::checked(ctl(w, CHECK)));
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"301:4", "301:5"}));
}

TEST_F(ControlEventsTest, RadioButtonTakesTheCheckFromItsGroup) {
  const WINDOW w = openWith(controlsFile());
  pu::click(w, R3);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"311:5", "313:4"}));
  EXPECT_EQ(value(R1)->value, 0);
  EXPECT_EQ(value(R3)->value, 1);
  // clicking the checked button again: 5 then 4 on itself
  pu::click(w, R3);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"313:5", "313:4"}));
  pu::click(w, R2);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"313:5", "312:4"}));
}

// Each radio group's first button starts a group of windows: a click
// changes the windows of its own group and leaves the other group's check.
TEST_F(ControlEventsTest, AClickChangesOnlyTheWindowsOfItsOwnGroup) {
  const WINDOW w = openWith(controlsFile());
  ASSERT_TRUE(pt::checked(ctl(w, R1)));
  ASSERT_TRUE(pt::checked(ctl(w, DROP + 1)));
  pu::click(w, DROP + 2);
  EXPECT_TRUE(pt::checked(ctl(w, R1)));
  EXPECT_FALSE(pt::checked(ctl(w, DROP + 1)));
  EXPECT_TRUE(pt::checked(ctl(w, DROP + 2)));
  pu::click(w, R2);
  EXPECT_FALSE(pt::checked(ctl(w, R1)));
  EXPECT_TRUE(pt::checked(ctl(w, R2)));
  EXPECT_TRUE(pt::checked(ctl(w, DROP + 2)));
}

TEST_F(ControlEventsTest, LayeredRadioGroupStepsOverHiddenCopies) {
  cbfw::File f;
  cbfw::Dialog& d = f.proc(P).dialog(MAIN);
  d.push(1);
  d.push(2);
  d.layered(R1, Kind::Radio, 2).data16(0, 0).data16(2, 1);
  d.controls.back().data16(0, 0).data16(2, 1);
  d.layered(R2, Kind::Radio, 2).data16(0, 1).data16(2, 0);
  d.controls.back().data16(0, 1).data16(2, 0);
  const WINDOW w = openWith(f);
  pu::click(w, R2);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"311:5", "312:4"}));
  pu::click(w, R1);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"312:5", "311:4"}));
}

TEST_F(ControlEventsTest, RadioScanStaysInsideTheDialogWhateverTheCounts) {
  cbfw::File f;
  cbfw::Dialog& d = f.proc(P).dialog(MAIN);
  d.radio(R1).data16(0, 0).data16(2, 30000);
  d.push(1);
  d.radio(R2).data16(0, 30000).data16(2, 30000);
  f.proc(P).dialog(MAIN + 1).check(CHECK);
  const WINDOW w = openWith(f);
  pu::click(w, R2);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"311:5", "312:4"}));
}

TEST_F(ControlEventsTest, DropDownChoiceChecksItsRadioButton) {
  const WINDOW w = openWith(controlsFile());
  pu::choose(w, DROP, 1);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"351:5", "352:4"}));
  EXPECT_EQ(value(DROP)->value, 1);
  // the same item again, or no item: nothing
  pu::choose(w, DROP, 1);
  pu::choose(w, DROP, -1);
  EXPECT_TRUE(takeEvents().empty());
  EXPECT_EQ(value(DROP)->value, 1);
}

TEST_F(ControlEventsTest, DropDownItemWithoutItsRadioButtonIsAnInternalError) {
  cbfw::File f;
  cbfw::Dialog& d = f.proc(P).dialog(MAIN);
  d.push(1);
  d.dropDown(DROP, 4000, 2);
  const WINDOW w = openWith(f);
  pu::choose(w, DROP, 1);
  EXPECT_EQ(alertNumbers(), (std::vector<int16_t>{3346}));
  EXPECT_TRUE(takeEvents().empty());
}

TEST_F(ControlEventsTest, ListSelectionChangesRaiseTheirEvents) {
  const WINDOW w = openWith(controlsFile());
  for (const char* line : {"a", "b", "c"}) WIN_LIST_ADD(ctl(w, LIST), -1, line);
  pu::select(w, LIST, {0, 2});
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"331:6", "331:7", "331:7"}));
  EXPECT_EQ(value(LIST)->selCount, 2);
  pu::select(w, LIST, {});
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"331:8", "331:7"}));
  EXPECT_EQ(value(LIST)->selCount, 0);
  pu::dblclick(w, LIST, 1);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"331:6", "331:7", "331:9"}));
  EXPECT_EQ(value(LIST)->selIndex, 1);
}

TEST_F(ControlEventsTest, EditFocusAndTextChanges) {
  const WINDOW w = openWith(controlsFile());
  pu::type(w, EDIT, "ab");
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"321:15", "321:12", "321:12"}));
  EXPECT_EQ(rec().pendingEdit, -EDIT);
  EXPECT_EQ(value(EDIT)->value, 1);
  EXPECT_EQ(value(EDIT)->text.s, "ab");
  // typing over the selected text: shorter, then equal length, then longer
  pu::type(w, EDIT, "x");
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"321:13"}));
  pu::type(w, EDIT, "yz");
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"321:14", "321:12"}));
  pu::focus(w, INT_EDIT);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"321:16", "322:15"}));
  EXPECT_EQ(rec().pendingEdit, -INT_EDIT);
  EXPECT_EQ(value(EDIT)->value, 0);
}

TEST_F(ControlEventsTest, RefusedKeystrokesBeepAndLeaveTheTextAsItWas) {
  const WINDOW w = openWith(controlsFile());
  // a letter in a digits-only edit
  pu::type(w, INT_EDIT, "1a2");
  EXPECT_EQ(value(INT_EDIT)->text.s, "12");
  EXPECT_EQ(pt::text(ctl(w, INT_EDIT)), "12");
  EXPECT_EQ(pt::beeps(), 1);
  // past the edit's five characters: refused, and no event since nothing changed
  takeEvents();
  pu::type(w, EDIT, "abcdefg");
  EXPECT_EQ(value(EDIT)->text.s, "abcde");
  EXPECT_EQ(pt::text(ctl(w, EDIT)), "abcde");
  EXPECT_EQ(pt::beeps(), 3);
  const std::vector<std::string> ev = takeEvents();
  EXPECT_EQ(std::count(ev.begin(), ev.end(), "321:12"), 5);
}

// An edit reports the text the library puts into it, as a real edit does:
// the text reaches the working value and raises the edit's events; a text
// the edit's kind refuses is taken back.
TEST_F(ControlEventsTest, TextTheLibraryInsertsReachesTheWorkingValue) {
  const WINDOW w = openWith(controlsFile());
  EXPECT_EQ(_REPLACE_EDIT_SELECT(w, EDIT, "ab", P, 1), 0);
  EXPECT_EQ(value(EDIT)->text.s, "ab");
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"321:12"});
  SET_TITLE(ctl(w, INT_EDIT), "12");
  EXPECT_EQ(value(INT_EDIT)->text.s, "12");
  SET_TITLE(ctl(w, INT_EDIT), "1x");
  EXPECT_EQ(value(INT_EDIT)->text.s, "12");
  EXPECT_EQ(pt::text(ctl(w, INT_EDIT)), "12");
}

TEST_F(ControlEventsTest, ProgrammaticTextOfTheSameValueRaisesNothing) {
  const WINDOW w = openWith(controlsFile());
  pu::type(w, EDIT, "abc");
  takeEvents();
  pt::notifyTextChanges(true);
  SET_TITLE(ctl(w, EDIT), "abc");
  pt::dispatch(w, EVENT{E_CONTROL, {EDIT, CtlClass::Edit, {}, {}}, {}});
  EXPECT_TRUE(takeEvents().empty());
}

// A click reaches each kind of control as a real user's click does: buttons
// are pressed, an edit, a list or a drop-down only takes the focus, a static
// text reports nothing.
TEST_F(ControlEventsTest, ClickSendsWhatTheControlOfThatKindReports) {
  cbfw::File f = controlsFile();
  f.proc(P).dialogs[0].staticText(99, 16);
  const WINDOW w = openWith(f);
  for (const char* line : {"a", "b"}) WIN_LIST_ADD(ctl(w, LIST), -1, line);
  const std::pair<int32_t, std::vector<std::string>> cases[] = {
      {PUSH, {"201:1"}},
      {EDIT, {"321:15"}},
      {99, {}},            // the edit keeps the focus
      {LIST, {"321:16"}},  // the edit loses it; the list's selection stays as it was
      {DROP, {}},
      {CHECK, {"301:4"}},
  };
  for (const auto& [id, expected] : cases) {
    pu::click(w, id);
    EXPECT_EQ(takeEvents(), expected) << id;
  }
  EXPECT_EQ(value(LIST)->selCount, 0);
  EXPECT_EQ(value(DROP)->value, 0);
}

TEST_F(ControlEventsTest, EditSelectionIsReadAndReplaced) {
  const WINDOW w = openWith(controlsFile());
  // the window's own mechanics: the digits-only edit does not see the changes
  pt::notifyTextChanges(false);
  const WINDOW edit = ctl(w, INT_EDIT);
  SET_TITLE(edit, "0123456789");
  _EDIT_SET_SEL(w, INT_EDIT, MAKELPARAM(7, 9));
  int16_t s = -1, e = -1;
  // without a buffer only the positions
  EXPECT_EQ(_GET_EDIT_SELECT(w, INT_EDIT, nullptr, 0, &s, &e), 0);
  EXPECT_EQ(s, 7);
  EXPECT_EQ(e, 9);
  // a selection lying past the buffer's length of text is still read
  char buffer[8] = "junk";
  EXPECT_EQ(_GET_EDIT_SELECT(w, INT_EDIT, buffer, 4, &s, &e), 0);
  EXPECT_STREQ(buffer, "78");
  // a selection that does not fit: 2, and the buffer left empty
  _EDIT_SET_SEL(w, INT_EDIT, MAKELPARAM(0, 5));
  std::strcpy(buffer, "junk");
  EXPECT_EQ(_GET_EDIT_SELECT(w, INT_EDIT, buffer, 4, &s, &e), 2);
  EXPECT_STREQ(buffer, "");

  // an empty selection: the text goes in at the caret, the caret after it
  _SETEDITCARET(w, INT_EDIT, 3);
  EXPECT_EQ(_REPLACE_EDIT_SELECT(w, INT_EDIT, "ab", P, 1), 0);
  EXPECT_EQ(pt::text(edit), "012ab3456789");
  EXPECT_EQ(pt::editSelection(edit).start, 5);
  EXPECT_EQ(pt::editSelection(edit).end, 5);
  _EDIT_SET_SEL(w, INT_EDIT, MAKELPARAM(0, 5));
  EXPECT_EQ(_REPLACE_EDIT_SELECT(w, INT_EDIT, "x", P, 1), 0);
  EXPECT_EQ(pt::text(edit), "x3456789");
  EXPECT_EQ(pt::editSelection(edit).start, 1);

  // no such item
  EXPECT_EQ(_GET_EDIT_SELECT(w, 999, buffer, 8, &s, &e), 1);
  EXPECT_EQ(_REPLACE_EDIT_SELECT(w, 999, "x", P, 1), 1);
  EXPECT_EQ(_EDIT_SET_SEL(w, 999, 0), 0);
  EXPECT_EQ(_SET_EDIT_LIMIT(w, 999, 4), 0);
  EXPECT_TRUE(alertNumbers().empty());
}

TEST_F(ControlEventsTest, TextChangeWithoutABufferIsReportedAndChangesNothing) {
  const WINDOW w = openWith(controlsFile());
  pu::type(w, EDIT, "ab");
  takeEvents();
  // the change reaches the decoder by hand, with the allocation refused
  pt::notifyTextChanges(false);
  SET_TITLE(ctl(w, EDIT), "abc");
  EVENT ev{E_CONTROL, {EDIT, CtlClass::Edit, {}, {}}, {}};
  pt::failAllocation(1);
  EXPECT_EQ(_DECODECTLEVENT(EDIT, w, &ev, &rec().image->dialogs[0], P), 0);
  pt::failAllocation(0);
  EXPECT_EQ(value(EDIT)->text.s, "ab");
  EXPECT_TRUE(takeEvents().empty());
  const std::vector<std::string>& lines = pt::transcript();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "outofmemory"), lines.end());
}
