// The host system's native services: profile strings, files, run-time
// modules, menus, native windows and their messages, painting.  Values of
// the constants follow the host system's own numbering.
#pragma once
#include "platform/types.h"

#include <array>
#include <cstdio>
#include <functional>

// ---- profile strings (WIN.INI) -------------------------------------------------
int32_t GetProfileString(const char* section, const char* key, const char* dflt, char* buffer, int32_t size);

// ---- files -------------------------------------------------------------------
// Paths are the host's paths ("C:\DIR\FILE.EXT" or plain host paths); the
// file layer maps them onto the sandbox directory of the world.
enum : uint16_t { OF_READ = 0x0000, OF_WRITE = 0x0001, OF_READWRITE = 0x0002, OF_DELETE = 0x0200,
                  OF_EXIST = 0x4000 };
struct OFSTRUCT { char szPathName[128] = {}; };
HFILE OpenFile(const char* path, OFSTRUCT* of, uint16_t style);  // -1 on failure

// Byte-level file access used by the library's own readers; every call goes
// through the world so tests can cut a file short or fail a read.
// Opens an existing file for reading, or for reading and writing; the
// descriptor, -1 on failure.  Nothing is created or cut here.
int32_t plat_open(const char* path, bool write);
int32_t plat_read(int32_t fd, void* buffer, int32_t count);  // bytes read, -1 on error
int64_t plat_seek(int32_t fd, int64_t offset);     // from the start; new position or -1
int32_t plat_close(int32_t fd);                    // 0 closed, -1 not open

// ---- run-time modules --------------------------------------------------------------
// Modules come from a registry of in-process modules the host provides; no
// code is ever loaded from a file.  A module file that exists outside the
// registry loads as a module without entries.
//
// An entry found by name carries its call form: exactly one of the four is
// set, and a caller that expects another form must treat the entry as
// absent.  The results are the entries' own; the library does not use them.
struct ModuleEntry {
  // no arguments
  std::function<int16_t()> noArgs;
  // dialog form: procedure, control id, event number
  std::function<int16_t(int32_t proc, int32_t control, int32_t event)> dialog;
  // callback form: the five int32 parameters of the callback op, the
  // procedure and its current dialog id
  std::function<int16_t(const std::array<int32_t, 5>& p, int32_t proc, int32_t dialog)> callback;
  // syntax form: special generator number, the slot the entry stores its
  // text's address in (the text stays the module's), procedure
  std::function<int16_t(int16_t generator, const char** result, int32_t proc)> syntax;
};
HMODULE LoadLibrary(const char* path);              // below 32: error code
const ModuleEntry* GetProcAddress(HMODULE module, const char* entry);  // null when absent
void FreeLibrary(HMODULE module);

// ---- menus -------------------------------------------------------------------
enum : uint16_t { MF_BYCOMMAND = 0x0000, MF_ENABLED = 0x0000, MF_GRAYED = 0x0001, MF_DISABLED = 0x0002,
                  MF_BYPOSITION = 0x0400, MF_SEPARATOR = 0x0800, MF_POPUP = 0x0010, MF_STRING = 0x0000 };
HWND GetParent(HWND win);
HMENU GetMenu(HWND win);
HMENU GetSubMenu(HMENU menu, int32_t position);      // 0 when the item is not a pop-up
int32_t GetMenuItemCount(HMENU menu);
uint32_t GetMenuItemID(HMENU menu, int32_t position);  // 0xFFFFFFFF for a pop-up; 0 for a separator
uint32_t GetMenuState(HMENU menu, uint32_t idOrPosition, uint16_t flags);  // 0xFFFFFFFF when absent
int32_t EnableMenuItem(HMENU menu, uint32_t idOrPosition, uint16_t flags);  // previous state, -1 absent
int16_t DeleteMenu(HMENU menu, uint32_t idOrPosition, uint16_t flags);      // 0 when absent
int16_t AppendMenu(HMENU menu, uint16_t flags, uint32_t id, const char* text);
HMENU GetSystemMenu(HWND win, int16_t revert);
void DrawMenuBar(HWND win);

