// List editing: recode value items, insert positions of ordered lists, the
// removal of a transferred selection, and the type-mark getters.
#include <charconv>
#include <cstring>
#include <new>
#include <string>

#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"
#include "quordlg/recode_actions.h"

namespace {

int16_t classOfForm(int16_t form) { return form <= 2 ? 0 : form <= 5 ? 3 : 6; }

RecodeValueData* recodeOf(SLIST list, SLIST_ELT item) {
  if (list == 0 || item == 0) return nullptr;
  SLIST_DATA data = 0;
  SLIST_GET(list, item, &data);
  return reinterpret_cast<RecodeValueData*>(data);
}

RecodeValueData* newRecode(int16_t cls) {
  void* block = _DLGMALLOC(uint16_t(sizeof(RecodeValueData)), "CRSD1");
  if (block == nullptr) return nullptr;
  void* word = _DLGMALLOC(uint16_t(sizeof(int16_t)), "CRSD2");
  if (word == nullptr) {
    _DLGFREE(block);
    return nullptr;
  }
  auto* r = new (block) RecodeValueData;
  r->free = _FREERECODEVALUEITEM;
  r->copy = _COPYRECODEVALUEITEM;
  r->cls = new (word) int16_t(cls);
  return r;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A decimal number at the start of text, "." as the decimal point whatever
// the locale; 0 when there is none.
double leadingNumber(const char* text) {
  while (isBlank(*text)) ++text;
  if (*text == '+') ++text;
  double v = 0;
  std::from_chars(text, text + std::strlen(text), v);
  return v;
}

// A window line, read as at most 100 characters.
std::string lineOf(WINDOW win, int32_t i) {
  char buf[101] = {};
  WIN_LIST_GET_ELT(win, i, buf, int32_t(sizeof buf));
  buf[sizeof buf - 1] = 0;
  return buf;
}

struct Triple {
  int32_t a = 0, b = 0, c = 0;
  bool operator>(const Triple& o) const {
    if (a != o.a) return a > o.a;
    if (b != o.b) return b > o.b;
    return c > o.c;
  }
};

Triple tripleOf(const char* text) {
  Triple t;
  _PARSENUMBERTRIPLE(text, &t.a, &t.b, &t.c);
  return t;
}

}  // namespace

extern "C" {

RecodeValueData* _NEWRECODEVALUEITEM(int16_t form) { return newRecode(classOfForm(form)); }

void _FREERECODEVALUEITEM(SLIST list, SLIST_ELT item) {
  RecodeValueData* r = recodeOf(list, item);
  if (r == nullptr) return;
  if (r->cls != nullptr) _DLGFREE(r->cls);
  r->~RecodeValueData();
  _DLGFREE(r);
}

SLIST_DATA _COPYRECODEVALUEITEM(SLIST list, SLIST_ELT item) {
  const RecodeValueData* src = recodeOf(list, item);
  if (src == nullptr) return 0;
  RecodeValueData* r = newRecode(src->cls != nullptr ? *src->cls : 0);
  if (r == nullptr) return 0;
  r->free = src->free;
  r->copy = src->copy;
  return reinterpret_cast<SLIST_DATA>(r);
}

int32_t _ADDRECODEVALUEITEM(int16_t form, int32_t listId, const char* oldText, int32_t proc, int16_t replace) {
  const int32_t vi = _LGETCTLINDEXINPROCVEC(proc, listId);
  ValueRecord* value = vi >= 0 ? _CURRENTVALUERECORD(proc, vi) : nullptr;
  if (value == nullptr) {
    QUORMGR_36(3346, 0, 0, "UTL007");
    return -1;
  }
  const SLIST list = value->list.get();
  // the item being replaced: the window's selection, -1 when there is none
  int32_t replaced = -1;
  if (replace != 0) {
    const WINDOW win = _GETCTLWINDOW(proc, listId);
    if (win != 0) replaced = WIN_LIST_GET_SEL_INDEX(win);
  }
  char sep[kRecodeSeparatorCapacity] = {};
  if (GET_RES_STR(3324, sep, int32_t(sizeof sep)) == nullptr) {
    QUORMGR_36(1078, 0, 0, 3324);
    return -1;
  }
  if (list == 0 || SLIST_COUNT(list) == 0) return 0;
  const int16_t group = classOfForm(form);
  const std::string old = oldText != nullptr ? oldText : "";
  const size_t sepLen = std::strlen(sep);
  int32_t i = 0;
  for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e), ++i) {
    SLIST_DATA data = 0;
    const char* t = SLIST_GET(list, e, &data);
    std::string part = t != nullptr ? t : "";
    if (sepLen > 0) {
      const size_t at = part.find(sep);
      if (at != std::string::npos) part.resize(at);
    }
    const auto* r = reinterpret_cast<const RecodeValueData*>(data);
    const int16_t cls = r != nullptr && r->cls != nullptr ? *r->cls : 0;
    if (part == old || (form == 6 && cls == 6)) {
      if (replace != 0 && i == replaced) continue;
      return -1;
    }
    if (cls > group) return i;
  }
  if (replace != 0 && replaced >= 0) return replaced;
  return i;
}

