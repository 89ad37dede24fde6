// Variable lists: filling them from the dialog dictionary, drawing their
// windows, following the dictionary's changes and the variable sets, and the
// check of the target lists' variables before a procedure runs.
//
// New elements go into a list in one forward merge by display position (the
// places of increasing positions only move forward, even in a list that a
// later deletion left out of order), and removals are one pass: each refresh
// is linear in the list and the entries it brings.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "actions/dictionary_internal.h"
#include "actions/list_support.h"
#include "platform/quoripc.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "quordlg/control_helpers.h"
#include "quordlg/control_support.h"
#include "quordlg/dictionary.h"
#include "quordlg/engine.h"
#include "quordlg/events.h"
#include "quordlg/interpreter.h"
#include "quordlg/value_copies.h"

namespace {

bool validProc(int32_t p) { return p >= 0 && p < kProcCount; }

bool isSourceList(const ControlVector& v) { return v.kind == Kind::VList && v.sourceMark() != 0; }

const VlElementHeader* headerOf(SLIST list, SLIST_ELT e) {
  SLIST_DATA data = 0;
  SLIST_GET(list, e, &data);
  return reinterpret_cast<const VlElementHeader*>(data);
}

// Display position of an element's entry; an element without data counts
// as a deleted one.
int32_t positionOf(SLIST list, SLIST_ELT e) {
  const VlElementHeader* h = headerOf(list, e);
  return h != nullptr ? dict::entry(h->index).position : -1;
}

int16_t kindOf(SLIST list, SLIST_ELT e) {
  const VlElementHeader* h = headerOf(list, e);
  return h != nullptr ? h->kind : 0;
}

char markOf(int16_t type) {
  switch (type) {
    case 1: return _CNUMIDCHAR;
    case 2: return _CSSTRIDCHAR;
    case 4: return _CLSTRIDCHAR;
    case 9: return _CNUMIDCHARALT;
    case 10: return _CSSTRIDCHARALT;
    case 12: return _CLSTRIDCHARALT;
    default: return 0;
  }
}

// A source list's window line.  Drawing: the text cut to 8 and padded to 8,
// a blank, the mark of the type's low byte (the numeric mark for a type
// without one).  Refreshing: the text padded to 9, then the mark of the
// whole type word (a blank for a type without one).
enum class LineMode { Draw, Refresh };
constexpr size_t kDrawnLine = 10;
// The drawn marks by the type's low byte, read once per drawing: a list of
// mixed types then costs no branch per line on its type.
struct DrawnMarks {
  char byType[13];
  DrawnMarks() {
    for (int16_t t = 0; t < 13; ++t) {
      const char mark = markOf(t);
      byType[t] = mark != 0 ? mark : _CNUMIDCHAR;
    }
  }
  char operator()(int16_t type) const {
    const auto t = uint8_t(type & 0xFF);
    return t < 13 ? byType[t] : _CNUMIDCHAR;
  }
};
inline void writeDrawnLine(char* q, std::string_view text, char mark) {
  const size_t n = std::min<size_t>(text.size(), 8);
  std::memcpy(q, "         ", 9);
  for (size_t i = 0; i < n; ++i) q[i] = text[i];
  q[9] = mark;
}
inline void writeDrawnLine(char* q, std::string_view text, int16_t type) {
  const char mark = markOf(int16_t(type & 0xFF));
  writeDrawnLine(q, text, mark != 0 ? mark : _CNUMIDCHAR);
}
void appendSourceLine(std::string& out, std::string_view text, int16_t type, LineMode mode) {
  if (mode == LineMode::Draw) {
    const size_t at = out.size();
    out.resize(at + kDrawnLine);
    writeDrawnLine(&out[at], text, type);
  } else {
    out.append(text);
    if (text.size() < 9) out.append(9 - text.size(), ' ');
    const char mark = markOf(type);
    out.push_back(mark != 0 ? mark : ' ');
  }
}
std::string sourceLine(const std::string& text, int16_t type, LineMode mode) {
  std::string line;
  appendSourceLine(line, text, type, mode);
  return line;
}

// The lists of one source-list control that a refresh brings up to date:
// the working list with its window while the working copy is in use (and
// the opening snapshots), else the kept list.
struct ListTargets {
  OwnedSList* current = nullptr;
  ValueRecord* currentRecord = nullptr;
  WINDOW window = 0;
  std::vector<OwnedSList*> images;   // PermI (and WorkI for the visibility refresh)
};

ListTargets targetsOf(int32_t p, size_t vi, bool withWorkImage) {
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  const ControlVector& v = rec.image->vectors[vi];
  ListTargets t;
  const bool working = v.workingInUse != 0 && rec.working && vi < rec.working->rec.size();
  ValuePool* pool = working ? rec.working.get() : rec.kept.get();
  if (pool != nullptr && vi < pool->rec.size()) {
    t.currentRecord = &pool->rec[vi];
    t.current = &t.currentRecord->list;
  }
  if (working) {
    if (v.layer > 0) t.window = _GETCTLWINDOW(p, v.id);
    if (rec.permI && vi < rec.permI->rec.size()) t.images.push_back(&rec.permI->rec[vi].list);
    if (withWorkImage && rec.workI && vi < rec.workI->rec.size()) t.images.push_back(&rec.workI->rec[vi].list);
  } else if (withWorkImage) {
    if (rec.permI && vi < rec.permI->rec.size()) t.images.push_back(&rec.permI->rec[vi].list);
    if (rec.workI && vi < rec.workI->rec.size()) t.images.push_back(&rec.workI->rec[vi].list);
  }
  return t;
}

struct NewEntry {
  int32_t entry;
  int32_t position;
};

// Puts an element for each entry (sorted by position) at its display place,
// as one insertion after another would; placed(index, replaced, text, type)
// follows each.  An allocation or a list that refuses ends the insertions.
template <class Placed>
void mergeEntries(SLIST list, const std::vector<NewEntry>& items, const char* tag, Placed placed) {
  if (list == 0) return;
  SLIST_ELT cur = SLIST_FIRST(list), prev = 0;
  int32_t index = 0;            // index of cur
  bool prevIsNew = false;
  int32_t prevPos = 0;
  for (const NewEntry& it : items) {
    const DlgDictEntry& x = dict::entry(it.entry);
    VlElementHeader* h = dict::newElement(it.entry, tag);
    if (h == nullptr) return;
    const SLIST_DATA data = reinterpret_cast<SLIST_DATA>(h);
    if (prevIsNew && prevPos == it.position) {
      // the element just put there holds the same position: replaced
      const SLIST_ELT added = SLIST_ADD(list, prev, x.name.c_str(), data);
      if (added == 0) {
        dict::freeElement(h);
        return;
      }
      _DELETESLISTELT(list, prev);
      prev = added;
      placed(index - 1, true, x.name, x.type);
      continue;
    }
    while (cur != 0 && positionOf(list, cur) < it.position) {
      prev = cur;
      cur = SLIST_NEXT(list, cur);
      ++index;
    }
    const bool replace = cur != 0 && positionOf(list, cur) == it.position && kindOf(list, cur) == 0;
    const SLIST_ELT added = prev != 0 ? SLIST_ADD(list, prev, x.name.c_str(), data)
                                      : SLIST_ADD_FIRST(list, x.name.c_str(), data);
    if (added == 0) {
      dict::freeElement(h);
      return;
    }
    if (replace) {
      const SLIST_ELT next = SLIST_NEXT(list, cur);
      _DELETESLISTELT(list, cur);
      cur = next;
    }
    placed(index, replace, x.name, x.type);
    prev = added;
    prevIsNew = true;
    prevPos = it.position;
    ++index;
  }
}

// Removes every element for which gone(its data) holds, free routine
// first; removed(index) follows each with its index among the lines that
// remain before it.  The list is read in batches; the next batch starts
// after the last element kept, which no removal can take away.
template <class Gone, class Removed>
void removeElements(SLIST list, Gone gone, Removed removed) {
  if (list == 0) return;
  constexpr int32_t kBatch = 256;
  SLIST_ELT elts[kBatch];
  SLIST_DATA datas[kBatch];
  SLIST_ELT kept = 0;
  int32_t index = 0;
  for (int32_t n; (n = SLIST_READ(list, kept, kBatch, elts, datas)) > 0;) {
    for (int32_t k = 0; k < n; ++k) {
      if (gone(datas[k])) {
        _DELETESLISTELT(list, elts[k]);
        removed(index);
      } else {
        kept = elts[k];
        ++index;
      }
    }
  }
}

void setItemCount(ValueRecord* r) {
  if (r != nullptr) r->value = int16_t(std::min<int32_t>(r->list ? SLIST_COUNT(r->list.get()) : 0, INT16_MAX));
}

// What a drawing of a list's window works on: the control's vector, and
// its window (0 when it has none).
struct DrawTarget {
  bool loaded = false;
  int32_t vi = -1;
  bool variables = false;    // a variable list
  bool source = false;       // a source list: lines drawn with their marks
  WINDOW win = 0;
};
DrawTarget drawTarget(int16_t listId, int32_t p) {
  DrawTarget t;
  if (!validProc(p) || !_PROCEDUREVECTOR[p].loaded()) return t;
  t.loaded = true;
  t.vi = _LGETCTLINDEXINPROCVEC(p, listId);
  const ControlVector* v = t.vi >= 0 ? &_PROCEDUREVECTOR[p].image->vectors[size_t(t.vi)] : nullptr;
  t.variables = v != nullptr && v->kind == Kind::VList;
  t.source = v != nullptr && isSourceList(*v);
  t.win = _GETCTLWINDOW(p, listId);
  return t;
}

// A window's lines laid one after another, each ended by its zero byte, as
// the window takes them in one call.
class PackedLines {
 public:
  explicit PackedLines(bool source) : source_(source) {}
  void add(std::string_view text, char mark) {
    // the window takes a line up to its first zero byte (a mark that is
    // not set is one)
    if (!source_) text = text.substr(0, text.find('\0'));
    const size_t room = source_ ? kDrawnLine + 1 : text.size() + 1;
    if (used_ + room > bytes_.size()) bytes_.resize(std::max(bytes_.size() * 2, used_ + std::max<size_t>(room, 4096)));
    char* q = bytes_.data() + used_;
    if (source_) {
      writeDrawnLine(q, text, mark);
      q[kDrawnLine] = '\0';
      used_ += q[kDrawnLine - 1] == '\0' ? kDrawnLine : kDrawnLine + 1;
    } else {
      std::memcpy(q, text.data(), text.size());
      q[text.size()] = '\0';
      used_ += room;
    }
    ++count_;
  }
  int32_t count() const { return count_; }
  // Sends the lines to the window and starts again; false when the window
  // took fewer of them.
  bool sendTo(WINDOW win) {
    const int32_t n = count_;
    used_ = 0;
    count_ = 0;
    return n == 0 || WIN_LIST_ADD_PACKED(win, -1, bytes_.data(), n) >= n;
  }
  // The room of the lines stays for the next drawing.
  void keepRoomFrom(PackedLines& other) { bytes_.swap(other.bytes_); }

