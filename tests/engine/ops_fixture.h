// A loaded procedure with its main dialog open, for the tests of the op
// interpreter, the control-state actions and the value copies.  Ops of the
// definition may name test actions (numbers of empty slots), which are bound
// to recording routines after the load.
#pragma once
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dialog_templates.h"
#include "image_fixture.h"
#include "platform/testing/world.h"
#include "quordlg/engine.h"
#include "quordlg/control_support.h"
#include "quordlg/dictionary.h"
#include "quordlg/value_copies.h"

namespace opsfx {

constexpr int32_t P = 94;
constexpr int32_t MAIN = 194;

// What the test actions saw, in order.
inline std::vector<std::string>& log() {
  static std::vector<std::string> lines;
  return lines;
}

inline long quietHandler(WINDOW, EVENT*) { return 1; }

// Test action SEEN: logs the control and the event its op names, as
// "control:event".
constexpr int32_t SEEN = 29;
inline void seenOp(const OpWords& w, int32_t) {
  log().push_back(std::to_string(w.pp(1)) + ":" + std::to_string(w.pp(3)));
}

// Up to five int32 parameters of an op, the rest 0.
inline std::array<int32_t, 5> params5(std::initializer_list<int32_t> params) {
  std::array<int32_t, 5> a{};
  size_t i = 0;
  for (int32_t v : params) a[i++] = v;
  return a;
}

// An op given by its five int32 parameters (negative ids keep their sign).
inline cbfw::Op op32(int32_t action, std::initializer_list<int32_t> params) {
  return cbfw::opParams(action, params5(params));
}

// The words an action is called with, from the op's int32 parameters.
inline OpWords ids(std::initializer_list<int32_t> params) { return OpWords::fromParams(params5(params)); }

// A dictionary entry at the next position (or the one given) with an engine
// variable of that type (1 numeric, else string) and width behind it; its
// entry number.
inline int32_t addVariableEntry(const char* name, int16_t type, uint8_t width, int32_t position = 0) {
  DlgDictEntry e;
  e.name = name;
  e.type = type;
  e.visible = 1;
  e.width = width;
  e.position = position != 0 ? position : int32_t(_DLGDICT.entries.size()) + 1;
  e.index = e.position;
  _DLGDICT.entries.push_back(e);
  _DLGDICT.entriesUsed = int32_t(_DLGDICT.entries.size());
  VarDescriptor d;
  std::strncpy(d.name, name, 64);
  d.type = type == 1 ? 1 : 2;
  d.width = width;
  plat::testing::addVariable(d);
  return int32_t(_DLGDICT.entries.size()) - 1;
}

}  // namespace opsfx

class OpsTest : public ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    opsfx::log().clear();
  }
  void TearDown() override {
    opsfx::log().clear();
    ImageTest::TearDown();
  }

  // Installs the file, loads procedure p and binds the test actions.
  void load(const cbfw::File& f, int32_t p = opsfx::P) {
    file_ = f;
    install(f);
    ASSERT_EQ(_LOADPROCIMAGE(p), 1);
    _PROCEDUREVECTOR[p].state = -1;
    bind(p);
  }

  // Binds ops of the given action numbers to test routines.
  void bind(int32_t p) {
    for (OpRecord& o : _PROCEDUREVECTOR[p].image->ops) {
      auto it = actions_.find(o.action);
      if (it != actions_.end()) o.fn = it->second;
    }
  }

  // Opens a dialog window for dialog `id` of procedure p, from the writer's
  // templates (the controls named in arrows_ as arrow buttons), and stores
  // it in the dialog record.
  WINDOW openWindow(int32_t p, int32_t id) {
    std::vector<plat::testing::ControlTemplate> controls;
    for (const cbfw::DialogTemplate& t : cbfw::dialogTemplates(file_.procs.at(p))) {
      if (t.id != id) continue;
      controls = dlgtpl::controls(t);
      for (plat::testing::ControlTemplate& c : controls)
        if (arrows_.count(c.id)) c.windowClass = "ArrowButton";
    }
    plat::testing::dialogTemplate(id, controls, "Title");
    const WINDOW win = CREATE_RES_DIALOG(WD_MODELESS, id, 0, opsfx::quietHandler, 0);
    _SETDIALOGWINDOW(p, id, win);
    return win;
  }

  // The main dialog opened as the event handler opens it: window, working
  // pool, working copies shown, working copies in use.
  WINDOW openMain(int32_t p = opsfx::P) {
    const WINDOW win = openWindow(p, p + 100);
    _PROCEDUREVECTOR[p].currentDialog = p + 100;
    EXPECT_EQ(_ALLOCWORKINGPOOL(p), 1);
    EXPECT_EQ(_FILLDIALOGFROMVALUES(p, p + 100, 0), 1);
    _BEGINDIALOGVALUES(p, &_PROCEDUREVECTOR[p].image->dialogs[0]);
    return win;
  }

  static WINDOW ctl(int32_t id, int32_t p = opsfx::P) { return _GETCTLWINDOW(p, id); }
  static int32_t vi(int32_t id, int32_t p = opsfx::P) { return _LGETCTLINDEXINPROCVEC(p, id); }
  static ValueRecord& cur(int32_t id, int32_t p = opsfx::P) { return *_CURRENTVALUERECORD(p, vi(id, p)); }
  static ValueRecord& working(int32_t p, int32_t index) { return _PROCEDUREVECTOR[p].working->rec[size_t(index)]; }

  // Item texts of a string list.
  static std::vector<std::string> texts(SLIST l) {
    std::vector<std::string> out;
    if (l == 0) return out;
    for (SLIST_ELT e = SLIST_FIRST(l); e != 0; e = SLIST_NEXT(l, e)) out.push_back(SLIST_GET(l, e, nullptr));
    return out;
  }
  static void fill(ValueRecord& r, const std::vector<std::string>& items) {
    for (const std::string& s : items) SLIST_ADD(r.list.get(), 0, s.c_str(), 0);
    r.value = int16_t(items.size());
  }

  std::map<int32_t, ActionFn> actions_;
  std::set<int32_t> arrows_;
  cbfw::File file_;
};
