// The constraint part of the nonlinear regression command: the definitions
// of the numbered variables that stand for the constraints not linear in the
// parameters (special type 8) and the bounds of every constraint (type 9),
// with the test that tells a linear expression from another.
//
// The constraints are the kept items of procedure 36's list 280; the
// procedure's module gives each item a constraint record as its type-10
// attribute.  Check box 240 of the same procedure, when set, turns the whole
// constraint part off.
#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host_texts.h"
#include "engine/library_state.h"
#include "engine/proc_lookup.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"
#include "quordlg/syntax.h"

namespace {

constexpr int32_t kNlrProc = 36;
constexpr int32_t kNoConstraintsBox = 240;
constexpr int32_t kConstraintList = 280;
constexpr int16_t kConstraintAttribute = 10;

// The lead text: the host's text taken literally, with "%%" read as "%".
std::string literal(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
  }
  return out;
}

// The kept value of a control of procedure 36; null after alert 1068 with the
// id when the procedure or the control is missing.
const ValueRecord* keptOf(int32_t id) {
  const int32_t vi = procInTable(kNlrProc) && _PROCEDUREVECTOR[kNlrProc].image ? _LGETCTLINDEXINPROCVEC(kNlrProc, id) : -1;
  ProcRecord& rec = _PROCEDUREVECTOR[kNlrProc];
  if (vi < 0 || !rec.kept || size_t(vi) >= rec.kept->rec.size()) {
    QUORMGR_36(1068, 0, 0, id);
    return nullptr;
  }
  return &rec.kept->rec[size_t(vi)];
}

// The texts both generators use.
struct Texts {
  std::string lead;       // G
  std::string stem;       // of the numbered names
  std::string relBase;    // D, the text between name and expression
};

// The constraint list when the constraint part is wanted: null when box 240
// is set or either control is missing (alerted).
SLIST constraintList() {
  const ValueRecord* box = keptOf(kNoConstraintsBox);
  if (box == nullptr || box->value != 0) return 0;
  const ValueRecord* list = keptOf(kConstraintList);
  return list != nullptr ? list->list.get() : 0;
}

const ConstraintRecord* constraintAt(SLIST list, SLIST_ELT e) {
  SLIST_DATA data = 0;
  SLIST_GET(list, e, &data);
  return _CONSTRAINTOF(reinterpret_cast<const VlElementHeader*>(data));
}

// The numbered name of constraint n: the stem cut so that the name is as
// long as the stem, then n; just the digits when n has as many digits as the
// stem has characters, or more.
std::string numberedName(const std::string& stem, int32_t n) {
  const std::string digits = std::to_string(n);
  const int32_t keep = std::max<int32_t>(0, int32_t(stem.size()) - int32_t(digits.size()));
  std::vector<char> name(stem.size() + digits.size() + 1, '\0');
  QUORMGR_123(name.data(), stem.c_str(), int16_t(keep + 1));
  return std::string(name.data()) + digits;
}

// The relation's text: host text 4553 plus the code; nullopt after 1078.
std::optional<std::string> relationText(int16_t code) { return hostText(4553 + code, 5); }

// The bound with its first decimal character read as ".".
std::string boundText(const std::string& bound) {
  std::string t = bound;
  const size_t i = t.find(_CDECIMAL);
  if (i != std::string::npos) t[i] = '.';
  return t;
}

// The finished text as a piece of the syntax heap; a text that no block can
// hold stops the generation with alert 3376.
char* finish(const std::string& text) {
  if (text.empty()) return nullptr;
  return _SYNTAXPIECE(text, "NLRSyn");
}

bool tooLong(const std::string& text) { return text.size() + 1 > size_t(kBlockLimit); }

char* stopTooLong() {
  QUORMGR_36(3376, 0, 0);
  _BABORT = 1;
  return nullptr;
}

// ---- the linearity test ---------------------------------------------------------------

// Whether the character at p (one or two bytes) is one of the set's.
bool inSet(const char* p, size_t len, const std::string& set) {
  if (len == 1) return std::memchr(set.data(), *p, set.size()) != nullptr;
  return set.find(std::string_view(p, len)) != std::string::npos;
}

size_t charLength(const char* p) {
  const char* next = QUORMGR_126(p);
  return next != nullptr && next > p ? size_t(next - p) : 1;
}

// The record's own routines, by which a type-10 attribute is known to hold one.
ConstraintRecord* newConstraint() {
  void* block = _DLGMALLOC(uint16_t(sizeof(ConstraintRecord)), "NLRCON");
  return block == nullptr ? nullptr : new (block) ConstraintRecord();
}

}  // namespace

