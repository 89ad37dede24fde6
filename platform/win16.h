// The host system's native services: profile strings, files, run-time
// modules, menus, native windows and their messages, painting.  Values of
// the constants follow the host system's own numbering.
#pragma once
#include "platform/types.h"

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
int32_t plat_open(const char* path, bool write);   // descriptor, -1 on failure
int32_t plat_read(int32_t fd, void* buffer, int32_t count);  // bytes read, -1 on error
int64_t plat_seek(int32_t fd, int64_t offset);     // from the start; new position or -1
int32_t plat_close(int32_t fd);                    // 0 closed, -1 not open

// ---- run-time modules --------------------------------------------------------------
HMODULE LoadLibrary(const char* path);              // below 32: error code
void* GetProcAddress(HMODULE module, const char* entry);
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
