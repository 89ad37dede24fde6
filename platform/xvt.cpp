// Toolkit QUORXVTW: resource dialogs and their event handlers, the post
// queue, control windows, string lists, list windows, resource strings and
// the far-string routines.
#include "platform/quorxvtw.h"

#include "platform/testing/world.h"
#include "platform/win16.h"
#include "platform/world_state.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

using namespace plat::detail;
using plat::testing::ControlTemplate;

namespace plat::detail {

// CREATE_RES_DIALOG gives this instance to the controls it makes, and GET_VALUE returns it for
// ATTR_APP_INSTANCE, so code comparing the two sees one application.
constexpr HINSTANCE kAppInstance = 0x1F00;

// The handler's own result is passed back. A dead window, or one without a handler, gives 0, which
// a caller cannot tell from a handler that returned 0.
long deliver(HWND dialog, EVENT& ev) {
  World& world = w();
  Window* d = world.win(dialog);
  if (!d || !d->handler) return 0;
  EVENT_HANDLER handler = d->handler;
  // The handler may close its own dialog, so the scope must be open before the call: the dead
  // window's record then outlives the handler's use of it.
  DispatchScope scope;
  return handler(dialog, &ev);
}

// The queue is drained in the order of posting, and the test at the top is made afresh each turn,
// so items that handlers post while it runs are delivered in the same call.
void pumpPosted() {
  World& world = w();
  while (!world.posted.empty()) {
    // The item is copied and taken off before it is dispatched. A handler may open a modal dialog,
    // which pumps the queue again, and an item still in front would then be delivered twice.
    PostedItem item = world.posted.front();
    world.posted.pop_front();
    DispatchScope scope;
    // Items for a window that has died since they were posted are dropped.
    if (!world.win(item.win)) continue;
    if (item.kind == PostedItem::Command) {
      // Command 2 closes the window at once; its handler hears of it as E_DESTROY, not as
      // E_CONTROL.
      if (item.command == 2) {
        CLOSE_WINDOW(item.win);
      } else {
        EVENT ev;
        ev.type = E_CONTROL;
        ev.ctl.id = item.command;
        // A command without a matching control still reaches the handler; only the control class
        // stays as EVENT sets it up.
        if (Window* c = world.win(GET_CTL_WINDOW(item.win, item.command))) ev.ctl.cls = c->ctlClass;
        deliver(item.win, ev);
      }
    } else {
      SendMessage(item.win, item.msg, item.wp, item.lp);
    }
  }
}

// The order is: E_DESTROY to the dialog's handler, then the children, then WM_DESTROY to the
// window's own procedure, and only then the dead mark. Handlers can therefore still read the
// window and its controls. Children are destroyed with toolkit false, so they get no E_DESTROY.
void destroyWindow(HWND id, bool toolkit) {
  World& world = w();
  Window* x = world.win(id);
  if (!x || x->closing) return;
  // Set before anything is called back: a handler that closes the same window again during
  // E_DESTROY returns at the test above instead of starting a second round.
  x->closing = true;
  DispatchScope scope;
  if (toolkit && x->isDialog && x->handler) {
    EVENT ev;
    ev.type = E_DESTROY;
    x->handler(id, &ev);
  }
  // children first, with their own window procedures told
  std::vector<HWND> kids = world.anyWin(id) ? world.anyWin(id)->children : std::vector<HWND>{};
  // The walk runs over a copy of the child list, since a child's procedure may change the parent's
  // own list.
  for (HWND c : kids) destroyWindow(c, false);
  // Each callback may have changed the window, so it is looked up again after each one. anyWin is
  // used because it also finds a record that is already dead.
  x = world.anyWin(id);
  if (!x || x->dead) return;
  if (x->proc && x->proc != builtinProc) x->proc(id, WM_DESTROY, 0, 0);
  x = world.anyWin(id);
  if (!x || x->dead) return;
  // From here win() no longer finds the window. Focus, capture and stacking order are cleared with
  // it so that none of them names a dead window; the record itself goes later, in reap.
  x->dead = true;
  if (world.focus == id) world.focus = 0;
  if (world.capture == id) world.capture = 0;
  world.zOrder.erase(std::remove(world.zOrder.begin(), world.zOrder.end(), id), world.zOrder.end());
  if (x->isDialog) world.line("close " + std::to_string(x->resourceId));
}

}  // namespace plat::detail

namespace {

// The style goes in and out. The low four bits of a button style hold its type, and 0 there means
// a plain push button, so a check box or radio button without a type gets the automatic one. A
// template that states a type keeps it.
std::string nativeClass(const ControlTemplate& t, uint32_t* style) {
  switch (t.cls) {
    case CtlClass::Button: return "BUTTON";
    case CtlClass::CheckBox:
      if ((*style & 0xF) == 0) *style |= BS_AUTOCHECKBOX;
      return "BUTTON";
    case CtlClass::Radio:
      if ((*style & 0xF) == 0) *style |= BS_AUTORADIOBUTTON;
      return "BUTTON";
    case CtlClass::Edit: return "EDIT";
    case CtlClass::ListBox: return "LISTBOX";
    case CtlClass::ComboBox: return "COMBOBOX";
    case CtlClass::Static: return "STATIC";
    default: return "STATIC";
  }
}

// The class is not checked: every Window record has a line sequence, so the list calls accept any
// live window.
Window* listWin(WINDOW win) {
  Window* x = w().win(win);
  return x;
}

// Any index outside the lines means the end. With 5 lines, -1 and 9 both give 5, and 5 itself
// stays 5.
int32_t fitIndex(const Window& x, int32_t index) {
  return index < 0 || size_t(index) > x.lines.size() ? int32_t(x.lines.size()) : index;
}

// A combo box counts as single-selection whatever its style bits say, because the class is tested
// too.
bool multiSelect(const Window& x) { return x.cls == "LISTBOX" && (x.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)); }

}  // namespace