// ---- native windows -------------------------------------------------------------
int16_t EnableWindow(HWND win, int16_t enable);
int16_t IsWindowEnabled(HWND win);
int16_t IsWindowVisible(HWND win);
HWND GetFocus();
HWND SetFocus(HWND win);
HWND GetDlgItem(HWND dialog, int32_t id);
int32_t GetDlgCtrlID(HWND win);
int32_t GetWindowText(HWND win, char* buffer, int32_t size);
void SetWindowText(HWND win, const char* text);
uint32_t GetTickCount();
void MessageBeep(uint16_t type);

// ---- native window system: types ------------------------------------------------------
// Message parameters are pointer-sized so a text or a record can travel in
// lParam; the built-in classes read the 16-bit words they expect.
using UINT = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using LONG_PTR = intptr_t;
using ATOM = uint16_t;
using HINSTANCE = int32_t;
using HCURSOR = int32_t;
using HICON = int32_t;
using HBRUSH = HGDIOBJ;
using HPEN = HGDIOBJ;
using HBITMAP = HGDIOBJ;
using HFONT = HGDIOBJ;
using COLORREF = uint32_t;
using WNDPROC = LRESULT (*)(HWND win, UINT msg, WPARAM wParam, LPARAM lParam);

inline constexpr uint16_t LOWORD(intptr_t v) { return uint16_t(uintptr_t(v) & 0xFFFF); }
inline constexpr uint16_t HIWORD(intptr_t v) { return uint16_t((uintptr_t(v) >> 16) & 0xFFFF); }
inline constexpr LPARAM MAKELPARAM(uint16_t low, uint16_t high) {
  return LPARAM(int32_t(uint32_t(low) | (uint32_t(high) << 16)));
}
inline constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
  return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}

// ---- messages (the host system's numbers) ------------------------------------------------
enum : UINT {
  WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003, WM_SIZE = 0x0005, WM_SETFOCUS = 0x0007,
  WM_KILLFOCUS = 0x0008, WM_ENABLE = 0x000A, WM_SETREDRAW = 0x000B, WM_SETTEXT = 0x000C, WM_GETTEXT = 0x000D,
  WM_GETTEXTLENGTH = 0x000E, WM_PAINT = 0x000F, WM_CLOSE = 0x0010, WM_SETFONT = 0x0030, WM_GETFONT = 0x0031,
  WM_GETDLGCODE = 0x0087, WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102, WM_INITDIALOG = 0x0110,
  WM_COMMAND = 0x0111, WM_SYSCOMMAND = 0x0112, WM_VSCROLL = 0x0115, WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202, WM_LBUTTONDBLCLK = 0x0203, WM_USER = 0x0400,
  // edits
  EM_GETSEL = WM_USER + 0, EM_SETSEL = WM_USER + 1, EM_REPLACESEL = WM_USER + 18, EM_LIMITTEXT = WM_USER + 21,
  // list boxes
  LB_ADDSTRING = WM_USER + 1, LB_INSERTSTRING = WM_USER + 2, LB_DELETESTRING = WM_USER + 3,
  LB_RESETCONTENT = WM_USER + 5, LB_SETSEL = WM_USER + 6, LB_SETCURSEL = WM_USER + 7, LB_GETSEL = WM_USER + 8,
  LB_GETCURSEL = WM_USER + 9, LB_GETTEXT = WM_USER + 10, LB_GETTEXTLEN = WM_USER + 11,
  LB_GETCOUNT = WM_USER + 12, LB_GETTOPINDEX = WM_USER + 15, LB_GETSELCOUNT = WM_USER + 17,
  LB_SETTOPINDEX = WM_USER + 24, LB_SETCARETINDEX = WM_USER + 31, LB_GETCARETINDEX = WM_USER + 32,
  // combo boxes
  CB_ADDSTRING = WM_USER + 3, CB_DELETESTRING = WM_USER + 4, CB_GETCOUNT = WM_USER + 6,
  CB_GETCURSEL = WM_USER + 7, CB_GETLBTEXT = WM_USER + 8, CB_GETLBTEXTLEN = WM_USER + 9,
  CB_INSERTSTRING = WM_USER + 10, CB_RESETCONTENT = WM_USER + 11, CB_SETCURSEL = WM_USER + 14,
  // buttons
  BM_GETCHECK = WM_USER + 0, BM_SETCHECK = WM_USER + 1,
};
enum : int32_t { LB_ERR = -1, LB_ERRSPACE = -2, CB_ERR = -1, CB_ERRSPACE = -2 };
enum : uint16_t { VK_SPACE = 0x20, VK_RETURN = 0x0D, VK_TAB = 0x09 };
// answers to WM_GETDLGCODE
enum : uint16_t { DLGC_WANTARROWS = 0x0001, DLGC_WANTTAB = 0x0002, DLGC_HASSETSEL = 0x0008,
                  DLGC_DEFPUSHBUTTON = 0x0010, DLGC_UNDEFPUSHBUTTON = 0x0020, DLGC_RADIOBUTTON = 0x0040,
                  DLGC_WANTCHARS = 0x0080, DLGC_STATIC = 0x0100, DLGC_BUTTON = 0x2000 };

