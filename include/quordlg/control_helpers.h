// Control helpers: the "ArrowButton" window class, the drop-down list
// routines of dialog combo boxes, and small window utilities.
#pragma once
#include <cstdint>

#include "platform/types.h"
#include "platform/win16.h"

extern "C" {

// ---- ArrowButton ----------------------------------------------------------------
// Private messages of the class.
enum : UINT { ABM_SETDEFAULT = 1028, ABM_SETDIRECTION = 1029, ABM_GETDIRECTION = 1030 };
enum : int16_t { ARROW_LEFT = 0, ARROW_RIGHT = 1, ARROW_UP = 2, ARROW_DOWN = 3 };
// Creation styles choosing the direction (checked in this order; none: left).
enum : uint32_t { ABS_RIGHT = 0x1, ABS_UP = 0x2, ABS_DOWN = 0x4 };
// Window words (byte offsets of the 12 extra bytes).
enum : int32_t { ABW_DIRECTION = 0, ABW_CAPTURED = 2, ABW_FOCUSED = 4, ABW_PRESSED = 6, ABW_ENABLED = 8,
                 ABW_DEFAULT = 10 };

LRESULT ARROWBUTTONWNDPROC(HWND win, UINT msg, WPARAM wParam, LPARAM lParam);
void _INITARROWBUTTON();       // registers the class and makes the disabled-arrow pattern, once
void _CLEANUPARROWBUTTON();    // deletes the pattern; a later _INITARROWBUTTON starts afresh
// rect: top, left, bottom, right in the parent's client area
HWND _NEWWINDOWARROWBUTTON(const RCT* rect, WINDOW parent, int16_t childId);
HWND _NEWDIALOGARROWBUTTON(WINDOW dialog, int16_t itemId);
void _SETARROWBUTTONDIRECTION(HWND button, int16_t direction);
void _DLGSETARROWBUTTONDIRECTION(WINDOW dialog, int16_t itemId, int16_t direction);
int16_t _GETARROWBUTTONDIRECTION(HWND button);
void _CLOSEARROWBUTTON(HWND button);
void _SHOWARROWBUTTON(HWND button, int16_t show);
void _ENABLEARROWBUTTON(HWND button, int16_t enable);
void _MOVEARROWBUTTON(HWND button, const RCT* rect);

// ---- drop-down lists ------------------------------------------------------------------
// _DLG_DROPDOWN_DELETE answers in the opposite sense to its siblings.
enum : int16_t { DROPDOWN_DELETED = 0, DROPDOWN_DELETE_FAILED = 1 };

HWND _GET_DROPDOWN_HWND(WINDOW dialog, int16_t id);
void _DLG_ENABLE_DROPDOWN(WINDOW dialog, int16_t id, int16_t enable);
void _DLG_SHOW_DROPDOWN(WINDOW dialog, int16_t id, int16_t show);
int16_t _DLG_DROPDOWN_ADD(WINDOW dialog, int16_t id, int16_t index, const char* text);  // 1 added
int16_t _DLG_DROPDOWN_DELETE(WINDOW dialog, int16_t id, int16_t index);
int16_t _DLG_DROPDOWN_CLEAR(WINDOW dialog, int16_t id);
// The item's text cut to length - 1 bytes; 0 (buffer unchanged) for an invalid index.
int16_t _DLG_DROPDOWN_GET_ELT(WINDOW dialog, int16_t id, int16_t index, char* buffer, int16_t length);
int16_t _DLG_DROPDOWN_COUNT_ALL(WINDOW dialog, int16_t id);
int16_t _DLG_DROPDOWN_GET_SEL_INDEX(WINDOW dialog, int16_t id);   // -1 none
int16_t _DLG_DROPDOWN_SET_SEL(WINDOW dialog, int16_t id, int16_t index);
void _DLG_DROPDOWN_SUSPEND(WINDOW dialog, int16_t id);
void _DLG_DROPDOWN_RESUME(WINDOW dialog, int16_t id);

// ---- window utilities -----------------------------------------------------------------
void _POSTDLGCOMMAND(int32_t controlId, int32_t proc);
void _SETFOCUSTOCONTROL(int32_t proc, int32_t controlId);
void _FOCUSNEXTCONTROL(WINDOW control);
void _SETLISTCARET(WINDOW list, int16_t index);
void _LISTSETTOPINDEX(int16_t listId, int16_t index, int32_t proc);
void _DROPANCHOR(int16_t listId, int32_t proc);
void _SETWAITCURSOR(int16_t wait);
void _RESIZEWINDOWPERCENT(WINDOW win, int16_t heightPercent, int16_t widthPercent);
int16_t _GETCONTROLSIZE(int32_t proc, int16_t itemId, int16_t* width, int16_t* height);
int16_t _GETCONTROLTEXTWIDTH(int32_t proc, int16_t itemId, const char* text);

}  // extern "C"
