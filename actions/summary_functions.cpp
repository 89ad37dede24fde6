// Summary-function items of the aggregate and chart dialogs.
//
// An aggregate item is the source variable's name alone (new), or
//   TARGET = KEY(SOURCE [A1 [A2]])  or  TARGET 'label' = KEY(SOURCE [A1 [A2]]);
// a chart item is the variable's name alone, or KEY(V), KEY(A1)(V) or
// KEY(A1 A2)(V).  Each item keeps on its element a type-0 attribute holding
// the radio button of its function, so that the function sub-dialog reopens
// on it.  Arguments are kept with "." as the decimal separator.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "action_support.h"
#include "list_support.h"
#include "engine/host_texts.h"
#include "quordlg/control_helpers.h"
#include "quordlg/control_state.h"
#include "quordlg/interpreter.h"
#include "quordlg/report.h"
#include "quordlg/summary_actions.h"
#include "quordlg/syntax.h"

namespace {

using act::Ctl;

constexpr int32_t kPlainBase = 9000;  // list id above it: the list id + 9000, plain mode

// Aggregate dialogs.
constexpr int32_t kAggregateProc = 6;
constexpr int32_t kTargetList = 130;     // second list of the aggregate dialogs
constexpr int32_t kAggFirstRadio = 240;  // first function button, default of a new item
constexpr int32_t kAggBoxedFn = 243;     // function whose keyword selects the two boxes
constexpr int32_t kAggBoxA = 260, kAggBoxB = 265;
constexpr int32_t kAggOneArg = 275, kAggFirstArg = 285, kAggSecondArg = 286;
constexpr int32_t kKeyBoxA = 1616, kKeyBoxB = 1615, kKeyBoxBoth = 1617;

// Chart dialogs.
constexpr int32_t kChartFirstRadio = 160;
constexpr int32_t kChartAltDefault = 164;  // default function of procedures 126, 127, 131, 132
constexpr int32_t kChartBoxFnA = 161, kChartBoxFnB = 172, kChartBox = 199;
constexpr int32_t kChartBoxKey = 3416;

constexpr size_t kTargetMax = 8;  // bytes of a target name made here
constexpr int32_t kLastSuffix = 9999;

constexpr auto npos = std::string::npos;

std::string resourceText(int32_t number, int32_t room, bool* found = nullptr) {
  std::optional<std::string> text = hostTextIfAny(number, room);
  if (found != nullptr) *found = text.has_value();
  return text.value_or(std::string());
}

using act::textOf;

void setKeptText(const Ctl& c, const std::string& text) {
  if (ValueRecord* k = c.kept()) k->text.assign(text);
}

// Arguments travel with "." as the decimal separator.
std::string argumentFromEdit(std::string s) {
  const size_t at = s.find(_CDECIMAL);
  if (at != npos) s[at] = '.';
  return s;
}
std::string argumentToEdit(std::string s) {
  const size_t at = s.find('.');
  if (at != npos) s[at] = _CDECIMAL;
  return s;
}

std::string upTo(const std::string& s, char c) { return s.substr(0, s.find(c)); }

std::string asciiUpper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

// The first n bytes of a name, never splitting a double-byte character.
std::string cutName(const std::string& s, size_t n) {
  std::vector<char> buffer(s.begin(), s.end());
  buffer.push_back('\0');
  QUORMGR_118(buffer.data(), int16_t(n));
  return std::string(buffer.data());
}

// An item's text after its quoted label (the whole text when it has none).
std::string afterLabel(const std::string& t) {
  const size_t q = t.find_first_of("'\"");
  if (q == npos) return t;
  const std::optional<size_t> skip = _SKIPQUOTEDSTRING(std::string_view(t).substr(q));
  return skip ? t.substr(q + *skip) : t.substr(q);
}

// ---- function attribute -------------------------------------------------------------

int32_t radioOf(const VlElementHeader* h) {
  const VlAttributeNode* n = _LOCATEVLNODE(h, 0);
  return n != nullptr ? int32_t(reinterpret_cast<intptr_t>(n->data)) : 0;
}

// Gives the element's function attribute the radio id; with keep set an
// existing attribute stays as it is.  False after the memory alert.
bool setRadioOf(VlElementHeader* h, int32_t radio, bool keep, const char* tag) {
  if (h == nullptr) return true;
  void* data = reinterpret_cast<void*>(intptr_t(radio));
  if (VlAttributeNode* n = _LOCATEVLNODE(h, 0)) {
    if (!keep) n->data = data;
    return true;
  }
  void* block = _DLGMALLOC(uint16_t(sizeof(VlAttributeNode)), tag);
  if (block == nullptr) {
    QUORMGR_31();
    return false;
  }
  auto* n = new (block) VlAttributeNode;
  n->free = _FREEPLAINATTRIBUTE;
  n->copy = _COPYPLAINATTRIBUTE;
  n->data = data;
  n->type = 0;
  _INSERTVLNODE(h, n);
  return true;
}

// The first checked button of the group that begins at first; 0 when none is.
int32_t checkedInGroup(int32_t proc, int32_t first) {
  Ctl c;
  if (!act::lookUp(proc, first, c, false)) return 0;
  const int32_t after = std::max<int32_t>(0, c.vec().radioAfter());
  for (int32_t id = first; id <= first + after; ++id) {
    Ctl b;
    if (!act::lookUp(proc, id, b, false)) continue;
    const ValueRecord* r = b.cur();
    if (r != nullptr && r->value != 0) return id;
  }
  return 0;
}

// Gate of the writing actions: none passes; a push button passes when it is
// enabled, a check box or radio button when it is checked; anything else,
// or a control the procedure lacks, holds the action back.
bool gatePasses(int32_t proc, int32_t id) {
  if (id == 0) return true;
  Ctl g;
  if (!act::lookUp(proc, id, g, false)) return false;
  const ValueRecord* r = g.cur();
  switch (g.vec().kind) {
    case Kind::Push: return r->enabled != 0;
    case Kind::Check:
    case Kind::Radio: return r->value != 0;
    default: return false;
  }
}

// ---- target names ---------------------------------------------------------------------

// The names a new target must not take: the items of the aggregate
// dialogs' second list (exact texts) and the targets of the list written
// (each item up to its first blank, ASCII case ignored).  Kept up to date
// as items get new texts, so that every candidate is one look-up.
class TargetNames {
 public:
  explicit TargetNames(const Ctl& list) {
    Ctl second;
    if (act::lookUp(kAggregateProc, kTargetList, second, false)) {
      const SLIST l = second.list();
      int32_t at = 0;
      const int32_t shown = shownCount(second);
      for (SLIST_ELT e = l != 0 ? SLIST_FIRST(l) : 0; e != 0 && at < shown; e = SLIST_NEXT(l, e), ++at) {
        const char* t = SLIST_GET(l, e, nullptr);
        second_.insert(t != nullptr ? t : "");
      }
    }
    shown_ = shownCount(list);
    const SLIST l = list.list();
    int32_t at = 0;
    for (SLIST_ELT e = l != 0 ? SLIST_FIRST(l) : 0; e != 0 && at < shown_; e = SLIST_NEXT(l, e), ++at) {
      const char* t = SLIST_GET(l, e, nullptr);
      targets_.insert(key(t != nullptr ? t : ""));
    }
  }