// ---- dialogs -------------------------------------------------------------------------------------
WINDOW CREATE_RES_DIALOG(int16_t type, int32_t resourceId, long, EVENT_HANDLER handler, long appData) {
  // Returns 0 when the dialog is refused or has no template. A modal dialog is run to its end in
  // here, so the handle returned for it names a window that is already closed.
  World& world = w();
  if (world.refusedDialogs.count(resourceId)) return 0;
  std::vector<ControlTemplate> controls;
  std::string title;
  // A stored template goes before the provider, which is asked only when none is stored. A
  // provided dialog has no title, as the provider hands over controls alone.
  auto t = world.templates.find(resourceId);
  if (t != world.templates.end()) {
    controls = t->second.first;
    title = t->second.second;
  } else if (std::optional<std::vector<ControlTemplate>> provided;
             world.templateProvider && (provided = world.templateProvider(resourceId))) {
    controls = std::move(*provided);
  } else {
    return 0;  // no such dialog resource: nothing is made
  }

  HWND d = world.newWindow("dialog", 0);
  {
    Window* x = world.anyWin(d);
    x->isDialog = true;
    x->modal = type == WD_MODAL;
    x->resourceId = resourceId;
    x->handler = handler;
    x->appData = appData;
    x->text = title;
    x->rect = {100, 80, 600, 480};
    x->proc = x->classProc = builtinProc;
    x->ctlClass = CtlClass::None;
  }
  int32_t row = 0;
  for (const ControlTemplate& c : controls) {
    uint32_t style = c.style;
    std::string cls = c.windowClass.empty() ? nativeClass(c, &style) : c.windowClass;
    RECT r = c.rect;
    // An all-zero rectangle means the template gives no position. Such controls are stacked in
    // rows 26 apart: the first spans 10 to 32 from the top, the second 36 to 58. Controls with a
    // rectangle of their own use up no row.
    if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0) {
      r = {10, 10 + 26 * row, 160, 32 + 26 * row};
      ++row;
    }
    // For a child window the menu argument carries the control id, and the size is passed as width
    // and height, not as right and bottom edges.
    HWND h = CreateWindow(cls.c_str(), c.text.c_str(), style | WS_CHILD | WS_VISIBLE, r.left, r.top,
                          r.right - r.left, r.bottom - r.top, d, HMENU(c.id), kAppInstance, nullptr);
    if (Window* cw = world.win(h)) {
      // Check boxes, radio buttons and push buttons are all of class BUTTON, so the template's
      // class is stored to tell them apart. None and Other leave what CreateWindow chose.
      if (c.cls != CtlClass::None && c.cls != CtlClass::Other) cw->ctlClass = c.cls;
    } else {
      // A control that fails is reported and left out; the dialog still opens with the others.
      world.error("dialog " + std::to_string(resourceId) + ": control " + std::to_string(c.id) +
                  " of class " + cls + " could not be made");
    }
  }
  // The dialog goes to the front, and its open line is written, before E_CREATE. What the handler
  // logs or opens in that event therefore comes after it.
  world.zOrder.insert(world.zOrder.begin(), d);
  world.line("open " + std::to_string(resourceId));

  // This scope lasts to the end of the function, the modal loop included, so windows that die in
  // the loop keep their records until this call has finished.
  DispatchScope scope;
  EVENT ev;
  ev.type = E_CREATE;
  deliver(d, ev);
  // A modeless dialog returns its handle even if the handler closed it during E_CREATE.
  if (type != WD_MODAL) return d;

  pumpPosted();
  // Each turn runs one scripted step and then delivers what it posted. The loop ends once the
  // dialog is dead, and steps left over stay queued for the next modal dialog.
  while (world.win(d)) {
    if (!world.modalSteps.empty()) {
      // The step is moved out and removed before it runs, because it may open another modal dialog
      // whose loop takes its steps from the same queue.
      std::function<void()> step = std::move(world.modalSteps.front());
      world.modalSteps.pop_front();
      step();
      pumpPosted();
      continue;
    }
    // With no step left, nothing would ever close the dialog. The error is recorded, the handler
    // gets E_CLOSE as its chance to close it, and if the window is still live after that it is
    // closed directly.
    world.error("modal dialog " + std::to_string(resourceId) + " left open: no step left");
    EVENT close;
    close.type = E_CLOSE;
    deliver(d, close);
    pumpPosted();
    if (world.win(d)) CLOSE_WINDOW(d);
  }
  return d;
}

void CLOSE_WINDOW(WINDOW win) { destroyWindow(win, true); }

// Direct children are searched before deeper ones, so a direct child wins over a nested control
// with the same id, even one inside an earlier sibling. Among direct children with equal ids the
// first created wins.
WINDOW GET_CTL_WINDOW(WINDOW dialog, int32_t controlId) {
  World& world = w();
  Window* d = world.win(dialog);
  if (!d) return 0;
  for (HWND c : d->children)
    if (Window* cw = world.win(c); cw && cw->ctlId == controlId) return c;
  for (HWND c : d->children)
    if (WINDOW found = GET_CTL_WINDOW(c, controlId)) return found;
  return 0;
}

char* GET_TITLE(WINDOW win, char* buffer, int32_t size) {
  Window* x = w().win(win);
  if (!x || !buffer || size <= 0) return nullptr;
  copyCut(buffer, size, x->text);
  return buffer;
}

