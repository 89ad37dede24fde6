// List transfer: the selected lines of a source list moved or copied to a
// target list within its type mask and item maximum, with the questions
// asked when not everything can go.
//
// A selection is always read from the source list's window; window and
// string list hold the same items in the same order.  Moving many items back
// into a source list keeps that list in display order: the items are merged
// in at once (see mergeIntoSourceList) rather than inserted one by one.
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "action_support.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "quordlg/control_helpers.h"
#include "quordlg/control_state.h"
#include "quordlg/events.h"
#include "quordlg/interpreter.h"
#include "quordlg/list_transfer.h"
#include "quordlg/value_copies.h"

using act::Ctl;
using act::lookUp;

namespace {

// The selected lines of a list window, ascending; none without a window.
std::vector<int32_t> selectedLines(WINDOW win) {
  std::vector<int32_t> out;
  if (win == 0 || WIN_LIST_COUNT_SEL(win) <= 0) return out;
  const SLIST sel = WIN_LIST_GET_SEL(win);
  if (sel == 0) return out;
  out.reserve(size_t(SLIST_COUNT(sel)));
  for (SLIST_ELT e = SLIST_FIRST(sel); e != 0; e = SLIST_NEXT(sel, e)) {
    SLIST_DATA data = 0;
    SLIST_GET(sel, e, &data);
    out.push_back(int32_t(data));
  }
  SLIST_DISPOSE(sel);
  std::sort(out.begin(), out.end());
  return out;
}

// The elements at the given ascending indexes, found in one walk; the walk
// stops at the first index past the list's end.
std::vector<SLIST_ELT> elementsAt(SLIST list, const std::vector<int32_t>& lines) {
  std::vector<SLIST_ELT> out;
  if (list == 0) return out;
  out.reserve(lines.size());
  SLIST_ELT e = SLIST_FIRST(list);
  int32_t at = 0;
  for (int32_t k : lines) {
    while (e != 0 && at < k) {
      e = SLIST_NEXT(list, e);
      ++at;
    }
    if (e == 0) break;
    out.push_back(e);
  }
  return out;
}

int32_t lineCount(WINDOW win) { return win != 0 ? WIN_LIST_COUNT_ALL(win) : 0; }

// Items a target holds: its window's lines, or its list's elements when it
// has no window.
int32_t presentItems(const Ctl& c) {
  if (const WINDOW win = c.window()) return WIN_LIST_COUNT_ALL(win);
  const SLIST l = c.list();
  return l != 0 ? SLIST_COUNT(l) : 0;
}

int32_t presentSegments(SLIST list) {
  int32_t sum = 0;
  if (list == 0) return 0;
  for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e)) {
    const VlElementHeader* h = act::headerOf(list, e);
    sum += h != nullptr ? act::segmentsOf(h) : 1;
  }
  return sum;
}

// The segments of a window line's variable: the line's first 8 characters
// without trailing blanks name it.
int32_t lineSegments(WINDOW win, int32_t line) {
  char buf[9] = {};
  WIN_LIST_GET_ELT(win, line, buf, int32_t(sizeof buf));
  size_t n = std::strlen(buf);
  while (n > 0 && buf[n - 1] == ' ') buf[--n] = 0;
  return act::segmentsOfName(buf);
}

void deselectAll(WINDOW win) {
  if (win != 0) WIN_LIST_SET_SEL(win, -1, 0);
}

void refuse(int32_t p) { _PROCEDUREVECTOR[p].stop = 1; }

// Every source line deselected, the source's event 8, the op list stopped.
void abandon(const Ctl& source) {
  deselectAll(source.window());
  _EXECUTEOPCODES(source.id, source.proc, 8);
  refuse(source.proc);
}

// A list value's counts after its string list changed under the window.
void syncCounts(const Ctl& c) {
  ValueRecord* r = c.cur();
  if (r == nullptr) return;
  const SLIST l = r->list.get();
  if (const WINDOW win = c.window()) {
    r->value = int16_t(std::min<int32_t>(WIN_LIST_COUNT_ALL(win), INT16_MAX));
    r->selCount = int16_t(std::min<int32_t>(WIN_LIST_COUNT_SEL(win), INT16_MAX));
  } else {
    r->value = int16_t(std::min<int32_t>(l != 0 ? SLIST_COUNT(l) : 0, INT16_MAX));
  }
}

// Suspends a list window's drawing for a scope.
class Suspended {
 public:
  explicit Suspended(WINDOW win) : win_(win) {
    if (win_ != 0) WIN_LIST_SUSPEND(win_);
  }
  ~Suspended() {
    if (win_ != 0) WIN_LIST_RESUME(win_);
  }
  Suspended(const Suspended&) = delete;
  Suspended& operator=(const Suspended&) = delete;

 private:
  WINDOW win_;
};

// A header that is not in any list yet, freed unless handed on.
class PendingHeader {
 public:
  PendingHeader() = default;
  explicit PendingHeader(VlElementHeader* h) : h_(h) {}
  PendingHeader(PendingHeader&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  PendingHeader& operator=(PendingHeader&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = o.h_;
      o.h_ = nullptr;
    }
    return *this;
  }
  PendingHeader(const PendingHeader&) = delete;
  PendingHeader& operator=(const PendingHeader&) = delete;
  ~PendingHeader() { reset(); }
  VlElementHeader* get() const { return h_; }
  VlElementHeader* release() {
    VlElementHeader* h = h_;
    h_ = nullptr;
    return h;
  }
  void reset();

 private:
  VlElementHeader* h_ = nullptr;
};

