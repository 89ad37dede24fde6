// The op interpreter: finds the op list of a control's event, brackets its
// run for the engine link and calls each op's bound routine in order.
#include <array>
#include <cstddef>
#include <new>
#include <vector>

#include "engine/proc_lookup.h"
#include "platform/quoripc.h"
#include "platform/quortrnb.h"
#include "quordlg/engine.h"
#include "quordlg/interpreter.h"

namespace {

// Runs under way, per procedure and in all; a run whose procedure count
// drops back to 0 was the outermost one of that procedure.
std::array<int, kProcCount> g_procDepth{};
int g_totalDepth = 0;

// Tells the engine link that an op list runs: 65 at the start, 66 at the end,
// also when a routine throws.
class EngineBracket {
 public:
  explicit EngineBracket(bool on) : on_(on) {
    if (on_) QUORIPC_65();
  }
  ~EngineBracket() {
    if (on_) QUORIPC_66();
  }
  EngineBracket(const EngineBracket&) = delete;
  EngineBracket& operator=(const EngineBracket&) = delete;

 private:
  bool on_;
};

// Counts a run in.  When the outermost run of a procedure ends, every enable
// bracket its lists left open (a list stopped between open and close) is
// closed, so that later enables of that control are not swallowed.  A
// bracket that was already open when that run began belongs to a caller
// outside the op lists and is left alone.
class RunDepth {
 public:
  explicit RunDepth(int32_t p) : p_(p) {
    if (g_procDepth[size_t(p_)] == 0) noteOpenBrackets();
    ++g_procDepth[size_t(p_)];
    ++g_totalDepth;
  }
  ~RunDepth() {
    --g_totalDepth;
    if (--g_procDepth[size_t(p_)] != 0) return;
    ProcRecord& rec = _PROCEDUREVECTOR[p_];
    const bool sameImage = rec.image && rec.image->generation == generation_;
    ValuePool* pools[2] = {rec.kept.get(), rec.working.get()};
    for (size_t k = 0; k < 2; ++k) {
      if (pools[k] == nullptr) continue;
      const bool keepEarlier = sameImage && pools[k] == pool_[k];
      size_t next = 0;  // into earlier_[k], ascending
      for (size_t i = 0; i < pools[k]->rec.size(); ++i) {
        if (keepEarlier && next < earlier_[k].size() && earlier_[k][next] == i) {
          ++next;
          continue;
        }
        pools[k]->rec[i].bracket = 0;
      }
    }
  }
  RunDepth(const RunDepth&) = delete;
  RunDepth& operator=(const RunDepth&) = delete;

 private:
  void noteOpenBrackets() {
    const ProcRecord& rec = _PROCEDUREVECTOR[p_];
    generation_ = rec.image ? rec.image->generation : 0;
    pool_[0] = rec.kept.get();
    pool_[1] = rec.working.get();
    for (size_t k = 0; k < 2; ++k) {
      if (pool_[k] == nullptr) continue;
      for (size_t i = 0; i < pool_[k]->rec.size(); ++i)
        if (pool_[k]->rec[i].bracket != 0) {
          try {
            earlier_[k].push_back(i);
          } catch (const std::bad_alloc&) {
            return;  // the rest are closed with the run's own
          }
        }
    }
  }

  int32_t p_;
  uint64_t generation_ = 0;
  const ValuePool* pool_[2] = {nullptr, nullptr};
  std::vector<size_t> earlier_[2];  // records whose bracket was open at the start
};

// First event number of a control's six slots; 0 for a kind without ops.
int32_t eventBase(Kind k) {
  switch (k) {
    case Kind::Push: return 1;
    case Kind::Check:
    case Kind::Radio: return 4;
    case Kind::SList:
    case Kind::VList: return 6;
    case Kind::Edit:
    case Kind::Static: return 12;
    default: return 0;
  }
}

bool isAdvProc(int32_t p) { return p == 28 || p == 29 || p == 30 || p == 38 || p == 181; }

}  // namespace

extern "C" {

int16_t _ADVOPHOOK(int32_t proc, int32_t controlId, int32_t event) {
  if (!isAdvProc(proc)) return 0;
  _ICALLADVSTATSLIB(proc, controlId, event, 0, 0, 0);
  return 1;
}

int16_t _ADVREORDERHOOK(int32_t proc, int32_t listId, int32_t direction) {
  if (proc != 181) return 0;
  _ICALLADVSTATSLIB(181, listId, direction, 0, 0, 0);
  return 1;
}

void _EXECUTEOPCODES(int32_t controlId, int32_t proc, int32_t event) { _RUNCTLEVENTOPS(proc, controlId, event); }

void _RUNCTLEVENTOPS(int32_t proc, int32_t controlId, int32_t event) {
  if (!procInTable(proc)) return;
  if (_ADVOPHOOK(proc, controlId, event)) return;
  if (QUORTRNB_3(proc, controlId, event) != 0) return;

  ProcRecord& rec = _PROCEDUREVECTOR[proc];
  if (!rec.image) return;
  const ProcImage& img = *rec.image;
  OpListRef list;
  if (event == -1) {
    list = OpListRef{0, img.defaultOps};
  } else {
    // the copy in the dialog whose control it is: a sub-dialog's Cancel runs
    // its own ops, not those of the main dialog's Cancel
    const int32_t vi = eventVectorOf(proc, controlId);
    if (vi < 0 || size_t(vi) >= img.vectors.size()) return;
    const ControlVector& v = img.vectors[size_t(vi)];
    const int32_t base = eventBase(v.kind);
    if (base == 0) return;
    const int32_t slot = event - base;
    if (slot < 0 || slot > 5) return;
    list = v.slots[size_t(slot)];
  }
  if (list.count <= 0 || list.first < 0) return;

  if (g_totalDepth >= kMaxOpRunDepth) {
    // a cycle of events in the definition: end the whole chain here
    rec.stop = 1;
    return;
  }
  RunDepth depth(proc);
  EngineBracket bracket(!(event >= 12 && event <= 14));
  // The run holds indexes, never references into the image: an op may unload
  // or reload the procedure, which the generation tells.
  const uint64_t generation = img.generation;
  for (int32_t k = 0; k < list.count; ++k) {
    if (!rec.image || rec.image->generation != generation) break;
    const size_t at = size_t(list.first) + size_t(k);
    if (at >= rec.image->ops.size()) break;
    const OpRecord op = rec.image->ops[at];
    if (op.fn != nullptr) op.fn(op.words(), proc);
    if (rec.stop != 0) break;
  }
}

}  // extern "C"
