// Drop-down list routines and the window utilities, on dialog windows.
#include <cstring>

#include "image_fixture.h"
#include "quordlg/control_helpers.h"

namespace {

constexpr int32_t P = 94;
// Returns 0 for whatever event arrives, so changes seen in the tests come from the routines called
// and not from the dialog's handler.
long quietHandler(WINDOW, EVENT*) { return 0; }

class DialogWindowTest : public ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
      // The template has to be registered before the dialog is created from it. Control order
      // matters as well: the static 200 stands between the button and the combo box, which the
      // focus test relies on, and 331 allows several selected items where 332 does not.
      plat::testing::dialogTemplate(194, {ctl(1, CtlClass::Button, "OK"),
                                        ctl(200, CtlClass::Static, "Label:"),
                                        ctl(401, CtlClass::ComboBox, ""),
                                        ctl(331, CtlClass::ListBox, "", LBS_MULTIPLESEL),
                                        ctl(332, CtlClass::ListBox, "")});
    dialog = CREATE_RES_DIALOG(WD_MODELESS, 194, 0, quietHandler, 0);
    // A fatal failure here keeps the test body from running, so the tests can use both handles
    // unchecked.
    ASSERT_NE(dialog, 0);
    combo = _GET_DROPDOWN_HWND(dialog, 401);
    ASSERT_NE(combo, 0);
  }
  // a loaded procedure whose current dialog is that window
  void current() {
    cbfw::File f;
    auto& d = f.proc(P).dialog(194);
    d.push(1);
    d.dropDown(401, 500, 0);
    d.stringList(331);
    d.stringList(332);
    install(f);
    ASSERT_EQ(_LOADPROCIMAGE(P), 1);
    // The window was created directly and not opened through the procedure, so the slot is told by
    // hand which window belongs to dialog 194 and that this dialog is current. Without a current
    // dialog the routines taking P do nothing.
    _SETDIALOGWINDOW(P, 194, dialog);
    _PROCEDUREVECTOR[P].currentDialog = 194;
  }
  WINDOW dialog = 0;
  HWND combo = 0;
};

}  // namespace

TEST_F(DialogWindowTest, DropDownItemsAddGetDeleteAndClear) {
  EXPECT_EQ(_DLG_DROPDOWN_ADD(dialog, 401, -1, "Mean"), 1);    // appended
  // Inserting at 0 moves "Mean" to index 1, and the next append puts "Mode" at 2, so the list
  // reads Median, Mean, Mode.
  EXPECT_EQ(_DLG_DROPDOWN_ADD(dialog, 401, 0, "Median"), 1);
  EXPECT_EQ(_DLG_DROPDOWN_ADD(dialog, 401, -1, "Mode"), 1);
  EXPECT_EQ(_DLG_DROPDOWN_ADD(dialog, 401, 9, "Far"), 0);      // past the end: refused
  EXPECT_EQ(_DLG_DROPDOWN_COUNT_ALL(dialog, 401), 3);
  char buf[16];
  // The marker text shows whether a refused read wrote into the buffer.
  std::strcpy(buf, "unchanged");
  EXPECT_EQ(_DLG_DROPDOWN_GET_ELT(dialog, 401, 0, buf, int16_t(sizeof buf)), 1);
  EXPECT_STREQ(buf, "Median");
  // The length counts the terminator: 3 leaves room for two characters, so "Mean" becomes "Me".
  EXPECT_EQ(_DLG_DROPDOWN_GET_ELT(dialog, 401, 1, buf, 3), 1);  // cut to length - 1
  EXPECT_STREQ(buf, "Me");
  std::strcpy(buf, "unchanged");
  // With three items the valid indexes are 0 to 2, so -1 and 3 are the nearest bad values on
  // either side.
  for (int16_t bad : {int16_t(-1), int16_t(3)}) EXPECT_EQ(_DLG_DROPDOWN_GET_ELT(dialog, 401, bad, buf, 16), 0);
  EXPECT_EQ(_DLG_DROPDOWN_GET_ELT(dialog, 401, 0, buf, 0), 0);
  EXPECT_STREQ(buf, "unchanged");

  EXPECT_EQ(_DLG_DROPDOWN_DELETE(dialog, 401, 7), DROPDOWN_DELETE_FAILED);
  // Removes "Mean", leaving Median and Mode at indexes 0 and 1.
  EXPECT_EQ(_DLG_DROPDOWN_DELETE(dialog, 401, 1), DROPDOWN_DELETED);
  EXPECT_EQ(_DLG_DROPDOWN_COUNT_ALL(dialog, 401), 2);
  // Neither adding nor deleting items has selected one, and -1 stands for no selection.
  EXPECT_EQ(_DLG_DROPDOWN_GET_SEL_INDEX(dialog, 401), -1);
  EXPECT_EQ(_DLG_DROPDOWN_SET_SEL(dialog, 401, 1), 1);
  EXPECT_EQ(_DLG_DROPDOWN_GET_SEL_INDEX(dialog, 401), 1);
  EXPECT_EQ(_DLG_DROPDOWN_SET_SEL(dialog, 401, 5), 0);
  EXPECT_EQ(_DLG_DROPDOWN_CLEAR(dialog, 401), 1);
  EXPECT_EQ(_DLG_DROPDOWN_COUNT_ALL(dialog, 401), 0);
  EXPECT_EQ(_DLG_DROPDOWN_GET_SEL_INDEX(dialog, 401), -1);
}