void freeHeader(VlElementHeader* h) {
  if (h == nullptr) return;
  if (h->free == nullptr) {
    h->~VlElementHeader();
    _DLGFREE(h);
    return;
  }
  // its own free routine, which finds the record through a list element
  const SLIST orphan = SLIST_NEW();
  if (orphan != 0 && SLIST_ADD(orphan, 0, "", reinterpret_cast<SLIST_DATA>(h)) != 0) {
    _DELETESLIST(orphan, 1);
  } else {
    if (orphan != 0) SLIST_DISPOSE(orphan);
    h->~VlElementHeader();
    _DLGFREE(h);
  }
}

void PendingHeader::reset() {
  freeHeader(h_);
  h_ = nullptr;
}

// A copy of the header's fields without its attribute chain.
VlElementHeader* cloneHeader(const VlElementHeader& src) {
  void* block = _DLGMALLOC(uint16_t(sizeof(VlElementHeader)), "MSV3");
  if (block == nullptr) return nullptr;
  auto* h = new (block) VlElementHeader(src);
  h->head = nullptr;
  return h;
}

// The text of a moved item: cut at its first "(" and then at its first
// blank, at most 255 characters.
std::string cutText(const char* text) {
  std::string t = text != nullptr ? text : "";
  if (const size_t at = t.find('('); at != std::string::npos) t.resize(at);
  if (const size_t at = t.find(' '); at != std::string::npos) t.resize(at);
  if (t.size() > 255) t.resize(255);
  return t;
}

// ---- merge into a source list -------------------------------------------------------------
// Inserting an element into a source list puts it before the first element
// whose entry's display position is not smaller, replacing that element when
// the positions are equal.  Done for many elements one after another, that
// is quadratic; the merge below gives the same list.
//
// Each new element of position q lands in the gap before the first original
// element i whose position is at least q (i = n: at the end).  Elements
// inserted earlier in other gaps are smaller than q and never stop its walk;
// those in the same gap stay in ascending order.  So: i is the first index
// whose prefix maximum of positions reaches q; an original whose own position
// equals q is replaced (the newest replacement wins); within a gap, equal
// positions replace each other, newest last.

int32_t positionOf(const VlElementHeader* h) {
  const DlgDictEntry* e = act::entryOf(h);
  return e != nullptr ? e->position : INT32_MIN;
}

bool entryDeleted(const VlElementHeader* h) {
  const DlgDictEntry* e = act::entryOf(h);
  return e == nullptr || !e->live();
}

struct NewItem {
  std::string text;
  PendingHeader header;
  int32_t position = 0;
  int32_t gap = 0;       // original element it goes before (n: the end)
  bool replacesOriginal = false;
  bool alive = true;     // not replaced by a later item
  int32_t finalIndex = -1;
};

// Merges the items into the list; each surviving item's finalIndex is set.
// Items whose entries are deleted are dropped (their headers freed).
void mergeIntoSourceList(SLIST list, std::vector<NewItem>& items) {
  std::vector<SLIST_ELT> orig;
  std::vector<int32_t> prefixMax;
  for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e)) {
    const int32_t pos = positionOf(act::headerOf(list, e));
    orig.push_back(e);
    prefixMax.push_back(prefixMax.empty() ? pos : std::max(prefixMax.back(), pos));
  }
  const int32_t n = int32_t(orig.size());
  std::vector<int32_t> slotOwner(size_t(n), -1);  // new item replacing original i
  std::unordered_map<int64_t, size_t> inGap;      // (gap, position) -> newest item there
  for (size_t k = 0; k < items.size(); ++k) {
    NewItem& it = items[k];
    if (entryDeleted(it.header.get())) {
      it.alive = false;
      it.header.reset();
      continue;
    }
    it.position = positionOf(it.header.get());
    it.gap = int32_t(std::lower_bound(prefixMax.begin(), prefixMax.end(), it.position) - prefixMax.begin());
    if (it.gap < n && positionOf(act::headerOf(list, orig[size_t(it.gap)])) == it.position) {
      it.replacesOriginal = true;
      int32_t& owner = slotOwner[size_t(it.gap)];
      if (owner >= 0) {
        items[size_t(owner)].alive = false;
        items[size_t(owner)].header.reset();
      }
      owner = int32_t(k);
      continue;
    }
    const int64_t key = (int64_t(it.gap) << 32) | uint32_t(it.position);
    auto [slot, fresh] = inGap.try_emplace(key, k);
    if (!fresh) {
      items[slot->second].alive = false;
      items[slot->second].header.reset();
      slot->second = k;
    }
  }

  // the gaps' items in order of gap, then position
  std::vector<size_t> gapItems;
  for (size_t k = 0; k < items.size(); ++k)
    if (items[k].alive && !items[k].replacesOriginal) gapItems.push_back(k);
  std::sort(gapItems.begin(), gapItems.end(), [&](size_t a, size_t b) {
    if (items[a].gap != items[b].gap) return items[a].gap < items[b].gap;
    return items[a].position < items[b].position;
  });

  // final indexes, walking the final order
  int32_t index = 0;
  size_t g = 0;
  for (int32_t i = 0; i <= n; ++i) {
    for (; g < gapItems.size() && items[gapItems[g]].gap == i; ++g) items[gapItems[g]].finalIndex = index++;
    if (i < n) {
      if (slotOwner[size_t(i)] >= 0) items[size_t(slotOwner[size_t(i)])].finalIndex = index;
      ++index;
    }
  }

  // the list itself: replacements in place, gap items after the element
  // before their gap; those of gap 0 go to the head last
  for (int32_t i = 0; i < n; ++i) {
    if (slotOwner[size_t(i)] < 0) continue;
    NewItem& it = items[size_t(slotOwner[size_t(i)])];
    const SLIST_ELT added =
        SLIST_ADD(list, orig[size_t(i)], it.text.c_str(), reinterpret_cast<SLIST_DATA>(it.header.get()));
    if (added == 0) continue;
    it.header.release();
    _DELETESLISTELT(list, orig[size_t(i)]);
    orig[size_t(i)] = added;
  }
  std::vector<size_t> headItems;
  SLIST_ELT after = 0;
  int32_t afterGap = -1;
  for (size_t k : gapItems) {
    NewItem& it = items[k];
    if (it.gap == 0) {
      headItems.push_back(k);
      continue;
    }
    if (afterGap != it.gap) {
      after = orig[size_t(it.gap - 1)];
      afterGap = it.gap;
    }
    const SLIST_ELT added = SLIST_ADD(list, after, it.text.c_str(), reinterpret_cast<SLIST_DATA>(it.header.get()));
    if (added == 0) continue;
    it.header.release();
    after = added;
  }
  if (!headItems.empty()) {
    NewItem& first = items[headItems[0]];
    SLIST_ELT at = _QUORSLISTADDATTOP(list, first.text.c_str(), reinterpret_cast<SLIST_DATA>(first.header.get()));
    if (at != 0) first.header.release();
    for (size_t j = 1; j < headItems.size() && at != 0; ++j) {
      NewItem& it = items[headItems[j]];
      const SLIST_ELT added = SLIST_ADD(list, at, it.text.c_str(), reinterpret_cast<SLIST_DATA>(it.header.get()));
      if (added == 0) break;
      it.header.release();
      at = added;
    }
  }
}

