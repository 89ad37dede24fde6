// The dialog dictionary: building it from the working file, following the
// file's changes, filtering it into variable lists.
//
// The build sorts once instead of inserting each name (identical for
// distinct names); the deletion places every entry with a Fenwick tree
// instead of a pass per deleted entry; the filter merges the added entries
// into the build-time ones instead of inserting them one by one.  Each gives
// exactly the positions, tombstones and lists of the step-by-step rules.
#include "quordlg/dictionary.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <numeric>

#include "actions/dictionary_internal.h"
#include "engine/dlg_heap.h"
#include "engine/library_state.h"
#include "platform/quoripc.h"
#include "platform/quorheap.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"

extern "C" {

DlgDict _DLGDICT;
int32_t _WEIGHTVARINDEX = 0;
int32_t _FILTERVARINDEX = 0;

}  // extern "C"

namespace {

// Legacy size of one block of 256 packed entries (name 9, position 4,
// index 4, type 2, visible 2, width 2).
constexpr uint16_t kBlockBytes = uint16_t(kDictBlockEntries * 23);

// Every emptying makes a new stamp: a counter, so two builds never share
// one, and never 0, -1 or -2 (the states a procedure records besides stamps).
int32_t g_stampCounter = 0;
int32_t nextStamp() {
  g_stampCounter = g_stampCounter >= INT32_MAX || g_stampCounter < 0 ? 1 : g_stampCounter + 1;
  return g_stampCounter;
}

std::string variableName(const VarDescriptor& d) {
  return std::string(d.name, strnlen(d.name, std::min(sizeof d.name, dict::kNameMax)));
}

// Releases every entry and block; the pool stays.
void emptyEntries() {
  for (void* b : _DLGDICT.blockCharges) QUORHEAP_8(b);
  _DLGDICT.blockCharges.clear();
  _DLGDICT.entries.clear();
  _DLGDICT.blocks = 0;
  _DLGDICT.entriesUsed = 0;
}

int32_t liveVariables() {
  return _DLGDICT.built != 0 ? _DLGDICT.added + _DLGDICT.built - _DLGDICT.deleted
                             : _DLGDICT.entriesUsed - _DLGDICT.deleted;
}

struct Candidate {
  std::string name;
  int32_t index = 0;
  int16_t type = 0;
  int16_t width = 0;
};

// A name of 0 to 8 characters (no NUL) as a number: the bytes from the first
// on, the first one's sign bit flipped, blanks after the end as zeros.  The
// number gives the name back, and for names of 1 to 8 characters it orders
// as the names do (bytes of 128 and more first); only the empty name, which
// sorts before every other, breaks that order.
uint64_t nameKey(std::string_view name) {
  uint64_t key = 0;
  for (size_t i = 0; i < 8; ++i) {
    uint8_t b = i < name.size() ? uint8_t(name[i]) : 0;
    if (i == 0) b ^= 0x80;
    key = key << 8 | b;
  }
  return key;
}

// The name a key stands for, into text.
void assignNameOfKey(std::string& text, uint64_t key) {
  char bytes[8];
  size_t n = 0;
  for (size_t i = 0; i < 8; ++i) {
    uint8_t b = uint8_t(key >> (56 - 8 * i));
    if (i == 0) b ^= 0x80;
    if (b == 0) break;
    bytes[n++] = char(b);
  }
  text.assign(bytes, n);
}

std::string nameOfKey(uint64_t key) {
  std::string text;
  assignNameOfKey(text, key);
  return text;
}

// One variable the build enters, in a record small enough that sorting and
// gathering thousands of them stays in the cache: the name is its key.
struct Item {
  uint64_t key = 0;
  int32_t index = 0;
  int16_t type = 0;
  int16_t width = 0;
};

// A stable sort by key: a byte at a time from the last, each pass a
// counting sort, skipping the bytes every key shares.  No comparison, so
// the cost per item is the same at any size and for any names.
void sortByKey(std::vector<Item>& items) {
  const size_t n = items.size();
  if (n < 2) return;
  std::vector<std::array<uint32_t, 256>> counts(8);
  for (auto& c : counts) c.fill(0);
  for (const Item& x : items)
    for (size_t b = 0; b < 8; ++b) ++counts[b][size_t(x.key >> (8 * b)) & 0xFF];
  std::vector<Item> other(n);
  for (size_t b = 0; b < 8; ++b) {
    std::array<uint32_t, 256>& c = counts[b];
    if (c[size_t(items[0].key >> (8 * b)) & 0xFF] == n) continue;
    uint32_t start = 0;
    for (uint32_t& k : c) {
      const uint32_t here = k;
      k = start;
      start += here;
    }
    for (const Item& x : items) other[c[size_t(x.key >> (8 * b)) & 0xFF]++] = x;
    items.swap(other);
  }
}

// The build's literal rule for a name's place among the entries in use:
// checks the first and last entries, then a binary search.
int32_t literalInsertPosition(const std::vector<Candidate>& sorted, const std::string& name) {
  const int32_t n = int32_t(sorted.size());
  if (n == 0) return 1;
  if (dict::compareNames(sorted.front().name, name) > 0) return 1;
  if (dict::compareNames(sorted.back().name, name) < 0) return n + 1;
  uint32_t low = 0, high = uint32_t(n - 1);
  while (high - low > 1) {
    const uint32_t middle = (low + high) / 2;
    if (dict::compareNames(sorted[middle].name, name) > 0) high = middle;
    else low = middle;
  }
  return int32_t(high) + 1;
}

// Turns negative weight and filter indexes (minus an identifier) back into
// indexes, in one pass over the descriptors; an identifier no variable
// carries gives 0.
void refindWeightAndFilter(int32_t n) {
  const bool weight = _WEIGHTVARINDEX < 0, filter = _FILTERVARINDEX < 0;
  if (!weight && !filter) return;
  const int64_t weightId = -int64_t(_WEIGHTVARINDEX), filterId = -int64_t(_FILTERVARINDEX);
  int32_t foundWeight = 0, foundFilter = 0;
  for (int32_t i = 1; i <= n && ((weight && foundWeight == 0) || (filter && foundFilter == 0)); ++i) {
    const VarDescriptor* d = QUORIPC_53(1, i);
    if (d == nullptr) continue;
    if (weight && foundWeight == 0 && int64_t(d->identifier) == weightId) foundWeight = i;
    if (filter && foundFilter == 0 && int64_t(d->identifier) == filterId) foundFilter = i;
  }
  if (weight) _WEIGHTVARINDEX = foundWeight;
  if (filter) _FILTERVARINDEX = foundFilter;
}

// A Fenwick tree of counts over positions 1..n.
class Fenwick {
 public:
  explicit Fenwick(int32_t n) : t_(size_t(n) + 1, 0) {}
  void add(int32_t i) {
    for (size_t k = size_t(i); k < t_.size(); k += k & (~k + 1)) ++t_[k];
  }
  int32_t below(int32_t i) const {  // counts at positions 1..i-1
    int32_t s = 0;
    for (size_t k = size_t(std::max(0, i - 1)); k > 0; k -= k & (~k + 1)) s += t_[k];
    return s;
  }
 private:
  std::vector<int32_t> t_;
};

// The deletion's step-by-step rule, kept for dictionaries whose live
// positions repeat (pseudo entries may share a variable's position).
void literalDelete(int32_t first, int32_t last, int32_t count) {
  auto& entries = _DLGDICT.entries;
  for (size_t e = 0; e < entries.size(); ++e) {
    DlgDictEntry& x = entries[e];
    if (x.index > last) {
      x.index -= count;
    } else if (x.index >= first) {
      const int32_t pos = x.position;
      for (DlgDictEntry& y : entries)
        if (y.live() && y.position > pos) --y.position;
      x.position = -x.position;
      x.index = -x.index;
      x.type = 0;
      x.visible = 0;
      ++_DLGDICT.deleted;
    }
  }
}

bool livePositionsRepeat() {
  std::vector<bool> seen;
  for (const DlgDictEntry& x : _DLGDICT.entries) {
    if (!x.live()) continue;
    if (size_t(x.position) >= seen.size()) seen.resize(size_t(x.position) + 1, false);
    if (seen[size_t(x.position)]) return true;
    seen[size_t(x.position)] = true;
  }
  return false;
}

void adjustForDeletion(int32_t& v, int32_t first, int32_t last, int32_t count) {
  if (v >= first && v <= last) v = 0;
  else if (v > last) v -= count;
}

bool taken(const DlgDictEntry& x, int16_t mask, int32_t all) {
  return x.live() && (all != 0 || x.visible > 0) && dict::typeInMask(x.type, mask) && x.type != 0;
}

void resetDictionary() {
  _CLOSEDLGDICT();
  _DLGDICT = DlgDict{};
  _WEIGHTVARINDEX = 0;
  _FILTERVARINDEX = 0;
  g_stampCounter = 0;
}
const bool kResetRegistered = (registerLibraryReset(&resetDictionary), true);

}  // namespace

