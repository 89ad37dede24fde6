// Native windows: classes with window procedures, subclassing, focus,
// commands to a dialog, painting records, menus and run-time modules.
#include <gtest/gtest.h>

#include <random>

#include "platform/quorxvtw.h"
#include "platform/testing/world.h"
#include "platform/win16.h"

namespace pt = plat::testing;

namespace {
// Drives the window layer through a dialog whose control 103 belongs to a class registered by the
// tests. The window procedures and callbacks here leave their traces in file-level variables,
// which the tests read after each call. This one holds the messages seen by every window of that
// class, in order of arrival; it is emptied before each test, before the dialog is created, so it
// starts with the creation messages.
std::vector<UINT> got;

// Logs a message before acting on it, so handled messages show up too. One word at offset 0 of the
// window's extra bytes is its state: creation sets it from the low three style bits, 0x405
// replaces it and 0x406 returns it. Other messages get the default treatment.
LRESULT recorder(HWND win, UINT msg, WPARAM wp, LPARAM lp) {
  got.push_back(msg);
  if (msg == WM_CREATE) {
    // For WM_CREATE the long parameter is a pointer to the creation data.
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
    SetWindowWord(win, 0, uint16_t(cs->style & 0x7));
    return 0;
  }
  if (msg == 0x405) {
    SetWindowWord(win, 0, uint16_t(wp));
    return 1;
  }
  if (msg == 0x406) return GetWindowWord(win, 0);
  return DefWindowProc(win, msg, wp, lp);
}

// The procedure that filter replaced. It must hold the result of SetWindowLong before a message
// reaches the subclassed window, since filter passes each message on to it.
WNDPROC previous = nullptr;
int filtered = 0;
// Counts text changes but swallows nothing: each message goes on to the earlier procedure, and its
// result is returned.
LRESULT filter(HWND win, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_SETTEXT) ++filtered;
  return CallWindowProc(previous, win, msg, wp, lp);
}

std::vector<EVENT> events;
// Stores a copy of the event, so tests can look at it after the callback has returned.
long keep(WINDOW, EVENT* ev) {
  events.push_back(*ev);
  return 1;
}

int entryCalls = 0;
void entry() { ++entryCalls; }
}  // namespace

// Gives each test an open dialog. The order in the set-up matters: the reset forgets the class so
// that it can be registered anew, and the class must exist before the dialog is created, because
// control 103 names it and gets its procedure from it.
class PlatNative : public ::testing::Test {
 protected:
  void SetUp() override {
    pt::reset();
    got.clear();
    events.clear();
    // Template order is also sibling order. The 0x2 given for control 103 is the style that its
    // procedure turns into the window's first word.
    pt::dialogTemplate(400, {{100, CtlClass::Edit, ""},
                             {101, CtlClass::Static, "label"},
                             {102, CtlClass::ListBox, ""},
                             {103, CtlClass::Other, "", 0x2, "Arrows"}});
    WNDCLASS wc;
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = recorder;
    // Twelve extra bytes allow words at offsets 0 to 10, so offset 12 is the first one outside.
    wc.cbWndExtra = 12;
    wc.hInstance = HINSTANCE(GET_VALUE(0, ATTR_APP_INSTANCE));
    wc.lpszClassName = "Arrows";
    ASSERT_NE(RegisterClass(&wc), 0);
    EXPECT_EQ(RegisterClass(&wc), 0);  // once only
    dlg = CREATE_RES_DIALOG(WD_MODELESS, 400, -1, keep, 0);
  }
  WINDOW dlg = 0;
};

