// Manager module QUORMGR of the package: alerts, notes and questions, help,
// host windows and requests to them, window registration, DBCS-aware string
// and path routines, data-file and format queries.  Routines are named by
// their ordinal.
#pragma once
#include "platform/types.h"

// ---- messages ------------------------------------------------------------
// The printf-style ordinals record their arguments as passed.
int16_t QUORMGR_msg(int ordinal, int16_t message, int16_t a, int16_t b, PlatArgs args);

template <class... T> int16_t QUORMGR_34(int16_t msg, int16_t a, int16_t b, T&&... args) {  // question
  return QUORMGR_msg(34, msg, a, b, plat_detail::args(args...));
}
template <class... T> int16_t QUORMGR_36(int16_t msg, int16_t a, int16_t b, T&&... args) {  // alert
  return QUORMGR_msg(36, msg, a, b, plat_detail::args(args...));
}
// flag 0 note, 1 question; returns the button (after a question 1 refuses)
template <class... T> int16_t QUORMGR_38(int16_t msg, int16_t flag, int16_t c, T&&... args) {
  return QUORMGR_msg(38, msg, flag, c, plat_detail::args(args...));
}
template <class... T> int16_t QUORMGR_42(int16_t msg, int16_t a, int16_t b, T&&... args) {  // warning
  return QUORMGR_msg(42, msg, a, b, plat_detail::args(args...));
}
template <class... T> int16_t QUORMGR_46(int16_t msg, int16_t a, int16_t b, T&&... args) {  // out of memory
  return QUORMGR_msg(46, msg, a, b, plat_detail::args(args...));
}
void QUORMGR_31();                                    // out-of-memory report
void QUORMGR_19(const char* text, int32_t zero);      // shows the text
void QUORMGR_25(int16_t one, int32_t helpTopic);      // shows help
int16_t QUORMGR_40();                                 // offers to save the data; 0 = cancelled
void QUORMGR_68();                                    // procedure 168's Cancel during shut-down
void QUORMGR_109(int16_t enable);                     // disables / enables the application

// ---- host windows and requests ---------------------------------------------
HWND QUORMGR_32(int16_t kind);                        // host window of kind 4, 5, 7, 9; 0 when none
void QUORMGR_43(WINDOW win, int16_t command);         // posts the command to the window
int32_t QUORMGR_47(HWND win, const void* block, int16_t a, int16_t b);  // 0 or less cancels
void QUORMGR_50(HWND target, int16_t request, int16_t length, const void* block, HWND from);
void QUORMGR_52(HWND target, int16_t request, int16_t length, const void* block, HWND from);
int16_t QUORMGR_69(WINDOW dialog, int16_t seven, int16_t dialogId);  // 0 = registration refused
void QUORMGR_72(WINDOW dialog);                       // ends the registration
int16_t QUORMGR_71();                                 // nonzero while the package shuts down
void QUORMGR_41(WINDOW dialog, int16_t id, int16_t first, int16_t last);  // CheckRadioButton
void QUORMGR_20(WINDOW dialog, int16_t controlId, int16_t zero);  // focus to that control
HWND QUORMGR_110();                                   // a host window whose caption is read

// ---- file and format queries -------------------------------------------------
int16_t QUORMGR_format(int ordinal, const char* path);  // 55..64, 115: nonzero = not that family
inline int16_t QUORMGR_55(const char* p) { return QUORMGR_format(55, p); }
inline int16_t QUORMGR_56(const char* p) { return QUORMGR_format(56, p); }
inline int16_t QUORMGR_57(const char* p) { return QUORMGR_format(57, p); }
inline int16_t QUORMGR_58(const char* p) { return QUORMGR_format(58, p); }
inline int16_t QUORMGR_59(const char* p) { return QUORMGR_format(59, p); }
inline int16_t QUORMGR_60(const char* p) { return QUORMGR_format(60, p); }
inline int16_t QUORMGR_61(const char* p) { return QUORMGR_format(61, p); }
inline int16_t QUORMGR_62(const char* p) { return QUORMGR_format(62, p); }
inline int16_t QUORMGR_63(const char* p) { return QUORMGR_format(63, p); }
inline int16_t QUORMGR_64(const char* p) { return QUORMGR_format(64, p); }
inline int16_t QUORMGR_115(const char* p) { return QUORMGR_format(115, p); }
int16_t QUORMGR_74(const char* path);                 // nonzero when the file exists
int16_t QUORMGR_48(const char* path);                 // nonzero when the text holds wildcards
int16_t QUORMGR_51(const char* path);                 // path class (-1, -2, -3 acted on)
// splits a path into its parts (each buffer may be null; sizes 3, 256, 9, 5)
void QUORMGR_131(const char* path, char* drive, char* dir, char* name, char* ext);
char* QUORMGR_140(char* dest, const char* oemPath, int16_t size);  // absolute form; null = failed

// ---- characters and texts (double-byte aware through the lead-byte table) ----
void QUORMGR_81(char* text);                          // upper-cases in place
int16_t QUORMGR_84(int16_t ch);                       // upper-cases one character
int16_t QUORMGR_85(int16_t ch);                       // nonzero: class A
int16_t QUORMGR_86(int16_t ch);                       // nonzero: class B (word characters)
int16_t QUORMGR_49(const char* hexDigits);            // the character "X'41'" digits encode
// scanf-style reading: %d fills an int, %c a char, %[...] a text buffer that
// must hold the whole text being read
int16_t QUORMGR_80(const char* text, const char* format, ...);
void QUORMGR_118(char* text, int16_t n);              // cuts to n characters, ends the text
char* QUORMGR_120(const char* text, int16_t ch);      // first occurrence or null
char* QUORMGR_121(const char* text, int16_t ch);      // last occurrence or null
char* QUORMGR_124(const char* text, const char* search);  // first occurrence or null
char* QUORMGR_123(char* dest, const char* src, int16_t n);  // appends first n-1 characters of src
char* QUORMGR_125(char* dest, const char* src, int16_t n);  // copies at most n-1, always ends dest
char* QUORMGR_126(const char* pos);                   // position of the next character
char* QUORMGR_127(const char* text, const char* pos); // position of the previous character
int16_t QUORMGR_128(const char* text, int16_t index); // index of the next character
int16_t QUORMGR_129(const char* text, int16_t length);  // index of the last whole char before length

// ---- exported data items of the manager module ---------------------------------
extern int16_t QUORMGR_DATA_33;       // nonzero: _VDISABLEDLGMENUS(0) also grays 188, 191, 269, 275, 283
extern const char* QUORMGR_DATA_65;   // path of the variable-sets file
extern int16_t QUORMGR_DATA_66;       // chart-font flag
extern HWND QUORMGR_DATA_70;          // the frame window
