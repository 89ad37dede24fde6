// Painting as a recording: device contexts, pens, brushes and bitmaps with a
// create/delete balance, and a log of every drawing call.
#include "platform/win16.h"
#include "platform/world_state.h"

#include <cstring>
#include <utility>

using namespace plat::detail;
using plat::testing::DrawCall;

namespace {

// Adding 10 keeps index 0 from becoming handle 0, which means failure here.
constexpr HGDIOBJ stockId(int32_t which) { return HGDIOBJ(10 + which); }

// The pointer is good only while the context stays open, as closing erases its entry.
DeviceContext* dcOf(HDC dc) {
  auto& dcs = w().dcs;
  auto it = dcs.find(dc);
  return it == dcs.end() ? nullptr : &it->second;
}

// Gives a device context's setting a new value and returns the old one; 0 on
// a context that is not open.
template <class T>
T exchangeSetting(HDC dc, T DeviceContext::*setting, T value) {
  DeviceContext* d = dcOf(dc);
  if (!d) return T{};
  return std::exchange(d->*setting, value);
}

// The paint flag settles who may close the context: EndPaint when it is set, ReleaseDC when it is
// not.
HDC newDc(HWND win, bool paint) {
  World& world = w();
  HDC id = world.nextDc++;
  DeviceContext& dc = world.dcs[id];
  dc.win = win;
  dc.pen = stockId(BLACK_PEN);
  dc.brush = stockId(WHITE_BRUSH);
  dc.font = stockId(SYSTEM_FONT);
  dc.paint = paint;
  return id;
}

HGDIOBJ newObject(GdiObject o) {
  World& world = w();
  HGDIOBJ id = world.nextGdi++;
  world.gdi[id] = std::move(o);
  return id;
}

void record(HDC dc, const char* op, std::vector<int32_t> args) {
  World& world = w();
  DeviceContext* d = dcOf(dc);
  if (!d) {
    world.error(std::string(op) + " on a device context that is not open");
    return;
  }
  DrawCall c;
  c.win = d->win;
  c.op = op;
  c.args = std::move(args);
  // Pen and brush are copied by value, so a logged call keeps its colours after the objects are
  // deselected or deleted.
  if (auto it = world.gdi.find(d->pen); it != world.gdi.end()) {
    c.penStyle = it->second.style;
    c.penWidth = it->second.width;
    c.penColor = it->second.color;
  }
  if (auto it = world.gdi.find(d->brush); it != world.gdi.end()) {
    const GdiObject& b = it->second;
    // A bitmap takes precedence over the style: 2 for a pattern brush, 3 for style 5, 1 for the
    // rest.
    c.brushKind = b.bitmap ? 2 : (b.style == 5 ? 3 : 1);
    c.brushColor = b.color;
  }
  c.rop = d->rop;
  c.textColor = d->textColor;
  c.bkColor = d->bkColor;
  world.drawing.push_back(std::move(c));
}

}  // namespace

HDC GetDC(HWND win) {
  // Window 0 is accepted, but any other handle must name an existing window.
  if (win && !w().win(win)) return 0;
  return newDc(win, false);
}

int16_t ReleaseDC(HWND, HDC dc) {
  World& world = w();
  auto it = world.dcs.find(dc);
  // A context from BeginPaint is refused and stays open until EndPaint.
  if (it == world.dcs.end() || it->second.paint) return 0;
  world.dcs.erase(it);
  return 1;
}

HDC BeginPaint(HWND win, PAINTSTRUCT* ps) {
  Window* x = w().win(win);
  if (!x) return 0;
  HDC dc = newDc(win, true);
  // Cleared as painting starts, so an invalidation made while painting marks the window again and
  // is not lost.
  x->dirty = false;
  if (ps) {
    ps->hdc = dc;
    ps->fErase = 1;
    GetClientRect(win, &ps->rcPaint);
  }
  return dc;
}

void EndPaint(HWND, const PAINTSTRUCT* ps) {
  if (!ps) return;
  World& world = w();
  auto it = world.dcs.find(ps->hdc);
  if (it != world.dcs.end() && it->second.paint) world.dcs.erase(it);
}

HPEN CreatePen(int32_t style, int32_t width, COLORREF color) {
  GdiObject o;
  // The kind picks the slot in SelectObject: 1 pen, 2 brush, 3 bitmap, anything else font.
  o.kind = 1;
  o.style = style;
  o.width = width;
  o.color = color;
  return newObject(o);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  GdiObject o;
  o.kind = 2;
  o.color = color;
  return newObject(o);
}

HBITMAP CreateBitmap(int32_t width, int32_t height, uint16_t planes, uint16_t bitsPerPixel, const void* bits) {
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return 0;
  GdiObject o;
  o.kind = 3;
  o.width = width;
  // A bitmap keeps its height in the style field.
  o.style = height;
  // rows padded to 16 bits, as the host system lays out bitmaps
  size_t rowBytes = ((size_t(width) * planes * bitsPerPixel + 15) / 16) * 2;
  // A one-plane, one-bit bitmap 17 pixels wide needs (17 + 15) / 16 = 2 words, or 4 bytes a row.
  o.bits.assign(rowBytes * size_t(height), 0);
  // The caller's data must hold all rows with this padding; without data the bitmap stays zero.
  if (bits) std::memcpy(o.bits.data(), bits, o.bits.size());
  return newObject(o);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  World& world = w();
  auto it = world.gdi.find(bitmap);
  if (it == world.gdi.end() || it->second.kind != 3) return 0;
  GdiObject o;
  o.kind = 2;
  // The brush refers to the bitmap by handle and takes no copy of its bits.
  o.bitmap = bitmap;
  return newObject(o);
}