 private:
  bool source_;
  std::vector<char> bytes_;
  size_t used_ = 0;
  int32_t count_ = 0;
};

// The counts of a drawn list go to its current value, when it has one.
void putDrawnCounts(const DrawTarget& t, int32_t p) {
  ValueRecord* r = t.vi >= 0 ? _CURRENTVALUERECORD(p, t.vi) : nullptr;
  if (r == nullptr) return;
  if (t.win != 0) {
    r->value = int16_t(std::min<int32_t>(WIN_LIST_COUNT_ALL(t.win), INT16_MAX));
    r->selCount = int16_t(std::min<int32_t>(WIN_LIST_COUNT_SEL(t.win), INT16_MAX));
  }
  r->selIndex = 0;
}

// Draws a list's window line by line from the items that each(item) hands
// over, item(text, type, has data) for each element in order, and puts the
// counts into the list's current value.  A variable list's element without
// data ends the drawing with "DCT001".  The lines go to the window in
// batches.
constexpr int32_t kBatchLines = 512;
template <class Each>
void drawList(int16_t listId, int32_t p, Each each) {
  const DrawTarget t = drawTarget(listId, p);
  if (!t.loaded) return;
  if (t.win != 0) WIN_LIST_CLEAR(t.win);
  act::RefusedLines note;
  const DrawnMarks marks;
  PackedLines lines(t.source);
  auto flush = [&] {
    if (!lines.sendTo(t.win)) note.refused();
  };
  each([&](std::string_view text, int16_t type, bool hasData) {
    if (t.variables && !hasData) {
      flush();
      QUORMGR_36(3346, 0, 0, "DCT001");
      return false;
    }
    if (t.win == 0) return true;
    lines.add(text, marks(type));
    if (lines.count() == kBatchLines) flush();
    return true;
  });
  flush();
  putDrawnCounts(t, p);
}

// The drawing of a list that the dictionary's filter just made, from the
// lines laid out while the filter put each element into the list (every
// element has its data).
void drawFiltered(const DrawTarget& t, int32_t p, PackedLines& lines) {
  if (!t.loaded) return;
  if (t.win != 0) {
    WIN_LIST_CLEAR(t.win);
    if (!lines.sendTo(t.win)) act::RefusedLines().refused();
  }
  putDrawnCounts(t, p);
}

// Lays out the window line of each element the filter takes.
struct DrawingSink final : dict::FilterSink {
  DrawingSink(PackedLines& lines, bool drawn) : lines(lines), drawn(drawn) {}
  void added(const DlgDictEntry& x) override {
    if (drawn) lines.add(std::string_view(x.name), marks(x.type));
  }
  PackedLines& lines;
  const bool drawn;
  const DrawnMarks marks;
};

}  // namespace

