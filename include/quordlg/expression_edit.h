// Expression edits: edits of a dialog that show, while the focus is
// elsewhere, where a clicked variable, function or operator will be
// inserted.  A registered edit's window is subclassed; when it loses the
// focus a black bar is painted where its caret was.
#pragma once
#include <cstdint>

#include "platform/types.h"
#include "platform/win16.h"
#include "quordlg/records.h"

// One registered edit; the entries form one list for the whole library, in
// the order of registration, and a window is registered at most once.
struct ExpressionEditEntry {
  HWND window = 0;
  int32_t procedure = -1;        // that registered it; -1 none
  int32_t dialog = 0;            // current dialog of that procedure then (0 for none)
  int16_t caretX = 0, caretY = 0;  // where the caret was when the edit lost the focus
  int16_t focused = 0;           // 1 while the edit has the focus
  int16_t markArmed = 0;         // 1 once the edit had the focus after its registration
  WNDPROC previousProc = nullptr;  // the window's procedure before the subclassing
  WNDPROC ownProc = nullptr;     // EXPRESSIONEDITWNDPROC
  ExpressionEditEntry* next = nullptr;

  // Around the mark at the saved caret position: what is repainted so that
  // nothing of the mark stays.
  RECT markArea() const { return RECT{caretX - 1, caretY - 2, caretX + 4, caretY + 18}; }
};

// The message that asks an expression edit to replace its selection with the
// text in lParam; other windows do not answer it.
inline constexpr UINT kReplaceSelectionMessage = WM_USER + 300;

extern "C" {

// Registers the edit of the dialog with that item id (low word): 1 when it is
// registered afterwards (also when it was already), 0 when the dialog has no
// such item or the entry cannot be allocated.
int16_t _INITEXPRESSIONEDIT(WINDOW dialog, int32_t itemId, int32_t proc);
// With procedure -1 the edit of item id is unregistered; with a procedure,
// the first edit that procedure registered in dialog id.  1 when an entry
// was removed, else 0.
int16_t _CLOSEEXPRESSIONEDIT(WINDOW dialog, int32_t id, int32_t proc);
LRESULT EXPRESSIONEDITWNDPROC(HWND win, UINT msg, WPARAM wParam, LPARAM lParam);
// The entry of a native window; null when it is not registered.
ExpressionEditEntry* _FINDEXPRESSIONEDIT(HWND win);
// Every registration goes (the library heap that holds them is going).
void _CLOSEALLEXPRESSIONEDITS();

}  // extern "C"

void _MARKTHECURSOR(const OpWords& w, int32_t proc);    // 107: p1p2 edit
void _UNMARKTHECURSOR(const OpWords& w, int32_t proc);  // 108: p1p2 edit
