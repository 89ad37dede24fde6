// The library heap "DlgMisc": every block of the procedure images, value
// pools, snapshots and element data comes from it.
#include "engine/dlg_heap.h"

#include "platform/quorheap.h"
#include "quordlg/engine.h"
#include "quordlg/expression_edit.h"

namespace {
HEAP g_dlgMisc = 0;
}

extern "C" {

int16_t _OPENDLGMISCHEAP() {
  if (g_dlgMisc == 0) g_dlgMisc = QUORHEAP_10("DlgMisc");
  return 1;
}

// The images still loaded go first: their pools, lists and element data live
// in this heap, and no record may keep a pointer into released blocks.  So
// do the expression edits' registrations.
int16_t _CLOSEDLGMISCHEAP() {
  if (g_dlgMisc != 0) {
    _CLOSEALLEXPRESSIONEDITS();
    for (int32_t p = 0; p < kProcCount; ++p) {
      ProcRecord& rec = _PROCEDUREVECTOR[p];
      if (rec.loaded() || rec.kept || rec.working || rec.permI || rec.workI) {
        _UNLOADPROCIMAGE(p);
        _CLEARPROCRECORD(p);
      }
    }
    QUORHEAP_11(g_dlgMisc);
  }
  g_dlgMisc = 0;
  return 1;
}

// The tag names the block's purpose for the reader of this code only; the
// heap module is always given "-?-".
void* _DLGMALLOC(uint16_t size, const char* tag) {
  (void)tag;
  if (g_dlgMisc == 0) _OPENDLGMISCHEAP();
  if (g_dlgMisc == 0) return nullptr;
  return QUORHEAP_7(size, g_dlgMisc, "-?-");
}

// A block outlives its heap only when the heap was destroyed at shut-down,
// which released the block already.
void _DLGFREE(void* block) {
  if (block != nullptr && g_dlgMisc != 0) QUORHEAP_8(block);
}

}  // extern "C"

int32_t dlgMallocMany(uint16_t size, int32_t count, void** blocks) {
  if (g_dlgMisc == 0) _OPENDLGMISCHEAP();
  if (g_dlgMisc == 0) return 0;
  return QUORHEAP_7_MANY(size, g_dlgMisc, count, blocks);
}
