// A list window's drawing suspended for a scope, for the dialogs that fill
// or reorder a list line by line and show it once at the end.
#pragma once
#include "platform/quorxvtw.h"

namespace pdlg {

class Suspended {
 public:
  explicit Suspended(WINDOW w) : w_(w) { WIN_LIST_SUSPEND(w_); }
  ~Suspended() { WIN_LIST_RESUME(w_); }
  Suspended(const Suspended&) = delete;
  Suspended& operator=(const Suspended&) = delete;

 private:
  WINDOW w_;
};

}  // namespace pdlg
