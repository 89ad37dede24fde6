// Native menus: the frame menu (the menu of the MDI client's parent), pop-ups,
// separators, enable and gray states, and the system menu of each window.
#include "platform/win16.h"
#include "platform/world_state.h"

using namespace plat::detail;

namespace {

// A handle that was never created or is already destroyed gives null, and the other routines rely
// on that to reject bad menus. The pointer aims into the world's menu table itself, so it must not
// be used once destroyMenu has erased that handle.
Menu* menuOf(HMENU m) {
  auto& menus = w().menus;
  auto it = menus.find(m);
  return it == menus.end() ? nullptr : &it->second;
}

// Records where each command id is first met, searching pop-ups depth first.
void indexCommands(HMENU m, MenuIndex& index, int depth = 0) {
  Menu* menu = menuOf(m);
  // AppendMenu does not stop a menu from being nested inside itself, so the depth limit is what
  // ends the walk in such a cycle.
  if (!menu || depth > 32) return;
  for (size_t i = 0; i < menu->items.size(); ++i) {
    const MenuEntry& e = menu->items[i];
    // emplace keeps an entry that already exists, so the first of several equal ids wins. For the
    // items [5, pop-up {7}, 7], id 7 is recorded as position 0 of the pop-up, not position 2 of
    // the outer menu.
    if (!e.separator && !e.popup) index.first.emplace(e.id, std::make_pair(m, uint32_t(i)));
    if (e.popup) indexCommands(e.popup, index, depth + 1);
  }
}

// Finds a command item, searching pop-ups depth first; the menu's index
// answers, made again when the menus' shape changed since it was made.
bool findCommand(HMENU m, uint32_t id, HMENU* where, size_t* pos) {
  World& world = w();
  if (!menuOf(m)) return false;
  MenuIndex& index = world.menuIndex[m];
  // One counter serves all menus: a change to any of them makes every index stale, and each is
  // rebuilt only when it is next searched.
  if (index.shape != world.menuShape) {
    // Old entries must go first, because emplace would otherwise keep their outdated positions.
    index.first.clear();
    indexCommands(m, index);
    index.shape = world.menuShape;
  }
  auto it = index.first.find(id);
  if (it == index.first.end()) return false;
  *where = it->second.first;
  *pos = it->second.second;
  return true;
}

// Needed after every change to which items exist or where they stand, since the indexes store
// positions. A change of state alone does not need it.
void shapeChanged() { ++w().menuShape; }

// A position is looked up in the given menu only, while a command id may be found in a nested
// pop-up; where and at then tell which menu holds the item. The result points into that menu's
// item vector, so adding or erasing items there can invalidate it.
MenuEntry* locate(HMENU menu, uint32_t idOrPosition, uint16_t flags, HMENU* where = nullptr, size_t* at = nullptr) {
  HMENU m = menu;
  size_t pos = 0;
  if (flags & MF_BYPOSITION) {
    Menu* mm = menuOf(menu);
    if (!mm || idOrPosition >= mm->items.size()) return nullptr;
    pos = idOrPosition;
  } else if (!findCommand(menu, idOrPosition, &m, &pos)) {
    return nullptr;
  }
  if (where) *where = m;
  if (at) *at = pos;
  return &menuOf(m)->items[pos];
}

void destroyMenu(HMENU m, int depth = 0) {
  Menu* menu = menuOf(m);
  if (!menu || depth > 32) return;
  // The pop-up handles are copied out because erasing the menu destroys the items that hold them.
  std::vector<HMENU> subs;
  for (auto& e : menu->items)
    if (e.popup) subs.push_back(e.popup);
  // Erased before the recursion, so a pop-up that leads back to this menu finds nothing and stops.
  w().menus.erase(m);
  w().menuIndex.erase(m);
  shapeChanged();
  for (HMENU s : subs) destroyMenu(s, depth + 1);
}

// The menu must already exist, as the lookup result is used unchecked; GetSystemMenu passes one it
// has just created.
void defaultSystemMenu(HMENU m) {
  Menu* menu = menuOf(m);
  menu->items = {{0xF120, "&Restore", false, MF_GRAYED, 0}, {0xF010, "&Move", false, 0, 0},
                 {0xF000, "&Size", false, 0, 0},            {0xF020, "Mi&nimize", false, 0, 0},
                 {0xF030, "Ma&ximize", false, 0, 0},        {0, "", true, 0, 0},
                 {0xF060, "&Close", false, 0, 0}};
  shapeChanged();
}

}  // namespace

