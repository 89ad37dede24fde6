// The dialog dictionary: building it from the working file, following the
// file's changes, filtering it into variable lists.
#include "quordlg/dictionary.h"

#include "engine/library_state.h"
#include "platform/quorheap.h"

extern "C" {

DlgDict _DLGDICT;

void _SETDLGDICTORDER(int16_t order) { _DLGDICT.orderPreference = order; }

// Nothing builds the dictionary yet, so there is nothing to empty beyond the
// pool itself.
void _CLOSEDLGDICT() {
  if (_DLGDICT.pool != 0) {
    QUORHEAP_11(_DLGDICT.pool);
    _DLGDICT.pool = 0;
  }
}

}  // extern "C"

namespace {
void resetDictionary() {
  _CLOSEDLGDICT();
  _DLGDICT = DlgDict{};
}
const bool kResetRegistered = (registerLibraryReset(&resetDictionary), true);
}  // namespace
