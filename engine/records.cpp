// Out-of-line members of the procedure table's records.
#include <cstring>

#include "quordlg/control_support.h"
#include "quordlg/engine.h"
#include "quordlg/records.h"

float ControlVector::f32(int off) const {
  // The four bytes read as an integer are reinterpreted bit for bit, not converted: 0x3F800000
  // gives 1.0.
  const uint32_t bits = uint32_t(i32(off));
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

void OwnedSList::reset(SLIST l) {
  // Passing the list already held keeps it alive; otherwise the old list goes under the current
  // flag, which operator= therefore replaces only afterwards.
  if (list_ != 0 && list_ != l) _DELETESLIST(list_, freeData_ ? 1 : 0);
  list_ = l;
}

OwnedSList& OwnedSList::operator=(OwnedSList&& o) noexcept {
  if (this != &o) {
    const bool f = o.freeData_;
    reset(o.release());
    freeData_ = f;
  }
  return *this;
}

void HeapCharge::reset() {
  if (block_ != nullptr) _DLGFREE(block_);
  block_ = nullptr;
}

HeapCharge& HeapCharge::operator=(HeapCharge&& o) noexcept {
  if (this != &o) {
    reset();
    block_ = o.block_;
    o.block_ = nullptr;
  }
  return *this;
}
