// Handles and small records shared by every stand-in module.
//
// Every handle is a small integer id into the headless world's tables; 0 is
// "none" everywhere.  A toolkit WINDOW and a native HWND of the same window are
// the same number, so GET_VALUE(win, ATTR_NATIVE_WINDOW) == win.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

using WINDOW = int32_t;     // toolkit window (dialog or control)
using HWND = int32_t;       // native window; same id space as WINDOW
using HMENU = int32_t;      // native menu
using HDC = int32_t;        // device context (painting is recorded)
using HGDIOBJ = int32_t;    // pen, brush, bitmap
using SLIST = int32_t;      // toolkit string list
using SLIST_ELT = int32_t;  // one element of a string list
using HEAP = int32_t;       // named heap of the heap module
using HMODULE = int32_t;    // run-time loaded module (handles below 32 are errors)
using HFILE = int32_t;      // file handle of OpenFile (-1 = error)

// Element data of a string list item: pointer-sized, so it can hold the
// address of a library record.
using SLIST_DATA = uintptr_t;

struct RCT {  // toolkit rectangle, in the toolkit's order
  int16_t top = 0, left = 0, bottom = 0, right = 0;
};
struct RECT {  // native rectangle
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};
struct POINT {
  int32_t x = 0, y = 0;
};

// One argument of a printf-style call (alerts, notes, questions): recorded as
// passed so that tests and the host transcript can show it.
using PlatArg = std::variant<int64_t, double, std::string>;
using PlatArgs = std::vector<PlatArg>;

namespace plat_detail {
inline PlatArg toArg(const char* s) { return std::string(s ? s : ""); }
inline PlatArg toArg(char* s) { return std::string(s ? s : ""); }
inline PlatArg toArg(const std::string& s) { return s; }
inline PlatArg toArg(double d) { return d; }
inline PlatArg toArg(float d) { return double(d); }
template <class T>
inline PlatArg toArg(T v) requires std::is_integral_v<T> { return int64_t(v); }
template <class... T>
inline PlatArgs args(T&&... a) { return PlatArgs{toArg(a)...}; }
}  // namespace plat_detail