TEST_F(DialogWindowTest, DropDownWindowStateAndMissingItems) {
  _DLG_ENABLE_DROPDOWN(dialog, 401, 0);
  EXPECT_FALSE(IsWindowEnabled(combo));
  _DLG_ENABLE_DROPDOWN(dialog, 401, 1);
  EXPECT_TRUE(IsWindowEnabled(combo));
  _DLG_SHOW_DROPDOWN(dialog, 401, 0);
  EXPECT_FALSE(plat::testing::visible(combo));
  _DLG_SHOW_DROPDOWN(dialog, 401, 1);
  EXPECT_TRUE(plat::testing::visible(combo));
  // Earlier calls may already have invalidated the window, so the count is compared with its value
  // here: a suspend and resume pair adds exactly one repaint.
  const int before = plat::testing::invalidations(combo);
  _DLG_DROPDOWN_SUSPEND(dialog, 401);
  _DLG_DROPDOWN_RESUME(dialog, 401);
  EXPECT_EQ(plat::testing::invalidations(combo), before + 1);

  // an item the dialog lacks answers like an empty one
  EXPECT_EQ(_GET_DROPDOWN_HWND(dialog, 999), 0);
  EXPECT_EQ(_DLG_DROPDOWN_GET_SEL_INDEX(dialog, 999), -1);
  EXPECT_EQ(_DLG_DROPDOWN_COUNT_ALL(dialog, 999), 0);
  EXPECT_EQ(_DLG_DROPDOWN_ADD(dialog, 999, -1, "x"), 0);
  EXPECT_EQ(_DLG_DROPDOWN_SET_SEL(dialog, 999, 0), 0);
  EXPECT_EQ(_DLG_DROPDOWN_DELETE(dialog, 999, 0), DROPDOWN_DELETE_FAILED);
  char buf[4] = "abc";
  EXPECT_EQ(_DLG_DROPDOWN_GET_ELT(dialog, 999, 0, buf, 4), 0);
  EXPECT_STREQ(buf, "abc");
  // There is no result to compare; the calls only have to return when the item is absent.
  _DLG_DROPDOWN_SUSPEND(dialog, 999);
  _DLG_DROPDOWN_RESUME(dialog, 999);
}

TEST_F(DialogWindowTest, ListCaretKeepsEachItemsSelection) {
  const WINDOW list = GET_CTL_WINDOW(dialog, 331);
  for (const char* l : {"a", "b", "c", "d"}) WIN_LIST_ADD(list, -1, l);
  // Item 1 is selected first, so the caret moves below would show up as a changed selection if
  // they touched it.
  WIN_LIST_SET_SEL(list, 1, 1);
  _SETLISTCARET(list, 1);
  EXPECT_EQ(plat::testing::listCaret(list), 1);
  EXPECT_EQ(plat::testing::listSelection(list), std::vector<int32_t>{1});
  _SETLISTCARET(list, 3);
  EXPECT_EQ(plat::testing::listCaret(list), 3);
  EXPECT_EQ(plat::testing::listSelection(list), std::vector<int32_t>{1});
}