TEST_F(PlatNative, RegisteredClassesGetCreateAndTheirOwnMessages) {
  HWND arrow = GetDlgItem(dlg, 103);
  ASSERT_NE(arrow, 0);
  EXPECT_EQ(got.front(), WM_CREATE);
  // The template's style 0x2 masked with 0x7 gives 2.
  EXPECT_EQ(SendMessage(arrow, 0x406, 0, 0), 2);  // from the template's style
  SendMessage(arrow, 0x405, 3, 0);
  EXPECT_EQ(SendMessage(arrow, 0x406, 0, 0), 3);
  EXPECT_EQ(GetWindowWord(arrow, GWW_ID), 103);
  // A read past the extra bytes gives 0 and one reported error, while the negative index for the
  // id above is valid.
  EXPECT_EQ(GetWindowWord(arrow, 12), 0);  // past the extra bytes
  EXPECT_EQ(pt::errors().size(), 1u);

  // For a child window the menu argument carries the control id. Without WS_VISIBLE in the style
  // it stays hidden until ShowWindow.
  HWND child = CreateWindow("Arrows", "", WS_CHILD | 0x4, 5, 6, 31, 25, dlg, HMENU(500), 0, nullptr);
  ASSERT_NE(child, 0);
  EXPECT_FALSE(IsWindowVisible(child));
  ShowWindow(child, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(child));
  RECT r;
  GetClientRect(child, &r);
  // The window has no border, so the client area is the full 31 by 25.
  EXPECT_EQ(r.right, 31);
  EXPECT_EQ(r.bottom, 25);
  EnableWindow(child, 0);
  EXPECT_EQ(got.back(), UINT(WM_ENABLE));
  EXPECT_FALSE(IsWindowEnabled(child));
  EXPECT_EQ(DestroyWindow(child), 1);
  EXPECT_EQ(got.back(), UINT(WM_DESTROY));
  EXPECT_FALSE(IsWindow(child));
}

TEST_F(PlatNative, WindowWordsOfADestroyedWindowAreReported) {
  HWND child = CreateWindow("Arrows", "", WS_CHILD, 0, 0, 10, 10, dlg, HMENU(501), 0, nullptr);
  ASSERT_NE(child, 0);
  // Use of the word while the window lives reports nothing, which ties the three errors below to
  // its destruction.
  SetWindowWord(child, 0, 9);
  EXPECT_EQ(GetWindowWord(child, 0), 9);
  EXPECT_TRUE(pt::errors().empty());
  ASSERT_EQ(DestroyWindow(child), 1);
  // After destruction each access gives 0 and one error, the id included, though it is not stored
  // in the extra bytes.
  EXPECT_EQ(SetWindowWord(child, 0, 4), 0);
  EXPECT_EQ(GetWindowWord(child, 0), 0);
  EXPECT_EQ(GetWindowWord(child, GWW_ID), 0);
  EXPECT_EQ(pt::errors().size(), 3u);
}

TEST_F(PlatNative, SubclassingChainsToThePreviousProcedure) {
  HWND edit = GetDlgItem(dlg, 100);
  // SetWindowLong returns the procedure it replaces. That is kept here before any text is set, as
  // filter needs it to reach the edit's own behaviour.
  previous = reinterpret_cast<WNDPROC>(SetWindowLong(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(filter)));
  ASSERT_NE(previous, nullptr);
  SetWindowText(edit, "abc");
  // The message passes the filter once and still reaches the edit, whose text changes.
  EXPECT_EQ(filtered, 1);
  EXPECT_EQ(pt::text(edit), "abc");
  EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0), 3);
  // The selection is packed into the long parameter, its start in the low word and its end in the
  // high word.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(1, 2));
  EXPECT_EQ(pt::editSelection(edit).start, 1);
}

