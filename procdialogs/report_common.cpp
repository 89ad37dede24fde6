// Shared helpers of the REPORT routines.
#include "procdialogs/report_common.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/host_texts.h"
#include "platform/quorxvtw.h"
#include "quordlg/dictionary.h"
#include "quordlg/engine.h"

namespace report {

// Gives the REPORT routines their lookups into host texts, the dialog dictionary, the engine's
// variables and a procedure's vectors. A control id first becomes a vector index through vectorOf,
// and that index selects the current or the kept record; a list element leads through its index to
// a dictionary name, and the name to the engine's descriptor. Misses come back as null, -1, 0, an
// empty value or Kind::Push, so callers test the result.
std::optional<std::string> resource(int32_t number, int32_t room) {
  return hostTextIfAny(number, std::max<int32_t>(room, 1));
}

std::string resourceOr(int32_t number, int32_t room) { return resource(number, room).value_or(std::string()); }

std::string format(std::string_view fmt, std::initializer_list<FormatArg> args) {
  std::string out;
  auto next = args.begin();
  // Arguments are used strictly in order, and inserted text is not scanned again, so a '%' inside
  // an argument stays plain. A directive of the wrong sort does not use up the argument: with the
  // one text argument "x", "%d %s" gives "%d x".
  for (size_t i = 0; i < fmt.size(); ++i) {
    const char c = fmt[i];
    if (c != '%' || i + 1 >= fmt.size()) {
      out += c;
      continue;
    }
    const char d = fmt[i + 1];
    if (d == '%') {
      out += '%';
      ++i;
      continue;
    }
    if ((d == 's' || d == 'd') && next != args.end()) {
      if (d == 's' && std::holds_alternative<std::string_view>(*next)) {
        out += std::get<std::string_view>(*next);
        ++next;
        ++i;
        continue;
      }
      if (d == 'd' && std::holds_alternative<int32_t>(*next)) {
        out += std::to_string(std::get<int32_t>(*next));
        ++next;
        ++i;
        continue;
      }
    }
    out += c;  // anything else stays as it stands
  }
  return out;
}

std::string plainNumber(std::string_view t) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  bool anyDigit = false, decimal = false, plain = true;
  for (; i < t.size() && plain; ++i) {
    if (digit(t[i])) {
      anyDigit = true;
    } else if ((t[i] == '.' || t[i] == _CDECIMAL) && !decimal) {
      // The point and _CDECIMAL share one allowance: with ',' as _CDECIMAL, "1,5" is kept as
      // typed, while "1.234,5" fails at the comma and goes through _SAFEATOL.
      decimal = true;
    } else {
      plain = false;
    }
  }
  if (plain && anyDigit) return std::string(t);
  return std::to_string(_SAFEATOL(std::string(t).c_str()));
}

// The views point into t, so its characters must outlive them. The piece after the last break is
// kept even when empty: "a\r\nb\n" gives "a", "b" and "", and an empty text gives one empty line.
std::vector<std::string_view> textLines(std::string_view t) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '\r' && t[i] != '\n') continue;
    lines.push_back(t.substr(start, i - start));
    if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.push_back(t.substr(start));
  return lines;
}

std::string variableName(const VlElementHeader* element) {
  if (element == nullptr || element->index < 0 || size_t(element->index) >= _DLGDICT.entries.size()) return {};
  return _DLGDICT.entries[size_t(element->index)].name;
}

const VarDescriptor* descriptorByName(std::string_view name) {
  if (name.empty()) return nullptr;
  // The engine call takes a terminated string, which a string_view does not promise, hence the
  // copy.
  const std::string n(name);
  const int32_t index = QUORIPC_19(1, n.c_str());
  return index > 0 ? QUORIPC_53(1, index) : nullptr;
}

const VarDescriptor* descriptorOf(const VlElementHeader* element) { return descriptorByName(variableName(element)); }

int32_t vectorOf(int32_t proc, int32_t controlId) {
  if (proc < 0 || proc >= kProcCount) return -1;
  return _LGETCTLINDEXINPROCVEC(proc, controlId);
}

ValueRecord* currentOf(int32_t proc, int32_t controlId) {
  const int32_t vi = vectorOf(proc, controlId);
  return vi < 0 ? nullptr : _CURRENTVALUERECORD(proc, vi);
}

ValueRecord* keptAt(int32_t proc, int32_t vi) {
  if (proc < 0 || proc >= kProcCount || vi < 0) return nullptr;
  ProcRecord& rec = _PROCEDUREVECTOR[proc];
  if (!rec.kept || size_t(vi) >= rec.kept->rec.size()) return nullptr;
  return &rec.kept->rec[size_t(vi)];
}

Kind kindAt(int32_t proc, int32_t vi) {
  if (proc < 0 || proc >= kProcCount || vi < 0) return Kind::Push;
  const ProcRecord& rec = _PROCEDUREVECTOR[proc];
  if (!rec.image || size_t(vi) >= rec.image->vectors.size()) return Kind::Push;
  return rec.image->vectors[size_t(vi)].kind;
}

int32_t layerCopies(int32_t proc, int32_t vi) {
  if (proc < 0 || proc >= kProcCount || vi < 0) return 0;
  const ProcRecord& rec = _PROCEDUREVECTOR[proc];
  if (!rec.image || size_t(vi) >= rec.image->vectors.size()) return 0;
  const auto& v = rec.image->vectors;
  // Counting starts at vi itself: with ids 7, 9, 9, 9, 4, index 1 gives 3 but index 2 gives 2, so
  // pass the first copy to get the whole run.
  int32_t n = 0;
  while (size_t(vi + n) < v.size() && v[size_t(vi + n)].id == v[size_t(vi)].id) ++n;
  return n;
}

LayerCopies layerCopiesOf(int32_t proc, int32_t controlId) {
  LayerCopies c;
  if (proc < 0 || proc >= kProcCount || !_PROCEDUREVECTOR[proc].image) return c;
  const auto& v = _PROCEDUREVECTOR[proc].image->vectors;
  // Scanning from the front finds the first copy, which layerCopies needs for a full count. Copies
  // must stand next to each other: a second run of the same id further on is not counted.
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].id == controlId) {
      c.first = int32_t(i);
      c.count = layerCopies(proc, c.first);
      break;
    }
  return c;
}

const ValueRecord* keptOf(int32_t proc, int32_t controlId) { return keptAt(proc, vectorOf(proc, controlId)); }
bool keptChecked(int32_t proc, int32_t controlId) {
  const ValueRecord* v = keptOf(proc, controlId);
  return v != nullptr && v->value != 0;
}
bool keptEnabled(int32_t proc, int32_t controlId) {
  const ValueRecord* v = keptOf(proc, controlId);
  return v != nullptr && v->enabled != 0;
}
std::string keptText(int32_t proc, int32_t controlId) {
  const ValueRecord* v = keptOf(proc, controlId);
  return v != nullptr ? v->text.s : std::string();
}
SLIST keptList(int32_t proc, int32_t controlId) {
  const ValueRecord* v = keptOf(proc, controlId);
  return v != nullptr ? v->list.get() : 0;
}

VlElementHeader* headerOf(SLIST list, SLIST_ELT element) {
  if (list == 0 || element == 0) return nullptr;
  // The item's data word holds the address of its VlElementHeader, so this fits just those lists
  // whose items carry one.
  SLIST_DATA data = 0;
  SLIST_GET(list, element, &data);
  return reinterpret_cast<VlElementHeader*>(data);
}

}  // namespace report