// The new text is stored before the parent is told, so its handler already reads the new text. A
// null text counts as empty.
void SET_TITLE(WINDOW win, const char* text) {
  World& world = w();
  Window* x = world.win(win);
  if (!x) return;
  std::string t = text ? text : "";
  bool changed = t != x->text;
  x->text = t;
  // The old selection offsets could lie past the end of the new text, so an edit's selection goes
  // back to the start.
  if (x->cls == "EDIT") x->selStart = x->selEnd = 0;
  // Only a real change is reported. A handler that answers the event by setting the same text
  // again therefore causes no further event.
  if (changed && world.notifyTextChanges && x->ctlClass == CtlClass::Edit && world.win(x->parent)) {
    EVENT ev;
    ev.type = E_CONTROL;
    ev.ctl.id = int16_t(x->ctlId);
    ev.ctl.cls = CtlClass::Edit;
    deliver(x->parent, ev);
  }
}

void ENABLE_WINDOW(WINDOW win, int16_t enable) { EnableWindow(win, enable); }

void WIN_CHECK_BOX(WINDOW win, int16_t check) {
  if (Window* x = w().win(win)) x->check = check ? 1 : 0;
}

// Every live member of the group except win is cleared. win itself is checked at the end even when
// the group is null or does not contain it.
void WIN_CHECK_RADIO_BUTTON(WINDOW win, const WINDOW* group, int32_t count) {
  World& world = w();
  if (group)
    for (int32_t i = 0; i < count; ++i)
      if (Window* x = world.win(group[i])) x->check = group[i] == win ? 1 : 0;
  if (Window* x = world.win(win)) x->check = 1;
}

// Both ends are brought into the text and then put in order. For a text of 5 bytes, 8 and 3 become
// 5 and 3, so the selection runs from 3 to 5. A negative end means 0, not the whole text.
void WIN_SELECT_ITEM_TEXT(WINDOW win, int32_t first, int32_t last) {
  Window* x = w().win(win);
  if (!x) return;
  int32_t len = int32_t(x->text.size());
  first = std::clamp(first, 0, len);
  last = std::clamp(last, 0, len);
  x->selStart = std::min(first, last);
  x->selEnd = std::max(first, last);
}

void MOVE_WINDOW(WINDOW win, const RCT* rect) {
  Window* x = w().win(win);
  if (!x || !rect) return;
  x->rect = {rect->left, rect->top, rect->right, rect->bottom};
}

// The old entry is removed first, so the window stands in the order once; a window that was not in
// it is added.
void SET_FRONT_WINDOW(WINDOW win) {
  World& world = w();
  if (!world.win(win)) return;
  auto& z = world.zOrder;
  z.erase(std::remove(z.begin(), z.end(), win), z.end());
  z.insert(z.begin(), win);
}

HWND GET_MDICLIENT_HWND() { return w().mdiClient; }

// A toolkit window and its native window share one handle, so the native handle is win itself, or
// 0 once the window is dead.
long GET_VALUE(WINDOW win, int32_t attribute) {
  if (attribute == ATTR_APP_INSTANCE) return kAppInstance;
  if (attribute == ATTR_NATIVE_WINDOW) return w().win(win) ? win : 0;
  return 0;
}

void SET_APP_DATA(WINDOW win, long data) {
  if (Window* x = w().win(win)) x->appData = data;
}

long GET_APP_DATA(WINDOW win) {
  Window* x = w().win(win);
  return x ? x->appData : 0;
}

