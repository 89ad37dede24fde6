// The expression edit control: the registry of edits that show an insertion
// mark while they do not have the focus, their window procedure, and the two
// actions that register and unregister an edit.
//
// The registry's entries live in the library heap.  A registration ends by
// action 108, by the unregistering routines, when its window is destroyed
// (every way a dialog closes destroys its edits) or when the library heap
// goes; each end puts the edit's own window procedure back.
#include "quordlg/expression_edit.h"

#include <algorithm>
#include <new>

#include "action_support.h"
#include "edit_windows.h"
#include "engine/proc_lookup.h"
#include "quordlg/events.h"

namespace {

ExpressionEditEntry* g_first = nullptr;

// The mark: a black bar 2 pixels wide and 16 high from the saved caret
// position.
constexpr int32_t kMarkWidth = 2, kMarkHeight = 16;

int16_t clamp16(int32_t v) { return int16_t(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

LONG_PTR procWord(WNDPROC proc) { return reinterpret_cast<LONG_PTR>(proc); }

// Unlinks the entry, gives its window back its previous procedure (when the
// window still exists) and releases it.
void release(ExpressionEditEntry* e) {
  for (ExpressionEditEntry** at = &g_first; *at != nullptr; at = &(*at)->next) {
    if (*at != e) continue;
    *at = e->next;
    break;
  }
  if (IsWindow(e->window) != 0) SetWindowLong(e->window, GWL_WNDPROC, procWord(e->previousProc));
  e->~ExpressionEditEntry();
  _DLGFREE(e);
}

// Paints the mark at the entry's caret position (taken from the caret first
// when asked), and validates the mark's area so that the edit does not paint
// over it.  Nothing for a hidden or disabled edit or one not armed yet.
void drawMark(HWND win, bool takeCaret) {
  if (IsWindowVisible(win) == 0 || IsWindowEnabled(win) == 0) return;
  ExpressionEditEntry* e = _FINDEXPRESSIONEDIT(win);
  if (e == nullptr || e->markArmed == 0) return;
  if (takeCaret) {
    POINT caret;
    GetCaretPos(&caret);
    e->caretX = clamp16(caret.x);
    e->caretY = clamp16(caret.y);
  }
  const int32_t x = e->caretX, y = e->caretY;
  const HDC dc = GetDC(win);
  if (dc == 0) return;
  const HPEN pen = CreatePen(PS_SOLID, kMarkWidth, RGB(0, 0, 0));
  const HGDIOBJ oldPen = SelectObject(dc, pen);
  const int32_t oldRop = SetROP2(dc, R2_BLACK);
  MoveTo(dc, x, y);
  LineTo(dc, x, y + kMarkHeight);
  SetROP2(dc, oldRop);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  ReleaseDC(win, dc);
  const RECT mark{x, y, x + kMarkWidth, y + kMarkHeight};
  ValidateRect(win, &mark);
}

}  // namespace

extern "C" {

ExpressionEditEntry* _FINDEXPRESSIONEDIT(HWND win) {
  if (win == 0) return nullptr;
  for (ExpressionEditEntry* e = g_first; e != nullptr; e = e->next)
    if (e->window == win) return e;
  return nullptr;
}

int16_t _INITEXPRESSIONEDIT(WINDOW dialog, int32_t itemId, int32_t proc) {
  void* block = _DLGMALLOC(uint16_t(sizeof(ExpressionEditEntry)), "ExprEdit");
  if (block == nullptr) {
    QUORMGR_31();
    return 0;
  }
  auto* entry = new (block) ExpressionEditEntry;
  const HWND edit = act::dialogItemWindow(dialog, int16_t(itemId & 0xFFFF));
  if (edit == 0 || _FINDEXPRESSIONEDIT(edit) != nullptr) {
    entry->~ExpressionEditEntry();
    _DLGFREE(block);
    return edit != 0 ? 1 : 0;
  }
  const bool owned = procInTable(proc);
  entry->window = edit;
  entry->procedure = owned ? proc : -1;
  entry->dialog = owned ? _GETCURRENTDIALOG(proc) : 0;
  entry->ownProc = EXPRESSIONEDITWNDPROC;
  ExpressionEditEntry** at = &g_first;
  while (*at != nullptr) at = &(*at)->next;
  *at = entry;
  entry->previousProc =
      reinterpret_cast<WNDPROC>(SetWindowLong(edit, GWL_WNDPROC, procWord(EXPRESSIONEDITWNDPROC)));
  return 1;
}

// With procedure -1 the entry is the edit window's own, whichever procedure
// registered it (a window is registered at most once).  With a procedure, id
// is a dialog id and the entry the first that procedure registered in it.
int16_t _CLOSEEXPRESSIONEDIT(WINDOW dialog, int32_t id, int32_t proc) {
  ExpressionEditEntry* match = nullptr;
  if (proc < 0) {
    match = _FINDEXPRESSIONEDIT(act::dialogItemWindow(dialog, int16_t(id & 0xFFFF)));
  } else {
    for (ExpressionEditEntry* e = g_first; e != nullptr && match == nullptr; e = e->next)
      if (e->dialog == id && e->procedure == proc) match = e;
  }
  if (match == nullptr) return 0;
  release(match);
  return 1;
}

// Every edit the procedure registered in the closing dialog goes, not only
// the first.
int16_t _CLOSEEXPRESSIONEDITS(int32_t proc, int32_t dialogId) {
  if (proc < 0) return 0;
  int16_t removed = 0;
  while (_CLOSEEXPRESSIONEDIT(0, dialogId, proc) != 0) removed = 1;
  return removed;
}

void _CLOSEALLEXPRESSIONEDITS() {
  while (g_first != nullptr) release(g_first);
}

LRESULT EXPRESSIONEDITWNDPROC(HWND win, UINT msg, WPARAM wParam, LPARAM lParam) {
  ExpressionEditEntry* e = _FINDEXPRESSIONEDIT(win);
  if (e == nullptr) {
    // The window's current procedure may be this one: the message goes to
    // its class's procedure, never back here.
    XVT_BEEP();
    const auto cls = reinterpret_cast<WNDPROC>(GetClassLong(win, GCL_WNDPROC));
    if (cls != nullptr && cls != EXPRESSIONEDITWNDPROC) CallWindowProc(cls, win, msg, wParam, lParam);
    return 0;
  }
  const WNDPROC previous = e->previousProc;
  switch (msg) {
    case WM_SETFOCUS:
    case WM_VSCROLL:
      e->focused = 1;
      if (e->markArmed != 0) {
        const RECT old = e->markArea();
        InvalidateRect(win, &old, 1);
      } else {
        e->markArmed = 1;
      }
      return CallWindowProc(previous, win, msg, wParam, lParam);
    case WM_KILLFOCUS:
      CallWindowProc(previous, win, msg, wParam, lParam);
      if ((e = _FINDEXPRESSIONEDIT(win)) != nullptr) {
        e->focused = 0;
        drawMark(win, true);
      }
      return 0;
    case WM_PAINT:
      CallWindowProc(previous, win, msg, wParam, lParam);
      if ((e = _FINDEXPRESSIONEDIT(win)) != nullptr && e->focused == 0) drawMark(win, false);
      return 0;
    case kReplaceSelectionMessage:
      SendMessage(win, EM_REPLACESEL, 0, lParam);
      return 1;
    case WM_DESTROY:
      // the window goes: so does its registration, before the handle can
      // name another window
      release(e);
      return CallWindowProc(previous, win, msg, wParam, lParam);
    default:
      return CallWindowProc(previous, win, msg, wParam, lParam);
  }
}

}  // extern "C"

void _MARKTHECURSOR(const OpWords& w, int32_t proc) {
  const int32_t id = w.pp(1);
  act::Ctl c;
  if (!act::lookUp(proc, id, c, true)) return;
  _INITEXPRESSIONEDIT(_GETDIALOGWINDOW(proc, _GETCURRENTDIALOG(proc)), id, proc);
}

void _UNMARKTHECURSOR(const OpWords& w, int32_t proc) {
  const int32_t id = w.pp(1);
  act::Ctl c;
  if (!act::lookUp(proc, id, c, true)) return;
  _CLOSEEXPRESSIONEDIT(_GETDIALOGWINDOW(proc, _GETCURRENTDIALOG(proc)), id, -1);
}