TEST_F(DialogWindowTest, ListTopIndexAnchorFocusAndPostedPresses) {
  current();
  const WINDOW list = GET_CTL_WINDOW(dialog, 331);
  for (const char* l : {"a", "b", "c", "d", "e"}) WIN_LIST_ADD(list, -1, l);
  _LISTSETTOPINDEX(331, 2, P);
  EXPECT_EQ(plat::testing::listTopIndex(list), 2);
  // Setting the top index also moves the focus to the list.
  EXPECT_EQ(plat::testing::focus(), HWND(GET_VALUE(list, ATTR_NATIVE_WINDOW)));
  // The list is a multiple-selection one, so items 0 and 4 are both selected before the anchor is
  // dropped, and the whole selection must go.
  WIN_LIST_SET_SEL(list, 0, 1);
  WIN_LIST_SET_SEL(list, 4, 1);
  _DROPANCHOR(331, P);
  EXPECT_TRUE(plat::testing::listSelection(list).empty());
  _SETFOCUSTOCONTROL(P, 332);
  EXPECT_EQ(plat::testing::focus(), HWND(GET_VALUE(GET_CTL_WINDOW(dialog, 332), ATTR_NATIVE_WINDOW)));
  _SETFOCUSTOCONTROL(P, 999);  // no window: nothing
  // with no current dialog nothing happens
  _PROCEDUREVECTOR[P].currentDialog = 0;
  _LISTSETTOPINDEX(331, 0, P);
  // Still 2 from the first call, so the request for 0 was ignored.
  EXPECT_EQ(plat::testing::listTopIndex(list), 2);
  int16_t w = -1, h = -1;
  EXPECT_EQ(_GETCONTROLSIZE(P, 331, &w, &h), 0);
  EXPECT_EQ(_GETCONTROLTEXTWIDTH(P, 331, "abc"), 0);
  _POSTDLGCOMMAND(1, P);
}

TEST_F(DialogWindowTest, SizesWidthsAndResizing) {
  current();
  const HWND item = HWND(GET_VALUE(GET_CTL_WINDOW(dialog, 331), ATTR_NATIVE_WINDOW));
  MoveWindow(item, 10, 20, 400, 300, 1);
  int16_t w = 0, h = 0;
  EXPECT_EQ(_GETCONTROLSIZE(P, 331, &w, &h), 1);
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 300);
  // Both outputs may be null; the result still tells that the control exists.
  EXPECT_EQ(_GETCONTROLSIZE(P, 331, nullptr, nullptr), 1);
  EXPECT_EQ(_GETCONTROLSIZE(P, 999, &w, &h), 0);
  // 400 x 90 % is 360 although 400 x 90 does not fit in 16 bits
  _RESIZEWINDOWPERCENT(GET_CTL_WINDOW(dialog, 331), 50, 90);
  EXPECT_EQ(_GETCONTROLSIZE(P, 331, &w, &h), 1);
  // The first percentage applies to the height and the second to the width: 400 x 90 / 100 = 360
  // and 300 x 50 / 100 = 150.
  EXPECT_EQ(w, 360);
  EXPECT_EQ(h, 150);
  RECT r, parent;
  GetWindowRect(item, &r);
  GetWindowRect(HWND(GET_VALUE(dialog, ATTR_NATIVE_WINDOW)), &parent);
  // GetWindowRect answers in screen coordinates, while MoveWindow placed the child in its parent's
  // client area. The corner is converted back so it can be compared with 10, 20, which resizing
  // must keep.
  POINT corner{r.left, r.top};
  ScreenToClient(HWND(GET_VALUE(dialog, ATTR_NATIVE_WINDOW)), &corner);
  EXPECT_EQ(corner.x, 10);
  EXPECT_EQ(corner.y, 20);
  plat::testing::textMetrics(7, 12);
  // Four characters at 7 pixels each give 28.
  EXPECT_EQ(_GETCONTROLTEXTWIDTH(P, 331, "abcd"), 28);
  EXPECT_EQ(_GETCONTROLTEXTWIDTH(P, 999, "abcd"), 0);
  // Measuring text needs a device context, and none may stay open after the calls, the one for the
  // absent control included.
  EXPECT_EQ(plat::testing::openDeviceContexts(), 0);
}

