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

#include "engine/library_state.h"
#include "list_support.h"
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
using act::deselectAll;
using act::elementsAt;
using act::lineCount;
using act::selectedLines;
using act::Suspended;

namespace {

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

void refuse(int32_t p) { _PROCEDUREVECTOR[p].stop = 1; }

// Every source line deselected, the source's event 8, the op list stopped.
void abandon(const Ctl& source) {
  deselectAll(source.window());
  _EXECUTEOPCODES(source.id, source.proc, 8);
  refuse(source.proc);
}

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
  // the list's elements, their positions and the prefix maxima of these,
  // read in batches
  std::vector<SLIST_ELT> orig;
  std::vector<int32_t> own, prefixMax;
  const size_t count = size_t(std::max(SLIST_COUNT(list), 0));
  orig.reserve(count);
  own.reserve(count);
  prefixMax.reserve(count);
  {
    constexpr int32_t kBatch = 512;
    SLIST_ELT elts[kBatch];
    SLIST_DATA datas[kBatch];
    for (int32_t got = SLIST_READ(list, 0, kBatch, elts, datas); got > 0;) {
      for (int32_t k = 0; k < got; ++k) {
        const int32_t pos = positionOf(reinterpret_cast<const VlElementHeader*>(datas[k]));
        orig.push_back(elts[k]);
        own.push_back(pos);
        prefixMax.push_back(prefixMax.empty() ? pos : std::max(prefixMax.back(), pos));
      }
      got = got == kBatch ? SLIST_READ(list, elts[kBatch - 1], kBatch, elts, datas) : 0;
    }
  }
  const int32_t n = int32_t(orig.size());

