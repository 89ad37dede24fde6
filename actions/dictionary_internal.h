// The dictionary's rules that the list routines share: how names compare,
// which types a mask takes, and reading an entry by number.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "quordlg/dictionary.h"

namespace dict {

// Dictionary order of two names: the first bytes compare as signed bytes,
// the rest as unsigned; a name that is a proper prefix of the other sorts
// first.  <0, 0, >0.
int compareNames(std::string_view a, std::string_view b);

// A type lies in a mask when type AND mask equals the type.
inline bool typeInMask(int16_t type, int16_t mask) { return (type & mask) == type; }

// The types of real variables: 1, 2 or 4, optionally with the bit 8.
inline bool isVariableType(int16_t type) {
  const int16_t base = int16_t(type & ~8);
  return base == kTypeNumeric || base == kTypeShortString || base == kTypeLongString;
}

// Entry e of the dictionary.  An entry number outside the entries in use
// (a stale number kept across a rebuild, a negative one) reads as a deleted
// entry: type 0, visible 0, position and index -1.
const DlgDictEntry& entry(int32_t e);
inline bool exists(int32_t e) { return e >= 0 && e < _DLGDICT.entriesUsed; }

// The engine's type code as a type bit: 2 gives 2, 3 gives 4, any other 1.
inline int16_t typeBit(int code) { return code == 2 ? kTypeShortString : code == 3 ? kTypeLongString : kTypeNumeric; }

// The longest name a variable entry keeps.
constexpr size_t kNameMax = 8;

}  // namespace dict

struct VlElementHeader;
namespace dict {
// A variable-list element for entry e (heap "DlgMisc", with that tag), kind
// word 0, no attributes; null when the heap refuses.  freeElement frees one
// that is in no list.
VlElementHeader* newElement(int32_t e, const char* tag);
void freeElement(VlElementHeader* h);

// Told of each element the filter puts into its list, in the list's order.
struct FilterSink {
  virtual void added(const DlgDictEntry& entry) = 0;

 protected:
  ~FilterSink() = default;
};
// The filter of the dictionary into a variable list; a sink given is told
// of each element's entry.
SLIST filter(int16_t mask, int32_t all, FilterSink* sink);
}  // namespace dict