// ---- string lists ---------------------------------------------------------------------------------
namespace {

constexpr uint32_t kPlaceMask = (uint32_t(1) << kSlistPlaceBits) - 1;

Slist* slist(SLIST list) { return w().slist(list); }

// A string-list allocation a test asked to fail; the count only matters
// once a failure is asked for.
bool refused() {
  World& world = w();
  return world.failSlistAt > 0 && slistAllocationFails();
}

// The low 22 bits hold the place plus one, so no element gets handle 0, and the 9 tag bits above
// keep the value positive in 31 bits. Place 4 with reuse 1 and salt 3 gives 5 + 4 * 4194304 =
// 16777221.
SLIST_ELT handleOf(const Slist& l, int32_t place, const SlistItem& n) {
  const uint32_t tag = (uint32_t(n.reuse) + l.salt) & 0x1FF;
  return SLIST_ELT((uint32_t(place) + 1) | (tag << kSlistPlaceBits));
}
// A negative place gives 0, so a link past either end of the list needs no test of its own.
SLIST_ELT handleOf(Slist& l, int32_t place) { return place < 0 ? 0 : handleOf(l, place, l.at(place)); }

// The place a handle names (-1 for 0); not checked.
int32_t placeIn(SLIST_ELT elt) { return int32_t(uint32_t(elt) & kPlaceMask) - 1; }

// The live element of this list a handle names, or null.
SlistItem* find(Slist& l, SLIST_ELT elt) {
  // If the low bits are 0 the subtraction wraps to a huge number, which fails the range test. That
  // test must come before at(), since segments exist only for places already handed out.
  const uint32_t place = (uint32_t(elt) & kPlaceMask) - 1;
  if (elt <= 0 || place >= uint32_t(l.places)) return nullptr;
  SlistItem& n = l.at(int32_t(place));
  if (!n.live || handleOf(l, int32_t(place), n) != elt) return nullptr;
  return &n;
}

// The place of a live element of this list, or -1.
int32_t placeOf(Slist& l, SLIST_ELT elt) { return find(l, elt) ? placeIn(elt) : -1; }

SlistItem* item(SLIST list, SLIST_ELT elt) {
  Slist* l = slist(list);
  return l ? find(*l, elt) : nullptr;
}

// The element's place in the position cache when it lies in the known part,
// else -1 (it lies beyond that part).
int32_t knownPlace(const Slist& l, int32_t place, const SlistItem& n) {
  // Shortening the known part does not touch the elements cut off, so pos can be out of date. If
  // 10 known elements are cut to 4, one with pos 7 fails the second test; once the part has grown
  // again with another element at 7, it fails the third.
  return n.pos >= 0 && n.pos < l.indexed && l.byIndex[size_t(n.pos)] == place ? n.pos : -1;
}

// Records the place as the next element of the known part.
void extendIndex(Slist& l, int32_t place, SlistItem& n) {
  // byIndex is not shrunk when the known part is, so leftover entries are overwritten before new
  // ones are added.
  if (size_t(l.indexed) < l.byIndex.size()) l.byIndex[size_t(l.indexed)] = place;
  else l.byIndex.push_back(place);
  n.pos = l.indexed++;
}

// A free place: a removed element's, or the next one never used; -1 when
// the list is full.  A fresh place's fields are set by the caller.
int32_t takePlace(Slist& l) {
  // Removed places go first, the latest removed foremost, with prev serving as the link between
  // free places. Their text and reuse count are kept, and a list at its limit can still refill
  // them.
  if (l.freePlace >= 0) {
    const int32_t place = l.freePlace;
    l.freePlace = l.at(place).prev;
    return place;
  }
  if (l.places >= kSlistMaxItems) return -1;
  const int32_t place = l.places;
  // Segment k starts at place (16 << k) - 16. Place 20 gives j = 36 and k = 1, which is item 4 of
  // the segment that holds places 16 to 47.
  const uint32_t j = uint32_t(place) + 16;
  const int k = 27 - __builtin_clz(j);
  if (!l.segments[k]) {
    auto& spare = w().spareSegments[k];
    if (!spare.empty()) {
      l.segments[k] = std::move(spare.back());
      spare.pop_back();
    } else {
      l.segments[k] = std::make_unique<SlistItem[]>(size_t(16) << k);
    }
  }
  SlistItem& n = l.at(place);
  // A spare segment still holds another list's items. A text pointer left in it would make link
  // write into that list's text store, so text and reuse are cleared here.
  n.text = nullptr;
  n.reuse = 0;
  ++l.places;
  // sortPos is indexed by place, so it needs a slot for the new place before link stores the
  // iterator there.
  if (l.sortIndexed) l.sortPos.resize(size_t(l.places));
  return place;
}

// Room for a text of n bytes and its end in the list's text store.
char* textRoom(Slist& l, size_t n) {
  // What is left of the current chunk is given up when the text does not fit. Chunks start at 256
  // bytes and double up to 64 KB; a longer text gets a chunk of exactly its own size.
  if (l.textLeft < n + 1) {
    const size_t size = std::max(l.nextChunk, n + 1);
    auto& spare = w().spareTextChunks;
    if (size == kTextChunk && !spare.empty()) {
      l.textChunks.push_back({std::move(spare.back()), size});
      spare.pop_back();
    } else {
      l.textChunks.push_back({std::make_unique<char[]>(size), size});
    }
    l.textAt = l.textChunks.back().bytes.get();
    l.textLeft = size;
    // Only a chunk of the regular size moves the doubling on. A first text of 300 bytes takes a
    // chunk of 301 and leaves the next size at 256.
    if (size == l.nextChunk) l.nextChunk = std::min(l.nextChunk * 2, kTextChunk);
  }
  char* at = l.textAt;
  l.textAt += n + 1;
  l.textLeft -= n + 1;
  return at;
}

// Links a new element after the one at place `after` (-1: at the head); 0
// when the list can take no more.
SLIST_ELT link(Slist& l, int32_t after, const char* text, SLIST_DATA data) {
  const char* t = text ? text : "";
  const size_t len = std::strlen(t);
  // the new element's place in the order when it is known: at the head, or
  // just after a known element
  const int32_t known = after >= 0 ? knownPlace(l, after, l.at(after)) : -1;
  const int32_t at = after >= 0 ? (known >= 0 ? known + 1 : -1) : 0;
  const int32_t place = takePlace(l);
  // Nothing has been linked yet, so a full list is left as it was.
  if (place < 0) return 0;
  SlistItem& n = l.at(place);
  // a removed element's text keeps its room for the place's next text; the
  // text given may be an element's own, so it moves with memmove
  char* room = n.text != nullptr && std::strlen(n.text) >= len ? n.text : textRoom(l, len);
  // Old room is judged by the length of the old text, not by what was first set aside. After
  // "abcdef" gives way to "ab", a later "abcd" in that place gets new room.
  std::memmove(room, t, len);
  room[len] = '\0';
  n.text = room;
  n.data = data;
  n.live = 1;
  n.pos = -1;
  const SLIST_ELT self = handleOf(l, place, n);
  // The following element is read before the links change; with after at -1 it is the old head.
  const int32_t next = after >= 0 ? placeIn(l.at(after).next) : l.head;
  n.prev = after;
  // next holds a full handle so that SLIST_NEXT can return it as it is. This works because an
  // element's tag does not change while it is live.
  n.next = handleOf(l, next);
  if (n.prev >= 0) l.at(n.prev).next = self; else l.head = place;
  if (next >= 0) l.at(next).prev = place; else l.tail = place;
  // the elements before the new one keep their places; the known part is
  // extended by lookups, not by adds, so a list that is only walked keeps none
  if (at >= 0 && at < l.indexed) l.indexed = at;
  ++l.count;
  // Once the sort index exists every add enters it, the unsorted ones too, so that a later sorted
  // add sees all the texts.
  if (l.sortIndexed) l.sortPos[size_t(place)] = l.sortIndex.emplace(std::string(n.text, len), place);
  return self;
}

}  // namespace

