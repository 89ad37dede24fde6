// Layered controls: one window, one value record per layer.  The live copy
// (positive layer state) is the one shown and edited; the title static reads
// "prefix n word m", the live layer n of m.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "action_support.h"
#include "quordlg/control_helpers.h"
#include "quordlg/events.h"
#include "quordlg/layers.h"
#include "quordlg/syntax.h"
#include "quordlg/value_copies.h"

namespace {

using act::Ctl;
using act::lookUp;

// A title cut at its first digit: the prefix, and n, word, m parsed from
// the rest.  A title without a second number reads as layer n of n and is
// never rewritten: there is no word to write it with.
struct Title {
  std::string prefix, word;
  int16_t n = 0, m = 0;
  bool counted = false;
};

Title parse(const std::string& text) {
  Title t;
  const size_t d = std::min(size_t(_FINDFIRSTDIGIT(text.c_str())), text.size());
  t.prefix = text.substr(0, d);
  _PARSELAYERTITLE(std::string_view(text).substr(d), &t.word, &t.n, &t.m);
  const size_t digits = t.prefix.size() + std::to_string(t.n).size();
  t.counted = text.find_first_of("0123456789", std::min(digits, text.size())) != std::string::npos;
  if (!t.counted) t.m = t.n;
  return t;
}

// The title's text: its window's (at most 511 characters), or the static's
// current text when it has no window.
std::string titleText(const Ctl& s) {
  if (const WINDOW win = s.window()) {
    char buf[512] = {};
    if (GET_TITLE(win, buf, sizeof buf) != nullptr) return buf;
    return {};
  }
  const ValueRecord* r = s.cur();
  return r != nullptr ? r->text.s : std::string();
}

// Writes "prefix n word m" to the title's window and its current text (cut
// to the static's capacity).
void writeTitle(const Ctl& s, const Title& t, int16_t n, int16_t m) {
  if (!t.counted) return;
  const std::string text = t.prefix + std::to_string(n) + " " + t.word + " " + std::to_string(m);
  if (ValueRecord* r = s.cur()) r->text.assign(text);
  if (const WINDOW win = s.window()) SET_TITLE(win, s.cur() != nullptr ? s.cur()->text.s.c_str() : text.c_str());
}

// The vector index of the copy next to the live one (step +1 or -1), or -1
// when that vector belongs to another control.
int32_t neighbour(const ProcImage& img, int32_t vi, int32_t step) {
  const int64_t j = int64_t(vi) + step;
  if (j < 0 || size_t(j) >= img.vectors.size() || img.vectors[size_t(j)].id != img.vectors[size_t(vi)].id) return -1;
  return int32_t(j);
}

// Moves the live marker of control id one copy forward or back; a control
// without such a copy keeps its live copy.
void stepLive(int32_t p, int32_t id, int32_t step) {
  ProcImage* img = act::imageOf(p);
  const int32_t vi = img != nullptr ? _LGETCTLINDEXINPROCVEC(p, id) : -1;
  if (vi < 0) return;
  const int32_t j = neighbour(*img, vi, step);
  if (j < 0) return;
  ControlVector& live = img->vectors[size_t(vi)];
  ControlVector& next = img->vectors[size_t(j)];
  live.layer = int8_t(-std::abs(int(live.layer)));
  next.layer = int8_t(std::abs(int(next.layer)));
}

// A drop-down's member radio buttons follow its copies.
void stepWithMembers(int32_t p, const Ctl& c, int32_t step) {
  const bool dropDown = c.vec().kind == Kind::DropDown;
  const int16_t members = dropDown ? c.vec().dropCount() : 0;
  const int32_t id = c.id;
  stepLive(p, id, step);
  for (int16_t j = 1; j <= members; ++j) stepLive(p, id + j, step);
}

// The copies of control id: its first vector and how many it has.
bool copiesOf(int32_t p, int32_t id, size_t& first, size_t& count) {
  const ProcImage* img = act::imageOf(p);
  const int32_t vi = img != nullptr ? _LGETCTLINDEXINPROCVEC(p, id) : -1;
  if (vi < 0) return false;
  size_t last = 0;
  act::layerRun(*img, vi, first, last);
  count = last - first;
  return true;
}

// The pool whose records a control's copies currently use.
ValuePool* poolOf(int32_t p, const ControlVector& v) {
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  if (v.workingInUse != 0 && rec.working) return rec.working.get();
  return rec.kept.get();
}

void disableButton(const Ctl& b) {
  if (const WINDOW win = b.window()) ENABLE_WINDOW(win, 0);
  if (ValueRecord* r = b.cur()) r->enabled = 0;
}

}  // namespace