extern "C" {

void _QUORFILLLBOX(int16_t listId, SLIST list, int32_t p) {
  drawList(listId, p, [&](auto item) {
    if (list == 0 || SLIST_VALID(list) == 0) return;
    for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e)) {
      SLIST_DATA data = 0;
      const char* text = SLIST_GET(list, e, &data);
      // an element whose entry is gone still gets its line (as a deleted
      // entry's), so that the window's lines stay the list's elements
      const int16_t type = data != 0 ? dict::entry(reinterpret_cast<const VlElementHeader*>(data)->index).type : 0;
      if (!item(text != nullptr ? std::string_view(text) : std::string_view(), type, data != 0)) return;
    }
  });
}

int32_t _INSERTVLNODEINORDER(SLIST list, const char* text, VlElementHeader* header) {
  if (list == 0 || header == nullptr) return -1;
  const int32_t pos = dict::entry(header->index).position;
  if (pos < 0) return -1;
  const SLIST_DATA data = reinterpret_cast<SLIST_DATA>(header);
  const char* t = text != nullptr ? text : "";
  SLIST_ELT prev = 0;
  int32_t index = 0;
  SLIST_ELT cur = SLIST_FIRST(list);
  while (cur != 0 && positionOf(list, cur) < pos) {
    prev = cur;
    cur = SLIST_NEXT(list, cur);
    ++index;
  }
  const SLIST_ELT added = prev != 0 ? SLIST_ADD(list, prev, t, data) : SLIST_ADD_FIRST(list, t, data);
  if (added == 0) return -1;
  // the same item (a plain variable on both sides) is replaced, never doubled
  if (cur != 0 && positionOf(list, cur) == pos && kindOf(list, cur) == 0 && header->kind == 0)
    _DELETESLISTELT(list, cur);
  return index;
}