// ---- window styles ----------------------------------------------------------------------------
enum : uint32_t {
  WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000, WS_DISABLED = 0x08000000, WS_GROUP = 0x00020000,
  WS_TABSTOP = 0x00010000, WS_POPUP = 0x80000000,
  BS_PUSHBUTTON = 0, BS_DEFPUSHBUTTON = 1, BS_CHECKBOX = 2, BS_AUTOCHECKBOX = 3, BS_RADIOBUTTON = 4,
  BS_AUTORADIOBUTTON = 9,
  LBS_MULTIPLESEL = 0x0008, LBS_EXTENDEDSEL = 0x0800,
  CS_VREDRAW = 0x0001, CS_HREDRAW = 0x0002, CS_DBLCLKS = 0x0008,
};
enum : int32_t { GCL_WNDPROC = -24 };
enum : int32_t { GWL_WNDPROC = -4, GWL_STYLE = -16, GWL_EXSTYLE = -20, GWW_HINSTANCE = -6,
                 GWW_HWNDPARENT = -8, GWW_ID = -12 };
enum : UINT { GW_HWNDFIRST = 0, GW_HWNDLAST = 1, GW_HWNDNEXT = 2, GW_HWNDPREV = 3, GW_OWNER = 4, GW_CHILD = 5 };
enum : int16_t { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOW = 5, SW_SHOWNA = 8 };
enum : UINT { SWP_NOSIZE = 0x0001, SWP_NOMOVE = 0x0002, SWP_NOZORDER = 0x0004, SWP_NOREDRAW = 0x0008,
              SWP_NOACTIVATE = 0x0010, SWP_SHOWWINDOW = 0x0040, SWP_HIDEWINDOW = 0x0080 };

// ---- window classes and native windows ----------------------------------------------------------
struct WNDCLASS {
  uint16_t style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int32_t cbClsExtra = 0, cbWndExtra = 0;
  HINSTANCE hInstance = 0;
  HICON hIcon = 0;
  HCURSOR hCursor = 0;
  HBRUSH hbrBackground = 0;
  const char* lpszMenuName = nullptr;
  const char* lpszClassName = nullptr;
};
struct CREATESTRUCT {  // lParam of WM_CREATE
  void* lpCreateParams = nullptr;
  HINSTANCE hInstance = 0;
  HMENU hMenu = 0;
  HWND hwndParent = 0;
  int32_t cy = 0, cx = 0, y = 0, x = 0;
  uint32_t style = 0;
  const char* lpszName = nullptr;
  const char* lpszClass = nullptr;
  uint32_t dwExStyle = 0;
};
ATOM RegisterClass(const WNDCLASS* wc);            // 0 when the name is taken
int16_t UnregisterClass(const char* className, HINSTANCE instance);
// The child id travels in hMenu, as for the host system.
HWND CreateWindow(const char* className, const char* title, uint32_t style, int32_t x, int32_t y,
                  int32_t width, int32_t height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param);
