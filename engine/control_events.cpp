// Decoding of a control's toolkit event into one of the control's numbered
// events: the working value follows what the user did, and the event's op
// list runs.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/proc_lookup.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "quordlg/control_helpers.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"
#include "quordlg/events.h"
#include "quordlg/interpreter.h"

namespace {

struct Where {
  int32_t proc = -1;
  uint64_t generation = 0;
  int32_t first = 0, end = 0;  // the dialog's vectors [first, end)
};

// The image still the one the event began with.
ProcImage* stillThere(const Where& at) {
  ProcImage* img = _PROCEDUREVECTOR[at.proc].image.get();
  if (img == nullptr || img->generation != at.generation) return nullptr;
  return img;
}

ValueRecord* valueAt(const Where& at, int32_t vi) {
  if (stillThere(at) == nullptr) return nullptr;
  return _CURRENTVALUERECORD(at.proc, vi);
}

void raise(const Where& at, int32_t id, int32_t event) {
  if (stillThere(at) != nullptr) _EXECUTEOPCODES(id, at.proc, event);
}

// Layer copies of the control at vi: the vectors with its id from vi on, plus
// its layer state, minus 1 (1 for a control without layers).
int32_t strideOf(const ProcImage& img, const Where& at, int32_t vi) {
  const ControlVector& v = img.vectors[size_t(vi)];
  int32_t same = 0;
  for (int32_t i = vi; i < at.end && img.vectors[size_t(i)].id == v.id; ++i) ++same;
  const int32_t s = same + int32_t(v.layer) - 1;
  return s > 0 ? s : 1;
}

// The radio rule: the button of the group that holds the check loses it
// (event 5), then the button at vi gets it (event 4).  The scans stay within
// the dialog's vectors whatever the group counts say.
void radioClick(const Where& at, int32_t vi, int32_t stride) {
  ProcImage* img = stillThere(at);
  if (img == nullptr) return;
  const ControlVector& clicked = img->vectors[size_t(vi)];
  const int32_t id = clicked.id;
  const int64_t low = std::max<int64_t>(at.first, int64_t(vi) - int64_t(stride) * clicked.radioBefore());
  const int64_t high = std::min<int64_t>(at.end - 1, int64_t(vi) + int64_t(stride) * clicked.radioAfter());
  auto holdsCheck = [&](int64_t i) {
    const ControlVector& v = img->vectors[size_t(i)];
    if (v.kind != Kind::Radio || v.layer <= 0) return false;
    const ValueRecord* r = _CURRENTVALUERECORD(at.proc, int32_t(i));
    return r != nullptr && r->value == 1;
  };
  int64_t found = -1;
  for (int64_t i = vi; i >= low && found < 0; --i)
    if (holdsCheck(i)) found = i;
  for (int64_t i = vi; i <= high && found < 0; ++i)
    if (holdsCheck(i)) found = i;
  if (found >= 0) {
    const int32_t oldId = img->vectors[size_t(found)].id;
    if (ValueRecord* r = _CURRENTVALUERECORD(at.proc, int32_t(found))) r->value = 0;
    raise(at, oldId, 5);
  }
  if (ValueRecord* r = valueAt(at, vi)) r->value = 1;
  raise(at, id, 4);
}

// The user's text change of an edit, checked against its validation kind.
int16_t editTextChange(const Where& at, WINDOW dialogWin, int32_t vi, int32_t id) {
  ValueRecord* r = valueAt(at, vi);
  if (r == nullptr) return 1;
  const WINDOW ctl = GET_CTL_WINDOW(dialogWin, id);
  if (ctl == 0) return 1;
  const int32_t capacity = r->text.capacity > 0 ? r->text.capacity : 1;
  char* buffer = static_cast<char*>(_DLGMALLOC(uint16_t(std::min<int32_t>(capacity + 12, 0xFFFF)), "ROTE"));
  if (buffer == nullptr) {
    QUORMGR_31();
    return 0;
  }
  buffer[0] = '\0';
  GET_TITLE(ctl, buffer, capacity + 2);
  buffer[capacity + 1] = '\0';
  const std::string now(buffer);
  _DLGFREE(buffer);
  int16_t selStart = 0, selEnd = 0;
  _GET_EDIT_SELECT(dialogWin, int16_t(id), nullptr, 0, &selStart, &selEnd);

  const std::string before = r->text.s;
  auto refuse = [&] {
    XVT_BEEP();
    SET_TITLE(ctl, before.c_str());
    _SETEDITCARET(dialogWin, int16_t(id), int16_t(selStart > 0 ? selStart - 1 : 0));
  };
  int32_t event = 0;
  if (now.size() > before.size()) {
    if (_VALIDATESTRING(now.c_str(), r->validation) == 0) {
      refuse();
    } else if (int32_t(now.size()) >= capacity) {
      // too long for the edit: the text stays as it was, and since nothing
      // changed no event is raised
      refuse();
    } else {
      event = 12;
    }
  } else if (now.size() < before.size()) {
    if (_VALIDATESTRING(now.c_str(), r->validation) == 0) refuse();
    else event = 13;
  } else if (now != before) {
    if (_VALIDATESTRING(now.c_str(), r->validation) == 0) refuse();
    else event = 14;
  }
  if (event == 0) return 1;
  r->text.assign(now);
  raise(at, id, event);
  return 1;
}

}  // namespace

