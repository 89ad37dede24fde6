// Fuzz target of the procedure loader.  The definition file (whole, or a
// writer-made file with byte patches and an optional cut, as for the file
// reader's target) is installed by start-up; every procedure the map gives a
// block is then loaded, loaded again over its image, and unloaded, and the
// library is shut down.  With mode bit 16 each procedure's main dialog is
// also opened by its menu command and accepted, so the fuzzed ops run; with
// bit 32 one allocation of the whole run is refused.  The loader either
// builds an image or refuses the block with its alert; it never reads past
// a block, crashes, hangs or leaks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cbfwriter/cbfwriter.h"
#include "engine/library_state.h"
#include "platform/quorxvtw.h"
#include "platform/testing/user.h"
#include "platform/testing/world.h"
#include "quordlg/engine.h"

namespace pt = plat::testing;

namespace {

const char* const kDir = "C:\\QUORDLG\\";

cbfw::File& baseDefinition() {
  static cbfw::File f = [] {
    using cbfw::op;
    cbfw::File file;
    for (int32_t p = 1; p < kProcCount; ++p) file.present(p, true);
    cbfw::Proc& p = file.proc(3);
    cbfw::Dialog& d = p.dialog(103);
    d.push(1).on(0, {op(20, {1})});
    d.push(2);
    d.check(301).on(1, {op(7, {301})});
    d.radioGroup({311, 312});
    d.edit(321, 16).range(0, 10);
    d.dropDown(331, 4000, 2);
    d.layered(341, Kind::VList, 2).source().on(3, {op(40, {341})});
    d.stringList(351);
    d.push(40).on(0, {op(69, {1301})});
    cbfw::Dialog& s = p.dialog(1301);
    s.push(20);
    s.push(2);
    s.staticText(401, 8);
    p.defaultOp(op(1, {301, 0, 1}));
    p.command("CMD").entry(301, "/A", "", "X", "", 1).entry(321, "/E=", "", "", "", 1)
        .subcommand("/SUB").entry(9321, "", "", "#", "", 1);
    cbfw::Dialog& e = file.proc(4).dialog(104);
    e.push(1);
    e.push(2);
    e.stringList(501);
    e.edit(502, 8).on(4, {op(36, {501})});
    file.proc(4).command("OTHER").entry(502, "", "", "", "", 1);
    return file;
  }();
  return f;
}

const std::vector<uint8_t>& baseFile() {
  static const std::vector<uint8_t> bytes = baseDefinition().bytes();
  return bytes;
}

void setUpWorld() {
  resetLibraryForTests();
  pt::reset();
  pt::directories(kDir, "C:\\QUORDLG\\BIN\\", "C:\\TEMP\\");
  // only the base file's procedures have items: a full menu makes every run
  // spend its time walking it
  pt::MenuItem popup;
  popup.isPopup = true;
  popup.text = "Statistics";
  for (uint32_t id : {103u, 104u, 105u}) popup.popup.push_back(pt::MenuItem{id, "item", {}, false});
  pt::frameMenu({popup});
  const std::pair<int32_t, char> marks[] = {{1003, '#'}, {1004, '$'}, {1005, '&'},
                                            {1006, '*'}, {1007, '+'}, {1008, '!'}};
  for (const auto& [number, mark] : marks) pt::resourceString(number, std::to_string(int(mark)));
  for (const auto& [index, proc] : baseDefinition().procs)
    for (const cbfw::DialogTemplate& t : cbfw::dialogTemplates(proc)) {
      std::vector<pt::ControlTemplate> controls;
      for (const cbfw::ControlWindow& w : t.controls) {
        CtlClass cls = CtlClass::Other;
        switch (w.cls) {
          case cbfw::WindowClass::Button: cls = CtlClass::Button; break;
          case cbfw::WindowClass::CheckBox: cls = CtlClass::CheckBox; break;
          case cbfw::WindowClass::Radio: cls = CtlClass::Radio; break;
          case cbfw::WindowClass::Edit: cls = CtlClass::Edit; break;
          case cbfw::WindowClass::ListBox: cls = CtlClass::ListBox; break;
          case cbfw::WindowClass::Static: cls = CtlClass::Static; break;
          case cbfw::WindowClass::ComboBox: cls = CtlClass::ComboBox; break;
          case cbfw::WindowClass::Other: break;
        }
        controls.push_back(pt::ControlTemplate{w.id, cls, w.text, 0, "", {}});
      }
      pt::dialogTemplate(t.id, controls, t.title);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  baseFile();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t n) {
  if (n == 0) return 0;
  const uint8_t mode = data[0];
  ++data;
  --n;
  std::vector<uint8_t> file;
  size_t i = 0;
  int failNth = 0;
  if ((mode & 32) && n >= 1) {
    failNth = 1 + data[0];
    i = 1;
  }
  if (mode & 1) {
    file.assign(data + i, data + n);
  } else {
    file = baseFile();
    if ((mode & 2) && i + 2 <= n) {
      const size_t keep = (size_t(data[i]) | size_t(data[i + 1]) << 8) % (file.size() + 1);
      file.resize(keep);
      i += 2;
    }
    for (; i + 3 <= n && !file.empty(); i += 3) {
      const size_t at = (size_t(data[i]) | size_t(data[i + 1]) << 8) % file.size();
      file[at] = data[i + 2];
    }
  }

  setUpWorld();
  pt::writeFile(std::string(kDir) + "QUORDLG.CBF", file);
  if (failNth) pt::failAllocation(failNth);
  if (_DIALOGFACILINIT() == 1) {
    for (int32_t p = 1; p < kProcCount; ++p) {
      if (_PROCEDUREVECTOR[p].blockOffset == 0) continue;
      if (_LOADPROCIMAGE(p) == 1) (void)_LOADPROCIMAGE(p);
      _UNLOADPROCIMAGE(p);
      if (mode & 16) {
        _BSTATSDIALOG(p + 100);
        if (const WINDOW w = pt::dialogWindow(p + 100)) {
          if (pt::windowAlive(w)) plat::user::click(w, 1);
          if (pt::windowAlive(w)) plat::user::click(w, 2);
        }
        _CLOSEPROCDIALOGS(p);
        _UNLOADPROCIMAGE(p);
      }
    }
    _VDIALOGCLOSE();
  }
  pt::failAllocation(0);
  resetLibraryForTests();
  pt::reset();
  return 0;
}