HGDIOBJ GetStockObject(int32_t object) {
  // A stock index the world has not registered gives 0.
  HGDIOBJ id = stockId(object);
  return w().gdi.count(id) ? id : 0;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  World& world = w();
  DeviceContext* d = dcOf(dc);
  auto it = world.gdi.find(object);
  if (!d || it == world.gdi.end()) return 0;
  HGDIOBJ* slot = nullptr;
  switch (it->second.kind) {
    case 1: slot = &d->pen; break;
    case 2: slot = &d->brush; break;
    case 3: slot = &d->bitmap; break;
    default: slot = &d->font; break;
  }
  // The previous handle is returned so that the caller can select it again, which it must do
  // before deleting the new object.
  HGDIOBJ old = *slot;
  *slot = object;
  return old;
}

int16_t DeleteObject(HGDIOBJ object) {
  World& world = w();
  auto it = world.gdi.find(object);
  if (it == world.gdi.end()) {
    world.error("DeleteObject of an object that does not exist");
    return 0;
  }
  // Stock objects report success and stay. This comes before the search below because each new
  // context starts with stock objects selected.
  if (it->second.stock) return 1;
  // All open contexts are searched, not just the latest. A refused object stays alive, so it can
  // be deleted once deselected.
  for (auto& [id, dc] : world.dcs)
    if (dc.pen == object || dc.brush == object || dc.bitmap == object || dc.font == object) {
      world.error("DeleteObject of an object still selected into a device context");
      return 0;
    }
  world.gdi.erase(it);
  return 1;
}

// Setting a mode or colour logs nothing itself; the value shows up in the drawing calls recorded
// afterwards.
int32_t SetROP2(HDC dc, int32_t mode) { return exchangeSetting(dc, &DeviceContext::rop, mode); }

uint32_t MoveTo(HDC dc, int32_t x, int32_t y) {
  DeviceContext* d = dcOf(dc);
  if (!d) return 0;
  POINT old = d->pos;
  d->pos = {x, y};
  record(dc, "MoveTo", {x, y});
  // The old position is packed with x in the low word and y in the high word, each cut to 16 bits,
  // so -1 reads back as 0xFFFF.
  return uint32_t(MAKELPARAM(uint16_t(old.x), uint16_t(old.y)));
}

int16_t LineTo(HDC dc, int32_t x, int32_t y) {
  DeviceContext* d = dcOf(dc);
  if (!d) return 0;
  // Logged before the position moves, because the entry holds both ends of the line.
  record(dc, "LineTo", {d->pos.x, d->pos.y, x, y});
  d->pos = {x, y};
  return 1;
}

int16_t Rectangle(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!dcOf(dc)) return 0;
  record(dc, "Rectangle", {left, top, right, bottom});
  return 1;
}

int16_t RoundRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cw, int32_t ch) {
  if (!dcOf(dc)) return 0;
  record(dc, "RoundRect", {left, top, right, bottom, cw, ch});
  return 1;
}

int16_t Polygon(HDC dc, const POINT* points, int32_t count) {
  // At least two points are needed. They are logged flat as x, y pairs, so a triangle gives six
  // numbers.
  if (!dcOf(dc) || !points || count < 2) return 0;
  std::vector<int32_t> args;
  for (int32_t i = 0; i < count; ++i) {
    args.push_back(points[i].x);
    args.push_back(points[i].y);
  }
  record(dc, "Polygon", std::move(args));
  return 1;
}

void DrawFocusRect(HDC dc, const RECT* rect) {
  if (!dcOf(dc) || !rect) return;
  record(dc, "FocusRect", {rect->left, rect->top, rect->right, rect->bottom});
}

int16_t FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DeviceContext* d = dcOf(dc);
  if (!d || !rect) return 0;
  HGDIOBJ old = d->brush;
  // record() reads the brush from the context, so the given one is put in for the call and the old
  // one restored; the caller's selection is unchanged.
  d->brush = brush;
  record(dc, "FillRect", {rect->left, rect->top, rect->right, rect->bottom});
  d->brush = old;
  return 1;
}

COLORREF SetTextColor(HDC dc, COLORREF color) { return exchangeSetting(dc, &DeviceContext::textColor, color); }

COLORREF SetBkColor(HDC dc, COLORREF color) { return exchangeSetting(dc, &DeviceContext::bkColor, color); }

COLORREF GetSysColor(int32_t index) {
  World& world = w();
  auto it = world.sysColors.find(index);
  // A colour not set in the world reads as 0, which is also black.
  return it == world.sysColors.end() ? 0 : it->second;
}

uint32_t GetTextExtent(HDC dc, const char* text, int32_t length) {
  World& world = w();
  if (!dcOf(dc) || !text) return 0;
  if (length < 0) length = int32_t(std::strlen(text));
  // Every character has the same width. The product is taken in 64 bits and capped to fit the low
  // word: 10000 characters of width 8 give 65535, where plain truncation of 80000 would give
  // 14464.
  int64_t width = int64_t(length) * world.charWidth;
  if (width > 0xFFFF) width = 0xFFFF;
  return uint32_t(MAKELPARAM(uint16_t(width), uint16_t(world.charHeight)));
}

int16_t GetTextMetrics(HDC dc, TEXTMETRIC* m) {
  World& world = w();
  if (!dcOf(dc) || !m) return 0;
  *m = TEXTMETRIC{};
  m->tmHeight = world.charHeight;
  m->tmAscent = world.charHeight * 3 / 4;
  // Taken as the remainder so that ascent and descent add up to the height despite rounding: 13
  // splits into 9 and 4.
  m->tmDescent = world.charHeight - m->tmAscent;
  m->tmAveCharWidth = world.charWidth;
  m->tmMaxCharWidth = world.charWidth * 2;
  return 1;
}
