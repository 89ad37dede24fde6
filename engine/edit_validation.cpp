// Validation of edit texts: character by character while the user types (by
// the edit's validation kind), and as a whole before OK and Continue (format,
// range and the rules against a partner edit); actions 117 and 147.
#include <array>
#include <optional>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/host_texts.h"
#include "engine/proc_lookup.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"
#include "quordlg/events.h"
#include "quordlg/syntax.h"

namespace {

constexpr int16_t kSignAllowed = 0x20;
constexpr int16_t kLessThanPartner = 0x10;
constexpr int16_t kNotAbovePartner = 0x80;
constexpr int16_t kDiffersFromPartner = 0x100;

bool isDigit(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= '0' && u <= '9';
}

bool isSign(char c) { return c == '+' || c == '-'; }

// Kind of a validation word: its low four bits taken as a signed value, so
// that 8 to 15 count as "none".
int kindOf(int32_t word) {
  const int k = int(word & 0xF);
  return k >= 8 ? k - 16 : k;
}

// The reserved words a variable name may not be, compared exactly.
constexpr const char* kReserved[] = {"ALL", "AND", "BY", "EQ", "GE", "GT", "        ", "LE", "LT", "NE", "NOT",
                                     "OR", "TO", "WITH", "$CASENUM", "$SYSMIS", "$JDATE", "$DATE", "$TIME",
                                     "$LENGTH", "$WIDTH"};

// One character set of variable names, read from its string resource into a
// 100-byte buffer; a missing resource shows alert 1078 and gives the empty set.
std::string nameCharSet(int32_t resource) { return hostText(resource, 100).value_or(std::string()); }

bool inSet(const std::string& set, char c) { return c != '\0' && set.find(c) != std::string::npos; }

// The text with the edit's decimal character made a '.'.
std::string normalisedNumber(const std::string& text) {
  std::string t = text;
  if (const char* at = QUORMGR_120(t.c_str(), static_cast<unsigned char>(_CDECIMAL)))
    t[size_t(at - t.c_str())] = '.';
  return t;
}

// A decimal number filling the whole text (blanks around it allowed, one
// leading sign); false for anything else.
bool parseDecimal(const std::string& text, double* value) {
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  bool negative = false;
  if (b < e && isSign(text[b])) {
    negative = text[b] == '-';
    ++b;
  }
  // digits with at most one point and at least one digit: no "nan", "inf",
  // exponents or hexadecimal forms, which the conversion alone would take
  size_t digits = 0, points = 0;
  for (size_t i = b; i < e; ++i) {
    if (isDigit(text[i])) ++digits;
    else if (text[i] == '.' && ++points == 1) continue;
    else return false;
  }
  if (digits == 0) return false;
  double v = 0;
  const auto r = std::from_chars(text.data() + b, text.data() + e, v, std::chars_format::fixed);
  if (r.ec != std::errc() || r.ptr != text.data() + e) return false;
  *value = negative ? -v : v;
  return true;
}

// A whole number filling the text that fits in 32 bits.
bool parseInteger(const std::string& text, int32_t* value) {
  size_t e = text.size();
  while (e > 0 && text[e - 1] == ' ') --e;
  size_t b = 0;
  while (b < e && text[b] == ' ') ++b;
  if (b < e && isSign(text[b])) ++b;
  if (b >= e) return false;
  for (size_t i = b; i < e; ++i)
    if (!isDigit(text[i])) return false;
  return _BPARSEINT32(text.substr(0, e).c_str(), value) != 0;
}

struct EditPlace {
  ProcImage* image = nullptr;
  int32_t index = -1;  // vector index
};

EditPlace placeOf(int32_t p, const ControlVector* v) {
  EditPlace at;
  ProcImage* img = imageOf(p);
  if (img == nullptr) return at;
  const std::optional<size_t> index = indexIn(img->vectors, v);
  if (!index) return at;
  at.image = img;
  at.index = int32_t(*index);
  return at;
}

void selectWholeText(int32_t p, int32_t id) {
  if (const WINDOW w = _GETCTLWINDOW(p, id)) WIN_SELECT_ITEM_TEXT(w, 0, 32767);
}

// The vector of a control of a dialog: the first active copy with that id,
// else the first copy of it; null when the dialog has none.
ControlVector* dialogEdit(ProcImage& img, const DialogRecord& d, int32_t id) {
  ControlVector* any = nullptr;
  const VectorSpan s = vectorsOf(img, d);
  for (size_t i = s.first; i < s.end; ++i) {
    ControlVector& v = img.vectors[i];
    if (v.id != id || v.kind != Kind::Edit) continue;
    if (v.layer > 0) return &v;
    if (any == nullptr) any = &v;
  }
  return any;
}

}  // namespace