void _FILLFROMDICT(const OpWords& w, int32_t p) {
  if (!validProc(p) || !_PROCEDUREVECTOR[p].loaded()) return;
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  const int32_t id = w.pp(1);
  const int32_t vi = _LGETCTLINDEXINPROCVEC(p, id);
  if (vi < 0) {
    QUORMGR_36(1068, 0, 0, id);
    return;
  }
  ValueRecord* r = _CURRENTVALUERECORD(p, vi);
  if (r == nullptr) return;
  const ControlVector& v = rec.image->vectors[size_t(vi)];
  const int16_t mask = v.listTypeMask();
  const bool working = v.workingInUse != 0;
  // the new list is made before the old one goes, so a refused list keeps
  // the items the control had
  const int32_t test = w.pp(3);
  // the window's lines are laid out as the filter takes each entry, in room
  // kept from the last fill (a fill that runs inside this one starts with none)
  const DrawTarget target = working ? drawTarget(int16_t(id), p) : DrawTarget{};
  static PackedLines spare(false);
  PackedLines lines(target.source);
  lines.keepRoomFrom(spare);
  struct GiveBack {
    PackedLines& mine;
    ~GiveBack() { spare.keepRoomFrom(mine); }
  } giveBack{lines};
  DrawingSink sink(lines, target.win != 0);
  const SLIST fresh = test == 0 || _TESTFILTERDLGDICT(int16_t(test)) != 0
                          ? dict::filter(mask, w.pp(5), working ? &sink : nullptr)
                          : SLIST_NEW();
  if (fresh == 0) {
    QUORMGR_31();
    return;
  }
  r->list = OwnedSList(fresh, true);
  const int32_t count = SLIST_COUNT(fresh);
  if (count == 0) QUORMGR_38(1070, 0, 0);
  rec.state = _DLGDICT.stamp;
  rec.seenAdded = _DLGDICT.added;
  rec.seenDeleted = _DLGDICT.deleted;
  rec.seenSetStamp = _VARSETSTAMP();
  if (working) {
    const WINDOW win = _GETCTLWINDOW(p, id);
    if (win != 0) WIN_LIST_SUSPEND(win);
    drawFiltered(target, p, lines);
    if (win != 0) {
      _DROPANCHOR(int16_t(id), p);
      WIN_LIST_SET_SEL(win, 0, 1);
      WIN_LIST_RESUME(win);
    }
    _EXECUTEOPCODES(id, p, 6);
  } else {
    r->value = int16_t(std::min<int32_t>(count, INT16_MAX));
  }
}