SLIST SLIST_NEW() {
  if (refused()) return 0;
  World& world = w();
  if (world.slists.empty()) world.slists.emplace_back();  // handle 0 is none
  const SLIST id = SLIST(world.slists.size());
  auto l = std::make_unique<Slist>();
  // The shift leaves the top 9 bits of the product, the width of the tag. Lists 1 and 2 get 316
  // and 120, so neighbouring lists have tags far apart.
  l->salt = (uint32_t(id) * 0x9E3779B1u) >> 23;
  world.slists.push_back(std::move(l));
  ++world.liveSlists;
  return id;
}

SLIST_ELT SLIST_ADD(SLIST list, SLIST_ELT after, const char* text, SLIST_DATA data) {
  Slist* l = slist(list);
  if (!l) return 0;
  // The tail of an empty list is -1, which link takes as the head, so the first element needs no
  // case of its own.
  int32_t place = l->tail;
  if (after) {
    // A stale or foreign handle adds nothing; it does not fall back to the end of the list.
    place = placeOf(*l, after);
    if (place < 0) return 0;
  }
  if (refused()) return 0;
  return link(*l, place, text, data);
}

SLIST_ELT SLIST_ADD_FIRST(SLIST list, const char* text, SLIST_DATA data) {
  Slist* l = slist(list);
  if (!l) return 0;
  if (refused()) return 0;
  return link(*l, -1, text, data);
}

SLIST_ELT SLIST_ADD_SORTED(SLIST list, const char* text, SLIST_DATA data) {
  Slist* l = slist(list);
  if (!l) return 0;
  if (refused()) return 0;
  std::string t = text ? text : "";
  if (!l->sortIndexed) {
    // From the first sorted add on, the list keeps an ordered index of its
    // texts, so sorted adds cost a search, not a walk.
    l->sortIndexed = true;
    // Slots are made for all places, free ones included, though only live elements are filled in.
    // They are entered in list order, so equal texts keep that order in the index.
    l->sortPos.resize(size_t(l->places));
    for (int32_t e = l->head; e >= 0; e = placeIn(l->at(e).next))
      l->sortPos[size_t(e)] = l->sortIndex.emplace(l->at(e).text, e);
  }
  // The new element goes just before the first text greater than it, so it follows those equal to
  // it: a "b" added to a, b, b, c lands before c. Bytes are compared, so "Z" comes before "a". If
  // the greater text is at the head, its prev of -1 makes link add at the head.
  auto it = l->sortIndex.upper_bound(t);
  const int32_t after = it == l->sortIndex.end() ? l->tail : l->at(it->second).prev;
  return link(*l, after, t.c_str(), data);
}

SLIST_ELT SLIST_FIRST(SLIST list) {
  Slist* l = slist(list);
  return l ? handleOf(*l, l->head) : 0;
}

SLIST_ELT SLIST_NEXT(SLIST list, SLIST_ELT elt) {
  Slist* l = slist(list);
  const SlistItem* n = l ? find(*l, elt) : nullptr;
  if (!n) return 0;
  // a list built in order lies in order: what a walk reads a few items on
  // is asked for now, so it is there when the walk gets to it (an address
  // past the segment's end is only a hint)
  __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(n) + 12 * sizeof *n));
  __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(n->text) + 160));
  return n->next;
}

// Reads a long list in batches: pass 0 first, then the last handle received. Either output array
// may be null. A stale handle gives 0, just as the end of the list does.
int32_t SLIST_READ(SLIST list, SLIST_ELT after, int32_t room, SLIST_ELT* elts, SLIST_DATA* datas) {
  Slist* l = slist(list);
  if (!l || room <= 0) return 0;
  int32_t place = l->head;
  if (after != 0) {
    const SlistItem* n = find(*l, after);
    if (!n) return 0;
    place = placeIn(n->next);
  }
  int32_t k = 0;
  for (; k < room && place >= 0; ++k) {
    const SlistItem& n = l->at(place);
    if (elts) elts[k] = handleOf(*l, place, n);
    if (datas) datas[k] = n.data;
    place = placeIn(n.next);
  }
  return k;
}

// The text returned lies in the list's own store: the caller must not free it, and it is gone once
// the list is disposed.
char* SLIST_GET(SLIST list, SLIST_ELT elt, SLIST_DATA* data) {
  SlistItem* n = item(list, elt);
  if (!n) return nullptr;
  if (data) *data = n->data;
  return n->text;
}

SLIST_ELT SLIST_ELT_AT(SLIST list, int32_t index) {
  Slist* l = slist(list);
  if (!l || index < 0 || index >= l->count) return 0;
  // With 4 elements known, asking for index 10 walks from the fourth element and records 7 more;
  // after that, indexes up to 10 are read directly.
  if (index >= l->indexed) {
    // walk on from the end of the known part to the element asked for
    int32_t e = l->indexed == 0 ? l->head : placeIn(l->at(l->byIndex[size_t(l->indexed - 1)]).next);
    while (e >= 0 && l->indexed <= index) {
      SlistItem& n = l->at(e);
      extendIndex(*l, e, n);
      e = placeIn(n.next);
    }
  }
  return handleOf(*l, l->byIndex[size_t(index)]);
}

// The pointer leads to the stored data itself, so writing through it changes the element. Adding
// to the list does not move it.
SLIST_DATA* SLIST_DATA_OF(SLIST list, SLIST_ELT elt) {
  SlistItem* n = item(list, elt);
  return n ? &n->data : nullptr;
}