// ---- the transfer ---------------------------------------------------------------------------

struct TransferForm {
  bool copy = false;
  bool withText = false;   // texts from a format; kinds and existing items left alone
  std::string format, resourceText;
};

// Texts of the target's items, each to its first element (for the copies
// that go back to where they came from).
class TextIndex {
 public:
  explicit TextIndex(SLIST list) : list_(list) {}
  VlElementHeader* find(const char* text) {
    build();
    auto it = first_.find(text != nullptr ? text : "");
    return it != first_.end() ? it->second : nullptr;
  }
  void appended(const std::string& text, VlElementHeader* h) {
    if (built_) first_.try_emplace(text, h);
  }
  void replaced(const std::string& text, VlElementHeader* h) {
    if (built_) first_[text] = h;
  }

 private:
  void build() {
    if (built_) return;
    built_ = true;
    for (SLIST_ELT e = list_ != 0 ? SLIST_FIRST(list_) : 0; e != 0; e = SLIST_NEXT(list_, e))
      first_.try_emplace(SLIST_GET(list_, e, nullptr), act::headerOf(list_, e));
  }
  SLIST list_;
  bool built_ = false;
  std::unordered_map<std::string, VlElementHeader*> first_;
};

void transfer(int16_t sourceId, int16_t targetId, SLIST sourceList, SLIST targetList, int16_t mask,
              bool targetIsSource, const TransferForm& form, int32_t proc) {
  if (sourceList == 0 || targetList == 0 || sourceList == targetList) return;
  const WINDOW sw = _GETCTLWINDOW(proc, sourceId);
  const WINDOW tw = _GETCTLWINDOW(proc, targetId);
  const std::vector<int32_t> lines = selectedLines(sw);
  const std::vector<SLIST_ELT> elements = elementsAt(sourceList, lines);
  {
    Suspended holdSource(sw), holdTarget(tw);
    std::vector<NewItem> merged;          // into a source-list target
    int32_t appended = 0;                 // onto any other target
    std::vector<int32_t> removedLines;    // source lines whose items moved, ascending
    std::vector<SLIST_ELT> removed;
    TextIndex existing(targetList);
    bool outOfMemory = false;

    for (size_t j = 0; j < elements.size() && !outOfMemory; ++j) {
      const SLIST_ELT e = elements[j];
      const char* text = SLIST_GET(sourceList, e, nullptr);
      VlElementHeader* h = act::headerOf(sourceList, e);
      const VlElementHeader* model = h;
      if (!form.copy && !form.withText && h != nullptr && h->kind > 0)
        if (VlElementHeader* there = existing.find(text)) model = there;
      const int32_t type = act::entryType(model);
      if (!act::typeFits(type, mask)) continue;

      PendingHeader nh;
      if (model != nullptr) {
        if (form.copy && !targetIsSource) {
          // a copy owns a copy of the chain
          nh = PendingHeader(h->copy != nullptr ? reinterpret_cast<VlElementHeader*>(h->copy(sourceList, e))
                                                : cloneHeader(*h));
          if (nh.get() != nullptr) {
            nh.get()->kind = model->kind;
            nh.get()->index = model->index;
          }
        } else {
          nh = PendingHeader(cloneHeader(*model));
        }
        if (nh.get() == nullptr) {
          outOfMemory = true;
          break;
        }
      }
      const std::string newText =
          form.withText ? formatWithTexts(form.format, text != nullptr ? text : "", form.resourceText, form.resourceText)
                        : cutText(text);
      int16_t newKind = model != nullptr ? model->kind : 0;
      if (!form.withText && model != nullptr) {
        newKind = int16_t(std::max(0, form.copy ? model->kind + 1 : model->kind - 1));
        nh.get()->kind = newKind;
      }
      if (!form.copy && !targetIsSource && h != nullptr && nh.get() != nullptr) {
        // the moved item takes its chain along
        nh.get()->head = h->head;
        h->head = nullptr;
      }
      VlElementHeader* placed = nh.get();
      if (targetIsSource) {
        NewItem it;
        it.text = newText;
        it.header = std::move(nh);
        merged.push_back(std::move(it));
        existing.replaced(newText, placed);
      } else {
        if (SLIST_ADD(targetList, 0, newText.c_str(), reinterpret_cast<SLIST_DATA>(placed)) == 0) {
          if (!form.copy && h != nullptr && placed != nullptr) {  // the chain goes back
            h->head = placed->head;
            placed->head = nullptr;
          }
          outOfMemory = true;
          break;
        }
        nh.release();
        ++appended;
        existing.appended(newText, placed);
      }
      if (form.copy) {
        if (h != nullptr && !form.withText) h->kind = newKind;
      } else {
        removed.push_back(e);
        removedLines.push_back(lines[j]);
      }
    }
    if (outOfMemory) QUORMGR_31();
    if (elements.size() < lines.size()) XVT_BEEP();  // a selected line without an item

    // the moved items leave the source, last line first so the others keep their places
    for (size_t j = removed.size(); j-- > 0;) {
      _DELETESLISTELT(sourceList, removed[j]);
      if (sw != 0) WIN_LIST_DELETE(sw, removedLines[j]);
    }
    if (targetIsSource) mergeIntoSourceList(targetList, merged);

    _QUORFILLLBOX(targetId, targetList, proc);
    if (tw != 0) {
      if (!targetIsSource) {
        const int32_t count = WIN_LIST_COUNT_ALL(tw);
        for (int32_t i = std::max(0, count - appended); i < count; ++i) WIN_LIST_SET_SEL(tw, i, 1);
        if (appended > 0) _LISTSETTOPINDEX(targetId, int16_t(std::min(count - appended, 0x7FFF)), proc);
      } else {
        int32_t top = 0x7FFF;
        for (const NewItem& it : merged) {
          if (!it.alive || it.finalIndex < 0) continue;
          WIN_LIST_SET_SEL(tw, it.finalIndex, 1);
          top = std::min(top, it.finalIndex);
        }
        _LISTSETTOPINDEX(targetId, int16_t(top), proc);
      }
    }
  }
  Ctl s, t;
  if (lookUp(proc, sourceId, s, false)) syncCounts(s);
  if (lookUp(proc, targetId, t, false)) syncCounts(t);
  _EXECUTEOPCODES(targetId, proc, 7);
  _EXECUTEOPCODES(targetId, proc, 6);
}