void _SHOWLAYERCONTENTS(const OpWords& w, int32_t p) {
  const int32_t id = w.pp(1);
  Ctl c;
  if (!lookUp(p, id, c, false)) {
    act::internalError("MSC001");
    _DISABLEREORDERMENUITEMS(p);
    return;
  }
  const ValueRecord* r = c.cur();
  const WINDOW win = c.window();
  if (win != 0 && r != nullptr) {
    ENABLE_WINDOW(win, r->enabled != 0 ? 1 : 0);
    const WINDOW dlg = _GETDIALOGWINDOW(p, _GETCURRENTDIALOG(p));
    switch (c.vec().kind) {
      case Kind::Push:
        if (dlg != 0 && (r->value == 1 || r->value == 2)) _DLGSETARROWBUTTONDIRECTION(dlg, int16_t(id), r->value == 1 ? 1 : 0);
        break;
      case Kind::Check: WIN_CHECK_BOX(win, r->value); break;
      case Kind::Edit: SET_TITLE(win, r->text.s.c_str()); break;
      case Kind::SList: {
        WIN_LIST_SUSPEND(win);
        WIN_LIST_CLEAR(win);
        bool noted = false;
        if (SLIST l = r->list.get())
          for (SLIST_ELT e = SLIST_FIRST(l); e != 0; e = SLIST_NEXT(l, e))
            if (WIN_LIST_ADD(win, -1, SLIST_GET(l, e, nullptr)) == 0 && !noted) {
              QUORMGR_38(5078, 0, 0);
              noted = true;
            }
        WIN_LIST_RESUME(win);
        break;
      }
      case Kind::VList:
        WIN_LIST_SUSPEND(win);
        WIN_LIST_CLEAR(win);
        _QUORFILLLBOX(int16_t(id), r->list.get(), p);
        if (c.alive()) WIN_LIST_RESUME(win);
        break;
      case Kind::DropDown:
        if (dlg != 0) _DLG_DROPDOWN_SET_SEL(dlg, int16_t(id), r->value);
        break;
      default: break;
    }
  }
  _DISABLEREORDERMENUITEMS(p);
}

void _NEXTLAYER(const OpWords& w, int32_t p) {
  Ctl c, s;
  if (!lookUp(p, w.pp(1), c, true) || !lookUp(p, w.pp(3), s, true)) return;
  const Title t = parse(titleText(s));
  if (c.vec().layer < t.n) stepWithMembers(p, c, +1);
  _SHOWLAYERCONTENTS(w, p);
}

void _PREVIOUSLAYER(const OpWords& w, int32_t p) {
  Ctl c;
  if (!lookUp(p, w.pp(1), c, true)) return;
  stepWithMembers(p, c, -1);
  _SHOWLAYERCONTENTS(w, p);
}

void _REMOVELAYERVALUE(int16_t index, int16_t count, int32_t id, int32_t p) {
  size_t first = 0, copies = 0;
  if (index < 0 || !copiesOf(p, id, first, copies)) return;
  const size_t end = std::min(size_t(std::max<int16_t>(count, 0)), copies);
  if (size_t(index) >= end) return;
  ProcImage& img = *act::imageOf(p);
  ValuePool* pool = poolOf(p, img.vectors[first]);
  if (pool == nullptr || first + end > pool->rec.size()) return;
  ValueRecord& removed = pool->rec[first + size_t(index)];
  int32_t members = 0;
  if (img.vectors[first].kind == Kind::DropDown) {
    removed.value = 0;
    members = removed.list ? SLIST_COUNT(removed.list.get()) : 0;
  }
  // the records move, their layer states stay with the copies
  std::vector<int8_t> states;
  for (size_t i = first + size_t(index); i < first + end; ++i) states.push_back(pool->rec[i].layer);
  std::rotate(pool->rec.begin() + std::ptrdiff_t(first) + index, pool->rec.begin() + std::ptrdiff_t(first) + index + 1,
              pool->rec.begin() + std::ptrdiff_t(first + end));
  for (size_t i = 0; i < states.size(); ++i) pool->rec[first + size_t(index) + i].layer = states[i];
  for (int32_t j = 1; j <= members; ++j) _REMOVELAYERVALUE(index, count, id + j, p);
}

