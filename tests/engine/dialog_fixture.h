// Procedure dialogs opened for real: the definition file written with the
// writer, a window template per dialog made from its controls, start-up, and
// the dialog opened by its menu command.  Every op event that runs is
// recorded as "control:event" (the default ops as "0:-1").
#pragma once
#include <map>
#include <string>
#include <vector>

#include "dialog_templates.h"
#include "fixture.h"
#include "platform/testing/user.h"
#include "platform/testing/world.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"
#include "quordlg/events.h"

namespace dlgfx {

// An op that refuses (sets the stop flag) while `refusing` is true: a format
// check of static text 99 that the manager answers "not that format".
inline cbfw::Op refuser() { return cbfw::op(117, {99, 0, 1}); }

}  // namespace dlgfx

class DialogTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    namespace pt = plat::testing;
    pt::trnbHook3([this](int32_t proc, int32_t control, int32_t event) -> int16_t {
      if (proc == proc_) events_.push_back(std::to_string(control) + ":" + std::to_string(event));
      return 0;
    });
    pt::formatCheck([this](int, const std::string&) -> int16_t { return refusing_ ? 1 : 0; });
    pt::resourceString(1131, "format");
  }

  // Writes the file, gives the stand-in the dialog templates that go with
  // it and starts.
  void start(const cbfw::File& file) {
    for (const auto& [index, proc] : file.procs) dlgtpl::install(proc);
    ASSERT_EQ(startWith(file), 1);
  }

  // Opens the dialog by its menu command; its window (0 when none opened).
  WINDOW open(int32_t command) {
    _BSTATSDIALOG(command);
    return plat::testing::dialogWindow(command);
  }

  ProcRecord& rec() { return _PROCEDUREVECTOR[proc_]; }

  // The current value of control id (first active copy).
  ValueRecord* value(int32_t id) { return _CURRENTVALUERECORD(proc_, _LGETCTLINDEXINPROCVEC(proc_, id)); }
  // The kept value of control id.
  ValueRecord& kept(int32_t id) {
    return rec().kept->rec[size_t(_LGETCTLINDEXINPROCVEC(proc_, id))];
  }

  static WINDOW ctl(WINDOW dialog, int32_t id) { return GET_CTL_WINDOW(dialog, id); }

  // Events recorded since the last call.
  std::vector<std::string> takeEvents() {
    std::vector<std::string> out;
    out.swap(events_);
    return out;
  }
  bool ran(const std::string& event) const {
    for (const std::string& e : events_)
      if (e == event) return true;
    return false;
  }

  int32_t proc_ = 50;
  bool refusing_ = false;
  std::vector<std::string> events_;
};
