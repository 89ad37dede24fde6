// Recode pairs: input variables moved from a source list into a pair list
// and back, each pair given an output name and label that go into a label
// list kept item for item beside it, the name and label shown again, and
// the warnings about the widths and types of the inputs and outputs.
//
// A pair item is IN, the separator and OUT (a placeholder until a name is
// set); it holds the input variable's element data, moved over from the
// source list and moved back again, never shared by two lists.  A label
// item is IN and the separator, and once named IN, separator, NAME,
// separator, LABEL: the label is everything after the second separator.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine/proc_lookup.h"
#include "quordlg/control_helpers.h"
#include "quordlg/control_state.h"
#include "quordlg/dictionary.h"
#include "quordlg/events.h"
#include "quordlg/interpreter.h"
#include "quordlg/recode_actions.h"
#include "quordlg/syntax.h"
#include "recode_support.h"

using act::Ctl;
using act::lookUp;

namespace {

void focusName(int32_t proc, int32_t edit) { _SETFOCUSTOEDIT(act::idWords(edit), proc); }

// Moves both ends inward past white space; a blank text leaves them meeting and gives an empty
// string. "  ab " ends with a = 2 and b = 4, which is "ab".
std::string trimmed(std::string_view t) {
  size_t a = 0, b = t.size();
  while (a < b && recode::isWhite(t[a])) ++a;
  while (b > a && recode::isWhite(t[b - 1])) --b;
  return std::string(t.substr(a, b - a));
}

// The output part of a pair item: the text after its first separator.
std::string outputOf(const std::string& item, const std::string& sep) {
  const size_t at = recode::findSeparator(item, sep);
  // Without a separator there is no output part, and the empty result cannot match the non-empty
  // name it is compared with.
  return at == std::string::npos ? std::string() : item.substr(at + sep.size());
}

// Releases a descriptor copy of the engine link when it goes out of scope.
class DescriptorCopy {
 public:
  explicit DescriptorCopy(VarDescriptor* d) : d_(d) {}
  // Copying is ruled out because two owners would release the same descriptor twice.
  DescriptorCopy(const DescriptorCopy&) = delete;
  DescriptorCopy& operator=(const DescriptorCopy&) = delete;
  ~DescriptorCopy() {
    if (d_ != nullptr) QUORIPC_18(d_);
  }
  const VarDescriptor* get() const { return d_; }

 private:
  VarDescriptor* d_;
};

// The list's counts from its window (selection too), or from its string
// list when it has none.
void countFromWindow(const Ctl& c) { act::recountList(c); }
// Sets the item count and leaves the selection count alone. The count is held in 16 bits, so 40000
// items are recorded as 32767 instead of wrapping to a negative number.
void countFromList(const Ctl& c) {
  ValueRecord* r = c.cur();
  if (r == nullptr) return;
  const SLIST l = r->list.get();
  r->value = int16_t(std::min<int32_t>(l != 0 ? SLIST_COUNT(l) : 0, INT16_MAX));
}

// The item at a window line of a list, replaced: the string list keeps the
// element's place and data, the window gets the line again and selects it.
bool replaceLine(const Ctl& c, int32_t index, const std::string& text, act::RefusedLines& note) {
  // One index serves both the string list and the window, so the two must be in step. A false
  // return comes before the window is touched.
  const SLIST l = c.list();
  if (l == 0 || index < 0 || index >= SLIST_COUNT(l)) return false;
  if (recode::replaceText(l, SLIST_ELT_AT(l, index), text) == 0) return false;
  if (const WINDOW win = c.window()) {
    WIN_LIST_DELETE(win, index);
    if (WIN_LIST_ADD(win, index, text.c_str()) == 0) {
      note.refused();
      act::redraw(c);
    }
    // After a refused line the window is one shorter, so for the last line the index is now past
    // the end and must not be selected.
    if (index < WIN_LIST_COUNT_ALL(win)) WIN_LIST_SET_SEL(win, index, 1);
  }
  return true;
}

bool isNumericType(int16_t type) { return type == 1; }

}  // namespace

