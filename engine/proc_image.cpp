// Procedure images: the loader that builds a procedure's dialogs, control
// vectors, kept value pool, bound ops and syntax tables from its block of the
// definition file, and the routines that unload and clear a record.
#include <cstdint>
#include <new>
#include <vector>

#include "engine/cbf_format.h"
#include "engine/library_state.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "quordlg/actions.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"

namespace {

uint64_t g_loadGeneration = 0;

// Legacy sizes of the kept pool's value records, by kind 1..8.
constexpr int32_t kRecordSize[9] = {0, 5, 5, 5, 11, 13, 13, 7, 9};

void memAlert(const char* code) { QUORMGR_36(3346, 0, 0, code); }


// A block of the legacy size, charged to the heap so that its limits and
// accounting stay those of the library's own blocks.
HeapCharge charge(int64_t size, const char* tag) {
  return HeapCharge(_DLGMALLOC(uint16_t(size), tag));
}

struct LoadFailure {
  const char* code;
};

[[noreturn]] void refuse(const char* code) { throw LoadFailure{code}; }

// Builds the image and kept pool of procedure p; throws LoadFailure with the
// code of the step that failed.  Nothing is stored in the record but V and
// the refresh flags until the whole image stands.
void build(int32_t p, ProcRecord& rec, std::unique_ptr<ProcImage>& outImage, std::unique_ptr<ValuePool>& outKept) {
  const char* step = "MEM001";
  try {
    // 2. procedure head
    int32_t head[16] = {};
    if (_READCBFPROCHEAD(p, g_procMap, head, &g_cbf) == 0) refuse("MEM001");

    // 3. dialog records and control vectors
    step = "MEM002";
    for (int i = 1; i <= 9; ++i)
      if (head[i] < 0) refuse("MEM002");
    const int64_t D = head[1];
    int64_t V = 0;
    for (int i = 2; i <= 9; ++i) V += head[i];
    const int64_t dicSize = (D + 4 * V) * cbf::kDialogSize;
    int32_t readerSize = 0;
    if (_READCBFDIALOGS(p, g_procMap, head, nullptr, &readerSize, &g_cbf) == 0) refuse("MEM002");
    if (dicSize > kBlockLimit) refuse("MEM003");
    if (readerSize != dicSize) refuse("MEM002");
    step = "MEM004";
    HeapCharge dicCharge = charge(dicSize, "DiCPtr");
    if (!dicCharge) refuse("MEM004");
    step = "MEM005";
    std::vector<uint8_t> dic(size_t(dicSize) + 1);
    int32_t cap = int32_t(dicSize);
    if (_READCBFDIALOGS(p, g_procMap, head, dic.data(), &cap, &g_cbf) == 0) refuse("MEM005");

    auto image = std::make_unique<ProcImage>();
    for (int i = 0; i < 16; ++i) image->head[size_t(i)] = head[i];
    image->dicSize = int32_t(dicSize);
    image->dicCharge = std::move(dicCharge);
    image->dialogs.reserve(size_t(D));
    for (int64_t i = 0; i < D; ++i) {
      DialogRecord d = cbf::decodeDialog(dic.data() + i * cbf::kDialogSize);
      d.window = 0;  // must be 0 in the file; never trust it
      d.closeStatus = 0;
      image->dialogs.push_back(d);
    }
    image->vectors.reserve(size_t(V));
    int64_t kindCount[9] = {};
    for (int64_t i = 0; i < V; ++i) {
      ControlVector v = cbf::decodeVector(dic.data() + D * cbf::kDialogSize + i * cbf::kVectorSize);
      const int k = int(v.kind);
      if (k < 1 || k > 8) refuse("MEM005");
      ++kindCount[k];
      v.workingInUse = 0;
      if (i == 0 && v.layer != 1) refuse("MEM005");  // a layer copy needs its first copy before it
      image->vectors.push_back(v);
    }
    for (int k = 1; k <= 8; ++k)
      if (kindCount[k] != head[k + 1]) refuse("MEM005");
    rec.vectorCount = int32_t(V);
    rec.refreshFlags = 0;

    // 4. first vector of each dialog; the dialogs' control counts must cover
    // exactly the V vectors
    step = "MEM006";
    int64_t sum = 0;
    for (DialogRecord& d : image->dialogs) {
      if (d.controlCount < 0) refuse("MEM006");
      d.firstVector = int32_t(sum);
      sum += d.controlCount;
    }
    if (sum == 0 || sum != V) refuse("MEM006");

    // 5. kept pool
    step = "MEM007";
    if (head[10] < 0) refuse("MEM007");
    int64_t poolSize = head[10];
    for (int k = 1; k <= 8; ++k) poolSize += int64_t(kRecordSize[k]) * head[k + 1];
    if (poolSize > kBlockLimit) refuse("MEM007");
    int64_t textBytes = 0;
    for (const ControlVector& v : image->vectors) {
      if (v.kind != Kind::Edit && v.kind != Kind::Static) continue;
      if (v.lengthWord < 1) refuse("MEM007");
      textBytes += v.lengthWord;
    }
    if (textBytes > head[10]) refuse("MEM007");
    step = "MEM008";
    auto kept = std::make_unique<ValuePool>();
    kept->legacySize = int32_t(poolSize);
    kept->charge = charge(poolSize, "PermP");
    if (!kept->charge) refuse("MEM008");
    kept->rec.resize(size_t(V));
    rec.working.reset();

    // 6. ops and syntax
    step = "MEM009";
    for (int i = 11; i <= 15; ++i)
      if (head[i] < 0) refuse("MEM009");
    const int64_t opsSize = int64_t(cbf::kOpSize) * head[11] + int64_t(cbf::kCommandSize) * head[13] +
                            int64_t(cbf::kSubcommandSize) * head[14] + int64_t(cbf::kControlSyntaxSize) * head[15];
    readerSize = 0;
    if (_READCBFOPSANDSYNTAX(p, g_procMap, head, nullptr, &readerSize, &g_cbf) == 0) refuse("MEM009");
    if (opsSize > kBlockLimit) refuse("MEM010");
    if (readerSize != opsSize) refuse("MEM009");
    step = "MEM011";
    image->opsCharge = charge(opsSize, "Op+Syn");
    if (!image->opsCharge) refuse("MEM011");
    step = "MEM012";
    std::vector<uint8_t> ops(size_t(opsSize) + 1);
    cap = int32_t(opsSize);
    if (_READCBFOPSANDSYNTAX(p, g_procMap, head, ops.data(), &cap, &g_cbf) == 0) refuse("MEM012");
    image->opsSize = int32_t(opsSize);
    const uint8_t* at = ops.data();
    image->ops.reserve(size_t(head[11]));
    for (int32_t i = 0; i < head[11]; ++i, at += cbf::kOpSize) image->ops.push_back(cbf::decodeOp(at));
    for (int32_t i = 0; i < head[13]; ++i, at += cbf::kCommandSize)
      image->commands.push_back(cbf::decodeCommand(at));
    for (int32_t i = 0; i < head[14]; ++i, at += cbf::kSubcommandSize)
      image->subcommands.push_back(cbf::decodeSubcommand(at));
    for (int32_t i = 0; i < head[15]; ++i, at += cbf::kControlSyntaxSize)
      image->controlSyntax.push_back(cbf::decodeControlSyntax(at));
    // The op lists of the first copies, after the default ops, must fill the
    // op table exactly.
    if (head[12] > head[11] || head[12] > INT16_MAX) refuse("MEM012");
    image->defaultOps = int16_t(head[12]);
    int64_t placed = head[12];
    for (const ControlVector& v : image->vectors) {
      if (v.layer != 1) continue;
      for (int16_t c : v.opCount) {
        if (c < 0) refuse("MEM012");
        placed += c;
      }
    }
    if (placed != head[11]) refuse("MEM012");

    // 7. kept values and op lists
    step = "MEM008";
    int32_t running = head[12];
    for (size_t vi = 0; vi < image->vectors.size(); ++vi) {
      ControlVector& v = image->vectors[vi];
      ValueRecord& r = kept->rec[vi];
      r.enabled = 1;
      r.layer = v.layer;
      r.bracket = 0;
      r.value = 0;
      switch (v.kind) {
        case Kind::Push:
        case Kind::Check:
          break;
        case Kind::Radio:
          r.value = v.radioBefore() == 0 ? 1 : 0;
          break;
        case Kind::Edit:
          r.text.capacity = v.lengthWord;
          r.validation = v.validation;
          break;
        case Kind::Static:
          r.text.capacity = v.lengthWord;
          break;
        case Kind::SList:
        case Kind::VList: {
          const SLIST l = SLIST_NEW();
          if (l == 0) refuse("MEM008");
          r.list = OwnedSList(l, true);
          break;
        }
        case Kind::DropDown: {
          const int16_t first = v.dropFirstRes();
          SLIST l = LIST_RES_STR(first, int32_t(first) + v.dropCount() - 1);
          if (l == 0 || SLIST_COUNT(l) < 1) {
            memAlert("MEM013");
            if (l == 0) l = SLIST_NEW();
          }
          r.list = OwnedSList(l, false);
          break;
        }
      }
      if (v.layer == 1) {
        for (size_t s = 0; s < 6; ++s) {
          v.slots[s] = OpListRef{running, v.opCount[s]};
          running += v.opCount[s];
        }
      } else {
        // further layer copies share the first copy's op lists and counts
        v.slots = image->vectors[vi - 1].slots;
        v.opCount = image->vectors[vi - 1].opCount;
      }
    }

    // 8. bind the ops; numbers outside the table or empty rows bind to nothing
    for (int32_t i = 0; i < running; ++i) {
      OpRecord& o = image->ops[size_t(i)];
      o.fn = _ACTIONROUTINE(o.action);
    }

    image->generation = ++g_loadGeneration;
    outImage = std::move(image);
    outKept = std::move(kept);
  } catch (const std::bad_alloc&) {
    refuse(step);
  }
}

}  // namespace