HMENU GetMenu(HWND win) {
  Window* x = w().win(win);
  return x ? x->menu : 0;
}

HMENU GetSubMenu(HMENU menu, int32_t position) {
  Menu* m = menuOf(menu);
  // A result of 0 can mean a bad menu, a bad position or an item that has no pop-up.
  if (!m || position < 0 || size_t(position) >= m->items.size()) return 0;
  return m->items[size_t(position)].popup;
}

int32_t GetMenuItemCount(HMENU menu) {
  Menu* m = menuOf(menu);
  return m ? int32_t(m->items.size()) : -1;
}

uint32_t GetMenuItemID(HMENU menu, int32_t position) {
  Menu* m = menuOf(menu);
  if (!m || position < 0 || size_t(position) >= m->items.size()) return 0xFFFFFFFF;
  const MenuEntry& e = m->items[size_t(position)];
  if (e.popup) return 0xFFFFFFFF;
  return e.separator ? 0 : e.id;
}

uint32_t GetMenuState(HMENU menu, uint32_t idOrPosition, uint16_t flags) {
  MenuEntry* e = locate(menu, idOrPosition, flags);
  if (!e) return 0xFFFFFFFF;
  uint32_t state = e->state;
  if (e->separator) state |= MF_SEPARATOR;
  if (e->popup) {
    Menu* sub = menuOf(e->popup);
    // The pop-up's item count sits above the low byte: three items add 0x300 to the state and
    // MF_POPUP bits.
    state |= MF_POPUP | (uint32_t(sub ? sub->items.size() : 0) << 8);
  }
  return state;
}

int32_t EnableMenuItem(HMENU menu, uint32_t idOrPosition, uint16_t flags) {
  MenuEntry* e = locate(menu, idOrPosition, flags);
  if (!e) return -1;
  int32_t old = e->state;
  // Only these two bits are stored, so MF_BYPOSITION does not leak into the state, and flags with
  // neither bit enable the item.
  e->state = uint16_t(flags & (MF_GRAYED | MF_DISABLED));
  return old;
}

int16_t DeleteMenu(HMENU menu, uint32_t idOrPosition, uint16_t flags) {
  HMENU where = 0;
  size_t pos = 0;
  MenuEntry* e = locate(menu, idOrPosition, flags, &where, &pos);
  if (!e) return 0;
  // Read before the erase, because e points into the vector that is about to shift.
  HMENU sub = e->popup;
  auto& items = menuOf(where)->items;
  items.erase(items.begin() + long(pos));
  shapeChanged();
  if (sub) destroyMenu(sub);
  return 1;
}

int16_t AppendMenu(HMENU menu, uint16_t flags, uint32_t id, const char* text) {
  Menu* m = menuOf(menu);
  if (!m) return 0;
  MenuEntry e;
  e.text = text ? text : "";
  e.state = uint16_t(flags & (MF_GRAYED | MF_DISABLED));
  if (flags & MF_SEPARATOR) {
    e.separator = true;
  } else if (flags & MF_POPUP) {
    // For a pop-up, id carries the handle of a menu that must exist already; otherwise the call
    // fails before anything is added.
    if (!menuOf(HMENU(id))) return 0;
    e.popup = HMENU(id);
  } else {
    e.id = id;
  }
  m->items.push_back(e);
  shapeChanged();
  return 1;
}

HMENU CreateMenu() {
  World& world = w();
  HMENU m = world.nextMenu++;
  // Indexing the table creates the empty menu, and that entry is what makes the handle valid.
  world.menus[m];
  return m;
}

HMENU CreatePopupMenu() { return CreateMenu(); }

int16_t DestroyMenu(HMENU menu) {
  if (!menuOf(menu)) return 0;
  destroyMenu(menu);
  return 1;
}

HMENU GetSystemMenu(HWND win, int16_t revert) {
  World& world = w();
  Window* x = world.win(win);
  if (!x) return 0;
  if (!x->sysMenu) {
    x->sysMenu = CreateMenu();
    defaultSystemMenu(x->sysMenu);
  } else if (revert) {
    destroyMenu(x->sysMenu);
    x->sysMenu = CreateMenu();
    defaultSystemMenu(x->sysMenu);
  }
  return revert ? 0 : x->sysMenu;
}

void DrawMenuBar(HWND) { ++w().drawMenuBar; }
