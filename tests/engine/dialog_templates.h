// The writer's dialog templates handed to the toolkit stand-in, as the
// host's dialog resources would give them.
#pragma once
#include <string>
#include <vector>

#include "cbfwriter/cbfwriter.h"
#include "platform/testing/world.h"

namespace dlgtpl {

inline CtlClass ctlClass(cbfw::WindowClass c) {
  switch (c) {
    case cbfw::WindowClass::Button: return CtlClass::Button;
    case cbfw::WindowClass::CheckBox: return CtlClass::CheckBox;
    case cbfw::WindowClass::Radio: return CtlClass::Radio;
    case cbfw::WindowClass::Edit: return CtlClass::Edit;
    case cbfw::WindowClass::ListBox: return CtlClass::ListBox;
    case cbfw::WindowClass::Static: return CtlClass::Static;
    case cbfw::WindowClass::ComboBox: return CtlClass::ComboBox;
    case cbfw::WindowClass::Other: break;
  }
  return CtlClass::Other;
}

inline std::vector<plat::testing::ControlTemplate> controls(const cbfw::DialogTemplate& t) {
  std::vector<plat::testing::ControlTemplate> out;
  out.reserve(t.controls.size());
  for (const cbfw::ControlWindow& w : t.controls) {
    plat::testing::ControlTemplate c{w.id, ctlClass(w.cls), w.text, 0, "", {}};
    if (w.extendedSelection) c.style = LBS_EXTENDEDSEL;
    if (w.groupStart) c.style |= WS_GROUP;
    out.push_back(c);
  }
  return out;
}

// Gives the stand-in the templates of every dialog of the procedure.
inline void install(const cbfw::Proc& proc) {
  for (const cbfw::DialogTemplate& t : cbfw::dialogTemplates(proc))
    plat::testing::dialogTemplate(t.id, controls(t), t.title);
}

}  // namespace dlgtpl