TEST_F(DialogWindowTest, FocusMovesPastStaticsAndWaitCursor) {
  const WINDOW ok = GET_CTL_WINDOW(dialog, 1);
  const HWND okNative = HWND(GET_VALUE(ok, ATTR_NATIVE_WINDOW));
  _FOCUSNEXTCONTROL(ok);  // not focused: nothing
  // The combo box is where a walk from this button would end, so focus there would mean the walk
  // had run.
  EXPECT_NE(plat::testing::focus(), HWND(GET_VALUE(GET_CTL_WINDOW(dialog, 401), ATTR_NATIVE_WINDOW)));
  SetFocus(okNative);
  _FOCUSNEXTCONTROL(ok);  // the static label after the button is passed over
  EXPECT_EQ(plat::testing::focus(), combo);
  _SETWAITCURSOR(1);
  EXPECT_EQ(plat::testing::cursor(), LoadCursor(0, IDC_WAIT));
  _SETWAITCURSOR(0);
  EXPECT_EQ(plat::testing::cursor(), LoadCursor(0, IDC_ARROW));
}

namespace {
// Kept at namespace scope because the handler is a plain function without captures; the test
// clears it before use.
std::vector<int16_t> g_controlEvents;
long recordingHandler(WINDOW, EVENT* ev) {
  if (ev != nullptr && ev->type == E_CONTROL) g_controlEvents.push_back(ev->ctl.id);
  return 0;
}
}  // namespace

// The press reaches the dialog once the queue is pumped (after the op list
// under way), not while the posting routine runs.
TEST_F(DialogWindowTest, PostedPressArrivesWhenTheQueueIsPumped) {
  current();
  g_controlEvents.clear();
  // The fixture's window has a handler that records nothing, so a second dialog with the recording
  // handler receives the press.
  plat::testing::dialogTemplate(195, {ctl(1, CtlClass::Button, "OK"), ctl(2, CtlClass::Button, "Cancel")});
  const WINDOW other = CREATE_RES_DIALOG(WD_MODELESS, 195, 0, recordingHandler, 0);
  ASSERT_NE(other, 0);
  _SETDIALOGWINDOW(P, 194, other);  // the current dialog's window
  _POSTDLGCOMMAND(2, P);
  EXPECT_TRUE(g_controlEvents.empty());
  plat::testing::pump();
  EXPECT_EQ(g_controlEvents, std::vector<int16_t>{2});
  _SETDIALOGWINDOW(P, 194, 0);  // no window: nothing is posted
  _POSTDLGCOMMAND(2, P);
  plat::testing::pump();
  // The count stays at the one press delivered earlier.
  EXPECT_EQ(g_controlEvents.size(), 1u);
}

TEST_F(DialogWindowTest, FocusWalkComingBackGoesToTheParent) {
  plat::testing::dialogTemplate(196, {ctl(1, CtlClass::Button, "OK"), ctl(200, CtlClass::Static, "a"),
                                      ctl(201, CtlClass::Static, "b")});
  const WINDOW d = CREATE_RES_DIALOG(WD_MODELESS, 196, 0, quietHandler, 0);
  ASSERT_NE(d, 0);
  const WINDOW ok = GET_CTL_WINDOW(d, 1);
  SetFocus(HWND(GET_VALUE(ok, ATTR_NATIVE_WINDOW)));
  _FOCUSNEXTCONTROL(ok);  // only statics besides it
  // The walk passes both statics and comes round to the button it started from, so the dialog
  // window itself takes the focus.
  EXPECT_EQ(plat::testing::focus(), HWND(GET_VALUE(d, ATTR_NATIVE_WINDOW)));
}