void SLIST_REM(SLIST list, SLIST_ELT elt) {
  Slist* l = slist(list);
  if (!l) return;
  const int32_t place = placeOf(*l, elt);
  if (place < 0) return;
  SlistItem& n = l->at(place);
  const int32_t next = placeIn(n.next);
  if (n.prev >= 0) l->at(n.prev).next = n.next; else l->head = next;
  if (next >= 0) l->at(next).prev = n.prev; else l->tail = n.prev;
  // The stored iterator removes exactly this element, where a search by text could hit another one
  // with the same text.
  if (l->sortIndexed) l->sortIndex.erase(l->sortPos[size_t(place)]);
  --l->count;
  // the elements before the removed one keep their places
  if (const int32_t known = knownPlace(*l, place, n); known >= 0) l->indexed = known;
  n.data = 0;
  n.live = 0;
  n.pos = -1;
  n.next = 0;
  // The new count changes the tag, so old handles fail even after the place is live again.
  ++n.reuse;
  n.prev = l->freePlace;
  l->freePlace = place;
}

int32_t SLIST_COUNT(SLIST list) {
  Slist* l = slist(list);
  return l ? l->count : 0;
}

int16_t SLIST_VALID(SLIST list) { return slist(list) ? 1 : 0; }

void SLIST_DISPOSE(SLIST list) {
  World& world = w();
  Slist* l = slist(list);
  if (!l) return;
  // The segments and full-size text chunks go to the next lists, so that
  // copies of one long list after another reuse the same memory; a few of
  // each size are kept.
  constexpr size_t kSpare = 4;
  // Segments are filled from the first on, so the first empty slot ends the walk.
  for (int k = 0; k < kSlistSegments && l->segments[k]; ++k)
    if (world.spareSegments[k].size() < kSpare) world.spareSegments[k].push_back(std::move(l->segments[k]));
  // Up to 256 full-size chunks are kept, 16 MB in all. Smaller and oversized ones are freed with
  // the list.
  for (Slist::TextChunk& chunk : l->textChunks)
    if (chunk.size == kTextChunk && world.spareTextChunks.size() < 64 * kSpare)
      world.spareTextChunks.push_back(std::move(chunk.bytes));
  // The slot is emptied, not erased, since erasing it would shift the handles of all later lists.
  world.slists[size_t(list)].reset();
  --world.liveSlists;
}

namespace plat::detail {

// Calls f(text) for each item in order; the list window's bulk add reads
// the items without handles.
template <class F>
void forEachText(SLIST list, F f) {  // f(const char* text) -> false stops
  Slist* l = slist(list);
  if (!l) return;
  for (int32_t e = l->head; e >= 0;) {
    const SlistItem& n = l->at(e);
    if (!f(n.text)) return;
    e = placeIn(n.next);
  }
}

}  // namespace plat::detail

// ---- list windows ------------------------------------------------------------------------------------
namespace plat::detail {

// Inserts a line; -1 when the window is full.
int32_t insertLine(Window& x, int32_t index, std::string_view text) {
  if (x.capacity && int64_t(x.lines.size()) >= *x.capacity) return -1;
  index = fitIndex(x, index);
  x.lines.insert(size_t(index), Line{LineText(text), 0, false});
  // An insertion shifts the lines after it, which a single changed line cannot express, so it is
  // recorded as a change of many.
  x.selChanged(-1);
  // The current line moves down with its text. firstSelFrom needs no change: the new line is
  // unselected and the others only move further down, so still nothing before it is selected.
  if (x.curSel >= index) ++x.curSel;
  return index;
}

bool deleteLine(Window& x, int32_t index) {
  if (index < 0 || size_t(index) >= x.lines.size()) return false;
  if (x.lines.at(size_t(index)).selected) --x.selCount;
  x.lines.erase(size_t(index));
  x.selChanged(-1);
  if (index < x.firstSelFrom) --x.firstSelFrom;
  if (x.curSel == index) x.curSel = -1;
  else if (x.curSel > index) --x.curSel;
  int32_t n = int32_t(x.lines.size());
  // The top line and the caret are kept on an existing line, or at 0 when the list is empty.
  if (x.topIndex >= n) x.topIndex = std::max(0, n - 1);
  if (x.caret >= n) x.caret = std::max(0, n - 1);
  return true;
}

void clearLines(Window& x) {
  x.lines.clear();
  x.selChanged(-1);
  x.selCount = 0;
  x.curSel = -1;
  x.firstSelFrom = 0;
  x.topIndex = 0;
  x.caret = 0;
}

// Selects or deselects a line (-1: every line); single-selection lists keep
// at most one line selected.
void selectLine(Window& x, int32_t index, bool select) {
  // Asking a single-selection list to select every line changes no line.
  bool multi = multiSelect(x);
  if (index < 0) {
    x.selChanged(-1);
    if (!select) {
      // no line before firstSelFrom is selected, and none after the last selected one
      int32_t left = x.selCount;
      for (size_t i = size_t(std::max(x.firstSelFrom, 0)); left > 0 && i < x.lines.size(); ++i) {
        Line& l = x.lines.at(i);
        if (l.selected) --left;
        l.selected = false;
      }
      x.selCount = 0;
      x.curSel = -1;
    } else if (multi) {
      x.lines.forEach([](size_t, Line& l) { l.selected = true; });
      x.selCount = int32_t(x.lines.size());
      x.firstSelFrom = 0;
    }
    return;
  }
  if (size_t(index) >= x.lines.size()) return;
  if (select) x.firstSelFrom = std::min(x.firstSelFrom, index);
  // In a single-selection list the line chosen before is cleared first, and its change recorded,
  // so selCount stays at most 1 and the history names both lines.
  if (!multi && select && x.curSel >= 0 && x.curSel != index) {
    x.lines.at(size_t(x.curSel)).selected = false;
    --x.selCount;
    x.selChanged(x.curSel);
  }
  Line& l = x.lines.at(size_t(index));
  // Selecting a line that is already selected changes neither the count nor the history, though
  // the caret still moves to it.
  if (l.selected != select) {
    l.selected = select;
    x.selCount += select ? 1 : -1;
    x.selChanged(index);
  }
  if (!multi) x.curSel = select ? index : (x.curSel == index ? -1 : x.curSel);
  if (select) x.caret = index;
}

// The search starts where no earlier line can be selected, so asking again
// after removing the first selected line does not read the list from the top.
int32_t firstSelected(Window& x) {
  if (!multiSelect(x)) return x.curSel;
  if (x.selCount == 0) return -1;
  int32_t found = -1;
  size_t n = x.lines.size();
  size_t from = std::min(size_t(std::max(x.firstSelFrom, 0)), n);
  for (size_t i = from; i < n && found < 0; ++i)
    if (x.lines.at(i).selected) found = int32_t(i);
  // When nothing is found the bound goes to the end. That holds because selectLine lowers it
  // whenever a line above it is selected.
  x.firstSelFrom = found >= 0 ? found : int32_t(n);
  return found;
}

}  // namespace plat::detail