void _FILLFROMSTRTAB(const OpWords& w, int32_t p) {
  _ADDSTRTABDICTENTRIES(w.pp(3), w.p(5), int16_t(16 * p));
}

void _ADDNEWDICTVARSTOLISTS(int32_t p) {
  if (!validProc(p) || !_PROCEDUREVECTOR[p].loaded()) return;
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  const bool showHidden = p == 2 || p == 173;
  // the entries added since the last fill or refresh, by display position
  std::vector<NewEntry> fresh;
  const int32_t from = _DLGDICT.built + std::max(rec.seenAdded, 0);
  const int32_t to = std::min(_DLGDICT.built + _DLGDICT.added, _DLGDICT.entriesUsed);
  for (int32_t e = from; e < to; ++e) {
    const DlgDictEntry& x = dict::entry(e);
    if (x.live() && (x.visible != 0 || showHidden)) fresh.push_back({e, x.position});
  }
  std::stable_sort(fresh.begin(), fresh.end(), [](const NewEntry& a, const NewEntry& b) { return a.position < b.position; });
  const uint64_t generation = rec.image->generation;
  for (size_t vi = 0; rec.image && rec.image->generation == generation && vi < rec.image->vectors.size(); ++vi) {
    const ControlVector& v = rec.image->vectors[vi];
    if (!isSourceList(v)) continue;
    std::vector<NewEntry> taken;
    for (const NewEntry& n : fresh)
      if (dict::typeInMask(dict::entry(n.entry).type, v.listTypeMask())) taken.push_back(n);
    ListTargets t = targetsOf(p, vi, false);
    for (OwnedSList* image : t.images) mergeEntries(image->get(), taken, "AVIP1", [](int32_t, bool, const std::string&, int16_t) {});
    act::RefusedLines note;
    if (t.current != nullptr) {
      mergeEntries(t.current->get(), taken, t.images.empty() ? "AVIP1" : "AVIP2",
                   [&](int32_t index, bool replaced, const std::string& name, int16_t type) {
                     if (t.window == 0) return;
                     if (replaced) WIN_LIST_DELETE(t.window, index);
                     if (WIN_LIST_ADD(t.window, index, sourceLine(name, type, LineMode::Refresh).c_str()) == 0)
                       note.refused();
                   });
    }
    setItemCount(t.currentRecord);
  }
  rec.seenAdded = _DLGDICT.added;
}

void _REMOVEDELETEDVARSFROMLISTS(int32_t p) {
  if (!validProc(p) || !_PROCEDUREVECTOR[p].loaded()) return;
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  for (size_t vi = 0; rec.image && vi < rec.image->vectors.size(); ++vi) {
    if (!isSourceList(rec.image->vectors[vi])) continue;
    ListTargets t = targetsOf(p, vi, false);
    auto clean = [](OwnedSList* l, WINDOW win) {
      if (l == nullptr) return;
      const SLIST list = l->get();
      // the window loses the same lines, in one go after the list
      std::vector<int32_t> lines;
      removeElements(
          list,
          [](SLIST_DATA data) {
            const auto* h = reinterpret_cast<const VlElementHeader*>(data);
            return h != nullptr && !dict::entry(h->index).live();
          },
          [&](int32_t index) {
            if (win != 0) lines.push_back(index + int32_t(lines.size()));
          });
      if (!lines.empty()) WIN_LIST_DELETE_LINES(win, lines.data(), int32_t(lines.size()));
    };
    clean(t.current, t.window);
    for (OwnedSList* image : t.images) clean(image, 0);
    setItemCount(t.currentRecord);
  }
  rec.seenDeleted = _DLGDICT.deleted;
}

