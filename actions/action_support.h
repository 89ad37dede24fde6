// What the behaviour actions share: finding a control of a procedure and
// telling afterwards whether its image is still the one it was found in, the
// current, working and kept value records of a control, its text read and
// written, its layer copies, the dictionary entry behind a variable-list item
// and the type-mask rule.
//
// Raising an event runs other op lists, which may change or unload the
// procedure: an action that raises one looks its controls up again (alive())
// before it goes on.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/quoripc.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "quordlg/control_support.h"
#include "dictionary_internal.h"
#include "quordlg/dictionary.h"
#include "quordlg/engine.h"

namespace act {

inline void notFound(int32_t id) { QUORMGR_36(1068, 0, 0, id); }
inline void internalError(const char* code) { QUORMGR_36(3346, 0, 0, code); }

inline ProcImage* imageOf(int32_t p) {
  if (p < 0 || p >= kProcCount) return nullptr;
  return _PROCEDUREVECTOR[p].image.get();
}

// A control of a procedure found by id: its vector index and the image's
// generation at the look-up.
struct Ctl {
  int32_t proc = -1;
  int32_t id = 0;
  int32_t vi = -1;
  uint64_t generation = 0;

  bool alive() const {
    const ProcImage* img = imageOf(proc);
    return img != nullptr && img->generation == generation && vi >= 0 && size_t(vi) < img->vectors.size();
  }
  ControlVector& vec() const { return _PROCEDUREVECTOR[proc].image->vectors[size_t(vi)]; }
  ValueRecord* cur() const { return alive() ? _CURRENTVALUERECORD(proc, vi) : nullptr; }
  ValueRecord* working() const {
    ProcRecord& rec = _PROCEDUREVECTOR[proc];
    if (!alive() || !rec.working || size_t(vi) >= rec.working->rec.size()) return nullptr;
    return &rec.working->rec[size_t(vi)];
  }
  ValueRecord* kept() const {
    ProcRecord& rec = _PROCEDUREVECTOR[proc];
    if (!alive() || !rec.kept || size_t(vi) >= rec.kept->rec.size()) return nullptr;
    return &rec.kept->rec[size_t(vi)];
  }
  // The working copy is the current one.
  bool inUse() const { return alive() && vec().workingInUse != 0 && working() != nullptr; }
  WINDOW window() const { return alive() ? _GETCTLWINDOW(proc, id) : 0; }
  SLIST list() const {
    const ValueRecord* r = cur();
    return r != nullptr ? r->list.get() : 0;
  }
  bool isList() const { return alive() && (vec().kind == Kind::SList || vec().kind == Kind::VList); }
  bool active() const {
    const ValueRecord* r = cur();
    return r != nullptr && r->enabled != 0;
  }
};

// A control's text as its current value holds it; empty without one.
inline std::string textOf(const Ctl& c) {
  const ValueRecord* r = c.cur();
  return r != nullptr ? r->text.s : std::string();
}

// The one writer of a text control: its current value's text, cut to the
// control's capacity, and (with `toWindow`) its window's while the working
// copy is in use.
inline void setText(const Ctl& c, const std::string& text, bool toWindow = true) {
  ValueRecord* r = c.cur();
  if (r == nullptr) return;
  r->text.assign(text);
  if (toWindow && c.inUse())
    if (const WINDOW win = c.window()) SET_TITLE(win, r->text.s.c_str());
}

// A host format applied to texts: each "%s" takes the next one (none left:
// empty), "%%" is "%", any other "%" is copied as it stands, so that a
// resource cannot make the formatting read what it was not given.
inline std::string formatTexts(const std::string& format, std::initializer_list<std::string> args) {
  size_t next = 0;
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 >= format.size()) {
      out += format[i];
      continue;
    }
    if (format[i + 1] == 's') {
      if (next < args.size()) out += args.begin()[next];
      ++next;
      ++i;
    } else if (format[i + 1] == '%') {
      out += '%';
      ++i;
    } else {
      out += '%';
    }
  }
  return out;
}