int16_t _DIVART(std::string_view name, int16_t* position) {
  if (position != nullptr) *position = -1;
  const size_t length = name.size();
  if (length < 1 || length > 8) return 3;
  const std::string inner = nameCharSet(4650);
  const std::string first = nameCharSet(4651);
  const std::string last = nameCharSet(4652);
  if (!inSet(first, name[0])) return 6;
  if (!inSet(last, name[length - 1])) return 7;
  for (size_t i = 1; i < length; ++i) {
    if (inSet(inner, name[i])) continue;
    size_t j = i;
    while (j < length && name[j] == ' ') ++j;
    if (j >= length) break;
    if (position != nullptr) *position = int16_t(i);
    return 4;
  }
  for (const char* r : kReserved)
    if (name == r) return 5;
  if (name[0] == '#') return 1;
  if (name[0] == '$') return 2;
  return 0;
}

extern "C" {

int16_t _DIVART(const int16_t* length, const char* name, int16_t* position) {
  if (position != nullptr) *position = -1;
  if (length == nullptr || name == nullptr) return 3;
  if (*length < 1 || *length > 8) return 3;
  // the given length never reaches past the name's end
  const size_t real = strnlen(name, size_t(*length));
  if (real < size_t(*length)) return 3;
  return _DIVART(std::string_view(name, real), position);
}

int16_t _ISVALIDVARNAME(const char* text) {
  if (text == nullptr) return 0;
  return _DIVART(std::string_view(text), nullptr) == 0 ? 1 : 0;
}

int16_t _HASNUMBERPART(const char* text) {
  if (text == nullptr) return 0;
  const char* t = isSign(text[0]) ? text + 1 : text;
  if (t[0] == '\0' || std::strcmp(t, ".") == 0) return 0;
  return 1;
}

int16_t _VALIDATESTRING(const char* text, int32_t word) {
  if (text == nullptr || text[0] == '\0') return 1;
  const int kind = kindOf(word);
  if (kind <= 0) return 1;
  switch (kind) {
    case 1: return _ISVALIDVARNAME(text);
    case 2:
      for (const char* c = text; *c; ++c)
        if (QUORMGR_85(int16_t(static_cast<unsigned char>(*c))) == 0) return 0;
      return 1;
    case 3:
      for (const char* c = text; *c; ++c)
        if (QUORMGR_86(int16_t(static_cast<unsigned char>(*c))) == 0) return 0;
      return 1;
    default: break;
  }
  const char* c = text;
  if ((word & kSignAllowed) != 0 && isSign(*c)) ++c;
  const bool integer = kind == 6 || kind == 7;
  int points = 0;
  for (; *c; ++c) {
    if (isDigit(*c)) continue;
    if (!integer && *c == _CDECIMAL && ++points == 1) continue;
    return 0;
  }
  return 1;
}

int16_t _CHECKEDITVALUE(DialogRecord* dialog, ControlVector* edit, ControlVector* partner, int32_t p) {
  const EditPlace at = placeOf(p, edit);
  if (at.image == nullptr) return 1;
  const ValueRecord* cur = _CURRENTVALUERECORD(p, at.index);
  if (edit->workingInUse == 0 || cur == nullptr || cur->enabled == 0 || cur->text.s.empty()) return 1;

  const int16_t word = cur->validation;
  const int kind = kindOf(word);
  const std::string& text = cur->text.s;
  const ValueRecord* other = nullptr;
  if (partner != nullptr) {
    const EditPlace pat = placeOf(p, partner);
    if (pat.image != nullptr && partner->workingInUse != 0) {
      const ValueRecord* r = _CURRENTVALUERECORD(p, pat.index);
      if (r != nullptr && r->enabled != 0) other = r;
    }
  }

  int16_t error = 0;
  if (kind == 3 && (word & kDiffersFromPartner) != 0) {
    if (partner == nullptr) {
      QUORMGR_36(3346, 0, 0, "SUP002");
    } else if (other != nullptr && other->text.s == text) {
      const bool firstOf47 = p == 47 && dialog != nullptr && !at.image->dialogs.empty() &&
                             dialog == &at.image->dialogs.front();
      error = firstOf47 ? 4080 : 1109;
    }
  }

  const bool numeric = kind >= 4 && kind <= 7;
  const bool integer = kind == 6 || kind == 7;
  double real = 0;
  int32_t whole = 0;
  if (error == 0 && numeric) {
    // the number part first, for every numeric kind: a lone sign or point is
    // "not a number", never "out of range"
    const std::string n = normalisedNumber(text);
    if (_HASNUMBERPART(n.c_str()) == 0) {
      error = 1108;
    } else if (integer ? !parseInteger(n, &whole) : !parseDecimal(n, &real)) {
      error = 1108;
    } else if (kind == 5) {
      const float v = static_cast<float>(real);
      if (v < edit->rangeLow() || v > edit->rangeHigh()) error = 1010;
    } else if (kind == 7) {
      if (whole < edit->i32(0) || whole > edit->i32(4)) error = 1010;
    }
  }

  // pair rules: only for numbers, and only while nothing failed so far
  if (error == 0 && numeric && (word & (kLessThanPartner | kNotAbovePartner | kDiffersFromPartner)) != 0) {
    if (partner == nullptr) {
      QUORMGR_36(3346, 0, 0, "SUP002");
    } else if (other != nullptr && !other->text.s.empty()) {
      const std::string pn = normalisedNumber(other->text.s);
      int cmp = 0;  // partner against this: -1 below, 0 equal, 1 above
      bool comparable = false;
      if (integer) {
        int32_t pv = 0;
        if (parseInteger(pn, &pv)) {
          comparable = true;
          cmp = pv < whole ? -1 : (pv > whole ? 1 : 0);
        }
      } else {
        double pv = 0;
        if (parseDecimal(pn, &pv)) {
          comparable = true;
          const float a = static_cast<float>(pv), b = static_cast<float>(real);
          cmp = a < b ? -1 : (a > b ? 1 : 0);
        }
      }
      if (comparable) {
        if ((word & kLessThanPartner) != 0 && cmp <= 0) error = 1011;
        else if ((word & kNotAbovePartner) != 0 && cmp < 0) error = 1084;
        else if ((word & kDiffersFromPartner) != 0 && cmp == 0) error = 1085;
      }
    }
  }

  if (error == 0) return 1;
  QUORMGR_36(error, 0, 0);
  selectWholeText(p, edit->id);
  return 0;
}

int16_t _CHECKREQUIREDEDITS(DialogRecord* dialog, int32_t p) {
  if (dialog == nullptr || !procInTable(p)) return 1;
  ProcImage* img = _PROCEDUREVECTOR[p].image.get();
  if (img == nullptr) return 1;
  const VectorSpan s = vectorsOf(*img, *dialog);
  for (size_t i = s.first; i < s.end; ++i) {
    ControlVector& v = img->vectors[i];
    // every copy, hidden layer copies too: a value the user left on another
    // layer is submitted as well
    if (v.kind != Kind::Edit) continue;
    ControlVector* partner = dialogEdit(*img, *dialog, v.id + 1);
    if (_CHECKEDITVALUE(dialog, &v, partner, p) == 0) return 0;
    // a check may not change the image, but an alert's host could: stay safe
    if (_PROCEDUREVECTOR[p].image.get() != img) return 1;
  }
  return 1;
}

void _VALIDATERANGE(const OpWords& w, int32_t p) {
  if (!procInTable(p)) return;
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  ProcImage* img = rec.image.get();
  const int32_t id = w.p(1);
  const int32_t vi = _LGETCTLINDEXINPROCVEC(p, id);
  if (img == nullptr || vi < 0 || img->vectors[size_t(vi)].kind != Kind::Edit) {
    QUORMGR_36(1068, 0, 0, id);
    return;
  }
  if (w.p(2) != 0) {
    const int32_t gi = _LGETCTLINDEXINPROCVEC(p, w.p(2));
    if (gi >= 0) {
      const ValueRecord* g = _CURRENTVALUERECORD(p, gi);
      if (g == nullptr || g->enabled == 0 || g->value == 0) return;
    }
  }
  ControlVector* edit = &img->vectors[size_t(vi)];
  DialogRecord* dialog = dialogOfVector(*img, size_t(vi));
  ControlVector* partner = nullptr;
  const int32_t pi = _LGETCTLINDEXINPROCVEC(p, id + 1);
  if (pi >= 0 && img->vectors[size_t(pi)].kind == Kind::Edit) partner = &img->vectors[size_t(pi)];

  ValueRecord* cur = _CURRENTVALUERECORD(p, vi);
  const int16_t oldKind = cur != nullptr ? cur->validation : 0;
  const std::array<uint8_t, 8> oldRange = edit->kindData;
  if (w.p(3) != 0 && cur != nullptr) {
    cur->validation = w.p(3);
    const int k = kindOf(w.p(3));
    std::array<uint8_t, 8>& d = edit->kindData;
    auto put32 = [&](int off, uint32_t v) {
      for (int b = 0; b < 4; ++b) d[size_t(off + b)] = uint8_t(v >> (8 * b));
    };
    if (k == 5) {
      float lo = float(w.p(4)), hi = float(w.p(5));
      uint32_t bl = 0, bh = 0;
      std::memcpy(&bl, &lo, 4);
      std::memcpy(&bh, &hi, 4);
      put32(0, bl);
      put32(4, bh);
    } else if (k == 7) {
      put32(0, uint32_t(int32_t(w.p(4))));
      put32(4, uint32_t(int32_t(w.p(5))));
    }
  }
  const uint64_t generation = img->generation;
  const int16_t ok = _CHECKEDITVALUE(dialog, edit, partner, p);
  if (ok == 0) rec.stop = 1;
  // put the edit's own kind and range back (unless the image went away)
  if (rec.image.get() == img && img->generation == generation) {
    img->vectors[size_t(vi)].kindData = oldRange;
    if (ValueRecord* again = _CURRENTVALUERECORD(p, vi)) again->validation = oldKind;
  }
}

void _VERIFYFORMAT(const OpWords& w, int32_t p) {
  if (!procInTable(p)) return;
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  const int32_t id = w.p(1);
  const int32_t vi = _LGETCTLINDEXINPROCVEC(p, id);
  if (vi < 0) {
    QUORMGR_36(1068, 0, 0, id);
    return;
  }
  int32_t gi = -1;
  if (w.p(2) != 0) {
    gi = _LGETCTLINDEXINPROCVEC(p, w.p(2));
    if (gi < 0) {
      QUORMGR_36(1068, 0, 0, int32_t(w.p(2)));
      return;
    }
  }
  const ProcImage* img = rec.image.get();
  const Kind kind = img->vectors[size_t(vi)].kind;
  const ValueRecord* cur = _CURRENTVALUERECORD(p, vi);
  if ((kind != Kind::Edit && kind != Kind::Static) || cur == nullptr) {
    QUORMGR_36(3346, 0, 0);
    return;
  }
  // no guard: the check runs; a guard (wherever it stands) runs it only while
  // its value is nonzero
  if (gi >= 0) {
    const ValueRecord* g = _CURRENTVALUERECORD(p, gi);
    if (g == nullptr || g->value == 0) return;
  }
  static constexpr int kOrdinal[11] = {0, 62, 58, 60, 59, 55, 57, 56, 63, 64, 61};
  static constexpr int32_t kName[11] = {0, 1131, 1132, 1133, 1134, 1135, 1136, 1137, 1138, 1139, 1142};
  const int16_t family = w.p(3);
  if (family < 1 || family > 10) return;
  const std::string text = cur->text.s;
  if (QUORMGR_format(kOrdinal[family], text.c_str()) == 0) return;
  char name[50] = {};
  if (GET_RES_STR(kName[family], name, int32_t(sizeof name)) == nullptr) {
    QUORMGR_36(1078, 0, 0, kName[family]);
    name[0] = '\0';
  }
  QUORMGR_36(1130, 0, 0, text, std::string(name));
  rec.stop = 1;
}

}  // extern "C"