// The class keeps its procedure whatever subclasses a window; the caret
// stays with the edit that last had the focus, after the edit lost it.
TEST_F(PlatNative, ClassProcedureAndCaretOutliveSubclassingAndFocus) {
  HWND edit = GetDlgItem(dlg, 100), arrow = GetDlgItem(dlg, 103);
  // Read before subclassing, as the reference for the two checks below: the class value does not
  // change, and it is the procedure that SetWindowLong hands back.
  const LONG_PTR own = GetClassLong(edit, GCL_WNDPROC);
  previous = reinterpret_cast<WNDPROC>(SetWindowLong(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(filter)));
  EXPECT_EQ(GetClassLong(edit, GCL_WNDPROC), own);
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(previous), own);
  // A window index is not a class index, so it reads as 0.
  EXPECT_EQ(GetClassLong(edit, GWL_STYLE), 0);

  SetWindowText(edit, "abcd");
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(2, 2));
  SetFocus(edit);
  // Moving the focus to a window that is not an edit leaves the caret where it was.
  SetFocus(arrow);
  EXPECT_EQ(pt::caretWindow(), edit);
  POINT caret;
  ASSERT_EQ(GetCaretPos(&caret), 1);
  // Two characters of 7 pixels after an inset of 2 put the caret at 16.
  EXPECT_EQ(caret.x, 2 + 2 * 7);
  EXPECT_EQ(caret.y, 2);
}

TEST_F(PlatNative, CommandsToADialogBecomeControlEvents) {
  // The word parameter is the control id; the long one packs the control's handle with the
  // notification code. Code 2 from a list box is a double click, which the dialog's callback
  // receives as a flag.
  SendMessage(dlg, WM_COMMAND, 102, MAKELPARAM(uint16_t(GetDlgItem(dlg, 102)), 2));
  ASSERT_EQ(events.back().type, E_CONTROL);
  EXPECT_EQ(events.back().ctl.id, 102);
  EXPECT_EQ(events.back().ctl.cls, CtlClass::ListBox);
  EXPECT_TRUE(events.back().ctl.list.dblClick);
  size_t before = events.size();
  // A posted message waits in the queue: no event arrives until pump runs, and then the one with
  // id 1 does.
  PostMessage(dlg, WM_COMMAND, 1, 0);
  EXPECT_EQ(events.size(), before);
  pt::pump();
  EXPECT_EQ(events.back().ctl.id, 1);
}

TEST_F(PlatNative, FocusMovesWithMessagesAndSiblingsWalkInOrder) {
  HWND edit = GetDlgItem(dlg, 100), label = GetDlgItem(dlg, 101), arrow = GetDlgItem(dlg, 103);
  SetFocus(arrow);
  // Drops the messages from creation and from gaining the focus, so the exact comparison below
  // sees the loss of focus alone.
  got.clear();
  // Returns the window that had the focus before.
  EXPECT_EQ(SetFocus(edit), arrow);
  EXPECT_EQ(got, std::vector<UINT>{WM_KILLFOCUS});
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(GetWindow(edit, GW_HWNDNEXT), label);
  EXPECT_EQ(SendMessage(label, WM_GETDLGCODE, 0, 0) & DLGC_STATIC, DLGC_STATIC);
  EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, 0) & DLGC_STATIC, 0);
  // Control 103 is the last in the template, so no sibling follows it.
  EXPECT_EQ(GetWindow(arrow, GW_HWNDNEXT), 0);
  EXPECT_EQ(GetParent(arrow), dlg);
  // The result is the previous holder of the capture, and there was none.
  EXPECT_EQ(SetCapture(arrow), 0);
  EXPECT_EQ(pt::capture(), arrow);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), 0);
  // The same name gives the same number on each call, and different names give different ones.
  EXPECT_EQ(RegisterWindowMessage("commdlg_help"), RegisterWindowMessage("commdlg_help"));
  EXPECT_NE(RegisterWindowMessage("commdlg_help"), RegisterWindowMessage("commdlg_FileNameOK"));
}