extern "C" {

int16_t _LOADPROCIMAGE(int32_t p) {
  // 1. the procedure map and the procedure number
  if (g_procMap == nullptr || p < 0 || p >= g_mapEntriesInUse || p >= kProcCount) {
    memAlert("MEM014");
    return 0;
  }
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  std::unique_ptr<ProcImage> image;
  std::unique_ptr<ValuePool> kept;
  try {
    build(p, rec, image, kept);
  } catch (const LoadFailure& f) {
    memAlert(f.code);
    // Nothing of a failed load stays behind: the record is cleared as at
    // unload, so the next opening loads afresh.
    _CLEARPROCRECORD(p);
    return 0;
  }
  // Pools and snapshots of an image loaded before are laid out for that
  // image's vectors; they go with it.
  rec.working.reset();
  rec.permI.reset();
  rec.workI.reset();
  rec.image = std::move(image);
  rec.kept = std::move(kept);
  return 1;
}

int16_t _UNLOADPROCIMAGE(int32_t p) {
  if (!procInTable(p)) return 1;
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  // Snapshots and the working pool belong to their owners, who release them
  // first; any left over go with the image, lists and element data included.
  rec.permI.reset();
  rec.workI.reset();
  rec.working.reset();
  rec.kept.reset();    // kept lists are deleted with their element data
  rec.image.reset();
  rec.state = 0;
  return 1;
}

// Unloads the image, then clears the rest of the record.
int16_t _CLEARPROCRECORD(int32_t p) {
  if (!procInTable(p)) return 1;
  _UNLOADPROCIMAGE(p);
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  rec.pendingEdit = 0;
  rec.field64 = 0;
  rec.valuesAccepted = 0;
  rec.currentDialog = 0;
  rec.seenAdded = 0;
  rec.seenDeleted = 0;
  rec.refreshFlags = 0;
  return 1;
}

}  // extern "C"