// What actions 3, 8 and 9 need of their two lists.
struct Pair {
  Ctl source, target;
  WINDOW sw = 0;
  int16_t mask = 0;
  bool targetIsSource = false;
  int32_t maximum = 0;   // raw length word
};

bool findPair(const OpWords& w, int32_t proc, Pair& p, bool targetFirst) {
  if (targetFirst) {
    if (!lookUp(proc, w.pp(3), p.target, true) || !lookUp(proc, w.pp(1), p.source, true)) return false;
  } else {
    if (!lookUp(proc, w.pp(1), p.source, true) || !lookUp(proc, w.pp(3), p.target, true)) return false;
  }
  if (p.source.vi == p.target.vi) return false;  // a list moved into itself: nothing to do
  const ControlVector& tv = p.target.vec();
  p.mask = act::typeMaskOf(tv);
  p.targetIsSource = act::isSourceList(tv);
  p.maximum = act::itemMaximumOf(tv);
  p.sw = p.source.window();
  return true;
}

SLIST workingList(const Ctl& c) {
  const ValueRecord* r = c.working();
  if (r == nullptr) r = c.cur();
  return r != nullptr ? r->list.get() : 0;
}

void afterTransfer(const Pair& p, int32_t present) {
  if (present == 0) _EXECUTEOPCODES(p.target.id, p.target.proc, 10);
  if (p.sw != 0 && WIN_LIST_COUNT_ALL(p.sw) == 0) _EXECUTEOPCODES(p.source.id, p.source.proc, 11);
}

void removeVars(const OpWords& w, const Pair& p) {
  if (w.pp(5) > 0) _VREMOVEVARSFROMLIST(p.source.id, w.pp(5), p.source.proc);
}

// The control's window enabled or disabled (while its working copy is in
// use) and its value made active or inactive.
void setActive(const Ctl& c, bool on) {
  ValueRecord* r = c.cur();
  if (r == nullptr) return;
  if (c.inUse())
    if (const WINDOW win = c.window()) ENABLE_WINDOW(win, on ? 1 : 0);
  r->enabled = on ? 1 : 0;
}

void pointButton(const Ctl& button, bool left) {
  _SETBUTTONDIRECTION(OpWords::fromParams({button.id, left ? 1 : 0, 0, 0, 0}), button.proc);
}

// The list's window redrawn from its string list.
void redraw(const Ctl& c) {
  const WINDOW win = c.window();
  if (win == 0) return;
  const SLIST l = c.list();
  if (c.vec().kind == Kind::VList) {
    _QUORFILLLBOX(int16_t(c.id), l, c.proc);
    return;
  }
  WIN_LIST_CLEAR(win);
  const SLIST texts = _COPYSLISTTEXTS(l);
  if (texts != 0) {
    if (WIN_LIST_ADD_SLIST(win, -1, texts) == 0) QUORMGR_38(5078, 0, 0);
    _DELETESLIST(texts, 0);
  }
}

}  // namespace

std::string formatWithTexts(const std::string& format, const std::string& a, const std::string& b,
                            const std::string& c) {
  const std::string* args[3] = {&a, &b, &c};
  size_t next = 0;
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 >= format.size()) {
      out += format[i];
      continue;
    }
    const char f = format[i + 1];
    if (f == '%') {
      out += '%';
      ++i;
    } else if (f == 's') {
      if (next < 3) out += *args[next++];
      ++i;
    } else {
      out += '%';
    }
  }
  return out;
}