// Finds the live copy of a control; alert 1068 with the id when asked.
inline bool lookUp(int32_t p, int32_t id, Ctl& c, bool alert) {
  const ProcImage* img = imageOf(p);
  const int32_t vi = img != nullptr ? _LGETCTLINDEXINPROCVEC(p, id) : -1;
  if (vi < 0 || size_t(vi) >= img->vectors.size() || _CURRENTVALUERECORD(p, vi) == nullptr) {
    if (alert) notFound(id);
    return false;
  }
  c.proc = p;
  c.id = id;
  c.vi = vi;
  c.generation = img->generation;
  return true;
}

// The layer copies of the control at vi: the run of consecutive vectors with
// its id, [first, last).
inline void layerRun(const ProcImage& img, int32_t vi, size_t& first, size_t& last) {
  const int32_t id = img.vectors[size_t(vi)].id;
  first = size_t(vi);
  while (first > 0 && img.vectors[first - 1].id == id) --first;
  last = size_t(vi) + 1;
  while (last < img.vectors.size() && img.vectors[last].id == id) ++last;
}

// The alert that a name-rule code of _DIVART shows; 0 when the name passes.
inline int16_t nameRuleAlert(int16_t code) {
  static constexpr int16_t kAlerts[] = {2005, 2006, 2007, 2008, 2009, 2010, 2019};
  return code >= 1 && code <= 7 ? kAlerts[code - 1] : 0;
}

// The words of an op that names one control, as the library passes them.
inline OpWords idWords(int32_t id) { return OpWords::fromParams({id, 0, 0, 0, 0}); }

// ---- lists --------------------------------------------------------------------------
// Type mask of a list, its item maximum and its source-list word.
inline int16_t typeMaskOf(const ControlVector& v) { return v.listTypeMask(); }
inline int16_t itemMaximumOf(const ControlVector& v) { return v.listItemMax(); }
inline bool isSourceList(const ControlVector& v) { return v.sourceMark() != 0; }

// The mask that accepts every item, whatever its type.
constexpr int16_t kAnyType = 1584;
// The mask bit that forbids mixing numeric with string items.
constexpr int16_t kNoMixing = 64;

// An item's type lies in a list's mask (the dictionary's rule), and the mask
// 1584 takes every item.  Type 0 (no dictionary entry, or a deleted one) lies
// only in that mask.
inline bool typeFits(int32_t type, int32_t mask) {
  if (mask == kAnyType) return true;
  return type != 0 && dict::typeInMask(int16_t(type), int16_t(mask));
}

inline VlElementHeader* headerOf(SLIST list, SLIST_ELT e) {
  if (list == 0 || e == 0) return nullptr;
  SLIST_DATA data = 0;
  SLIST_GET(list, e, &data);
  return reinterpret_cast<VlElementHeader*>(data);
}

// The dictionary entry of an element's header; null when it names none.
inline const DlgDictEntry* entryOf(const VlElementHeader* h) {
  if (h == nullptr || !dict::exists(h->index)) return nullptr;
  return &dict::entry(h->index);
}
inline int32_t entryType(const VlElementHeader* h) {
  const DlgDictEntry* e = entryOf(h);
  return e != nullptr ? e->type : 0;
}

// The 8-byte storage segments of the active file's variable of that name:
// (width + 7) / 8, or 1 when the engine knows no such variable or its width
// is 0.
inline int32_t segmentsOfName(const char* name) {
  const int32_t index = name != nullptr && *name != 0 ? QUORIPC_19(1, name) : 0;
  const VarDescriptor* d = index > 0 ? QUORIPC_53(1, index) : nullptr;
  if (d == nullptr || d->width == 0) return 1;
  return (int32_t(d->width) + 7) / 8;
}
inline int32_t segmentsOf(const VlElementHeader* h) {
  const DlgDictEntry* e = entryOf(h);
  return e != nullptr ? segmentsOfName(e->name.c_str()) : 1;
}

}  // namespace act