  bool taken(const std::string& candidate) const {
    return second_.count(candidate) != 0 || targets_.count(asciiUpper(candidate)) != 0;
  }

  // The item at line changed its text.
  void changed(int32_t line, const std::string& before, const std::string& after) {
    if (line >= shown_) return;
    const auto it = targets_.find(key(before));
    if (it != targets_.end()) targets_.erase(it);
    targets_.insert(key(after));
  }

  // A unique target name for source name s; nullopt (after the alert) when
  // the suffixes run out.
  std::optional<std::string> make(const std::string& s) const {
    std::string candidate = (s.size() <= kTargetMax - 2 ? s : cutName(s, kTargetMax - 2)) + "_1";
    while (taken(candidate)) {
      const size_t bar = candidate.rfind('_');
      std::string base = candidate.substr(0, bar);
      const int32_t n = int32_t(std::strtol(candidate.c_str() + bar + 1, nullptr, 10)) + 1;
      if (n > kLastSuffix) {
        act::internalError("MSC138");
        return std::nullopt;
      }
      const size_t d = n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : 4;
      if (base.size() >= kTargetMax - d) base = cutName(base, kTargetMax - 1 - d);
      candidate = base + "_" + std::to_string(n);
    }
    return candidate;
  }

 private:
  static std::string key(const std::string& text) { return asciiUpper(upTo(text, ' ')); }
  // The items compared are those the list's window shows (all of them when
  // the list has no window).
  static int32_t shownCount(const Ctl& c) {
    const SLIST l = c.list();
    const int32_t items = l != 0 ? SLIST_COUNT(l) : 0;
    const WINDOW win = c.window();
    return win != 0 ? std::min(items, act::lineCount(win)) : items;
  }