void _APPLYSETSVISIBILITYTOLISTS(int32_t p) {
  if (!validProc(p) || p == 2 || p == 173) return;  // their lists show hidden variables too
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  if (!rec.loaded() || !rec.kept) return;
  // the newly shown entries, once for every list, by display position
  std::vector<NewEntry> shown;
  for (int32_t e = 0; e < _DLGDICT.entriesUsed; ++e) {
    const DlgDictEntry& x = dict::entry(e);
    if (x.live() && x.visible == kNewlyVisible) shown.push_back({e, x.position});
  }
  std::stable_sort(shown.begin(), shown.end(), [](const NewEntry& a, const NewEntry& b) { return a.position < b.position; });
  for (size_t vi = 0; rec.image && vi < rec.image->vectors.size(); ++vi) {
    const ControlVector& v = rec.image->vectors[vi];
    if (!isSourceList(v)) continue;
    std::vector<NewEntry> taken;
    for (const NewEntry& n : shown)
      if (dict::typeInMask(dict::entry(n.entry).type, v.listTypeMask())) taken.push_back(n);
    auto refresh = [&](OwnedSList* l) {
      if (l == nullptr || !*l) return;
      const SLIST list = l->get();
      removeElements(
          list,
          [](SLIST_DATA data) {
            const auto* h = reinterpret_cast<const VlElementHeader*>(data);
            return h != nullptr && dict::entry(h->index).visible == 0;
          },
          [](int32_t) {});
      mergeEntries(list, taken, "UMS1", [](int32_t, bool, const std::string&, int16_t) {});
    };
    ListTargets t = targetsOf(p, vi, true);
    refresh(t.current);
    setItemCount(t.currentRecord);
    rec.seenSetStamp = _VARSETSTAMP();
    for (OwnedSList* image : t.images) refresh(image);
    // the window shows the list again, line for element
    if (t.window != 0 && t.current != nullptr) _QUORFILLLBOX(int16_t(v.id), t.current->get(), p);
  }
}

int16_t _CHECKSELECTEDVARSBEFORERUN(int32_t p) {
  if (!validProc(p) || !_PROCEDUREVECTOR[p].loaded()) return 1;
  // the characters of names, read when a name is first looked up
  char nameChars[101] = {};
  bool nameCharsRead = false;
  if (p == 23 || p == 92 || p == 93 || p == 98) return 1;
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  for (size_t vi = 0; rec.image && vi < rec.image->vectors.size(); ++vi) {
    const ControlVector& v = rec.image->vectors[vi];
    if (v.kind != Kind::VList || v.sourceMark() != 0 || v.checkBeforeRun() == 0) continue;
    const ValueRecord* r = _CURRENTVALUERECORD(p, int32_t(vi));
    if (r == nullptr || r->enabled == 0 || !r->list) continue;
    const SLIST list = r->list.get();
    for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e)) {
      SLIST_DATA data = 0;
      const char* text = SLIST_GET(list, e, &data);
      const std::string t = text != nullptr ? text : "";
      const auto* h = reinterpret_cast<const VlElementHeader*>(data);
      if (h == nullptr) {
        // an element without data cannot be checked: it is passed over
        QUORMGR_36(3346, 0, 0, "DCT006");
        continue;
      }
      const DlgDictEntry& x = dict::entry(h->index);
      if (p == 22 && x.position == 0) continue;
      if (p == 179 && x.type == kReportTotalType) continue;
      const VarDescriptor* d = x.live() ? QUORIPC_53(1, x.index) : nullptr;
      if (d == nullptr) {
        if (!nameCharsRead && GET_RES_STR(4650, nameChars, sizeof nameChars) == nullptr) QUORMGR_36(1078, 0, 0, 4650);
        nameCharsRead = true;
        size_t n = 0;
        while (n < t.size() && t[n] != '\0' && std::strchr(nameChars, t[n]) != nullptr) ++n;
        const std::string name = t.substr(0, n);
        const int32_t index = name.empty() ? 0 : QUORIPC_19(1, name.c_str());
        d = index != 0 ? QUORIPC_53(1, index) : nullptr;
      }
      if (d == nullptr) {
        QUORMGR_36(3398, 0, 0, t.c_str());
        return 0;
      }
      if (d->type < 1 || d->type > 3) continue;
      const int16_t bit = dict::typeBit(d->type);
      if (!dict::typeInMask(bit, v.listTypeMask())) {
        const std::string name(d->name, strnlen(d->name, sizeof d->name));
        QUORMGR_36(3399, 0, 0, name.c_str());
        return 0;
      }
    }
  }
  return 1;
}

}  // extern "C"
