// Small rules of the procedure table that the engine and the actions share,
// each written once: the range of procedure numbers, a procedure's image,
// the vectors a dialog holds, the dialog that holds a vector or a control,
// and whether a procedure has command text to generate.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "quordlg/engine.h"
#include "quordlg/records.h"

// True for a procedure number that has a record in the procedure table.
inline bool procInTable(int32_t p) { return p >= 0 && p < kProcCount; }

// The loaded image of procedure p; null outside the table or when not loaded.
inline ProcImage* imageOf(int32_t p) { return procInTable(p) ? _PROCEDUREVECTOR[p].image.get() : nullptr; }

// A dialog's own vectors, [first, end), kept within the image's vectors
// whatever the record's counts say.
struct VectorSpan {
  size_t first = 0, end = 0;
  bool contains(size_t vi) const { return vi >= first && vi < end; }
};
inline VectorSpan vectorsOf(const ProcImage& img, const DialogRecord& d) {
  const int64_t n = int64_t(img.vectors.size());
  const int64_t first = std::clamp<int64_t>(d.firstVector, 0, n);
  const int64_t end = std::clamp<int64_t>(int64_t(d.firstVector) + d.controlCount, first, n);
  return VectorSpan{size_t(first), size_t(end)};
}

// The dialog whose own vectors include index vi; null when none does.
inline DialogRecord* dialogOfVector(ProcImage& img, size_t vi) {
  for (DialogRecord& d : img.dialogs)
    if (vectorsOf(img, d).contains(vi)) return &d;
  return nullptr;
}
inline const DialogRecord* dialogOfVector(const ProcImage& img, size_t vi) {
  return dialogOfVector(const_cast<ProcImage&>(img), vi);
}

// The first dialog that holds a vector of control id (any copy); null when
// none does.
inline const DialogRecord* firstDialogHolding(const ProcImage& img, int32_t id) {
  for (const DialogRecord& d : img.dialogs) {
    const VectorSpan s = vectorsOf(img, d);
    for (size_t i = s.first; i < s.end; ++i)
      if (img.vectors[i].id == id) return &d;
  }
  return nullptr;
}

// The dialog of control id for its events and its window.  Ids such as 2
// (Cancel) stand in several dialogs of one procedure: the procedure's
// current dialog, when it holds the id, is the one whose control it is;
// otherwise the first dialog that holds it.  Every other lookup keeps the
// procedure's first copy.
inline const DialogRecord* eventDialogOf(int32_t p, int32_t id) {
  const ProcImage* img = imageOf(p);
  if (img == nullptr) return nullptr;
  const int32_t current = _PROCEDUREVECTOR[p].currentDialog;
  for (const DialogRecord& d : img->dialogs) {
    if (d.id != current) continue;
    const VectorSpan s = vectorsOf(*img, d);
    for (size_t i = s.first; i < s.end; ++i)
      if (img->vectors[i].id == id) return &d;
    break;
  }
  return firstDialogHolding(*img, id);
}

// The live copy (layer state above 0) of control id whose event ops run:
// in the procedure's current dialog when it has one there, else the
// procedure's first live copy; -1 when there is none.
inline int32_t eventVectorOf(int32_t p, int32_t id) {
  const ProcImage* img = imageOf(p);
  if (img == nullptr) return -1;
  const int32_t current = _PROCEDUREVECTOR[p].currentDialog;
  for (const DialogRecord& d : img->dialogs) {
    if (d.id != current) continue;
    const VectorSpan s = vectorsOf(*img, d);
    for (size_t i = s.first; i < s.end; ++i)
      if (img->vectors[i].id == id && img->vectors[i].layer > 0) return int32_t(i);
    break;
  }
  return _LGETCTLINDEXINPROCVEC(p, id);
}

// The index of the element of `items` that `at` points to; nullopt when it
// points into some other array.  std::less orders any two pointers, where
// the built-in comparison of pointers into different arrays does not.
template <class T>
std::optional<size_t> indexIn(const std::vector<T>& items, const T* at) {
  if (at == nullptr || items.empty()) return std::nullopt;
  const std::less<const T*> before;
  const T* first = items.data();
  const T* end = first + items.size();
  if (before(at, first) || !before(at, end)) return std::nullopt;
  return size_t(at - first);
}

// Whether a procedure's commands generate command text: more than one
// command, or a first command with a text of its own or with subcommands.
inline bool hasCommandText(const ProcImage& img) {
  if (img.commands.size() > 1) return true;
  if (img.commands.empty()) return false;
  return !img.commands.front().text.empty() || img.commands.front().subcommands > 0;
}