  int32_t shown_ = 0;
  std::unordered_set<std::string> second_;
  std::unordered_multiset<std::string> targets_;
};

// ---- the writing frame -------------------------------------------------------------------

// The controls a writing action reads, found before anything changes.
struct Sources {
  Ctl keyword, one, first, second;
};

bool findAll(int32_t proc, std::initializer_list<std::pair<int32_t, Ctl*>> wanted) {
  for (const auto& [id, c] : wanted)
    if (!act::lookUp(proc, id, *c, true)) return false;
  return true;
}

// The function part from the argument edits: the single-argument edit when
// it is enabled, else the two-argument edits when the first is, else none.
// oneArg, twoArgs and none build the text from the arguments.
template <typename One, typename Two, typename None>
std::string functionPart(const Sources& s, One oneArg, Two twoArgs, None none) {
  if (s.one.active()) {
    const std::string a1 = argumentFromEdit(textOf(s.one));
    return a1.empty() ? none() : oneArg(a1);
  }
  if (s.first.active()) {
    const std::string a1 = argumentFromEdit(textOf(s.first));
    const std::string a2 = argumentFromEdit(textOf(s.second));
    return a1.empty() || a2.empty() ? none() : twoArgs(a1, a2);
  }
  return none();
}

enum class Writer { AggregateFunction, AggregateName, Chart };

struct NewText {
  std::optional<std::string> text;  // nullopt: the item keeps its text
  bool hasFunction = false;         // the item had a function: its button is searched
};

// names is null in plain mode, which makes no target.
NewText aggregateFunctionText(const std::string& t, bool plain, const Sources& s, TargetNames* names) {
  NewText out;
  const std::string g = afterLabel(t);
  const size_t lp = g.rfind('(');
  std::string source;
  std::string prefix;
  if (lp == npos) {
    source = g;
  } else {
    out.hasFunction = true;
    source = upTo(g.substr(lp + 1), ' ');
    if (!source.empty() && source.back() == ')') source.pop_back();
  }
  const size_t eq = t.rfind('=');
  if (lp != npos && eq != npos) {
    prefix = t.substr(0, eq) + "= ";
  } else if (!plain) {
    // A new item, or a function without a target: the target is made here.
    const std::optional<std::string> target = names->make(source);
    if (!target) return out;
    prefix = *target + " = ";
  }
  if (plain) {
    out.text = source;
    return out;
  }
  const std::string key = textOf(s.keyword);
  out.text = prefix + functionPart(
                          s, [&](const std::string& a1) { return key + "(" + source + " " + a1 + ")"; },
                          [&](const std::string& a1, const std::string& a2) {
                            return key + "(" + source + " " + a1 + " " + a2 + ")";
                          },
                          [&] { return key + "(" + source + ")"; });
  return out;
}

NewText aggregateNameText(const std::string& t, const Sources& s) {
  NewText out;
  const std::string g = afterLabel(t);
  out.hasFunction = g.find('(') != npos;
  const size_t eq = g.rfind('=');
  // An item that has no function yet has nothing to name.
  if (eq == npos || !s.one.active()) return out;
  const std::string f = g.substr(eq);
  const std::string name = textOf(s.one);
  const std::string label = textOf(s.first);
  out.text = label.empty() ? name + " " + f : name + " " + _SMARTQUOTE(label) + " " + f;
  return out;
}

NewText chartText(const std::string& t, bool plain, const Sources& s) {
  NewText out;
  std::string v = t;
  const size_t lp = t.rfind('(');
  if (lp != npos) {
    out.hasFunction = true;
    v = t.substr(lp + 1);
    if (!v.empty()) v.pop_back();
  }
  if (plain) {
    out.text = v;
    return out;
  }
  const std::string key = textOf(s.keyword);
  out.text = functionPart(
      s, [&](const std::string& a1) { return key + "(" + a1 + ")(" + v + ")"; },
      [&](const std::string& a1, const std::string& a2) { return key + "(" + a1 + " " + a2 + ")(" + v + ")"; },
      [&] { return key + "(" + v + ")"; });
  return out;
}

void writeSelected(const OpWords& w, int32_t proc, bool aggregate) {
  if (!gatePasses(proc, w.pp(1))) return;
  int32_t listId = w.pp(3);
  const bool plain = listId > kPlainBase;
  if (plain) listId -= kPlainBase;
  const Writer kind = !aggregate ? Writer::Chart : w.pp(5) == 0 ? Writer::AggregateName : Writer::AggregateFunction;

  Ctl list;
  Sources s;
  if (!act::lookUp(proc, listId, list, true)) return;
  if (kind == Writer::AggregateName) {
    if (!findAll(proc, {{w.pp(7), &s.one}, {w.pp(9), &s.first}})) return;
  } else if (!plain) {
    if (!findAll(proc, {{w.pp(5), &s.keyword}, {w.pp(7), &s.one}, {w.pp(9), &s.first}, {w.pp(9) + 1, &s.second}}))
      return;
  }

  const int32_t firstRadio = aggregate ? kAggFirstRadio : kChartFirstRadio;
  int32_t radio = firstRadio;
  if (!aggregate && (proc == 126 || proc == 127 || proc == 131 || proc == 132)) radio = kChartAltDefault;
  const char* tag = aggregate ? "AGGVLN1" : "SUMVLN1";

  const WINDOW win = list.window();
  act::Suspended hold(win);
  const std::vector<int32_t> lines = act::selectedLines(win);
  if (lines.empty()) return;
  const SLIST l = list.list();
  const std::vector<SLIST_ELT> elements = act::elementsAt(l, lines);
  std::optional<TargetNames> names;
  if (kind == Writer::AggregateFunction && !plain) names.emplace(list);

  for (size_t k = 0; k < elements.size(); ++k) {
    SLIST_DATA data = 0;
    const char* raw = SLIST_GET(l, elements[k], &data);
    const std::string t = raw != nullptr ? raw : "";
    NewText next;
    switch (kind) {
      case Writer::AggregateFunction:
        next = aggregateFunctionText(t, plain, s, names ? &*names : nullptr);
        break;
      case Writer::AggregateName: next = aggregateNameText(t, s); break;
      case Writer::Chart: next = chartText(t, plain, s); break;
    }
    if (next.hasFunction)
      if (const int32_t r = checkedInGroup(proc, firstRadio)) radio = r;
    auto* header = reinterpret_cast<VlElementHeader*>(data);
    if (!setRadioOf(header, radio, kind == Writer::AggregateName, tag)) break;
    if (!next.text || *next.text == t) continue;
    if (SLIST_ADD(l, elements[k], next.text->c_str(), data) == 0) {
      QUORMGR_31();
      break;
    }
    SLIST_REM(l, elements[k]);
    if (names) names->changed(lines[k], t, *next.text);
  }

  act::redraw(list);
  for (int32_t line : lines) WIN_LIST_SET_SEL(win, line, 1);
  _LISTSETTOPINDEX(int16_t(listId), int16_t(lines.front()), proc);
  _EXECUTEOPCODES(listId, proc, aggregate ? 6 : 7);
  _EXECUTEOPCODES(listId, proc, aggregate ? 7 : 6);
}

// The first selected item of a list with its element data, and every
// selected item's function button.
struct Selection {
  std::vector<int32_t> lines;
  std::string text;
  std::vector<int32_t> radios;
};

bool firstSelected(const Ctl& list, Selection& sel) {
  sel.lines = act::selectedLines(list.window());
  const SLIST l = list.list();
  const std::vector<SLIST_ELT> elements = act::elementsAt(l, sel.lines);
  if (elements.empty()) return false;
  for (SLIST_ELT e : elements) sel.radios.push_back(radioOf(act::headerOf(l, e)));
  const char* t = SLIST_GET(l, elements.front(), nullptr);
  sel.text = t != nullptr ? t : "";
  return true;
}

// The first selected item's button, or fallback when the selected items
// disagree or the item carries none.
int32_t commonRadio(const Selection& sel, int32_t fallback) {
  const int32_t r = sel.radios.front();
  for (int32_t other : sel.radios)
    if (other != r) return fallback;
  return r != 0 ? r : fallback;
}

bool keptTextTo(int32_t proc, int32_t id, const std::string& text) {
  Ctl c;
  if (!act::lookUp(proc, id, c, true)) return false;
  setKeptText(c, text);
  return true;
}

}  // namespace