int16_t DestroyWindow(HWND win);
int16_t IsWindow(HWND win);
int16_t ShowWindow(HWND win, int16_t cmd);         // previous visibility
int16_t MoveWindow(HWND win, int32_t x, int32_t y, int32_t width, int32_t height, int16_t repaint);
int16_t SetWindowPos(HWND win, HWND after, int32_t x, int32_t y, int32_t cx, int32_t cy, UINT flags);
void GetWindowRect(HWND win, RECT* rect);          // screen coordinates
void GetClientRect(HWND win, RECT* rect);
void ScreenToClient(HWND win, POINT* point);
void ClientToScreen(HWND win, POINT* point);
int16_t PtInRect(const RECT* rect, POINT point);
uint16_t SetWindowWord(HWND win, int32_t offset, uint16_t value);  // previous value
uint16_t GetWindowWord(HWND win, int32_t offset);
LONG_PTR SetWindowLong(HWND win, int32_t offset, LONG_PTR value);  // previous value
LONG_PTR GetWindowLong(HWND win, int32_t offset);
// GCL_WNDPROC: the window procedure of the window's class, which a
// subclassing procedure does not change.
LONG_PTR GetClassLong(HWND win, int32_t offset);
LRESULT CallWindowProc(WNDPROC proc, HWND win, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND win, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND win, UINT msg, WPARAM wParam, LPARAM lParam);
int16_t PostMessage(HWND win, UINT msg, WPARAM wParam, LPARAM lParam);  // delivered when the queue is pumped
LRESULT SendDlgItemMessage(HWND dialog, int32_t id, UINT msg, WPARAM wParam, LPARAM lParam);
HWND SetCapture(HWND win);
void ReleaseCapture();
HWND GetCapture();
HWND GetWindow(HWND win, UINT relation);
int32_t GetDlgItemText(HWND dialog, int32_t id, char* buffer, int32_t size);
void SetDlgItemText(HWND dialog, int32_t id, const char* text);
void CheckDlgButton(HWND dialog, int32_t id, uint16_t check);
uint16_t IsDlgButtonChecked(HWND dialog, int32_t id);
void CheckRadioButton(HWND dialog, int32_t first, int32_t last, int32_t check);
int32_t GetWindowTextLength(HWND win);
void InvalidateRect(HWND win, const RECT* rect, int16_t erase);  // null rect: the whole client area
void ValidateRect(HWND win, const RECT* rect);
void UpdateWindow(HWND win);                       // paints now when something is invalid
enum : int32_t { IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514 };
HCURSOR LoadCursor(HINSTANCE instance, int32_t cursorId);
HCURSOR SetCursor(HCURSOR cursor);                 // previous cursor
UINT RegisterWindowMessage(const char* name);      // the same number for the same name
// The caret's position in the client area of the edit that last had the
// focus: it stays readable after the edit lost the focus.
int16_t GetCaretPos(POINT* point);
HMENU CreateMenu();
HMENU CreatePopupMenu();
int16_t DestroyMenu(HMENU menu);

// ---- painting (recorded) ----------------------------------------------------------------------------
struct PAINTSTRUCT { HDC hdc = 0; int16_t fErase = 0; RECT rcPaint; };
struct TEXTMETRIC {
  int32_t tmHeight = 0, tmAscent = 0, tmDescent = 0, tmInternalLeading = 0, tmExternalLeading = 0,
          tmAveCharWidth = 0, tmMaxCharWidth = 0;
};
enum : int32_t { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_NULL = 5, PS_INSIDEFRAME = 6 };
enum : int32_t { WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
                 NULL_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8, SYSTEM_FONT = 13 };