TEST_F(PlatNative, PaintingIsRecordedAndObjectsBalance) {
  HWND arrow = GetDlgItem(dlg, 103);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(arrow, &ps);
  HPEN pen = CreatePen(PS_INSIDEFRAME, 2, GetSysColor(COLOR_WINDOWFRAME));
  HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  // The object that was selected before is kept, because it has to go back before the new one can
  // be deleted.
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  RoundRect(dc, 0, 0, 31, 25, 4, 4);
  MoveTo(dc, 2, 23);
  LineTo(dc, 2, 2);
  // Deleting a selected object fails and leaves it alive; the same call works once the old pen is
  // back.
  EXPECT_EQ(DeleteObject(pen), 0);  // still selected
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  EXPECT_EQ(DeleteObject(pen), 1);
  EXPECT_EQ(DeleteObject(brush), 1);
  EndPaint(arrow, &ps);
  EXPECT_EQ(pt::liveGdiObjects(), 0);
  EXPECT_EQ(pt::openDeviceContexts(), 0);
  ASSERT_EQ(pt::drawing().size(), 3u);
  const pt::DrawCall& rr = pt::drawing()[0];
  EXPECT_EQ(rr.op, "RoundRect");
  EXPECT_EQ(rr.penWidth, 2);
  EXPECT_EQ(rr.brushColor, GetSysColor(COLOR_BTNFACE));
  // A line is recorded with its start as well as its end: 2, 23 comes from MoveTo, which is itself
  // the second of the three records.
  EXPECT_EQ(pt::drawing()[2].args, (std::vector<int32_t>{2, 23, 2, 2}));

  pt::textMetrics(6, 13);
  HDC any = GetDC(arrow);
  // Four characters of width 6 give 24 in the low word.
  EXPECT_EQ(LOWORD(LPARAM(GetTextExtent(any, "abcd", 4))), 24);
  ReleaseDC(arrow, any);
}