int16_t WIN_LIST_ADD(WINDOW win, int32_t index, const char* text) {
  Window* x = listWin(win);
  if (!x) return 0;
  return insertLine(*x, index, text ? text : "") >= 0 ? 1 : 0;
}

int16_t WIN_LIST_ADD_SLIST(WINDOW win, int32_t index, SLIST list) {
  Window* x = listWin(win);
  if (!x || !SLIST_VALID(list)) return 0;
  // The index is settled once and then counted up, so the items keep their order: -1 on a window
  // of 3 lines puts them at 3, 4, 5 and so on.
  int32_t at = fitIndex(*x, index);
  bool added = true;
  forEachText(list, [&](const char* text) {
    added = insertLine(*x, at, text) >= 0;
    ++at;
    return added;
  });
  // 0 means that the window filled up on the way; the lines added before that stay.
  return added ? 1 : 0;
}

int32_t WIN_LIST_ADD_PACKED(WINDOW win, int32_t index, const char* texts, int32_t count) {
  Window* x = listWin(win);
  if (!x || texts == nullptr || count <= 0) return 0;
  int32_t n = count;
  // With a capacity of 100 and 98 lines present, a request for 5 takes 2. The number returned
  // tells the caller how many went in.
  if (x->capacity) n = int32_t(std::clamp<int64_t>(*x->capacity - int64_t(x->lines.size()), 0, count));
  const int32_t at = fitIndex(*x, index);
  const char* t = texts;
  // At the end no existing line moves, so the marks can stay and one history entry covers the
  // whole batch. In the middle, insertLine has to shift the current line for each text.
  if (size_t(at) == x->lines.size()) {
    x->selChanged(-1);
    x->lines.append(size_t(n), [&](size_t, Line& l) {
      const char* end = t;
      while (*end != '\0') ++end;
      l.text.assign(t, size_t(end - t));
      t = end + 1;
    });
  } else {
    for (int32_t k = 0; k < n; ++k) {
      insertLine(*x, at + k, t);
      t += std::strlen(t) + 1;
    }
  }
  return n;
}

void WIN_LIST_CLEAR(WINDOW win) {
  if (Window* x = listWin(win)) clearLines(*x);
}

int32_t WIN_LIST_COUNT_ALL(WINDOW win) {
  Window* x = listWin(win);
  return x ? int32_t(x->lines.size()) : 0;
}

int32_t WIN_LIST_COUNT_SEL(WINDOW win) {
  Window* x = listWin(win);
  return x ? x->selCount : 0;
}

int32_t WIN_LIST_DELETE_LINES(WINDOW win, const int32_t* lines, int32_t count) {
  Window* x = listWin(win);
  if (!x || lines == nullptr || count <= 0) return 0;
  const int32_t size = int32_t(x->lines.size());
  // All indexes are checked before anything changes: one out of range, repeated or out of order
  // leaves the window untouched.
  for (int32_t k = 0; k < count; ++k)
    if (lines[k] < 0 || lines[k] >= size || (k > 0 && lines[k] <= lines[k - 1])) return 0;
  // the window's marks move as one deletion after another would move them
  for (int32_t k = 0; k < count; ++k) {
    const int32_t index = lines[k] - k;
    if (x->lines.at(size_t(lines[k])).selected) --x->selCount;
    if (index < x->firstSelFrom) --x->firstSelFrom;
    if (x->curSel == index) x->curSel = -1;
    else if (x->curSel > index) --x->curSel;
    const int32_t n = size - k - 1;
    if (x->topIndex >= n) x->topIndex = std::max(0, n - 1);
    if (x->caret >= n) x->caret = std::max(0, n - 1);
  }
  x->lines.eraseSorted(lines, size_t(count));
  x->selChanged(-1);
  return count;
}

int16_t WIN_LIST_DELETE(WINDOW win, int32_t index) {
  Window* x = listWin(win);
  return x && deleteLine(*x, index) ? 1 : 0;
}

SLIST WIN_LIST_GET_ALL(WINDOW win) {
  Window* x = listWin(win);
  if (!x) return 0;
  // The caller has to dispose of the list. Each element's data is its line number. If no list
  // could be made, the adds on handle 0 do nothing and 0 is returned.
  SLIST list = SLIST_NEW();
  x->lines.forEach([&](size_t i, Line& l) { SLIST_ADD(list, 0, l.text.c_str(), SLIST_DATA(i)); });
  return list;
}

int16_t WIN_LIST_GET_ELT(WINDOW win, int32_t index, char* buffer, int32_t size) {
  Window* x = listWin(win);
  if (!x || index < 0 || size_t(index) >= x->lines.size() || !buffer || size <= 0) return 0;
  copyCut(buffer, size, x->lines.at(size_t(index)).text);
  return 1;
}

