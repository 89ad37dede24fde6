// Fuzz target of the procedure loader and of the dialogs it builds.  The
// definition file (whole, or a writer-made file with byte patches and an
// optional cut, as for the file reader's target) is installed by start-up;
// every procedure the map gives a block is then loaded, loaded again over its
// image, and unloaded, and the library is shut down.  With mode bit 16 each
// procedure's main dialog is also opened by its menu command; with bit 64
// the input also holds the user's acts, played on each opened dialog (typing,
// clicking, selecting and choosing by control index, the standard buttons,
// the close box, other open dialogs), sub-dialogs included; without acts the
// dialog is accepted.  With bit 32 one allocation of the whole run is
// refused.  The dialog resources are the built-in sample's and the base
// file's.  The loader either builds an image or refuses the block with its
// alert, and the dialogs take every act; nothing reads past a block,
// crashes, hangs or leaks.
//
// Input: mode byte; with bit 32 the allocation byte; with bit 64 a count N
// and N act pairs; then the file (bit 1) or the cut (bit 2) and the patches.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "cbfwriter/cbfwriter.h"
#include "engine/library_state.h"
#include "file_patches.h"
#include "platform/quorxvtw.h"
#include "platform/testing/user.h"
#include "platform/testing/world.h"
#include "platform/win16.h"
#include "quordlg/engine.h"
#include "tools/quorhost/inputs.h"

#ifndef QUORHOST_SAMPLE_DIR
#define QUORHOST_SAMPLE_DIR "sample"
#endif

namespace pt = plat::testing;

// What a test replaying an input sees: every transcript line of the run.
namespace fuzz_proc_image {
std::function<void(const std::string&)> observer;
}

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
    // the edit shows its insertion mark until button 41 takes it away
    d.push(41).on(0, {op(108, {321})});
    d.push(9103).on(0, {op(107, {321})});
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

// The built-in sample's dialog resources (its definition is a seed).
std::vector<quorhost::DialogResource>& sampleDialogs() {
  static std::vector<quorhost::DialogResource> dialogs;
  return dialogs;
}

void loadSampleDialogs() {
  const char* env = std::getenv("QUORHOST_SAMPLE_DIR");
  const std::string dir = env && *env ? env : QUORHOST_SAMPLE_DIR;
  std::string text, error;
  if (quorhost::readFile(dir + "/dialogs.txt", &text)) quorhost::parseDialogs(text, &sampleDialogs(), &error);
}

void setUpWorld() {
  resetLibraryForTests();
  pt::reset();
  if (fuzz_proc_image::observer) pt::setTranscriptSink(fuzz_proc_image::observer);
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
  for (const quorhost::DialogResource& d : sampleDialogs()) pt::dialogTemplate(d.id, d.controls, d.title);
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

// The user's acts, two bytes each, played on the frontmost dialog.  A modal
// dialog's loop takes its acts from the same list: one step is always queued
// with the world while acts remain.
class Acts {
 public:
  Acts(const uint8_t* data, size_t pairs) : data_(data), pairs_(pairs) {}
  bool any() const { return pairs_ > 0; }
  void play() {
    next_ = 0;
    while (next_ < pairs_ && !pt::openDialogs().empty()) {
      queueStep();
      one();
    }
  }

 private:
  void queueStep() {
    if (queued_) return;
    queued_ = true;
    pt::pushModalStep([this] {
      queued_ = false;
      if (next_ >= pairs_) return;
      queueStep();
      one();
    });
  }

  static WINDOW front() {
    const std::vector<WINDOW> open = pt::openDialogs();
    for (WINDOW w : pt::zOrder())
      for (WINDOW d : open)
        if (w == d) return d;
    return open.empty() ? 0 : open.back();
  }

  // The dialog's controls, in the order of their windows.
  static std::vector<WINDOW> controls(WINDOW dialog, std::initializer_list<CtlClass> classes = {}) {
    std::vector<WINDOW> out;
    for (HWND c = GetWindow(dialog, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
      const CtlClass cls = pt::controlClass(c);
      bool fits = classes.size() == 0;
      for (CtlClass k : classes) fits = fits || k == cls;
      if (fits) out.push_back(c);
    }
    return out;
  }

  void one() {
    const uint8_t a = data_[2 * next_], b = data_[2 * next_ + 1];
    ++next_;
    const WINDOW d = front();
    if (d == 0) return;
    static const char* const kTexts[] = {"", "5", "150", "-", "1.5", "abc", "it's", "x y", "nan", "-0", "99999999999"};
    static const int32_t kButtons[] = {1, 2, 6, 8, 20, 40, 41};
    const size_t which = a / 10;
    auto pick = [&](std::initializer_list<CtlClass> classes) -> WINDOW {
      const std::vector<WINDOW> c = controls(d, classes);
      return c.empty() ? 0 : c[which % c.size()];
    };
    auto count = [](WINDOW list) { return std::max<int32_t>(WIN_LIST_COUNT_ALL(list), 1); };
    switch (a % 10) {
      case 0:
        if (const WINDOW c = pick({})) plat::user::click(d, pt::controlId(c));
        break;
      case 1:
        if (const WINDOW c = pick({CtlClass::Edit}))
          plat::user::type(d, pt::controlId(c), kTexts[b % (sizeof kTexts / sizeof kTexts[0])]);
        break;
      case 2:
        if (const WINDOW c = pick({CtlClass::ListBox})) plat::user::select(d, pt::controlId(c), {b % count(c)});
        break;
      case 3:
        if (const WINDOW c = pick({CtlClass::ComboBox})) plat::user::choose(d, pt::controlId(c), b % count(c));
        break;
      case 4:
        if (const WINDOW c = pick({CtlClass::ListBox})) plat::user::dblclick(d, pt::controlId(c), b % count(c));
        break;
      case 5:
        plat::user::click(d, kButtons[b % (sizeof kButtons / sizeof kButtons[0])]);
        break;
      case 6:
        plat::user::closebox(d);
        break;
      case 7:
        if (const WINDOW c = pick({})) plat::user::focus(d, pt::controlId(c));
        break;
      case 8: {
        const std::vector<WINDOW> open = pt::openDialogs();
        if (!open.empty()) plat::user::activate(open[b % open.size()]);
        break;
      }
      default:
        if (const WINDOW c = pick({CtlClass::ListBox})) {
          const int32_t n = count(c);
          plat::user::select(d, pt::controlId(c), {b % n, (b + 1) % n, (b / 2) % n});
        }
        break;
    }
  }

  const uint8_t* data_;
  size_t pairs_;
  size_t next_ = 0;
  bool queued_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  baseFile();
  loadSampleDialogs();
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
  const uint8_t* actData = nullptr;
  size_t actPairs = 0;
  if ((mode & 64) && i < n) {
    actPairs = std::min<size_t>(data[i], (n - i - 1) / 2);
    actData = data + i + 1;
    i += 1 + 2 * actPairs;
  }
  Acts acts(actData, actPairs);
  if (mode & 1) {
    file.assign(data + i, data + n);
  } else {
    file = baseFile();
    patchFile(file, data, n, i, (mode & 2) != 0);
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
        if (acts.any()) {
          acts.play();
        } else if (const WINDOW w = pt::dialogWindow(p + 100)) {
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