TEST_F(PlatNative, FrameMenuItemsAreGrayedAndDeletedByCommand) {
  pt::frameMenu(pt::defaultFrameMenu());
  // The menu hangs on the frame, which is the parent of the MDI client window.
  HMENU menu = GetMenu(GetParent(GET_MDICLIENT_HWND()));
  ASSERT_NE(menu, 0);
  std::vector<pt::MenuState> items = pt::menuItems();
  EXPECT_EQ(items.size(), 251u);  // 101..350 and 10101
  // Returns the state before the change, so the first graying reports the item as enabled. An
  // unknown id gives -1.
  EXPECT_EQ(EnableMenuItem(menu, 194, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(GetMenuState(menu, 194, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(menu, 9999, MF_GRAYED), -1);
  EXPECT_EQ(DeleteMenu(menu, 10101, MF_BYCOMMAND), 1);
  EXPECT_EQ(DeleteMenu(menu, 10101, MF_BYCOMMAND), 0);
  EXPECT_EQ(GetMenuState(menu, 10101, MF_BYCOMMAND), 0xFFFFFFFFu);
  items = pt::menuItems();
  EXPECT_EQ(items.size(), 250u);
  bool grayed194 = false;
  for (auto& s : items)
    if (s.id == 194) grayed194 = s.grayed;
  EXPECT_TRUE(grayed194);

  // the last pop-up ends with a separator once 10101 is gone: what a tidy finds
  HMENU last = GetSubMenu(menu, GetMenuItemCount(menu) - 1);
  int32_t n = GetMenuItemCount(last);
  // A separator has id 0 and so cannot be singled out by command, which is why the state and the
  // deletion below go by position.
  EXPECT_EQ(GetMenuItemID(last, n - 1), 0u);
  EXPECT_NE(GetMenuState(last, uint32_t(n - 1), MF_BYPOSITION) & MF_SEPARATOR, 0u);
  EXPECT_EQ(DeleteMenu(last, uint32_t(n - 1), MF_BYPOSITION), 1);
  EXPECT_EQ(GetMenuItemID(menu, 0), 0xFFFFFFFFu);  // a pop-up
  DrawMenuBar(GetParent(GET_MDICLIENT_HWND()));
  EXPECT_EQ(pt::drawMenuBarCount(), 1);
}

TEST_F(PlatNative, SystemMenusArePerWindow) {
  HMENU sys = GetSystemMenu(dlg, 0);
  ASSERT_NE(sys, 0);
  AppendMenu(sys, MF_SEPARATOR, 0, nullptr);
  AppendMenu(sys, MF_STRING, 901, "Reorder");
  AppendMenu(sys, MF_STRING | MF_GRAYED, 902, "Reset");
  // Asking again gives the same handle, so items appended earlier are still there.
  EXPECT_EQ(GetSystemMenu(dlg, 0), sys);
  EnableMenuItem(sys, 901, MF_GRAYED);
  EnableMenuItem(sys, 902, MF_ENABLED);
  auto states = pt::systemMenuItems(dlg);
  ASSERT_GE(states.size(), 2u);
  // The appended items are the last two. Each was switched from its starting state, so both
  // directions are checked.
  EXPECT_EQ(states[states.size() - 2].id, 901u);
  EXPECT_TRUE(states[states.size() - 2].grayed);
  EXPECT_FALSE(states.back().grayed);
  WINDOW other = CREATE_RES_DIALOG(WD_MODELESS, 401, -1, keep, 0);
  EXPECT_NE(GetSystemMenu(other, 0), sys);
}

TEST_F(PlatNative, ModulesLoadFromTheRegistry) {
  ModuleEntry generic;
  // The wrapper is needed because the entry must return a number and the counted function returns
  // nothing.
  generic.noArgs = [] {
    entry();
    return int16_t(0);
  };
  pt::addModule("QUORADV.DLL", {{"GenFactAnova", generic}});
  pt::moduleLoadError("QUORTABL.DLL", 11);
  OFSTRUCT of;
  // Registering a module also makes its file visible to OpenFile, so code that looks for the file
  // before loading it works here.
  EXPECT_GE(OpenFile("C:\\QUORADV.DLL", &of, OF_EXIST), 3);
  EXPECT_EQ(OpenFile("C:\\QUORADDC.DLL", &of, OF_EXIST), -1);
  // Results below 32 are error codes, not handles: 2 for a file that is not found, 11 as scripted
  // above.
  EXPECT_EQ(LoadLibrary("C:\\QUORADDC.DLL"), 2);
  EXPECT_EQ(LoadLibrary("C:\\QUORTABL.DLL"), 11);
  HMODULE h = LoadLibrary("c:\\quoradv.dll");
  ASSERT_GE(h, 32);
  // The look-up gives a record with one slot for each kind of entry point, not a bare address.
  // Callers must test the slot they need; here just noArgs is filled.
  const ModuleEntry* fn = GetProcAddress(h, "GenFactAnova");
  ASSERT_NE(fn, nullptr);
  ASSERT_TRUE(fn->noArgs);
  EXPECT_FALSE(fn->dialog || fn->callback || fn->syntax);
  fn->noArgs();
  EXPECT_EQ(entryCalls, 1);
  EXPECT_EQ(GetProcAddress(h, "Missing"), nullptr);
  FreeLibrary(h);
  EXPECT_EQ(pt::freedModules(), 1);
  // Once freed, the handle no longer yields the entry that it gave before.
  EXPECT_EQ(GetProcAddress(h, "GenFactAnova"), nullptr);
}

namespace {

// The first item with the command id in the menu and its pop-ups, found by
// reading every item depth first through the positional calls; -1 in *pos
// when none has it.
void firstByReading(HMENU menu, uint32_t id, HMENU* where, int32_t* pos, int depth = 0) {
  // A position already found ends the search at each level of the recursion, so the first match
  // stands. The depth limit bounds the descent.
  if (*pos >= 0 || depth > 32) return;
  const int32_t n = GetMenuItemCount(menu);
  for (int32_t i = 0; i < n && *pos < 0; ++i) {
    // An item with a pop-up is entered and not compared itself, and separators are passed over, so
    // the result is an ordinary command item.
    if (HMENU sub = GetSubMenu(menu, i)) {
      firstByReading(sub, id, where, pos, depth + 1);
    } else if (GetMenuItemID(menu, i) == id && (GetMenuState(menu, uint32_t(i), MF_BYPOSITION) & MF_SEPARATOR) == 0) {
      *where = menu;
      *pos = i;
    }
  }
}

}  // namespace

// Menus with repeated ids in nested pop-ups, changed at random (items
// appended, deleted by command and by position, pop-ups destroyed) between
// lookups by command: each lookup finds the item that reading the menu
// depth first finds.
TEST(PlatMenus, LookupsByCommandMatchReadingTheMenuAfterRandomChanges) {
  pt::reset();
  // A fixed seed repeats the same changes on each run, so the round and step in a failure message
  // can be reached again.
  std::mt19937 rng(4711);
  for (int round = 0; round < 100; ++round) {
    const HMENU root = CreateMenu();
    std::vector<HMENU> menus{root};
    for (int op = 0; op < 150; ++op) {
      // Handles stay in the list after their pop-up is deleted, so some steps act on a menu that
      // can no longer be reached from the root. That must neither change look-ups from the root
      // nor report an error.
      const HMENU m = menus[rng() % menus.size()];
      const uint32_t id = 1 + rng() % 40;
      switch (rng() % 8) {
        case 0:
        case 1:
        case 2: AppendMenu(m, MF_STRING, id, "item"); break;
        case 3: AppendMenu(m, MF_SEPARATOR, 0, nullptr); break;
        case 4:
          // A new pop-up is attached once, to a menu already in the list, so the nesting cannot
          // form a loop. With the root there are at most twelve menus.
          if (menus.size() < 12) {
            const HMENU sub = CreatePopupMenu();
            AppendMenu(m, MF_POPUP, uint32_t(sub), "popup");
            menus.push_back(sub);
          }
          break;
        case 5: DeleteMenu(root, id, MF_BYCOMMAND); break;
        case 6:
          // An empty menu is skipped, as there is no position to choose and the remainder would
          // divide by zero.
          if (const int32_t n = GetMenuItemCount(m); n > 0) DeleteMenu(m, uint32_t(rng() % uint32_t(n)), MF_BYPOSITION);
          break;
        case 7: EnableMenuItem(root, id, uint16_t(MF_BYCOMMAND | (rng() % 2 ? MF_GRAYED : MF_ENABLED))); break;
      }
      for (int q = 0; q < 3; ++q) {
        // Items use ids 1 to 40 while look-ups ask for 1 to 42, so 41 and 42 are sure to test the
        // missing case.
        const uint32_t asked = 1 + rng() % 42;
        HMENU where = 0;
        int32_t pos = -1;
        firstByReading(root, asked, &where, &pos);
        const uint32_t state = GetMenuState(root, asked, MF_BYCOMMAND);
        if (pos < 0) {
          ASSERT_EQ(state, 0xFFFFFFFFu) << "round " << round << " op " << op << " id " << asked;
          continue;
        }
        // Equal states alone could come from another item with the same id, which is why the
        // change below is checked at the exact position.
        ASSERT_EQ(state, GetMenuState(where, uint32_t(pos), MF_BYPOSITION)) << "round " << round << " op " << op;
        // graying it by command grays exactly that item
        const uint16_t flip = (state & MF_GRAYED) ? MF_ENABLED : MF_GRAYED;
        // The change is not undone, so later steps meet a mix of grayed and enabled items.
        EnableMenuItem(root, asked, uint16_t(MF_BYCOMMAND | flip));
        ASSERT_EQ(GetMenuState(where, uint32_t(pos), MF_BYPOSITION) & MF_GRAYED, flip & MF_GRAYED)
            << "round " << round << " op " << op;
      }
    }
    DestroyMenu(root);
  }
  EXPECT_TRUE(pt::errors().empty());
}