void _COLLAPSELAYERS(const OpWords& w, int32_t p) {
  Ctl s;
  if (!lookUp(p, w.pp(1), s, true)) return;
  const Title t = parse(titleText(s));
  int32_t n = t.n, m = t.m;
  // the named controls that can be empty-tested, with their copies
  struct Named {
    int32_t id;
    size_t first, copies;
  };
  static const char* const kCodes[] = {"MSC002", "MSC003", "MSC004", "MSC005"};
  std::vector<Named> named;
  for (int k = 0; k < 4; ++k) {
    const int32_t id = w.pp(3 + 2 * k);
    if (id == 0) continue;
    Ctl c;
    if (!lookUp(p, id, c, true)) continue;
    const Kind kind = c.vec().kind;
    if (kind == Kind::Push || kind == Kind::Static) {
      act::internalError(kCodes[k]);
      continue;
    }
    Named nc{id, 0, 0};
    if (!copiesOf(p, id, nc.first, nc.copies)) continue;
    named.push_back(nc);
  }
  const auto holdsSomething = [&](const Named& nc, int32_t i) {
    if (size_t(i) >= nc.copies) return false;
    const ValueRecord* r = _CURRENTVALUERECORD(p, int32_t(nc.first) + i);
    if (r == nullptr) return false;
    switch (act::imageOf(p)->vectors[nc.first].kind) {
      case Kind::Edit: return !r->text.s.empty();
      case Kind::SList:
      case Kind::VList: return r->list && SLIST_COUNT(r->list.get()) > 0;
      default: return false;
    }
  };
  for (int32_t i = 0; i < m && !named.empty();) {
    if (std::any_of(named.begin(), named.end(), [&](const Named& nc) { return holdsSomething(nc, i); })) {
      ++i;
      continue;
    }
    // the layer found empty is the one removed; a layer below the live one
    // moves the live copies down with the records, so they show the same
    for (const Named& nc : named) _REMOVELAYERVALUE(int16_t(i), int16_t(m), nc.id, p);
    if (i < n - 1) {
      for (const Named& nc : named) {
        Ctl c;
        if (!lookUp(p, nc.id, c, false)) continue;
        stepWithMembers(p, c, -1);
      }
      --n;
    } else if (i == n - 1 && n > 0) {
      --n;
    }
    --m;
  }
  if (m < n) n = m;
  writeTitle(s, t, int16_t(n), int16_t(m));
}

void _INCREMENTLAYERTITLE(const OpWords& w, int32_t p) {
  Ctl s;
  if (!lookUp(p, w.pp(1), s, true)) return;
  _COLLAPSELAYERS(w, p);
  if (!s.alive()) return;
  const Title t = parse(titleText(s));
  const int16_t n = int16_t(t.n + 1);
  writeTitle(s, t, n, std::max(t.m, n));
}

void _DECREMENTLAYERTITLE(const OpWords& w, int32_t p) {
  Ctl s;
  if (!lookUp(p, w.pp(1), s, true)) return;
  const Title before = parse(titleText(s));
  _COLLAPSELAYERS(w, p);
  if (!s.alive()) return;
  const Title after = parse(titleText(s));
  int16_t n = before.n;
  if (n >= after.n) --n;
  if (n <= 0) n = 1;
  if (after.m < n) n = after.m;
  writeTitle(s, after, n, after.m);
}

void _INITLAYERTITLE(const OpWords& w, int32_t p) {
  Ctl s;
  if (!lookUp(p, w.pp(1), s, true)) return;
  ValueRecord* r = s.cur();
  if (r == nullptr) return;
  if (r->text.s.empty())
    if (const WINDOW win = s.window()) {
      char buf[512] = {};
      if (GET_TITLE(win, buf, sizeof buf) != nullptr) r->text.assign(buf);
    }
  if (r->text.s.empty()) return;
  writeTitle(s, parse(r->text.s), 1, 1);
}

void _QUALIFYNEXT(const OpWords& w, int32_t p) {
  Ctl b;
  if (!lookUp(p, w.pp(1), b, true)) return;
  const int32_t next = neighbour(*act::imageOf(p), b.vi, +1);
  if (next < 0) {
    disableButton(b);
    return;
  }
  if (w.pp(9) != 0) {
    const ValueRecord* r = _CURRENTVALUERECORD(p, next);
    if (r != nullptr && r->enabled != 0) {
      if (const WINDOW win = b.window()) ENABLE_WINDOW(win, 1);
      b.cur()->enabled = 1;
      return;
    }
  }
  const int32_t mode = w.pp(7);
  if (mode == 1) {
    Ctl s;
    if (!lookUp(p, w.pp(3), s, true)) return;
    const Title t = parse(titleText(s));
    if (t.n != t.m) return;
  } else if (mode != 0) {
    return;
  }
  if (w.pp(5) == 0) return;
  Ctl l;
  if (!lookUp(p, w.pp(5), l, true)) return;
  if (l.list() != 0 && SLIST_COUNT(l.list()) > 0) return;
  disableButton(b);
}

void _QUALIFYPREVIOUS(const OpWords& w, int32_t p) {
  Ctl b;
  if (!lookUp(p, w.pp(1), b, true)) return;
  if (neighbour(*act::imageOf(p), b.vi, -1) >= 0) return;
  disableButton(b);
}