// Items "1", "2", "2", "5" and text "2" give 3: a new item goes after equal ones.
int32_t _FINDNUMERICINSERTPOS(WINDOW listWindow, const char* text) {
  if (listWindow == 0) return -1;
  const double v = leadingNumber(text != nullptr ? text : "");
  const int32_t n = WIN_LIST_COUNT_ALL(listWindow);
  for (int32_t i = 0; i < n; ++i)
    if (leadingNumber(lineOf(listWindow, i).c_str()) > v) return i;
  return -1;
}

int32_t _FINDTRIPLEINSERTPOS(WINDOW listWindow, const char* text) {
  if (listWindow == 0) return -1;
  const Triple t = tripleOf(text != nullptr ? text : "");
  const int32_t n = WIN_LIST_COUNT_ALL(listWindow);
  for (int32_t i = 0; i < n; ++i)
    if (tripleOf(lineOf(listWindow, i).c_str()) > t) return i;
  return -1;
}

// "12 3-45" gives 12, 3 and 45: a number, blanks, a number, a hyphen and a
// number.  A number that is missing reads as 0.
void _PARSENUMBERTRIPLE(const char* text, int32_t* first, int32_t* second, int32_t* third) {
  char buf[512] = {};
  if (text != nullptr) {
    std::strncpy(buf, text, sizeof buf - 1);
  }
  const char* p = buf;
  auto digits = [&p]() {
    char num[16] = {};
    size_t n = 0;
    while (*p >= '0' && *p <= '9') {
      if (n < sizeof num - 1) num[n++] = *p;
      ++p;
    }
    return _SAFEATOL(num);
  };
  auto skipOne = [&p]() {
    if (*p != 0) ++p;
  };
  while (isBlank(*p)) ++p;
  const int32_t a = digits();
  skipOne();
  while (isBlank(*p)) ++p;
  const int32_t b = digits();
  skipOne();
  while (isBlank(*p) || *p == '-') ++p;
  const int32_t c = digits();
  if (first != nullptr) *first = a;
  if (second != nullptr) *second = b;
  if (third != nullptr) *third = c;
}

// The selection of the first list's window, taken as a list of line indexes,
// is let go without touching any item's data: the items it names belong to
// the control's value list, which must keep them.
void _VREMOVEVARSFROMLIST(int32_t listId, int32_t secondListId, int32_t proc) {
  if (_LGETCTLINDEXINPROCVEC(proc, secondListId) < 0) {
    QUORMGR_36(1068, 0, 0, secondListId);
    return;
  }
  const WINDOW win = _GETCTLWINDOW(proc, listId);
  if (win == 0) return;
  const SLIST sel = WIN_LIST_GET_SEL(win);
  if (sel != 0) SLIST_DISPOSE(sel);
}

int16_t _GETNUMVARDISPLAYCHAR(char* mark) {
  if (mark) *mark = _CNUMIDCHAR;
  return 0;
}
int16_t _GETSSTRVARDISPLAYCHAR(char* mark) {
  if (mark) *mark = _CSSTRIDCHAR;
  return 0;
}
int16_t _GETLSTRVARDISPLAYCHAR(char* mark) {
  if (mark) *mark = _CLSTRIDCHAR;
  return 0;
}

}  // extern "C"
