// Procedure dialogs opened for real: the definition file written with the
// writer, a window template per dialog made from its controls, start-up, and
// the dialog opened by its menu command.  Every op event that runs is
// recorded as "control:event" (the default ops as "0:-1").
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/testing/user.h"
#include "platform/testing/world.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"
#include "quordlg/events.h"

namespace dlgfx {

inline CtlClass classOf(Kind k) {
  switch (k) {
    case Kind::Push: return CtlClass::Button;
    case Kind::Check: return CtlClass::CheckBox;
    case Kind::Radio: return CtlClass::Radio;
    case Kind::Edit: return CtlClass::Edit;
    case Kind::SList:
    case Kind::VList: return CtlClass::ListBox;
    case Kind::Static: return CtlClass::Static;
    case Kind::DropDown: return CtlClass::ComboBox;
  }
  return CtlClass::Other;
}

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

  // Writes the file, makes a template of every dialog (one window per
  // control id; opening-op pseudo controls have none) and starts.
  void start(const cbfw::File& file) {
    namespace pt = plat::testing;
    for (const auto& [index, proc] : file.procs) {
      for (const cbfw::Dialog& d : proc.dialogs) {
        std::vector<pt::ControlTemplate> controls;
        std::set<int32_t> seen;
        for (const cbfw::Control& c : d.controls) {
          if (c.id >= 9000 || !seen.insert(c.id).second) continue;
          pt::ControlTemplate t{c.id, dlgfx::classOf(c.kind), "", 0, "", {}};
          if (c.kind == Kind::SList || c.kind == Kind::VList) t.style = LBS_EXTENDEDSEL;
          controls.push_back(t);
        }
        pt::dialogTemplate(d.id, controls);
      }
    }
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