extern "C" {

void _AGGREGATEFNTOSEL(const OpWords& w, int32_t proc) { writeSelected(w, proc, true); }

void _SUMMARYFNTOSEL(const OpWords& w, int32_t proc) { writeSelected(w, proc, false); }

void _AGGRPARSESELTOEDIT(const OpWords& w, int32_t proc) {
  Ctl list, functionText, nameEdit, labelEdit, mode;
  if (!act::lookUp(proc, w.pp(1), list, true)) return;
  if (w.pp(3) != 0 && !findAll(proc, {{w.pp(3), &functionText}, {w.pp(5), &nameEdit}, {w.pp(7), &labelEdit}})) return;
  if (w.pp(9) != 0 && !act::lookUp(proc, w.pp(9), mode, true)) return;

  Selection sel;
  if (!firstSelected(list, sel)) return;
  const std::string& t = sel.text;
  if (t.find('(') == npos) return;

  if (w.pp(9) == 0) {
    if (w.pp(3) == 0) return;
    setKeptText(nameEdit, upTo(t, ' '));
    const size_t q = t.find_first_of("'\"");
    std::string label;
    if (q != npos) label = _COPYQUOTEDSTRING(std::string_view(t).substr(q)).value_or(std::string());
    setKeptText(labelEdit, label);
    const size_t eq = afterLabel(t).rfind('=');
    if (eq != npos) {
      const std::string g = afterLabel(t);
      setKeptText(functionText, eq + 2 <= g.size() ? g.substr(eq + 2) : std::string());
    }
    return;
  }

  const int32_t radio = commonRadio(sel, kAggFirstRadio);
  Ctl button;
  if (!act::lookUp(proc, radio, button, true)) return;
  const std::string g = afterLabel(t);
  const size_t eq = g.find("= ");
  const std::string body = eq != npos ? g.substr(eq + 2) : std::string();

  if (radio == kAggBoxedFn && eq != npos) {
    std::string key = upTo(body, '(');
    if (!key.empty() && key.back() == ')') key.pop_back();
    bool found = false;
    const auto is = [&](int32_t res) {
      const std::string word = resourceText(res, 251, &found);
      return found && word == key;
    };
    if (is(kKeyBoxA)) {
      _CHECKCHECKBOX(act::idWords(kAggBoxA), proc);
    } else if (is(kKeyBoxB)) {
      _CHECKCHECKBOX(act::idWords(kAggBoxB), proc);
    } else if (is(kKeyBoxBoth)) {
      _CHECKCHECKBOX(act::idWords(kAggBoxA), proc);
      _CHECKCHECKBOX(act::idWords(kAggBoxB), proc);
    }
  }

  const size_t blank = eq != npos ? body.find(' ') : npos;
  if (blank != npos) {
    const std::string rest = body.substr(blank + 1);
    if (rest.find(' ') != npos) {
      if (!keptTextTo(proc, kAggSecondArg, argumentToEdit(upTo(rest.substr(rest.rfind(' ') + 1), ')')))) return;
      if (!keptTextTo(proc, kAggFirstArg, argumentToEdit(upTo(rest, ' ')))) return;
    } else if (!keptTextTo(proc, kAggOneArg, argumentToEdit(upTo(rest, ')')))) {
      return;
    }
  }
  _CHECKRADIO(act::idWords(radio), proc);
}

void _GRAPHPARSESELINLIST(const OpWords& w, int32_t proc) {
  Ctl list, first, disagree;
  if (!findAll(proc, {{w.pp(1), &list}, {w.pp(3), &first}})) return;
  if (w.pp(9) != 0 && !act::lookUp(proc, w.pp(9), disagree, true)) return;

  Selection sel;
  if (!firstSelected(list, sel)) return;
  const std::string& t = sel.text;
  const size_t lp = t.find('(');
  if (lp == npos) return;
  const int32_t radio = commonRadio(sel, w.pp(9) != 0 ? w.pp(9) : w.pp(3));

  const std::string mark = resourceText(kChartBoxKey, 64);
  const bool boxed = (radio == kChartBoxFnA || radio == kChartBoxFnB) && !mark.empty() && t[0] == mark[0];
  if (boxed)
    _CHECKCHECKBOX(act::idWords(kChartBox), proc);
  else
    _CLEARCHECKBOX(act::idWords(kChartBox), proc);

  if (t.find('(', lp + 1) != npos) {
    const int32_t oneEdit = int32_t(w.p(5));
    const int32_t firstEdit = w.pp(7);
    const size_t blank = t.find(' ');
    if (blank != npos) {
      if (!keptTextTo(proc, firstEdit + 1, argumentToEdit(upTo(t.substr(blank + 1), ')')))) return;
      if (!keptTextTo(proc, firstEdit, argumentToEdit(upTo(t.substr(lp + 1), ' ')))) return;
    } else if (!keptTextTo(proc, oneEdit, argumentToEdit(upTo(t.substr(lp + 1), ')')))) {
      return;
    }
  }
  _CHECKRADIO(act::idWords(radio), proc);
}

void _FORMATLISTSELWITHRES(const OpWords& w, int32_t proc) {
  const int32_t guard = w.pp(3);
  if (guard != 0) {
    Ctl g;
    if (!act::lookUp(proc, guard, g, false) || !g.active()) return;
  }
  const int32_t radio = w.pp(9);
  Ctl list, button;
  if (radio != 0 && !act::lookUp(proc, radio, button, true)) return;
  if (!act::lookUp(proc, w.pp(1), list, true)) return;
  const int32_t mode = w.pp(5);
  if (mode < 0 || mode > 2) return;
  bool found = false;
  const int32_t markerRes = int32_t(w.p(7));
  const std::string marker = resourceText(markerRes, 21, &found);
  // Without a marker there is nothing to find, add or cut at.
  if (!found || marker.empty()) {
    QUORMGR_36(1078, 0, 0, markerRes);
    return;
  }

  const WINDOW win = list.window();
  const std::vector<int32_t> lines = act::selectedLines(win);
  if (lines.empty()) return;
  act::Suspended hold(win);
  const SLIST l = list.list();
  const std::vector<SLIST_ELT> elements = act::elementsAt(l, {lines.front()});
  if (elements.empty()) return;
  SLIST_DATA data = 0;
  const char* raw = SLIST_GET(l, elements.front(), &data);
  const std::string t = raw != nullptr ? raw : "";
  auto* header = reinterpret_cast<VlElementHeader*>(data);

  if (mode == 0) {
    if (t.find_first_of(marker) == npos) return;
    const int32_t r = radioOf(header) != 0 ? radioOf(header) : radio;
    // An item that carries no button, with no button named: nothing to show.
    if (r == 0) return;
    _CHECKRADIO(act::idWords(r), proc);
    _EXECUTEOPCODES(r, proc, 4);
    return;
  }

  std::string changed = t;
  if (mode == 1) {
    changed += marker;
  } else if (const char* at = QUORMGR_124(t.c_str(), marker.c_str())) {
    changed = t.substr(0, size_t(at - t.c_str()));
  }
  if (!setRadioOf(header, radio, false, "FORVLN1")) return;
  if (changed != t) {
    if (SLIST_ADD(l, elements.front(), changed.c_str(), data) == 0) {
      QUORMGR_31();
      return;
    }
    SLIST_REM(l, elements.front());
  }
  act::redraw(list);
  for (int32_t line : lines) WIN_LIST_SET_SEL(win, line, 1);
  _LISTSETTOPINDEX(int16_t(list.id), int16_t(lines.front()), proc);
}

}  // extern "C"
