// The variable labels of the new variables of a recode into new variables:
// every labelled item of that procedure's label list (old name, separator,
// new name, separator, label) becomes " /NAME 'label'" after the keyword,
// read from its kept value whatever procedure is being generated.
#include <cstring>
#include <string>
#include <string_view>

#include "engine/host_texts.h"
#include "engine/library_state.h"
#include "platform/quorheap.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "quordlg/control_support.h"
#include "quordlg/recode_actions.h"
#include "quordlg/syntax.h"

namespace {

constexpr int32_t kRecodeProc = 103;
constexpr int32_t kLabelList = 96;
constexpr int32_t kSeparatorRes = 3324, kKeywordRes = 3365;

std::string resource(int32_t number, int32_t capacity) {
  return hostTextIfAny(number, capacity).value_or(std::string());
}

bool blank(std::string_view t) {
  for (char c : t)
    if (c != ' ' && c != '\t') return false;
  return true;
}

// The new name and the label of one item.  Fields are read as the list
// formats of the command text read them: each field starts one character
// after the end of its separator (the separator's final blank, removed
// from it).  The name ends at the next separator and loses its trailing
// blanks; the label is all the rest, so a label that holds the separator
// text keeps it.
void fields(std::string_view text, std::string_view sep, std::string& name, std::string& label) {
  name.clear();
  label.clear();
  if (sep.empty()) return;
  const size_t first = text.find(sep);
  if (first == std::string_view::npos) return;
  const size_t start = std::min(text.size(), first + sep.size() + 1);
  const size_t second = text.find(sep, start);
  name = std::string(text.substr(start, second == std::string_view::npos ? std::string_view::npos : second - start));
  while (name.size() > 1 && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
  if (second == std::string_view::npos) return;
  label = std::string(text.substr(std::min(text.size(), second + sep.size() + 1)));
}

}  // namespace

extern "C" char* _RECODELABELSSYNTAX() {
  const ProcRecord& rec = _PROCEDUREVECTOR[kRecodeProc];
  const int32_t vi = rec.image ? _LGETCTLINDEXINPROCVEC(kRecodeProc, kLabelList) : -1;
  if (vi < 0 || !rec.kept || size_t(vi) >= rec.kept->rec.size()) {
    QUORMGR_36(1068, 0, 0, kLabelList);
    return nullptr;
  }
  const SLIST items = rec.kept->rec[size_t(vi)].list.get();
  std::string sep = resource(kSeparatorRes, kRecodeSeparatorCapacity);
  if (!sep.empty() && sep.back() == ' ') sep.pop_back();
  const std::string keyword = resource(kKeywordRes, 100);

  // The whole text is checked against the block limit as it grows, each
  // label and its " /" included.
  std::string text;
  std::string name, label;
  for (SLIST_ELT e = items != 0 ? SLIST_FIRST(items) : 0; e != 0; e = SLIST_NEXT(items, e)) {
    const char* t = SLIST_GET(items, e, nullptr);
    fields(t != nullptr ? t : "", sep, name, label);
    if (blank(label)) continue;
    text += text.empty() ? keyword + " " : std::string(" /");
    text += name + " " + _SMARTQUOTE(label);
    if (text.size() + 1 > size_t(kBlockLimit)) {
      QUORMGR_36(3376, 0, 0);
      _BABORT = 1;
      return nullptr;
    }
  }
  if (text.empty()) return nullptr;
  char* piece = static_cast<char*>(QUORHEAP_7(uint16_t(text.size() + 1), _SYNTAXPOOL, "RecodeLbl"));
  if (piece == nullptr) {
    // a command without some of its labels would run as if it were whole
    QUORMGR_36(3375, 0, 0);
    _BABORT = 1;
    return nullptr;
  }
  std::memcpy(piece, text.c_str(), text.size() + 1);
  return piece;
}
