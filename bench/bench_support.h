// What the benchmarks share: the writer's dialog templates handed to the
// toolkit stand-in (lists with extended selection, every other control a
// button) with the definition file put where the start-up reads it, and the
// value copies of one opening and close of a dialog.
#pragma once
#include <cstdint>
#include <vector>

#include "cbfwriter/cbfwriter.h"
#include "platform/quorxvtw.h"
#include "platform/testing/world.h"
#include "quordlg/value_copies.h"

namespace benchfx {

inline void installFile(const cbfw::File& f, int32_t proc) {
  for (const cbfw::DialogTemplate& t : cbfw::dialogTemplates(f.procs.at(proc))) {
    std::vector<plat::testing::ControlTemplate> controls;
    for (const cbfw::ControlWindow& c : t.controls)
      controls.push_back({c.id, c.cls == cbfw::WindowClass::ListBox ? CtlClass::ListBox : CtlClass::Button, c.text,
                          c.cls == cbfw::WindowClass::ListBox ? uint32_t(LBS_EXTENDEDSEL) : 0u});
    plat::testing::dialogTemplate(t.id, controls, t.title);
  }
  plat::testing::writeFile("C:\\QUORDLG\\QUORDLG.CBF", f.bytes());
}

// A working copy made from the kept values, committed and let go.
inline void workingCopyAndCommit(int32_t proc, DialogRecord& dialog) {
  _ALLOCWORKINGPOOL(proc);
  _FILLDIALOGFROMVALUES(proc, dialog.id, 0);
  _BEGINDIALOGVALUES(proc, &dialog);
  _COMMITDIALOGVALUES(&dialog);
  _ENDDIALOGVALUES(&dialog, 0);
  _FREEWORKINGPOOL(proc);
}

}  // namespace benchfx