extern "C" {

int16_t _DECODECTLEVENT(int16_t rawId, WINDOW win, EVENT* ev, DialogRecord* dialog, int32_t p) {
  ProcImage* img = imageOf(p);
  if (img == nullptr || dialog == nullptr) return 1;
  const bool forced = rawId < 0;
  const int32_t id = std::abs(int32_t(rawId));

  Where at;
  at.proc = p;
  at.generation = img->generation;
  const VectorSpan span = vectorsOf(*img, *dialog);
  at.first = int32_t(span.first);
  at.end = int32_t(span.end);
  int32_t vi = -1;
  for (int32_t i = at.first; i < at.end; ++i) {
    if (img->vectors[size_t(i)].id == id && img->vectors[size_t(i)].layer > 0) {
      vi = i;
      break;
    }
  }
  if (vi < 0) return 1;
  ValueRecord* r = _CURRENTVALUERECORD(p, vi);
  if (r == nullptr) return 1;
  const Kind kind = img->vectors[size_t(vi)].kind;

  switch (kind) {
    case Kind::Push: {
      const int32_t event = r->value == 1 ? 2 : (r->value == 2 ? 3 : 1);
      raise(at, id, event);
      return 1;
    }
    case Kind::Check: {
      const WINDOW ctl = GET_CTL_WINDOW(win, id);
      if (r->value == 1) {
        r->value = 0;
        if (ctl != 0) WIN_CHECK_BOX(ctl, 0);
        raise(at, id, 5);
      } else {
        r->value = 1;
        if (ctl != 0) WIN_CHECK_BOX(ctl, 1);
        raise(at, id, 4);
      }
      return 1;
    }
    case Kind::Radio:
      radioClick(at, vi, strideOf(*img, at, vi));
      return 1;
    case Kind::Edit: {
      ProcRecord& rec = _PROCEDUREVECTOR[p];
      const bool focusChange = ev != nullptr && ev->ctl.edit.focusChange;
      if (forced || (focusChange && !ev->ctl.edit.gained)) {
        r->value = 0;
        rec.pendingEdit = 0;
        raise(at, id, 16);
        return 1;
      }
      if (focusChange) {
        r->value = 1;
        rec.pendingEdit = -id;
        raise(at, id, 15);
        return 1;
      }
      return editTextChange(at, win, vi, id);
    }
    case Kind::SList:
    case Kind::VList: {
      if (ev != nullptr && ev->ctl.list.dblClick) {
        raise(at, id, 9);
        return 1;
      }
      const WINDOW ctl = GET_CTL_WINDOW(win, id);
      const int32_t n = ctl != 0 ? WIN_LIST_COUNT_SEL(ctl) : 0;
      const int16_t previous = r->selCount;
      if (n <= 0) {
        r->selCount = 0;
        r->selIndex = 0;
        raise(at, id, 8);
        raise(at, id, 7);
        return 1;
      }
      r->selCount = int16_t(std::min<int32_t>(n, INT16_MAX));
      const int32_t index = WIN_LIST_GET_SEL_INDEX(ctl);
      r->selIndex = int16_t(std::clamp<int32_t>(index, 0, INT16_MAX));
      if (previous == 0) raise(at, id, 6);
      raise(at, id, 7);
      return 1;
    }
    case Kind::Static:
      return 1;
    case Kind::DropDown: {
      const int16_t i = _DLG_DROPDOWN_GET_SEL_INDEX(win, int16_t(id));
      // nothing chosen: no button stands for it
      if (i < 0 || i == r->value) return 1;
      r->value = i;
      const int32_t radioId = id + 1 + i;
      int32_t ri = -1;
      for (int32_t k = at.first; k < at.end; ++k) {
        const ControlVector& v = img->vectors[size_t(k)];
        if (v.id == radioId && v.kind == Kind::Radio && v.layer > 0) {
          ri = k;
          break;
        }
      }
      if (ri < 0) {
        QUORMGR_36(3346, 0, 0);
        return 1;
      }
      radioClick(at, ri, strideOf(*img, at, vi));
      return 1;
    }
  }
  return 1;
}

}  // extern "C"