namespace dict {

int compareNames(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int x = i == 0 ? int(static_cast<signed char>(a[i])) : int(static_cast<unsigned char>(a[i]));
    const int y = i == 0 ? int(static_cast<signed char>(b[i])) : int(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

const DlgDictEntry& entry(int32_t e) {
  static const DlgDictEntry kDeleted = [] {
    DlgDictEntry d;
    d.position = -1;
    d.index = -1;
    return d;
  }();
  if (!exists(e) || size_t(e) >= _DLGDICT.entries.size()) return kDeleted;
  return _DLGDICT.entries[size_t(e)];
}

namespace {
VlElementHeader* elementIn(void* block, int32_t e) {
  auto* h = new (block) VlElementHeader;
  h->free = _DLGFREEVLSLISTNODE;
  h->copy = _DLGCOPYVLSLISTNODE;
  h->index = e;
  h->kind = 0;
  return h;
}
}  // namespace

VlElementHeader* newElement(int32_t e, const char* tag) {
  void* block = _DLGMALLOC(uint16_t(sizeof(VlElementHeader)), tag);
  return block != nullptr ? elementIn(block, e) : nullptr;
}

void freeElement(VlElementHeader* h) {
  if (h == nullptr) return;
  VlAttributeNode* n = h->head;
  while (n != nullptr) {
    VlAttributeNode* next = n->next;
    if (n->free != nullptr && n->data != nullptr) n->free(n->data);
    n->~VlAttributeNode();
    _DLGFREE(n);
    n = next;
  }
  h->~VlElementHeader();
  _DLGFREE(h);
}

SLIST filter(int16_t mask, int32_t all, FilterSink* sink) {
  const SLIST list = SLIST_NEW();
  if (list == 0) return 0;
  const DlgDict& d = _DLGDICT;
  const int32_t built = std::min(d.built, d.entriesUsed);
  // build-time entries, allocated from the last to the first as each would
  // be put after the list's head; a refused block ends this pass
  // the work lists keep their room from one filter to the next: a list of
  // the whole file then costs no fresh memory
  static std::vector<std::pair<int32_t, VlElementHeader*>> base, merged;
  static std::vector<int32_t> takenEntries;
  static std::vector<void*> blocks;
  base.clear();
  merged.clear();
  takenEntries.clear();
  for (int32_t e = built - 1; e >= 0; --e)
    if (taken(d.entries[size_t(e)], mask, all)) takenEntries.push_back(e);
  // the blocks of all of them at once, in the order the pass asks for them
  blocks.resize(takenEntries.size());
  const int32_t made = dlgMallocMany(uint16_t(sizeof(VlElementHeader)), int32_t(takenEntries.size()), blocks.data());
  base.resize(size_t(made));
  for (int32_t k = 0; k < made; ++k) {
    const int32_t e = takenEntries[size_t(k)];
    base[size_t(made - 1 - k)] = {e, elementIn(blocks[size_t(k)], e)};
  }
  // added entries in entry order; a refused block ends this pass
  std::vector<std::pair<int32_t, VlElementHeader*>> added;
  for (int32_t e = built; e < d.entriesUsed; ++e) {
    if (!taken(d.entries[size_t(e)], mask, all)) continue;
    VlElementHeader* h = dict::newElement(e, "fDD2");
    if (h == nullptr) break;
    added.emplace_back(e, h);
  }
  // each added entry goes before the first element whose position is not
  // smaller and replaces one of equal position: a merge by position in
  // which, for one position, the latest added entry wins
  std::stable_sort(added.begin(), added.end(), [&](const auto& x, const auto& y) {
    return d.entries[size_t(x.first)].position < d.entries[size_t(y.first)].position;
  });
  if (added.empty()) merged.swap(base);
  else merged.reserve(base.size() + added.size());
  size_t i = 0, j = 0;
  auto pos = [&](const std::pair<int32_t, VlElementHeader*>& x) { return d.entries[size_t(x.first)].position; };
  while (i < base.size() || j < added.size()) {
    if (j == added.size() || (i < base.size() && pos(base[i]) < pos(added[j]))) {
      merged.push_back(base[i++]);
      continue;
    }
    // the run of added entries with this position: the last one stays
    size_t k = j;
    while (k + 1 < added.size() && pos(added[k + 1]) == pos(added[j])) ++k;
    for (size_t m = j; m < k; ++m) dict::freeElement(added[m].second);
    while (i < base.size() && pos(base[i]) == pos(added[k])) dict::freeElement(base[i++].second);
    merged.push_back(added[k]);
    j = k + 1;
  }
  size_t m = 0;
  for (; m < merged.size(); ++m) {
    const DlgDictEntry& x = d.entries[size_t(merged[m].first)];
    if (SLIST_ADD(list, 0, x.name.c_str(), reinterpret_cast<SLIST_DATA>(merged[m].second)) == 0) break;
    if (sink != nullptr) sink->added(x);
  }
  for (; m < merged.size(); ++m) dict::freeElement(merged[m].second);
  return list;
}

}  // namespace dict

extern "C" {

void _SETDLGDICTORDER(int16_t order) { _DLGDICT.orderPreference = order; }

void _CLOSEDLGDICT() {
  if (_DLGDICT.pool == 0) return;
  emptyEntries();
  QUORHEAP_11(_DLGDICT.pool);
  _DLGDICT.pool = 0;
}

void _INITDLGDICT() {
  if (_DLGDICT.pool == 0) _DLGDICT.pool = QUORHEAP_10("DlgDict");
  emptyEntries();
  _DLGDICT.added = 0;
  _DLGDICT.deleted = 0;
  _DLGDICT.built = 0;
  _DLGDICT.stamp = nextStamp();
}

int32_t _NEWDLGDICTENTRY() {
  DlgDict& d = _DLGDICT;
  if (d.entriesUsed >= kDictMaxEntries) {
    QUORMGR_36(3346, 0, 0, "VAR001");
    return -1;
  }
  if (d.entriesUsed % kDictBlockEntries == 0) {
    void* block = d.pool != 0 ? QUORHEAP_7(kBlockBytes, d.pool, "block") : nullptr;
    if (block == nullptr) {
      QUORMGR_46(3337, 0, 0);
      return -1;
    }
    d.blockCharges.push_back(block);
    ++d.blocks;
  }
  d.entries.emplace_back();
  return d.entriesUsed++;
}

void _SETDLGDICTENTRY(int32_t e, const char* name, int32_t position, int32_t index, int16_t visible,
                      int16_t typeCode, int16_t width) {
  if (!dict::exists(e)) return;
  DlgDictEntry& x = _DLGDICT.entries[size_t(e)];
  x.name = name != nullptr ? name : "";
  x.position = position;
  x.index = index;
  x.visible = visible;
  x.type = dict::typeBit(typeCode);
  x.width = width;
}

void _BUILDDLGDICT() {
  _INITDLGDICT();
  DlgDict& d = _DLGDICT;
  d.orderInForce = d.orderPreference;
  const int32_t n = QUORIPC_16(1, 0);
  // every variable that gets an entry, in file order; the limit's alert
  // shows once and ends the entering
  std::vector<Item> items;
  items.reserve(size_t(std::clamp(n, 0, kDictMaxEntries)));
  d.entries.reserve(items.capacity());
  bool keyed = true;  // every name has 1 to 8 characters
  for (int32_t i = 1; i <= n; ++i) {
    const VarDescriptor* v = QUORIPC_53(1, i);
    if (v == nullptr) continue;
    if (d.entriesUsed >= kDictMaxEntries) {
      QUORMGR_36(3346, 0, 0, "VAR001");
      break;
    }
    if (_NEWDLGDICTENTRY() < 0) {
      // the heap gave no block: the entry reserved for nothing is given up
      continue;
    }
    const size_t length = strnlen(v->name, std::min(sizeof v->name, dict::kNameMax));
    keyed = keyed && length > 0;
    items.push_back(Item{nameKey(std::string_view(v->name, length)), i, dict::typeBit(v->type), int16_t(v->width)});
  }
  if (d.orderInForce != 0) {
    // the places by name: a stable sort, by key when the keys order as the
    // names do (file order breaks ties, as the items come in file order)
    bool repeats = false;
    if (keyed) {
      sortByKey(items);
      for (size_t k = 1; k < items.size() && !repeats; ++k) repeats = items[k - 1].key == items[k].key;
    } else {
      std::stable_sort(items.begin(), items.end(), [](const Item& x, const Item& y) {
        return dict::compareNames(nameOfKey(x.key), nameOfKey(y.key)) < 0;
      });
      for (size_t k = 1; k < items.size() && !repeats; ++k) repeats = items[k - 1].key == items[k].key;
    }
    if (repeats) {
      // names that repeat take the places the one-by-one insertion gives
      // them: insert again, in file order
      std::sort(items.begin(), items.end(), [](const Item& x, const Item& y) { return x.index < y.index; });
      std::vector<Candidate> sorted;
      for (const Item& c : items) {
        Candidate x{nameOfKey(c.key), c.index, c.type, c.width};
        const int32_t p = literalInsertPosition(sorted, x.name);
        sorted.insert(sorted.begin() + (p - 1), std::move(x));
      }
      for (size_t k = 0; k < sorted.size(); ++k) items[k] = Item{nameKey(sorted[k].name), sorted[k].index, sorted[k].type, sorted[k].width};
    }
  }
  for (size_t k = 0; k < items.size(); ++k) {
    DlgDictEntry& x = d.entries[k];
    assignNameOfKey(x.name, items[k].key);
    x.position = int32_t(k) + 1;
    x.index = items[k].index;
    x.type = items[k].type;
    x.visible = 1;
    x.width = items[k].width;
  }
  d.built = d.entriesUsed;
  _PROCEDUREVECTOR[174].valuesAccepted = 0;
  refindWeightAndFilter(n);
}

void _ADDTODLGDICT(int32_t a, int16_t quiet) {
  DlgDict& d = _DLGDICT;
  if (d.entriesUsed == 0) return;
  const VarDescriptor* v = QUORIPC_53(1, a);
  if (v == nullptr) return;
  const std::string name = variableName(*v);
  int32_t p = a;
  if (d.orderInForce != 0) {
    // only real variables take part: pseudo entries are no variables of the file
    const int32_t buildEnd = d.built != 0 ? d.built : d.entriesUsed;
    const DlgDictEntry* candidate = nullptr;
    for (int32_t e = 0; e < buildEnd; ++e) {
      const DlgDictEntry& x = d.entries[size_t(e)];
      if (!x.live() || !dict::isVariableType(x.type)) continue;
      const int c = dict::compareNames(x.name, name);
      if (c == 0) {
        XVT_BEEP();
        return;
      }
      if (c > 0) {
        candidate = &x;
        break;
      }
    }
    if (d.built != 0) {
      for (int32_t e = d.built; e < d.entriesUsed; ++e) {
        const DlgDictEntry& x = d.entries[size_t(e)];
        if (!x.live() || !dict::isVariableType(x.type)) continue;
        const int c = dict::compareNames(x.name, name);
        if (c == 0) return;
        if (c > 0 && (candidate == nullptr || dict::compareNames(x.name, candidate->name) < 0)) candidate = &x;
      }
    }
    p = candidate != nullptr ? candidate->position : liveVariables() + 1;
  }
  // reserve before anything moves: a refused reservation changes nothing
  const int32_t e = _NEWDLGDICTENTRY();
  if (e < 0) return;
  for (int32_t k = 0; k < e; ++k) {
    DlgDictEntry& x = d.entries[size_t(k)];
    if (x.position >= p) ++x.position;
    if (x.index >= a) ++x.index;
  }
  DlgDictEntry& x = d.entries[size_t(e)];
  x.name = name;
  x.position = p;
  x.index = a;
  x.type = dict::typeBit(v->type);
  x.width = int16_t(v->width);
  if (quiet != 0) {
    x.visible = 0;
  } else {
    _ADDNEWVARTOSETS(name.c_str());
    d.entries[size_t(e)].visible = _ISVARINUSEDSETS(name.c_str()) != 0 ? 1 : 0;
  }
  ++d.added;
}

void _UPDATEDLGDICT(int32_t a) {
  DlgDict& d = _DLGDICT;
  if (d.entriesUsed == 0) return;
  int32_t found = -1;
  for (int32_t e = 0; e < d.entriesUsed && found < 0; ++e)
    if (d.entries[size_t(e)].index == a) found = e;
  if (found < 0) return;
  const VarDescriptor* v = QUORIPC_53(1, a);
  if (v == nullptr) return;
  const DlgDictEntry& x = d.entries[size_t(found)];
  const std::string name = variableName(*v);
  const bool renew = x.name != name || (x.type == kTypeNumeric && v->type != 1) ||
                     (x.type == kTypeShortString && v->type != 2) || (x.type == kTypeLongString && v->type != 3) ||
                     (x.type == kTypeLongString && x.width != int16_t(v->width));
  if (!renew) return;
  _DELETEFROMDLGDICT(a, a);
  const int32_t before = d.entriesUsed;
  _ADDTODLGDICT(a, 1);
  // only an entry actually added takes the sets' visibility
  if (d.entriesUsed > before)
    d.entries[size_t(d.entriesUsed - 1)].visible = _ISVARINUSEDSETS(name.c_str()) != 0 ? 1 : 0;
}

void _DELETEFROMDLGDICT(int32_t first, int32_t last) {
  DlgDict& d = _DLGDICT;
  if (d.entriesUsed == 0) return;
  // an empty or inverted range deletes nothing; indexes start at 1
  first = std::max(first, 1);
  if (first > last) return;
  const int32_t count = last - first + 1;
  adjustForDeletion(_FILTERVARINDEX, first, last, count);
  adjustForDeletion(_WEIGHTVARINDEX, first, last, count);
  if (livePositionsRepeat()) {
    literalDelete(first, last, count);
    return;
  }
  // A live entry's final position is its position less the deleted entries
  // before it; a deleted entry's tombstone is its position less the deleted
  // entries before it that were deleted earlier, in entry order.
  int32_t maxPos = 0;
  for (const DlgDictEntry& x : d.entries)
    if (x.live()) maxPos = std::max(maxPos, x.position);
  Fenwick earlier(maxPos);
  std::vector<int32_t> deletedPositions;
  for (DlgDictEntry& x : d.entries) {
    if (x.index >= first && x.index <= last && x.live()) {
      const int32_t pos = x.position;
      x.position = -(pos - earlier.below(pos));
      earlier.add(pos);
      deletedPositions.push_back(pos);
      x.index = -x.index;
      x.type = 0;
      x.visible = 0;
      ++d.deleted;
    } else if (x.index > last) {
      x.index -= count;
    }
  }
  if (deletedPositions.empty()) return;
  std::sort(deletedPositions.begin(), deletedPositions.end());
  for (DlgDictEntry& x : d.entries) {
    if (!x.live()) continue;
    const auto before = std::lower_bound(deletedPositions.begin(), deletedPositions.end(), x.position);
    x.position -= int32_t(before - deletedPositions.begin());
  }
}

SLIST _FILTERDLGDICT(int16_t mask, int32_t all) { return dict::filter(mask, all, nullptr); }


int16_t _TESTFILTERDLGDICT(int16_t mask) {
  for (int32_t e = 0; e < _DLGDICT.entriesUsed; ++e) {
    const DlgDictEntry& x = _DLGDICT.entries[size_t(e)];
    if (x.live() && x.type != 0 && dict::typeInMask(x.type, mask)) return 1;
  }
  return 0;
}

void _ADDSTRTABDICTENTRIES(int32_t first, int16_t count, int16_t type) {
  DlgDict& d = _DLGDICT;
  for (int32_t i = 0; i < count; ++i) {
    char text[20] = {};
    if (GET_RES_STR(first + i, text, sizeof text) == nullptr) {
      QUORMGR_36(1078, 0, 0, first + i);
      return;
    }
    if (i == 0 && d.added > 0) {
      // the run was entered before when a pseudo entry of this type holds
      // the first text
      for (int32_t e = d.built; e < d.entriesUsed; ++e) {
        const DlgDictEntry& x = d.entries[size_t(e)];
        if (x.live() && x.type == type && x.name == text) return;
      }
    }
    const int32_t e = _NEWDLGDICTENTRY();
    if (e < 0) return;
    DlgDictEntry& x = d.entries[size_t(e)];
    x.name = text;
    x.position = d.entriesUsed;
    x.index = d.entriesUsed;
    x.visible = 1;
    x.width = 0;
    x.type = type;
    ++d.added;
  }
}

}  // extern "C"
