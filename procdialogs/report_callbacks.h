// What the two REPORT dialog callbacks share: refusing through the stop
// flag, the host's notes and questions with typed arguments, the variable
// behind a list item, the selected item of a list, a column's offset, the
// offset wording, sub-dialog titles, the title browsing rule and the break
// list's selection rule.  The checks at Continue and OK: report_checks.h.
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "platform/quoripc.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "procdialogs/report_common.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"
#include "quordlg/syntax.h"
#include "quordlg/records.h"

namespace report::cb {

inline void refuse(int32_t proc) { _PROCEDUREVECTOR[proc].stop = 1; }
inline bool stopped(int32_t proc) { return _PROCEDUREVECTOR[proc].stop != 0; }

// Note N with its arguments, in their order; the note's result.
template <class... A>
int16_t showNote(int16_t number, A&&... args) {
  return QUORMGR_38(number, 0, 0, std::forward<A>(args)...);
}
// A note that refuses what the user asked for.
template <class... A>
void refusingNote(int32_t proc, int16_t number, A&&... args) {
  showNote(number, std::forward<A>(args)...);
  refuse(proc);
}
// Question N: true (and the stop flag set) when the user answers 1.  Any
// other answer leaves the stop flag as it was.
template <class... A>
bool askRefuses(int32_t proc, int16_t number, A&&... args) {
  if (QUORMGR_38(number, 1, 0, std::forward<A>(args)...) != 1) return false;
  refuse(proc);
  return true;
}

// Raising an event runs other op lists, which may unload or reload the
// procedure: a callback that goes on after one asks whether its image is
// still the one it started with.
class ImageWatch {
 public:
  explicit ImageWatch(int32_t proc)
      : proc_(proc), generation_(_PROCEDUREVECTOR[proc].image ? _PROCEDUREVECTOR[proc].image->generation : 0) {}
  bool same() const {
    const ProcImage* img = _PROCEDUREVECTOR[proc_].image.get();
    return img != nullptr && img->generation == generation_;
  }

 private:
  int32_t proc_;
  uint64_t generation_;
};

// The words of an action call that names one control, and a second word pair.
inline OpWords words(int32_t first, int32_t second = 0) { return OpWords::fromParams({first, second, 0, 0, 0}); }
void enable(int32_t proc, int32_t id, bool on);
// A check box checked, the number in an edit, a radio button checked.
bool boxChecked(int32_t proc, int32_t id);
int32_t numberIn(int32_t proc, int32_t id);
bool radioChecked(int32_t proc, int32_t id);

// The current string list of a list control; 0 when it has none.
SLIST listOf(int32_t proc, int32_t listId);
// Selected lines of a list's window; 0 when the window is absent.
int32_t selectedCount(int32_t proc, int32_t listId);

// A list item with the engine's descriptor of its variable (null when the
// engine does not know it).
struct Item {
  VlElementHeader* element = nullptr;
  const VarDescriptor* descriptor = nullptr;
  bool numeric() const { return report::isNumeric(descriptor); }
  // The variable's name as the engine gives it.
  std::string name() const;
};
inline Item itemOf(VlElementHeader* h) { return Item{h, report::descriptorOf(h)}; }

// Calls f(item, k) for every item of the list in order, k counting from 0.
template <class F>
void forEachItem(int32_t proc, int32_t listId, F f) {
  const SLIST list = listOf(proc, listId);
  if (list == 0) return;
  int32_t k = 0;
  for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e), ++k) f(itemOf(report::headerOf(list, e)), k);
}

// The first selected item of the list; its element is null when nothing is
// selected or the list's window is absent.
Item selectedItem(int32_t proc, int32_t listId);

// The offset of a column: the number in its format's offset text when the
// offset is given, else 0.
int32_t offsetOf(const VlElementHeader* h);

// The radio button's text becomes the offset wording of that resource.
void offsetWording(int32_t proc, int32_t radioId, int32_t resource);
// A column-format sub-dialog whose offset wording follows its values and
// value-labels radio buttons while its item's variable is numeric.
struct OffsetWordingControls {
  int32_t list;         // the list whose selected item the sub-dialog edits
  int32_t offsetRadio;  // the radio button whose text is the wording
  int32_t valuesRadio, labelsRadio;
  int32_t sharedBox;    // a break column's shared-column box; 0 for a data column
};
// For a numeric item: at the opening (code 0) the wording from the right
// (5043) when values are shown, else the plain one (5042); a click on the
// values radio button gives 5043 (not while the shared box is checked), on
// the labels one 5042.  True when the code was one of these three.
bool followOffsetWording(int32_t proc, const OffsetWordingControls& c, int32_t code);
// The sub-dialog's title: the resource as a format with the text of control 74.
void subDialogTitle(int32_t proc, int32_t dialogId, int32_t resource);
// A title or footnote of a REPORT dialog: its line counter and the left,
// centre and right texts of its lines.
struct TitleControls {
  int32_t counter, left, centre, right;
};
// Next is disabled when the last line of the title (the counter's line
// count, at most the texts' layer copies) is empty in all three of its
// texts, read from the open sub-dialog.
void nextLineRule(int32_t proc, const TitleControls& title, int32_t next);
// Lines of a title or footnote: the counter's line count (at most the
// texts' layer copies), less the last line when it is empty in the kept
// values.
int32_t titleLines(int32_t proc, const TitleControls& title);
// The break list's selection rule: several selected break variables gray
// the buttons that act on one; the choice markers follow the selection.
void breakListSelection(const OpWords& w, int32_t proc, std::initializer_list<int32_t> oneItemButtons);

}  // namespace report::cb