// Part 1 looks up the text before the first separator, any other part the text after it; an item
// without a separator is taken whole as the name. The result is empty when the separator cannot be
// loaded, the name is blank or the dictionary does not have the variable.
std::optional<RecodePairVar> _RECODEPAIRVARINFO(const std::string& item, int32_t separatorRes, int16_t part) {
  const auto sep = recode::loadSeparator(separatorRes);
  if (!sep) return std::nullopt;
  const size_t at = recode::findSeparator(item, *sep);
  std::string name = item;
  if (at != std::string::npos) name = part == 1 ? item.substr(0, at) : item.substr(at + sep->size());
  name = trimmed(name);
  if (name.empty()) return std::nullopt;
  const int32_t index = QUORIPC_19(1, name.c_str());
  const VarDescriptor* d = index != 0 ? QUORIPC_53(1, index) : nullptr;
  if (d == nullptr) return std::nullopt;
  return RecodePairVar{name, int16_t(d->type), int16_t(d->width)};
}

extern "C" {

// Moves the selected source lines to the end of the pair list, each with the placeholder as its
// output, and adds a matching label item when a label list is given. Everything that can fail up
// front is looked up or loaded before the first item moves.
void _MOVESELTORECODELIST(const OpWords& w, int32_t proc) {
  Ctl source, pairs, labels;
  const int32_t labelId = w.pp(5);
  if (!lookUp(proc, w.pp(1), source, true) || !lookUp(proc, w.pp(3), pairs, true)) return;
  if (labelId != 0 && !lookUp(proc, labelId, labels, true)) return;
  // Taken before anything is added: it marks the first new line for the selection below and tells
  // whether the pair list started out empty.
  const int32_t before = recode::itemCount(pairs);
  const auto sep = recode::loadSeparator(w.p(9));
  if (!sep) return;
  const auto placeholder = recode::needResource(w.p(7) != 0 ? w.p(7) : recode::kPlaceholderRes, 40);
  if (!placeholder) return;

  const WINDOW swin = source.window();
  const SLIST sl = source.list();
  const SLIST pl = pairs.list();
  const SLIST ll = labelId != 0 ? labels.list() : 0;
  if (pl == 0) return;
  const std::vector<int32_t> lines = act::selectedLines(swin);
  if (lines.empty()) return;
  const std::vector<SLIST_ELT> elements = act::elementsAt(sl, lines);
  // every selected line must have its element before anything moves
  if (elements.size() < lines.size()) {
    QUORMGR_46(3346, 0, 0, "DCT003");
    recode::stop(proc);
    return;
  }
  const int16_t mask = act::typeMaskOf(pairs.vec());
  const WINDOW pwin = pairs.window();
  act::RefusedLines note;
  std::vector<size_t> moved;
  for (size_t j = 0; j < elements.size(); ++j) {
    VlElementHeader* h = act::headerOf(sl, elements[j]);
    // An item of a type the pair list does not take stays in the source with a beep, and the rest
    // of the selection still goes over.
    if (!act::typeFits(act::entryType(h), mask)) {
      XVT_BEEP();
      continue;
    }
    const std::string in = recode::leadingName(recode::itemText(sl, elements[j]));
    const std::string text = in + *sep + *placeholder;
    // the element data goes over with the item: added to the pairs here,
    // unlinked from the source below without being freed
    if (SLIST_ADD(pl, 0, text.c_str(), reinterpret_cast<SLIST_DATA>(h)) == 0) {
      QUORMGR_31();
      break;
    }
    moved.push_back(j);
    if (pwin != 0 && WIN_LIST_ADD(pwin, -1, text.c_str()) == 0) note.refused();
    // Added in the same pass as the pair, since later edits and deletions find the label item by
    // the pair's line number.
    if (ll != 0) SLIST_ADD(ll, 0, (in + *sep).c_str(), 0);
  }
  for (size_t k = moved.size(); k-- > 0;) {
    SLIST_REM(sl, elements[moved[k]]);
    if (swin != 0) WIN_LIST_DELETE(swin, lines[moved[k]]);
  }
  if (pwin != 0) {
    act::deselectAll(pwin);
    for (int32_t i = before; i < WIN_LIST_COUNT_ALL(pwin); ++i) WIN_LIST_SET_SEL(pwin, i, 1);
  }
  countFromWindow(source);
  if (ValueRecord* r = source.cur()) r->selCount = 0;
  countFromWindow(pairs);
  if (labelId != 0) countFromList(labels);

  // Ids and counts are read before any opcodes run, so the choices below rest on the lists as the
  // move left them, whatever the opcodes change.
  const int32_t sourceId = source.id, pairId = pairs.id;
  const int32_t sourceLeft = recode::itemCount(source), pairsNow = recode::itemCount(pairs);
  _EXECUTEOPCODES(sourceId, proc, 8);
  _EXECUTEOPCODES(pairId, proc, 7);
  // The last two runs mark a change of state: 11 when the source has become empty, 10 when the
  // pair list has got its first items.
  if (sourceLeft == 0) _EXECUTEOPCODES(sourceId, proc, 11);
  if (before == 0 && pairsNow > 0) _EXECUTEOPCODES(pairId, proc, 10);
}

// Reverses the move: the selected pairs are taken out with their label items, and the inputs go
// back to the source list with the element data they carried.
void _DELETERECODELABEL(const OpWords& w, int32_t proc) {
  Ctl source, pairs, labels;
  const int32_t labelId = w.pp(3);
  if (!lookUp(proc, w.pp(5), source, true) || !lookUp(proc, w.pp(1), pairs, true)) return;
  if (labelId != 0 && !lookUp(proc, labelId, labels, true)) return;
  const WINDOW pwin = pairs.window();
  const SLIST pl = pairs.list();
  const SLIST sl = source.list();
  const SLIST ll = labelId != 0 ? labels.list() : 0;
  if (pl == 0 || sl == 0) return;
  const std::vector<int32_t> lines = act::selectedLines(pwin);
  if (lines.empty()) return;
  const std::vector<SLIST_ELT> elements = act::elementsAt(pl, lines);
  // Checked before the first removal, so a selection that does not match the string list leaves
  // all the lists as they were.
  if (elements.size() < lines.size()) {
    QUORMGR_46(3346, 0, 0, "DCT003");
    recode::stop(proc);
    return;
  }
  // The pairs go first, their element data handed to the source list; the
  // inputs then go back in display order in one merge, each selected where
  // it lands.
  const std::vector<SLIST_ELT> labelElements = ll != 0 ? act::elementsAt(ll, lines) : std::vector<SLIST_ELT>();
  std::vector<std::pair<std::string, VlElementHeader*>> back;
  back.reserve(elements.size());
  for (size_t j = elements.size(); j-- > 0;) {
    // The data and the input name must be read before the element is removed. A pair without data
    // is removed but puts nothing back in the source.
    VlElementHeader* h = act::headerOf(pl, elements[j]);
    if (h != nullptr) back.emplace_back(recode::leadingName(recode::itemText(pl, elements[j])), h);
    SLIST_REM(pl, elements[j]);
    if (pwin != 0) WIN_LIST_DELETE(pwin, lines[j]);
    // The label list may hold fewer items than the pair list, hence the bound. Its items were
    // added without data, so there is nothing to hand over.
    if (j < labelElements.size()) _DELETESLISTELT(ll, labelElements[j]);
  }
  // The loop above gathered the inputs from last to first; this restores display order for the
  // merge.
  std::reverse(back.begin(), back.end());
  const std::vector<int32_t> positions = act::mergeBack(sl, std::move(back));
  // The window is filled again from the merged list before selecting, because the positions are
  // those in the new list. The controls are checked again after the refill before they are used.
  _QUORFILLLBOX(int16_t(source.id), sl, proc);
  if (!source.alive() || !pairs.alive()) return;
  if (const WINDOW swin = source.window())
    for (int32_t at : positions)
      if (at >= 0) WIN_LIST_SET_SEL(swin, at, 1);
  countFromWindow(source);
  countFromWindow(pairs);
  if (labelId != 0) countFromList(labels);
  const int32_t sourceId = source.id, pairId = pairs.id;
  const bool empty = recode::itemCount(pairs) == 0;
  _EXECUTEOPCODES(pairId, proc, 7);
  _EXECUTEOPCODES(sourceId, proc, 7);
  if (empty) _EXECUTEOPCODES(pairId, proc, 11);
}

// Gives the single selected pair its output name and, where there is a label field, rewrites the
// label item at the same line. All checks on the name come before the first change, so a refused
// name leaves both lists untouched.
void _REPLACESELFROMRECODENAMELABEL(const OpWords& w, int32_t proc) {
  const int32_t nameId = w.pp(3), labelEditId = w.pp(5), labelListId = w.pp(7);
  Ctl pairs;
  if (!lookUp(proc, w.pp(1), pairs, true)) return;
  const auto sep = recode::loadSeparator(w.p(9));
  if (!sep) return;
  const WINDOW pwin = pairs.window();
  const SLIST pl = pairs.list();
  if (pwin == 0 || pl == 0 || WIN_LIST_COUNT_SEL(pwin) != 1) {
    XVT_BEEP();
    return;
  }
  const int32_t sel = WIN_LIST_GET_SEL_INDEX(pwin);
  if (sel < 0 || sel >= SLIST_COUNT(pl)) {
    XVT_BEEP();
    return;
  }
  const std::string item = recode::itemText(pl, SLIST_ELT_AT(pl, sel));
  const size_t at = recode::findSeparator(item, *sep);
  if (at == std::string::npos) {
    QUORMGR_46(3346, 0, 0, "LST001");
    return;
  }
  // The input and separator are kept exactly as they stand, so the replacement changes only what
  // follows them.
  const std::string head = item.substr(0, at + sep->size());
  Ctl nameEdit, labelEdit;
  if (!lookUp(proc, nameId, nameEdit, true)) return;
  if (labelEditId != 0 && !lookUp(proc, labelEditId, labelEdit, true)) return;
  const std::string name = recode::editText(nameEdit).substr(0, 255);
  const std::string label = labelEditId != 0 ? recode::editText(labelEdit).substr(0, 255) : std::string();
  if (name.empty()) return;

  // the name: an existing variable, or one the name rules accept
  if (QUORIPC_19(1, name.c_str()) != 0) {
    if (proc == recode::kProcAutomaticRecode) {
      QUORMGR_36(2011, 0, 0, name);
      focusName(proc, nameId);
      return;
    }
    QUORMGR_42(2011, 0, 0, name);
  } else {
    int16_t position = 0;
    // Zero means the name passed the rules; any other result is itself the number of the alert to
    // show.
    if (const int16_t alert = act::nameRuleAlert(_DIVART(std::string_view(name), &position))) {
      QUORMGR_36(alert, 0, 0, name);
      focusName(proc, nameId);
      return;
    }
  }
  // no other pair may have that output already, whatever the letter case
  if (!pairs.alive()) return;
  const std::string wanted = recode::ansiUpper(name);
  int32_t i = 0;
  for (SLIST_ELT e = SLIST_FIRST(pl); e != 0; e = SLIST_NEXT(pl, e), ++i) {
    // The selected pair is passed over, so its present name can be applied again, for instance
    // with a new label or other letter case.
    if (i == sel) continue;
    const std::string out = outputOf(recode::itemText(pl, e), *sep);
    // An output with a question mark is still a placeholder, and many pairs may share it.
    if (out.find('?') != std::string::npos) continue;
    if (recode::ansiUpper(out) == wanted) {
      QUORMGR_36(2012, 0, 0, name);
      focusName(proc, nameId);
      return;
    }
  }

  Ctl labels;
  // Looked up before the pair is replaced, so a failed lookup cannot leave a pair renamed beside
  // an old label item.
  if (labelEditId != 0 && !lookUp(proc, labelListId, labels, true)) return;
  act::RefusedLines note;
  if (!replaceLine(pairs, sel, head + name, note)) {
    XVT_BEEP();
    return;
  }
  if (labelEditId != 0) {
    const SLIST ll = labels.list();
    const std::string labelItem = recode::leadingName(item) + *sep + name + *sep + label;
    if (ll != 0) {
      // A label list shorter than the pair list gets the item at its end instead.
      if (sel < SLIST_COUNT(ll))
        recode::replaceText(ll, SLIST_ELT_AT(ll, sel), labelItem);
      else
        SLIST_ADD(ll, 0, labelItem.c_str(), 0);
    }
    countFromList(labels);
  }
  countFromList(pairs);
}

// Shows the name and label of the single selected pair, read at the same line from a second list
// if one is given, otherwise from the pair list itself. With no selection or several, both fields
// are cleared.
void _SETRECODENEWNAMELABEL(const OpWords& w, int32_t proc) {
  const int32_t nameId = w.pp(3), labelEditId = w.pp(5), readId = w.pp(9) != 0 ? w.pp(9) : w.pp(1);
  Ctl pairs, nameEdit, labelEdit, read;
  if (!lookUp(proc, w.pp(1), pairs, true) || !lookUp(proc, nameId, nameEdit, true)) return;
  if (labelEditId != 0 && !lookUp(proc, labelEditId, labelEdit, true)) return;
  const auto sep = recode::loadSeparator(w.p(7));
  if (!sep) return;
  std::string name, label;
  const WINDOW pwin = pairs.window();
  if (pwin != 0 && WIN_LIST_COUNT_SEL(pwin) == 1 && lookUp(proc, readId, read, true)) {
    const int32_t sel = WIN_LIST_GET_SEL_INDEX(pwin);
    const SLIST l = read.list();
    if (l != 0 && sel >= 0 && sel < SLIST_COUNT(l)) {
      const std::string item = recode::itemText(l, SLIST_ELT_AT(l, sel));
      const size_t first = recode::findSeparator(item, *sep);
      if (first != std::string::npos) {
        const std::string rest = item.substr(first + sep->size());
        const size_t second = recode::findSeparator(rest, *sep);
        // Without a second separator, as in a pair item, the whole rest is the name and the label
        // stays empty. Further separators belong to the label.
        name = rest.substr(0, second);
        if (second != std::string::npos) label = rest.substr(second + sep->size());
      }
      if (name.find('?') != std::string::npos) name.clear();
    }
  }
  act::setText(nameEdit, name);
  if (labelEditId != 0) act::setText(labelEdit, label);
}

// Offers the label of an existing variable once its name is entered. A label field that already
// holds text is left alone, so typed text is not overwritten.
void _SETRECODELABEL(const OpWords& w, int32_t proc) {
  const int32_t radioId = w.pp(3);
  Ctl nameEdit, labelEdit;
  if (!lookUp(proc, w.pp(1), nameEdit, true) || !lookUp(proc, w.pp(5), labelEdit, true)) return;
  const std::string name = recode::editText(nameEdit);
  if (name.empty() || !recode::editText(labelEdit).empty()) return;
  const int32_t index = QUORIPC_19(1, name.c_str());
  if (index == 0) return;
  // The copy is released on every way out of the function, so the label is taken into a string of
  // its own before use.
  const DescriptorCopy copy(QUORIPC_17(1, index));
  if (copy.get() == nullptr || copy.get()->label == nullptr || copy.get()->label[0] == 0) return;
  const std::string label = copy.get()->label;
  if (radioId != 0) {
    // The radio button after the given one is checked if the label contains the resource text,
    // otherwise the given one. An empty resource text counts as not found, because a search for it
    // would match every label.
    if (const auto automatic = recode::needResource(3343))
      _CHECKRADIO(act::idWords(!automatic->empty() && label.find(*automatic) != std::string::npos ? radioId + 1 : radioId),
                  proc);
  }
  if (!labelEdit.alive()) return;
  act::setText(labelEdit, label);
  if (labelEdit.inUse() && labelEdit.window() != 0)
    _SETEDITCARET(_GETDIALOGWINDOW(proc, _GETCURRENTDIALOG(proc)), int16_t(labelEdit.id), 0);
}

void _RECODESETEDITTYPE(const OpWords& w, int32_t proc) {
  Ctl edit;
  if (!lookUp(proc, w.pp(1), edit, false)) return;
  // The working record takes precedence when there is one; the current record is the fallback.
  ValueRecord* r = edit.working() != nullptr ? edit.working() : edit.cur();
  if (r != nullptr) r->validation = w.pp(3) != 0 ? 36 : 3;
}

// Chooses the caption from the first pair alone: one text for an empty list, one for a numeric
// input, one for any other type. If that input is not in the dictionary, the caption stays as it
// is.
void _SETLBOXTYPELABEL(const OpWords& w, int32_t proc) {
  Ctl pairs, caption;
  if (!lookUp(proc, w.pp(1), pairs, true) || !lookUp(proc, w.pp(3), caption, true)) return;
  const SLIST pl = pairs.list();
  int32_t res = w.p(5);
  if (pl != 0 && SLIST_COUNT(pl) > 0) {
    const auto input = _RECODEPAIRVARINFO(recode::itemText(pl, SLIST_FIRST(pl)), 0, 1);
    if (!input) return;
    res = isNumericType(input->type) ? w.p(7) : w.p(9);
  }
  const auto text = recode::needResource(res);
  if (!text) return;
  act::setText(caption, *text);
}

// Compares value lengths with variable widths in two rounds: old values against the narrowest
// string input, then new values against that width or the one entered in the width field. Either
// question stops the procedure when answered with 1.
void _RECODELENGTHWARNING(const OpWords& w, int32_t proc) {
  const int16_t question = w.p(7);
  const int32_t sepRes = w.p(9), widthId = w.pp(3);
  Ctl pairs, values, widthEdit;
  if (!lookUp(proc, w.pp(1), pairs, true) || !lookUp(proc, w.pp(5), values, true)) return;
  if (widthId != 0 && !lookUp(proc, widthId, widthEdit, true)) return;
  const SLIST pl = pairs.list();
  if (pl == 0) return;
  // The smallest width of the string inputs; no limit until one is seen.
  int32_t smallest = INT32_MAX;
  bool differ = false, allStrings = true;
  for (SLIST_ELT e = SLIST_FIRST(pl); e != 0; e = SLIST_NEXT(pl, e)) {
    const char* t = SLIST_GET(pl, e, nullptr);
    if (t == nullptr) {
      recode::stop(proc);
      return;
    }
    const auto input = _RECODEPAIRVARINFO(t, sepRes, 1);
    // Inputs not in the dictionary are passed over. If none is found the limit stays at its
    // maximum, so no old value can exceed it.
    if (!input) continue;
    if (isNumericType(input->type)) {
      allStrings = false;
      break;
    }
    // The first width only sets the limit and is not a difference. Widths 8, 8 and 4 set the flag
    // at the third input and leave 4 as the smallest.
    if (smallest != INT32_MAX && input->width != smallest) differ = true;
    smallest = std::min<int32_t>(smallest, input->width);
  }
  if (differ && proc != recode::kProcRecodeSame) QUORMGR_38(3378, 0, 0);
  // A numeric input has no string width to compare with, so only the procedure that can take a
  // width from its own field goes on to the new values.
  if (!allStrings && proc != recode::kProcRecodeNew) return;

  const auto valueSep = recode::loadSeparator(0);
  if (!valueSep) return;
  const SLIST vl = values.list();
  const auto keyword = [](int32_t res) { return recode::resourceText(res, 256).value_or(std::string()); };
  const auto holds = [](const std::string& text, const std::string& k) {
    // An empty keyword, as when its resource fails to load, must not match: searching for an empty
    // string succeeds in any text and would skip all the values.
    return !k.empty() && text.find(k) != std::string::npos;
  };
  if (allStrings) {
    const std::string missing = keyword(recode::kMissingRes), otherwise = keyword(recode::kElseRes);
    size_t longest = 0;
    for (SLIST_ELT e = vl != 0 ? SLIST_FIRST(vl) : 0; e != 0; e = SLIST_NEXT(vl, e)) {
      const std::string item = recode::itemText(vl, e);
      const size_t at = recode::findSeparator(item, *valueSep);
      const std::string old = item.substr(0, at);
      // These keywords are not quoted strings, and trying to unquote them would end in the
      // internal error below.
      if (holds(old, missing) || holds(old, otherwise)) continue;
      const auto content = _COPYQUOTEDSTRING(old);
      if (!content) {
        act::internalError("DCT005");
        recode::stop(proc);
        return;
      }
      longest = std::max(longest, content->size());
    }
    // With a smallest width of 4 and an old value of 6 characters, the question is asked.
    if (longest > size_t(smallest) && QUORMGR_42(question, 1, 1) == 1) {
      recode::stop(proc);
      return;
    }
  }
  if (proc == recode::kProcRecodeSame) return;
  if (proc == recode::kProcRecodeNew && widthId != 0) {
    // Without a live, active width field that is not in use there is no width to compare with, so
    // the second round is left out.
    if (!widthEdit.alive() || widthEdit.inUse() || !widthEdit.active()) return;
    smallest = _SAFEATOL(widthEdit.cur()->text.s.c_str());
  }
  // the longest new value; the system-missing and copy keywords are no values
  const std::string sysmis = keyword(recode::kSysmisRes), copy = keyword(recode::kCopyRes);
  size_t longest = 0;
  for (SLIST_ELT e = vl != 0 ? SLIST_FIRST(vl) : 0; e != 0; e = SLIST_NEXT(vl, e)) {
    const std::string item = recode::itemText(vl, e);
    const size_t at = recode::findSeparator(item, *valueSep);
    const std::string neu = at == std::string::npos ? item : item.substr(at + valueSep->size());
    // A quoted value is measured by its content, so 'abc' counts 3 and not 5. Quotes also tell a
    // string that reads like a keyword from the keyword itself, so it is still measured.
    const bool isQuoted = !neu.empty() && (neu[0] == '"' || neu[0] == '\'');
    if (!isQuoted && (neu == sysmis || neu == copy)) continue;
    longest = std::max(longest, isQuoted ? _COPYQUOTEDSTRING(neu).value_or(std::string()).size() : neu.size());
  }
  // A negative width is raised to 0 first; converted to an unsigned size, -1 would become a huge
  // limit and the question would not be asked.
  if (longest > size_t(std::max(smallest, 0)) && QUORMGR_42(int16_t(question + 1), 1, 1) == 1) recode::stop(proc);
}

// Stops the procedure at the first output that already exists with a type contrary to the string
// setting, and names that output in the alert.
void _RECODETYPEMISMATCHWARNING(const OpWords& w, int32_t proc) {
  Ctl pairs, strings;
  if (!lookUp(proc, w.pp(1), pairs, true) || !lookUp(proc, w.pp(3), strings, true)) return;
  const bool stringsChecked = strings.cur()->value != 0;
  const int16_t alert = w.p(5);
  const SLIST pl = pairs.list();
  for (SLIST_ELT e = pl != 0 ? SLIST_FIRST(pl) : 0; e != 0; e = SLIST_NEXT(pl, e)) {
    const char* t = SLIST_GET(pl, e, nullptr);
    if (t == nullptr) {
      act::internalError("DCT007");
      recode::stop(proc);
      return;
    }
    const auto output = _RECODEPAIRVARINFO(t, w.p(7), 2);
    // An output not yet in the dictionary has no type to conflict with.
    if (!output) continue;
    // Equal means conflict: a numeric output with strings checked, or a string output with strings
    // unchecked.
    if (isNumericType(output->type) == stringsChecked) {
      QUORMGR_36(alert, 0, 1, output->name);
      recode::stop(proc);
      return;
    }
  }
}

}  // extern "C"