extern "C" {

int32_t _COUNTCOMPATIBLESEL(int16_t sourceId, SLIST sourceList, SLIST targetList, int16_t mask, int16_t segments,
                            int32_t proc) {
  const WINDOW win = _GETCTLWINDOW(proc, sourceId);
  if (mask == act::kAnyType) return win != 0 ? WIN_LIST_COUNT_SEL(win) : 0;
  const bool noMixing = (mask & act::kNoMixing) != 0;
  bool haveReference = false;
  int32_t reference = 0;
  if (noMixing && targetList != 0)
    if (const SLIST_ELT first = SLIST_FIRST(targetList)) {
      reference = act::entryType(act::headerOf(targetList, first));
      haveReference = true;
    }
  const std::vector<int32_t> lines = selectedLines(win);
  int32_t sum = 0;
  for (const SLIST_ELT e : elementsAt(sourceList, lines)) {
    const VlElementHeader* h = act::headerOf(sourceList, e);
    const int32_t t = act::entryType(h);
    const bool fits = act::typeFits(t, mask);
    if (noMixing) {
      if (!fits) return -1;
      if (!haveReference) {
        reference = t;
        haveReference = true;
      }
      if ((t == 1 && reference != 1) || ((t == 2 || t == 4) && reference == 1)) return -1;
    }
    if (fits) sum += segments != 0 ? act::segmentsOf(h) : 1;
  }
  return sum;
}

int16_t _LISTLIMITALERT(int16_t maximum, int16_t present, int16_t selected, int16_t segments) {
  if (segments != 0) return QUORMGR_34(5105, 1, 0);
  if (maximum == 1) return QUORMGR_34(1072, 1, 0);
  return QUORMGR_34(1073, 1, 0, maximum, present, int16_t(maximum - present), selected);
}

void _TRANSFERSELECTION(int16_t sourceId, int16_t targetId, SLIST sourceList, SLIST targetList, int16_t mask,
                        int16_t targetIsSource, int16_t copy, int32_t proc) {
  TransferForm form;
  form.copy = copy != 0;
  transfer(sourceId, targetId, sourceList, targetList, mask, targetIsSource != 0, form, proc);
}

void _TRANSFERSELWITHTEXT(int16_t sourceId, int16_t targetId, SLIST sourceList, SLIST targetList, int16_t mask,
                          int16_t targetIsSource, int16_t copy, int16_t formatRes, int16_t textRes, int32_t proc) {
  char format[128] = {};
  char text[10] = {};
  if (GET_RES_STR(formatRes, format, int32_t(sizeof format)) == nullptr) {
    QUORMGR_36(1078, 0, 0, formatRes);
    return;
  }
  if (GET_RES_STR(textRes, text, int32_t(sizeof text)) == nullptr) {
    QUORMGR_36(1078, 0, 0, textRes);
    return;
  }
  TransferForm form;
  form.copy = copy != 0;
  form.withText = true;
  form.format = format;
  form.resourceText = text;
  transfer(sourceId, targetId, sourceList, targetList, mask, targetIsSource != 0, form, proc);
}

SLIST_ELT _QUORSLISTADDATTOP(SLIST list, const char* text, SLIST_DATA data) {
  if (list == 0 || SLIST_VALID(list) == 0) return 0;
  return SLIST_ADD_FIRST(list, text != nullptr ? text : "", data);
}

int16_t _ISCTLABSENTFROMDIALOGS(int32_t proc, int16_t id) {
  const ProcImage* img = act::imageOf(proc);
  if (img == nullptr) return 1;
  for (const DialogRecord& d : img->dialogs)
    if (d.window != 0 && d.window != -1 && GET_CTL_WINDOW(d.window, id) != 0) return 0;
  return 1;
}

void _MOVESELECTTOLIST(const OpWords& w, int32_t proc) {
  if (WIN_LIST_COUNT_SEL(_GETCTLWINDOW(proc, w.pp(1))) <= 0) return;
  Pair p;
  if (!findPair(w, proc, p, true)) return;
  const bool segmented = p.maximum > 10000;
  const int32_t room = segmented ? p.maximum - 10000 : p.maximum;
  const int32_t compatible = _COUNTCOMPATIBLESEL(int16_t(p.source.id), workingList(p.source), workingList(p.target),
                                                 p.mask, segmented ? 1 : 0, proc);
  if (compatible < 0) {
    // the selection would mix numeric and string items where the target forbids it
    QUORMGR_34(1071, 1, 0);
    return;
  }
  if (!p.targetIsSource) {
    // special items (copies, total columns, sets) stay where they are
    const SLIST sl = workingList(p.source);
    const std::vector<int32_t> lines = selectedLines(p.sw);
    const std::vector<SLIST_ELT> elements = elementsAt(sl, lines);
    int32_t special = 0;
    for (size_t j = 0; j < elements.size(); ++j) {
      const VlElementHeader* h = act::headerOf(sl, elements[j]);
      if (h != nullptr && h->kind != 0) {
        WIN_LIST_SET_SEL(p.sw, lines[j], 0);
        ++special;
      }
    }
    const int32_t remaining = int32_t(lines.size()) - special;
    if (special > 0 && remaining == 0) {
      QUORMGR_38(1069, 0, 0);
      abandon(p.source);
      return;
    }
    if (special > 0) {
      const int16_t answer = remaining == 1 ? QUORMGR_34(1075, 1, 0) : QUORMGR_34(1074, 1, 0, remaining);
      if (answer != 0) {
        deselectAll(p.sw);
        _EXECUTEOPCODES(p.source.id, proc, 8);
        return;
      }
    }
  }
  if (!p.source.alive() || !p.target.alive()) return;
  const int32_t present = segmented ? presentSegments(workingList(p.target)) : presentItems(p.target);
  if (p.maximum != 0 && present + compatible > room) {
    const int32_t selected = WIN_LIST_COUNT_SEL(p.sw);
    if (_LISTLIMITALERT(int16_t(room), int16_t(std::min(present, 0x7FFF)), int16_t(std::min(selected, 0x7FFF)),
                        segmented ? 1 : 0) != 0) {
      abandon(p.source);
      return;
    }
    // what fits, in order, up to the first line that does not
    const std::vector<int32_t> lines = selectedLines(p.sw);
    deselectAll(p.sw);
    int32_t total = 0;
    for (int32_t k : lines) {
      total += segmented ? lineSegments(p.sw, k) : 1;
      if (total > room - present) break;
      WIN_LIST_SET_SEL(p.sw, k, 1);
    }
  }
  removeVars(w, p);
  if (!p.source.alive() || !p.target.alive()) return;
  switch (w.pp(7)) {
    case 0:
      _TRANSFERSELECTION(int16_t(p.source.id), int16_t(p.target.id), workingList(p.source), workingList(p.target),
                         p.mask, p.targetIsSource ? 1 : 0, 0, proc);
      break;
    case 1:
      _TRANSFERSELWITHTEXT(int16_t(p.source.id), int16_t(p.target.id), workingList(p.source), workingList(p.target),
                           p.mask, p.targetIsSource ? 1 : 0, 0, w.p(9), 3001, proc);
      break;
    default:
      XVT_BEEP();
      return;
  }
  if (!p.source.alive() || !p.target.alive()) return;
  afterTransfer(p, present);
}

void _COPYSELECTTOLIST(const OpWords& w, int32_t proc) {
  const int32_t selected = WIN_LIST_COUNT_SEL(_GETCTLWINDOW(proc, w.pp(1)));
  if (selected <= 0) return;
  Pair p;
  if (!findPair(w, proc, p, true)) return;
  const int32_t compatible =
      _COUNTCOMPATIBLESEL(int16_t(p.source.id), workingList(p.source), workingList(p.target), p.mask, 0, proc);
  if (compatible != selected) {
    // mixing forbidden (-1) ends the copy whatever the answer
    if (QUORMGR_34(1071, 1, 0) != 0 || compatible < 0) return;
  }
  const int32_t present = presentItems(p.target);
  if (p.maximum != 0 && present + compatible > p.maximum) {
    if (_LISTLIMITALERT(int16_t(p.maximum), int16_t(std::min(present, 0x7FFF)), int16_t(std::min(selected, 0x7FFF)),
                        0) != 0) {
      abandon(p.source);
      return;
    }
    const std::vector<int32_t> lines = selectedLines(p.sw);
    const int32_t keep = std::max(0, p.maximum - present);
    for (size_t j = size_t(keep); j < lines.size(); ++j) WIN_LIST_SET_SEL(p.sw, lines[j], 0);
  }
  removeVars(w, p);
  if (!p.source.alive() || !p.target.alive()) return;
  _TRANSFERSELECTION(int16_t(p.source.id), int16_t(p.target.id), workingList(p.source), workingList(p.target), p.mask,
                     p.targetIsSource ? 1 : 0, 1, proc);
  if (!p.source.alive() || !p.target.alive()) return;
  afterTransfer(p, present);
}

void _ADDSELECTTOLIST(const OpWords& w, int32_t proc) {
  Pair p;
  if (!findPair(w, proc, p, false)) return;
  const int32_t compatible =
      _COUNTCOMPATIBLESEL(int16_t(p.source.id), workingList(p.source), workingList(p.target), p.mask, 0, proc);
  const int32_t present = lineCount(p.target.window());
  const int32_t selected = WIN_LIST_COUNT_SEL(p.sw);
  if (compatible <= 0) {
    QUORMGR_34(1071, 1, 0);
    return;
  }
  if (p.maximum == 0 || selected + present > p.maximum) {
    _LISTLIMITALERT(int16_t(p.maximum), int16_t(std::min(present, 0x7FFF)), int16_t(std::min(selected, 0x7FFF)), 0);
    return;
  }
  _TRANSFERSELECTION(int16_t(p.source.id), int16_t(p.target.id), workingList(p.source), workingList(p.target), p.mask,
                     p.targetIsSource ? 1 : 0, 0, proc);
  if (!p.source.alive() || !p.target.alive()) return;
  afterTransfer(p, present);
}

void _FILTERRIGHT(const OpWords& w, int32_t proc) {
  Ctl source, button, target;
  if (!lookUp(proc, w.pp(1), source, true) || !lookUp(proc, w.pp(3), button, true) ||
      !lookUp(proc, w.pp(5), target, true))
    return;
  const int16_t targetMask = act::typeMaskOf(target.vec());
  const int32_t maximum = act::itemMaximumOf(target.vec());
  const int32_t selected = WIN_LIST_COUNT_SEL(source.window());
  bool can = target.active() && (maximum == 0 || lineCount(target.window()) < maximum) && selected > 0;
  if (can && act::typeMaskOf(source.vec()) != targetMask)
    can = _COUNTCOMPATIBLESEL(int16_t(source.id), source.list(), target.list(), targetMask, 0, proc) == selected;
  if (!button.alive()) return;
  if (button.inUse()) {
    if (button.working()->value != 1) pointButton(button, false);
    if (!button.alive()) return;
    if (can) {
      if (button.cur()->enabled == 0) setActive(button, true);
    } else {
      setActive(button, false);
    }
  } else {
    ValueRecord* k = button.kept();
    if (k == nullptr) return;
    k->enabled = can ? 1 : 0;
    if (can) k->value = 1;
  }
}

void _FILTERLEFT(const OpWords& w, int32_t proc) {
  Ctl list, button;
  if (!lookUp(proc, w.pp(1), list, true) || !lookUp(proc, w.pp(3), button, true)) return;
  if (button.inUse()) {
    if (button.working()->value != 2) pointButton(button, true);
    if (!button.alive()) return;
    if (const WINDOW win = list.window()) {
      if (WIN_LIST_COUNT_SEL(win) > 0) _ENABLECTL(act::idWords(button.id), proc);
      else _DISABLECTL(act::idWords(button.id), proc);
    }
  } else {
    button.cur()->enabled = 1;
    if (ValueRecord* k = button.kept()) k->value = 2;
  }
}

void _FILTERBUTTON(const OpWords& w, int32_t proc) {
  Ctl source, button, target;
  if (!lookUp(proc, w.pp(1), source, true) || !lookUp(proc, w.pp(3), button, true) ||
      !lookUp(proc, w.pp(5), target, true))
    return;
  const WINDOW sw = source.window();
  const int32_t compatible =
      _COUNTCOMPATIBLESEL(int16_t(source.id), source.list(), target.list(), act::typeMaskOf(target.vec()), 0, proc);
  if (sw == 0) return;
  const int32_t selected = WIN_LIST_COUNT_SEL(sw);
  if (compatible == selected) {
    if (selected != 0) setActive(button, true);
  } else {
    setActive(button, false);
  }
}

void _CLEARLIST(const OpWords& w, int32_t proc) {
  Ctl c;
  if (!lookUp(proc, w.pp(1), c, true)) return;
  ValueRecord* r = c.cur();
  const bool had = r->list && SLIST_COUNT(r->list.get()) > 0;
  r->list.reset(SLIST_NEW());
  if (const WINDOW win = c.window()) WIN_LIST_CLEAR(win);
  r->value = 0;
  r->selCount = 0;
  r->selIndex = 0;
  if (had) _EXECUTEOPCODES(c.id, proc, 11);
}

void _DELETEALLSEL(const OpWords& w, int32_t proc) {
  Ctl c;
  if (!lookUp(proc, w.pp(1), c, true)) return;
  if (const WINDOW win = c.window()) {
    const std::vector<int32_t> lines = selectedLines(win);
    const SLIST l = c.list();
    const std::vector<SLIST_ELT> elements = elementsAt(l, lines);
    {
      Suspended hold(win);
      for (size_t j = lines.size(); j-- > 0;) {
        if (j < elements.size()) _DELETESLISTELT(l, elements[j]);
        WIN_LIST_DELETE(win, lines[j]);
      }
    }
    ValueRecord* r = c.cur();
    r->value = int16_t(std::min<int32_t>(WIN_LIST_COUNT_ALL(win), INT16_MAX));
    r->selCount = 0;
    r->selIndex = 0;
    if (r->value == 0) {
      _EXECUTEOPCODES(c.id, proc, 11);
      if (!c.alive()) return;
    }
  }
  if (w.pp(3) == 0) return;
  Ctl other;
  if (!lookUp(proc, w.pp(3), other, true)) return;
  const WINDOW ow = other.window();
  if (ow == 0 || WIN_LIST_COUNT_ALL(ow) == 0) return;
  WIN_LIST_SET_SEL(ow, 0, 1);
  if (ValueRecord* r = other.cur()) r->selCount = int16_t(std::min<int32_t>(WIN_LIST_COUNT_SEL(ow), INT16_MAX));
  _EXECUTEOPCODES(other.id, proc, 6);
}

void _SELECTLISTITEM(const OpWords& w, int32_t proc) {
  Ctl c;
  if (!lookUp(proc, w.pp(1), c, true) || !c.inUse()) return;
  const WINDOW win = c.window();
  if (win == 0 || WIN_LIST_COUNT_ALL(win) == 0) return;
  const int32_t before = WIN_LIST_COUNT_SEL(win);
  WIN_LIST_SET_SEL(win, w.p(3), 1);
  const int32_t now = WIN_LIST_COUNT_SEL(win);
  c.working()->selCount = int16_t(std::min<int32_t>(now, INT16_MAX));
  if (now == 0) return;
  _EXECUTEOPCODES(c.id, proc, before == 0 ? 6 : 7);
}

void _CLEARSELECT(const OpWords& w, int32_t proc) {
  Ctl c;
  if (!lookUp(proc, w.pp(1), c, true)) return;
  if (!c.isList()) {
    QUORMGR_36(3363, 0, 0, w.pp(1));
    return;
  }
  if (c.inUse()) {
    const WINDOW win = c.window();
    const bool had = win != 0 ? WIN_LIST_COUNT_SEL(win) > 0 : c.working()->selCount > 0;
    deselectAll(win);
    c.working()->selCount = 0;
    if (had) _EXECUTEOPCODES(c.id, proc, 8);
  } else if (ValueRecord* k = c.kept()) {
    k->selCount = 0;
  }
}

// The appended items are copies with their own element data: both lists
// stay owners of what they hold.
void _CATLIST(const OpWords& w, int32_t proc) {
  Ctl to, from;
  if (!lookUp(proc, w.pp(1), to, true) || !lookUp(proc, w.pp(3), from, true)) return;
  ValueRecord* r = to.cur();
  const SLIST source = from.list();
  if (source == 0 || SLIST_COUNT(source) == 0) return;
  const SLIST copies = _COPYSLIST(source);
  if (copies == 0) {
    QUORMGR_31();
    return;
  }
  if (!r->list) r->list.reset(SLIST_NEW());
  const SLIST target = r->list.get();
  bool appended = true;
  for (SLIST_ELT e = SLIST_FIRST(copies); e != 0;) {
    const SLIST_ELT next = SLIST_NEXT(copies, e);
    SLIST_DATA data = 0;
    const char* text = SLIST_GET(copies, e, &data);
    if (appended && SLIST_ADD(target, 0, text, data) != 0) SLIST_REM(copies, e);
    else appended = false;
    e = next;
  }
  _DELETESLIST(copies, 1);  // what did not fit
  if (!appended) QUORMGR_31();
  const WINDOW win = to.window();
  const bool wasEmpty = lineCount(win) == 0;
  r->value = int16_t(std::min<int32_t>(SLIST_COUNT(target), INT16_MAX));
  if (SLIST_COUNT(target) > 0 && wasEmpty) {
    _EXECUTEOPCODES(to.id, proc, 10);
    if (!to.alive()) return;
  }
  redraw(to);
}

void _SELTOEDIT(const OpWords& w, int32_t proc) {
  Ctl edit, list;
  if (!lookUp(proc, w.pp(1), edit, true) || !lookUp(proc, w.pp(3), list, true)) return;
  const WINDOW lw = list.window();
  if (lw == 0 || WIN_LIST_COUNT_ALL(lw) == 0) return;
  if (WIN_LIST_COUNT_SEL(lw) > 1) {
    QUORMGR_38(1120, 0, 0);
    return;
  }
  const int32_t index = WIN_LIST_GET_SEL_INDEX(lw);
  if (index < 0) return;
  const int16_t mode = w.p(5);
  const bool overridden = w.p(6) != 0;
  std::string text;
  if (mode == 3 && !overridden) {
    const int32_t res = w.pp(9) + index;
    char buf[4] = {};
    if (GET_RES_STR(res, buf, int32_t(sizeof buf)) == nullptr) {
      QUORMGR_36(1078, 0, 0, res);
      return;
    }
    text = buf;
  } else {
    const SLIST l = list.list();
    if (l == 0 || index >= SLIST_COUNT(l)) return;
    const char* t = SLIST_GET(l, SLIST_ELT_AT(l, index), nullptr);
    text = t != nullptr ? t : "";
  }
  if (edit.inUse() && _ISCTLABSENTFROMDIALOGS(proc, int16_t(edit.id)) != 0) {
    edit.working()->text.assign(text);
    return;
  }
  if (w.pp(7) != 0)
    if (const size_t at = text.find('.'); at != std::string::npos) text[at] = _CDECIMAL;
  const WINDOW ew = edit.window();
  if (mode == 2 && !overridden) {
    _REPLACE_EDIT_SELECT(_GETDIALOGWINDOW(proc, _GETCURRENTDIALOG(proc)), int16_t(edit.id), text.c_str(), proc, 0);
  } else {
    if (ew != 0) SET_TITLE(ew, text.c_str());
    if (!((mode == 1 || mode == 3) && !overridden)) _SETFOCUSTOEDIT(act::idWords(edit.id), proc);
  }
  if (!edit.alive()) return;
  ValueRecord* r = edit.cur();
  if (edit.inUse() && ew != 0) {
    std::vector<char> buf(size_t(std::max<int16_t>(r->text.capacity, 1)), 0);
    GET_TITLE(ew, buf.data(), int32_t(buf.size()));
    r->text.assign(buf.data());
  } else {
    r->text.assign(text);
  }
}

void _CHECKSELECTIONNUMBER(const OpWords& w, int32_t proc) {
  Ctl list;
  if (!lookUp(proc, w.pp(1), list, true)) return;
  std::vector<Ctl> controls;
  for (int n : {5, 7, 9}) {
    const int32_t id = w.pp(n);
    if (id == 0 && n != 5) continue;
    Ctl c;
    if (!lookUp(proc, id, c, true)) return;
    controls.push_back(c);
  }
  if (WIN_LIST_COUNT_SEL(list.window()) <= w.p(3)) return;
  for (const Ctl& c : controls) setActive(c, false);
}

void _SCANLIST(const OpWords& w, int32_t proc) {
  Ctl list;
  if (!lookUp(proc, w.pp(1), list, true)) return;
  std::vector<Ctl> controls;
  for (int n : {5, 7, 9}) {
    const int32_t id = w.pp(n);
    if (id == 0 && n != 5) {
      controls.push_back(Ctl{});
      continue;
    }
    Ctl c;
    if (!lookUp(proc, id, c, true)) return;
    controls.push_back(c);
  }
  char search[10] = {};
  if (GET_RES_STR(w.p(3), search, int32_t(sizeof search)) == nullptr) {
    QUORMGR_36(1078, 0, 0, w.p(3));
    return;
  }
  bool found = false;
  if (const WINDOW win = list.window()) {
    const SLIST all = WIN_LIST_GET_ALL(win);
    for (SLIST_ELT e = all != 0 ? SLIST_FIRST(all) : 0; e != 0 && !found; e = SLIST_NEXT(all, e)) {
      const char* t = SLIST_GET(all, e, nullptr);
      found = t != nullptr && QUORMGR_124(t, search) != nullptr;
    }
    if (all != 0) SLIST_DISPOSE(all);
  }
  for (size_t j = 0; j < 2; ++j) {
    const Ctl& c = controls[j];
    if (c.vi < 0 || !c.alive()) continue;
    setActive(c, !found);
    c.vec().lengthWord = int16_t(found && j == 0 ? 1 : 0);
  }
  if (controls[2].vi >= 0 && controls[2].alive()) controls[2].vec().lengthWord = 0;
}

}  // extern "C"