extern "C" {

void _FREECONSTRAINT(void* record) {
  if (record == nullptr) return;
  static_cast<ConstraintRecord*>(record)->~ConstraintRecord();
  _DLGFREE(record);
}

void* _COPYCONSTRAINT(void* record) {
  if (record == nullptr) return nullptr;
  ConstraintRecord* copy = newConstraint();
  if (copy == nullptr) return nullptr;
  *copy = *static_cast<const ConstraintRecord*>(record);
  return copy;
}

int16_t _NLRISLINEAR(const char* expression) {
  if (expression == nullptr) return 0;
  std::string stripped;
  for (const char* p = expression; *p != '\0'; ++p)
    if (*p != ' ' && *p != '\t') stripped += *p;
  if (stripped.size() > 0x7FFF) return 0;  // beyond any text the normalisation takes
  char* copy = static_cast<char*>(_DLGMALLOC(uint16_t(stripped.size() + 1), "NLRLIN"));
  if (copy == nullptr) {
    QUORMGR_31();
    return 0;
  }
  std::memcpy(copy, stripped.c_str(), stripped.size() + 1);
  QUORMGR_118(copy, int16_t(stripped.size()));
  const std::string text(copy);
  _DLGFREE(copy);

  const std::optional<std::string> operands = hostText(4650, 100);
  const std::optional<std::string> starts = hostText(4651, 100);
  if (!operands || !starts || text.empty()) return 0;

  const char* p = text.c_str();
  const size_t firstLen = charLength(p);
  if (!inSet(p, firstLen, *starts) && !(*p >= '0' && *p <= '9') && *p != '-' && *p != '+') return 0;

  // Walk operands and operator runs.  A run without "*" ends a term; within a
  // term at most one factor may start with a parameter character.
  int32_t parameterFactors = 0;
  while (*p != '\0') {
    size_t len = charLength(p);
    if (inSet(p, len, *operands)) {
      if (inSet(p, len, *starts) && ++parameterFactors > 1) return 0;
      while (*p != '\0' && inSet(p, (len = charLength(p)), *operands)) p += len;
      continue;
    }
    bool product = false;
    char previous = 0;
    while (*p != '\0' && !inSet(p, (len = charLength(p)), *operands)) {
      if (len != 1 || (*p != '+' && *p != '-' && *p != '*')) return 0;
      if (*p == '*') {
        if (previous == '*') return 0;  // a power
        product = true;
      }
      previous = *p;
      ++p;
    }
    if (!product) parameterFactors = 0;
  }
  return 1;
}

char* _NLRDEFINESYNTAX(int32_t proc) {
  (void)proc;  // always procedure 36
  const SLIST list = constraintList();
  if (list == 0) return nullptr;
  const std::optional<std::string> opening = hostText(4646, 30), leadText = hostText(4630, 3),
                                   before = hostText(3345, 20), stem = hostText(4631, 20),
                                   between = hostText(4553, 3), each = hostText(3041, 3);
  if (!opening || !leadText || !before || !stem || !between || !each) return nullptr;
  const std::string lead = literal(*leadText);

  std::string text;
  int32_t n = 1;
  for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e)) {
    const ConstraintRecord* c = constraintAt(list, e);
    if (c == nullptr || _NLRISLINEAR(c->expression.c_str()) != 0) continue;
    if (text.empty()) text = lead + "  " + *opening;
    text += *each + lead + *before + numberedName(*stem, n) + " " + *between + c->expression;
    if (tooLong(text)) return stopTooLong();
    ++n;
  }
  return finish(text);
}

char* _NLRBOUNDSSYNTAX(int32_t proc) {
  (void)proc;  // always procedure 36
  const SLIST list = constraintList();
  if (list == 0) return nullptr;
  const std::optional<std::string> opening = hostText(4647, 20), leadText = hostText(4630, 3),
                                   stem = hostText(4631, 20), between = hostText(4648, 3);
  if (!opening || !leadText || !stem || !between) return nullptr;
  const std::string lead = literal(*leadText);

  std::string text;
  int32_t n = 1;
  for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e)) {
    const ConstraintRecord* c = constraintAt(list, e);
    if (c == nullptr) continue;
    const std::optional<std::string> relation = relationText(c->relation);
    if (!relation) return nullptr;
    if (text.empty()) text = lead + "  " + *opening;
    else text += *between + " ";
    if (_NLRISLINEAR(c->expression.c_str()) != 0) {
      text += c->expression + " " + *relation + " " + boundText(c->bound);
    } else {
      text += numberedName(*stem, n) + "_ " + *relation + " " + boundText(c->bound);
      ++n;
    }
    if (tooLong(text)) return stopTooLong();
  }
  return finish(text);
}

VlAttributeNode* _ATTACHCONSTRAINT(VlElementHeader* element, const char* expression, int16_t relation,
                                   const char* bound) {
  if (element == nullptr) return nullptr;
  ConstraintRecord* record = newConstraint();
  if (record == nullptr) return nullptr;
  record->expression = expression != nullptr ? expression : "";
  record->relation = relation;
  record->bound = bound != nullptr ? bound : "";
  void* block = _DLGMALLOC(uint16_t(sizeof(VlAttributeNode)), "NLRATTR");
  if (block == nullptr) {
    _FREECONSTRAINT(record);
    return nullptr;
  }
  auto* node = new (block) VlAttributeNode();
  node->free = _FREECONSTRAINT;
  node->copy = _COPYCONSTRAINT;
  node->data = record;
  node->type = kConstraintAttribute;
  return _INSERTVLNODE(element, node);
}

const ConstraintRecord* _CONSTRAINTOF(const VlElementHeader* element) {
  const VlAttributeNode* n = _LOCATEVLNODE(element, kConstraintAttribute);
  if (n == nullptr || n->data == nullptr || n->free != _FREECONSTRAINT) return nullptr;
  return static_cast<const ConstraintRecord*>(n->data);
}

}  // extern "C"
