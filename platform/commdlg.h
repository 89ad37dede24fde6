// Common dialogs COMMDLG of the host system: the open and save file dialogs.
// A dialog is a window of the headless world with the system's standard
// controls; the caller's hook sees its messages first, as on the host
// system, and the user's acts come from the testing side (testing/files.h).
#pragma once
#include "platform/types.h"
#include "platform/win16.h"

// Hook of a file dialog: nonzero refuses a file name (for the file-name
// message) or handles the message so that the dialog does not.
using LPOFNHOOKPROC = uint16_t (*)(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

struct OPENFILENAME {
  uint32_t lStructSize = 0;
  HWND hwndOwner = 0;
  HINSTANCE hInstance = 0;
  const char* lpstrFilter = nullptr;     // description and pattern pairs, each ended by NUL, then NUL
  char* lpstrCustomFilter = nullptr;
  uint32_t nMaxCustFilter = 0;
  uint32_t nFilterIndex = 0;             // 1-based; 0 = the first
  char* lpstrFile = nullptr;             // in: initial name; out: the chosen path
  uint32_t nMaxFile = 0;
  char* lpstrFileTitle = nullptr;        // out: name and extension
  uint32_t nMaxFileTitle = 0;
  const char* lpstrInitialDir = nullptr;
  const char* lpstrTitle = nullptr;
  uint32_t Flags = 0;
  uint16_t nFileOffset = 0, nFileExtension = 0;
  const char* lpstrDefExt = nullptr;     // its first three characters are used
  LPARAM lCustData = 0;                  // handed to the hook with the record
  LPOFNHOOKPROC lpfnHook = nullptr;
  const char* lpTemplateName = nullptr;
};

enum : uint32_t {
  OFN_READONLY = 0x0001, OFN_OVERWRITEPROMPT = 0x0002, OFN_HIDEREADONLY = 0x0004, OFN_NOCHANGEDIR = 0x0008,
  OFN_SHOWHELP = 0x0010, OFN_ENABLEHOOK = 0x0020, OFN_PATHMUSTEXIST = 0x0800, OFN_FILEMUSTEXIST = 0x1000,
};

// Extended errors.
enum : uint32_t {
  CDERR_STRUCTSIZE = 0x0001, CDERR_INITIALIZATION = 0x0002, CDERR_NOTEMPLATE = 0x0003,
  CDERR_NOHINSTANCE = 0x0004, CDERR_LOADSTRFAILURE = 0x0005, CDERR_FINDRESFAILURE = 0x0006,
  CDERR_LOADRESFAILURE = 0x0007, CDERR_LOCKRESFAILURE = 0x0008, CDERR_MEMALLOCFAILURE = 0x0009,
  CDERR_MEMLOCKFAILURE = 0x000A, CDERR_NOHOOK = 0x000B, FNERR_SUBCLASSFAILURE = 0x3001,
  FNERR_INVALIDFILENAME = 0x3002, FNERR_BUFFERTOOSMALL = 0x3003, CDERR_DIALOGFAILURE = 0xFFFF,
};

// Names of the messages a file dialog sends its hook (RegisterWindowMessage).
inline constexpr const char* FILEOKSTRING = "commdlg_FileNameOK";
inline constexpr const char* LBSELCHSTRING = "commdlg_LBSelChangedNotify";
inline constexpr const char* HELPMSGSTRING = "commdlg_help";
enum : uint16_t { CD_LBSELCHANGE = 0 };

// Standard controls of the file dialogs.
enum : int32_t { IDC_FD_OK = 1, IDC_FD_CANCEL = 2, IDC_FD_HELP = 1038, IDC_FD_TYPELABEL = 1089,
                 IDC_FD_DIRLABEL = 1090, IDC_FD_TYPES = 1136, IDC_FD_TYPESLABEL = 1137,
                 IDC_FD_NAME = 1152 };
// Notifications in the high word of WM_COMMAND's lParam.
enum : uint16_t { BN_CLICKED = 0, EN_CHANGE = 0x0300 };

// Nonzero when a file was chosen; 0 when the user cancelled or the dialog
// failed (CommDlgExtendedError tells which).
int16_t GetOpenFileName(OPENFILENAME* ofn);
int16_t GetSaveFileName(OPENFILENAME* ofn);
uint32_t CommDlgExtendedError();