  // the items to place by position, oldest first among equal positions (a
  // list moved back in display order needs no sorting)
  std::vector<size_t> order;
  order.reserve(items.size());
  bool inOrder = true;
  for (size_t k = 0; k < items.size(); ++k) {
    NewItem& it = items[k];
    if (entryDeleted(it.header.get())) {
      it.alive = false;
      it.header.reset();
      continue;
    }
    it.position = positionOf(it.header.get());
    if (!order.empty() && items[order.back()].position > it.position) inOrder = false;
    order.push_back(k);
  }
  if (!inOrder)
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return items[a].position < items[b].position; });

  // Positions ascend, so gaps do: each gap is found walking on from the
  // last.  Of the items of one position only the newest stays; it replaces
  // the original of that position or joins its gap.
  std::vector<int32_t> slotOwner(size_t(n), -1);  // new item replacing original i
  std::vector<size_t> gapItems;                   // in order of gap, then position
  gapItems.reserve(order.size());
  int32_t gap = 0;
  for (size_t j = 0; j < order.size(); ++j) {
    NewItem& it = items[order[j]];
    if (j + 1 < order.size() && items[order[j + 1]].position == it.position) {
      it.alive = false;
      it.header.reset();
      continue;
    }
    while (gap < n && prefixMax[size_t(gap)] < it.position) ++gap;
    it.gap = gap;
    if (gap < n && own[size_t(gap)] == it.position) {
      it.replacesOriginal = true;
      slotOwner[size_t(gap)] = int32_t(order[j]);
    } else {
      gapItems.push_back(order[j]);
    }
  }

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
  std::vector<SLIST_DATA> datas;
  const std::vector<SLIST_ELT> elements = elementsAt(sourceList, lines, &datas);
  {
    Suspended holdSource(sw), holdTarget(tw);
    std::vector<NewItem> merged;          // into a source-list target
    if (targetIsSource) merged.reserve(elements.size());
    int32_t appended = 0;                 // onto any other target
    std::vector<int32_t> removedLines;    // source lines whose items moved, ascending
    std::vector<SLIST_ELT> removed;
    TextIndex existing(targetList);
    bool outOfMemory = false;

    for (size_t j = 0; j < elements.size() && !outOfMemory; ++j) {
      const SLIST_ELT e = elements[j];
      const char* text = SLIST_GET(sourceList, e, nullptr);
      VlElementHeader* h = reinterpret_cast<VlElementHeader*>(datas[j]);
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
      std::string newText =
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
        existing.replaced(newText, placed);
        NewItem& it = merged.emplace_back();
        it.text = std::move(newText);
        it.header = std::move(nh);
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

    // the moved items leave the source, last line first so the others keep
    // their places, and their lines leave its window in one cut
    for (size_t j = removed.size(); j-- > 0;) _DELETESLISTELT(sourceList, removed[j]);
    if (sw != 0 && !removedLines.empty() &&
        WIN_LIST_DELETE_LINES(sw, removedLines.data(), int32_t(removedLines.size())) == 0)
      for (size_t j = removedLines.size(); j-- > 0;) WIN_LIST_DELETE(sw, removedLines[j]);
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
  if (lookUp(proc, sourceId, s, false)) act::recountList(s);
  if (lookUp(proc, targetId, t, false)) act::recountList(t);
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

}  // namespace

std::vector<int32_t> act::mergeBack(SLIST list, std::vector<std::pair<std::string, VlElementHeader*>> elements) {
  std::vector<NewItem> items(elements.size());
  for (size_t k = 0; k < elements.size(); ++k) {
    items[k].text = std::move(elements[k].first);
    items[k].header = PendingHeader(elements[k].second);
  }
  std::vector<int32_t> out(items.size(), -1);
  if (list == 0) return out;
  mergeIntoSourceList(list, items);
  for (size_t k = 0; k < items.size(); ++k)
    if (items[k].alive && items[k].header.get() == nullptr) out[k] = items[k].finalIndex;
  return out;
}

std::string formatWithTexts(const std::string& format, const std::string& a, const std::string& b,
                            const std::string& c) {
  return act::formatTexts(format, {a, b, c});
}

namespace {

// A selection's tally of compatible items, kept from one count to the next
// and brought up to date from the window's selection history, so that a
// count after each of many clicks costs the lines clicked, not the whole
// selection.  The tally holds what the count needs: how many selected items
// do not fit the mask, how many are numeric (type 1) or strings (2, 4), how
// many fit.  Whatever the history cannot tell (a change of many lines, lines
// added or removed, a rebuilt or changed dictionary, another list) makes a
// fresh tally of the whole selection.
struct SelTally {
  WINDOW win = 0;
  SLIST list = 0;
  int16_t mask = 0;
  int32_t proc = -1;
  int32_t dictStamp = 0, dictAdded = 0, dictDeleted = 0;
  int32_t lines = 0, elements = 0;
  uint32_t stamp = 0;
  std::vector<uint8_t> counted;  // per window line: counted as selected
  int32_t unfit = 0, numeric = 0, strings = 0, fits = 0;
  uint64_t used = 0;

  // The item at a window line, counted in (+1) or out (-1).
  void count(int32_t line, int sign) {
    if (line >= elements) return;  // no item there: the walk stops before it
    const int32_t t = act::entryType(act::headerOf(list, SLIST_ELT_AT(list, line)));
    if (act::typeFits(t, mask)) fits += sign;
    else unfit += sign;
    if (t == 1) numeric += sign;
    else if (t == 2 || t == 4) strings += sign;
  }
  void recount() {
    counted.assign(size_t(lines), 0);
    unfit = numeric = strings = fits = 0;
    WIN_LIST_SEL_CHANGES(win, &stamp, nullptr, 0);  // the history from now on
    const std::vector<int32_t> sel = selectedLines(win);
    const std::vector<SLIST_ELT> items = elementsAt(list, sel);
    for (size_t k = 0; k < items.size(); ++k) {
      const int32_t t = act::entryType(act::headerOf(list, items[k]));
      if (act::typeFits(t, mask)) ++fits;
      else ++unfit;
      if (t == 1) ++numeric;
      else if (t == 2 || t == 4) ++strings;
    }
    for (int32_t line : sel)
      if (line >= 0 && line < lines) counted[size_t(line)] = 1;
  }
  // Follows the clicks since the last count; false when the history
  // cannot tell them.
  bool follow() {
    int32_t changed[64];
    const int32_t n = WIN_LIST_SEL_CHANGES(win, &stamp, changed, 64);
    if (n < 0) return false;
    for (int32_t k = 0; k < n; ++k) {
      const int32_t line = changed[k];
      if (line < 0 || line >= lines) return false;
      const uint8_t now = WIN_LIST_IS_SEL(win, line) != 0 ? 1 : 0;
      if (now == counted[size_t(line)]) continue;
      counted[size_t(line)] = now;
      count(line, now != 0 ? 1 : -1);
    }
    return true;
  }
};

std::vector<SelTally>& tallies() {
  static std::vector<SelTally> kept;
  return kept;
}
uint64_t g_tallyUse = 0;
constexpr size_t kTallies = 4;

const SelTally& tallyOf(WINDOW win, SLIST list, int16_t mask, int32_t proc) {
  std::vector<SelTally>& kept = tallies();
  const int32_t lines = WIN_LIST_COUNT_ALL(win), elements = SLIST_COUNT(list);
  auto it = std::find_if(kept.begin(), kept.end(), [&](const SelTally& t) {
    return t.win == win && t.list == list && t.mask == mask && t.proc == proc;
  });
  if (it == kept.end()) {
    if (kept.size() < kTallies) {
      kept.emplace_back();
      it = kept.end() - 1;
    } else {
      it = std::min_element(kept.begin(), kept.end(), [](const SelTally& a, const SelTally& b) { return a.used < b.used; });
    }
    *it = SelTally{};
    it->win = win;
    it->list = list;
    it->mask = mask;
    it->proc = proc;
    it->lines = -1;
  }
  SelTally& t = *it;
  t.used = ++g_tallyUse;
  const DlgDict& d = _DLGDICT;
  const bool same = t.lines == lines && t.elements == elements && t.dictStamp == d.stamp &&
                    t.dictAdded == d.added && t.dictDeleted == d.deleted;
  if (!same || !t.follow()) {
    t.lines = lines;
    t.elements = elements;
    t.dictStamp = d.stamp;
    t.dictAdded = d.added;
    t.dictDeleted = d.deleted;
    t.recount();
  }
  return t;
}

void forgetTallies() {
  tallies().clear();
  g_tallyUse = 0;
}
const bool kTalliesReset = (registerLibraryReset(&forgetTallies), true);

}  // namespace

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
  if (segments == 0 && win != 0 && sourceList != 0 && SLIST_VALID(sourceList) != 0) {
    // the same count from the selection's tally: whether an item is refused
    // does not hang on the order of the items, only the reference type does
    const SelTally& t = tallyOf(win, sourceList, mask, proc);
    if (!noMixing) return t.fits;
    if (t.unfit > 0) return -1;
    if (!haveReference && t.fits > 0) {
      const int32_t first = WIN_LIST_GET_SEL_INDEX(win);
      reference = act::entryType(act::headerOf(sourceList, SLIST_ELT_AT(sourceList, first)));
      haveReference = true;
    }
    if (haveReference && ((t.numeric > 0 && reference != 1) || (t.strings > 0 && reference == 1))) return -1;
    return t.fits;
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

}  // extern "C"