enum : int32_t { R2_BLACK = 1, R2_NOT = 6, R2_XORPEN = 7, R2_COPYPEN = 13, R2_WHITE = 16 };
enum : int32_t { COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6, COLOR_WINDOWTEXT = 8, COLOR_BTNFACE = 15,
                 COLOR_BTNSHADOW = 16, COLOR_GRAYTEXT = 17, COLOR_BTNTEXT = 18, COLOR_BTNHIGHLIGHT = 20 };
HDC GetDC(HWND win);
int16_t ReleaseDC(HWND win, HDC dc);
HDC BeginPaint(HWND win, PAINTSTRUCT* ps);         // validates the window
void EndPaint(HWND win, const PAINTSTRUCT* ps);
HPEN CreatePen(int32_t style, int32_t width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HBITMAP CreateBitmap(int32_t width, int32_t height, uint16_t planes, uint16_t bitsPerPixel, const void* bits);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HGDIOBJ GetStockObject(int32_t object);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);      // the previous object of that kind
int16_t DeleteObject(HGDIOBJ object);              // 0 for an unknown or stock object
int32_t SetROP2(HDC dc, int32_t mode);             // previous mode
uint32_t MoveTo(HDC dc, int32_t x, int32_t y);     // previous position, x low word and y high word
int16_t LineTo(HDC dc, int32_t x, int32_t y);
int16_t Rectangle(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
int16_t RoundRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t w, int32_t h);
int16_t Polygon(HDC dc, const POINT* points, int32_t count);
void DrawFocusRect(HDC dc, const RECT* rect);
int16_t FillRect(HDC dc, const RECT* rect, HBRUSH brush);
COLORREF SetTextColor(HDC dc, COLORREF color);     // previous colour
COLORREF SetBkColor(HDC dc, COLORREF color);       // previous colour
COLORREF GetSysColor(int32_t index);
uint32_t GetTextExtent(HDC dc, const char* text, int32_t length);  // width low word, height high word
int16_t GetTextMetrics(HDC dc, TEXTMETRIC* metrics);

// ---- texts of the keyboard driver -----------------------------------------------------------------
void AnsiToOem(const char* ansi, char* oem);       // in place when both are the same
void OemToAnsi(const char* oem, char* ansi);
char* AnsiUpper(char* text);

// ---- DOS file attributes -----------------------------------------------------------------------------
// Paths are DOS paths: a drive letter and ":" (the current drive when absent),
// "\" between names, a relative path taken from its drive's current
// directory.  Names match ignoring case; a drive is a folder of the host's.
enum : uint16_t { FA_READONLY = 0x01, FA_HIDDEN = 0x02, FA_SYSTEM = 0x04, FA_VOLUME = 0x08,
                  FA_DIRECTORY = 0x10, FA_ARCHIVE = 0x20 };
// 0 with the attributes filled; 2 when the file does not exist, 3 when its
// directory does not.
uint16_t DosGetFileAttr(const char* oemPath, uint16_t* attributes);

// ---- procedure instances --------------------------------------------------------------------------
// A callback handed to the system is first made an instance of the caller's
// module, and the instance freed when the system is done with it.
using FARPROC = void (*)();
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance);
void FreeProcInstance(FARPROC instance);

// ---- more file access for the library's own readers and writers ------------------------------------------
int32_t plat_write(int32_t fd, const void* buffer, int32_t count);  // bytes written, -1 on error
std::FILE* plat_fopen(const char* path, const char* mode);  // standard stream over the mapped path
int32_t plat_remove(const char* path);             // 0 removed, -1 failure
int32_t plat_rename(const char* from, const char* to);  // 0 renamed (replacing to), -1 failure