char* WIN_LIST_GET_FIRST_SEL(WINDOW win, char* buffer, int32_t size) {
  Window* x = listWin(win);
  if (!x || !buffer || size <= 0) return nullptr;
  int32_t i = firstSelected(*x);
  if (i < 0) return nullptr;
  copyCut(buffer, size, x->lines.at(size_t(i)).text);
  return buffer;
}

SLIST WIN_LIST_GET_SEL(WINDOW win) {
  Window* x = listWin(win);
  if (!x) return 0;
  SLIST list = SLIST_NEW();
  // Without a selection the result is an empty list, not 0.
  if (x->selCount > 0)
    x->lines.forEach([&](size_t i, Line& l) {
      if (l.selected) SLIST_ADD(list, 0, l.text.c_str(), SLIST_DATA(i));
    });
  return list;
}

int32_t WIN_LIST_GET_SEL_INDEX(WINDOW win) {
  Window* x = listWin(win);
  return x ? firstSelected(*x) : -1;
}

int32_t WIN_LIST_GET_SEL_LINES(WINDOW win, int32_t from, int32_t* lines, int32_t room) {
  Window* x = listWin(win);
  if (!x || lines == nullptr || room <= 0 || x->selCount <= 0) return 0;
  // no line before firstSelFrom is selected; read from there, the whole
  // selection ends the search
  const int32_t start = std::max({from, x->firstSelFrom, 0});
  // From a later start it is not known how many selected lines lie before it, so the count cannot
  // end the search and it runs until the room or the lines run out.
  int32_t left = from <= x->firstSelFrom ? x->selCount : INT32_MAX;
  int32_t k = 0;
  for (size_t i = size_t(start), n = x->lines.size(); i < n && k < room && left > 0; ++i)
    if (x->lines.at(i).selected) {
      lines[k++] = int32_t(i);
      --left;
    }
  return k;
}

int32_t WIN_LIST_SEL_CHANGES(WINDOW win, uint32_t* stamp, int32_t* lines, int32_t room) {
  Window* x = listWin(win);
  if (!x || stamp == nullptr) return -1;
  // The caller's stamp is brought up to date even when -1 is returned. -1 means the changes cannot
  // be listed and the whole selection must be read again.
  const uint32_t since = *stamp, now = x->selStamp;
  *stamp = now;
  // Unsigned subtraction stays right when the stamp wraps. From 62 to 65 there are 3 changes, read
  // from slots 63, 0 and 1. A line changed twice is listed twice.
  const uint32_t count = now - since;
  if (count > Window::kSelChanges || count > uint32_t(std::max(room, 0))) return -1;
  for (uint32_t k = 0; k < count; ++k) {
    const int32_t line = x->selChanges[(since + 1 + k) % Window::kSelChanges];
    if (line < 0) return -1;
    lines[k] = line;
  }
  return int32_t(count);
}

int16_t WIN_LIST_IS_SEL(WINDOW win, int32_t index) {
  Window* x = listWin(win);
  if (!x || index < 0 || size_t(index) >= x->lines.size()) return 0;
  return x->lines.at(size_t(index)).selected ? 1 : 0;
}

void WIN_LIST_SET_SEL(WINDOW win, int32_t index, int16_t select) {
  if (Window* x = listWin(win)) selectLine(*x, index, select != 0);
}

void WIN_LIST_SUSPEND(WINDOW win) {
  if (Window* x = listWin(win)) ++x->suspend;
}

void WIN_LIST_RESUME(WINDOW win) {
  if (Window* x = listWin(win)) {
    // Suspends nest, so each needs its own resume. One too many is reported and the count stays at
    // 0.
    if (x->suspend > 0) --x->suspend;
    else w().error("WIN_LIST_RESUME without a suspend");
  }
}

// ---- resources, strings, misc -------------------------------------------------------------------------------
char* GET_RES_STR(int32_t number, char* buffer, int32_t capacity) {
  World& world = w();
  auto it = world.strings.find(number);
  if (it == world.strings.end() || !buffer || capacity <= 0) return nullptr;
  copyCut(buffer, capacity, it->second);
  return buffer;
}

SLIST LIST_RES_STR(int32_t first, int32_t last) {
  World& world = w();
  SLIST list = SLIST_NEW();
  // Both ends of the range belong to it. Numbers without a string are skipped, so an element's
  // position need not match its number's distance from first.
  if (first > last) return list;
  // item data 0: a list's element data is 0 or an element record, never a number
  for (auto it = world.strings.lower_bound(first); it != world.strings.end() && it->first <= last; ++it)
    SLIST_ADD(list, 0, it->second.c_str(), 0);
  return list;
}

void XVT_BEEP() {
  World& world = w();
  ++world.beeps;
  world.line("beep");
}

void XVT_NOTE(const char* format, ...) {
  World& world = w();
  // A longer note is cut to 1023 bytes, and a null format is still counted, with an empty text.
  char buf[1024];
  buf[0] = '\0';
  if (format) {
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
  }
  ++world.xvtNotes;
  world.xvtNoteTexts.push_back(buf);
}

// memmove lets the two texts overlap. A null source empties dest, whereas GSTRCAT leaves dest as
// it is.
char* GSTRCPY(char* dest, const char* src) {
  if (!dest) return dest;
  const char* s = src ? src : "";
  std::memmove(dest, s, std::strlen(s) + 1);
  return dest;
}

char* GSTRCAT(char* dest, const char* src) {
  if (!dest || !src) return dest;
  // Both lengths are taken before any byte moves, so a text can be appended to itself: "ab"
  // becomes "abab".
  std::memmove(dest + std::strlen(dest), src, std::strlen(src) + 1);
  return dest;
}

int32_t GSTRLEN(const char* s) { return s ? int32_t(std::strlen(s)) : 0; }

// A null pointer compares as an empty text, so null and "" are equal.
int32_t GSTRCMP(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : ""); }
