// Engine link QUORIPC and the package's editor, data-editor, chart and hook
// modules: submissions, settings, directories, the active file's variables
// with their value labels, the fonts of the chart module.
#include "platform/quoripc.h"

#include "platform/quorde.h"
#include "platform/quoredit.h"
#include "platform/quorgraf.h"
#include "platform/quorheap.h"
#include "platform/quortrnb.h"
#include "platform/testing/world.h"
#include "platform/world_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace plat::detail;

// ---- submission and engine state ----------------------------------------------------------------
int16_t QUORIPC_6(int16_t, int16_t, const char* text, int32_t* requestNumber) {
  World& world = w();
  plat::testing::Submission s;
  s.text = text ? text : "";
  s.result = world.submitResult;
  // Only an accepted submission takes a request number, writes it to the caller and logs a line. A
  // refused one leaves requestNumber untouched but is still recorded below with its result.
  if (s.result == 0) {
    s.request = world.nextRequest++;
    if (requestNumber) *requestNumber = s.request;
    world.line("submit " + plat::testing::quote(s.text));
  }
  world.submitted.push_back(s);
  return s.result;
}

int16_t QUORIPC_25() { return w().ready ? 1 : 0; }
int16_t QUORIPC_49() { return w().busy ? 1 : 0; }
int32_t QUORIPC_26(void* stateBuffer8) {
  // The caller's buffer must have room for eight bytes; they are zeroed, and the state itself
  // travels only in the return value.
  if (stateBuffer8) std::memset(stateBuffer8, 0, 8);
  return w().dialogState;
}
void QUORIPC_27(int32_t value) { w().leftStates.push_back(value); }

void QUORIPC_65() {
  World& world = w();
  // The depth falls again with each 66, while the opened count only grows here.
  ++world.bracketDepth;
  ++world.bracketsOpened;
}
void QUORIPC_66() {
  World& world = w();
  // An unmatched close is reported and the depth stays at 0, so later pairs still balance.
  if (world.bracketDepth == 0) {
    world.error("QUORIPC 66 without an open 65");
    return;
  }
  --world.bracketDepth;
}

// ---- directories ------------------------------------------------------------------------------------
void QUORIPC_33(char* buffer, int16_t size) { copyCut(buffer, size, w().moduleDir); }
void QUORIPC_69(char* buffer, int16_t size) { copyCut(buffer, size, w().cbfDir); }
void QUORIPC_43(char* buffer, int16_t size) { copyCut(buffer, size, w().tempDir); }

// ---- settings -----------------------------------------------------------------------------------------
int16_t QUORIPC_36(int16_t, const char* name, int16_t dflt) {
  World& world = w();
  // The name is looked up in upper case, so the keys of the table must be stored that way.
  auto it = world.namedSettings.find(upper(name ? name : ""));
  return it == world.namedSettings.end() ? dflt : it->second;
}

char* QUORIPC_38(int16_t section, int16_t item, char* buffer, int16_t size, const char* dflt, int16_t) {
  World& world = w();
  // The return value tells where the text came from: buffer for a stored setting, null when the
  // default was used. Without a default the buffer is left as it was.
  auto it = world.textSettings.find({section, item});
  if (it != world.textSettings.end()) {
    copyCut(buffer, size, it->second);
    return buffer;
  }
  if (dflt) copyCut(buffer, size, dflt);
  return nullptr;
}

int16_t QUORIPC_39(int16_t section, int16_t item, int16_t, int16_t) {
  World& world = w();
  auto it = world.numberSettings.find({section, item});
  if (it != world.numberSettings.end()) return it->second;
  // A setting stored as text is converted on reading: "12abc" gives 12, and text with no leading
  // number gives 0, the same as a missing setting.
  auto t = world.textSettings.find({section, item});
  if (t != world.textSettings.end()) return int16_t(std::atoi(t->second.c_str()));
  return 0;
}

void QUORIPC_40(int16_t section, int16_t item, const char* text) {
  World& world = w();
  std::string t = text ? text : "";
  world.textSettings[{section, item}] = t;
  // A key is held as text or as a number, not both. QUORIPC_39 looks at numbers first, so an old
  // number left here would hide the new text.
  world.numberSettings.erase({section, item});
  world.settingWrites.push_back({section, item, t, std::nullopt});
}

void QUORIPC_41(int16_t section, int16_t item, int16_t value) {
  World& world = w();
  world.numberSettings[{section, item}] = value;
  // Without this QUORIPC_38 would still return the old text. After a number is written it finds no
  // text and falls back to its default.
  world.textSettings.erase({section, item});
  world.settingWrites.push_back({section, item, "", value});
}

int16_t QUORIPC_42(int16_t number, char* buffer, int16_t size) {
  World& world = w();
  auto it = world.builtIn.find(number);
  if (it == world.builtIn.end()) return 0;
  copyCut(buffer, size, it->second);
  return 1;
}

void QUORIPC_48(int16_t a, int16_t b, int16_t item, int16_t four, const int32_t* one) {
  w().setsNotified.push_back({a, b, item, four, one ? *one : 0});
}

// ---- variables -----------------------------------------------------------------------------------------
int32_t QUORIPC_16(int16_t, int16_t) {
  return int32_t(std::min<size_t>(w().vars.size(), INT32_MAX));
}

const VarDescriptor* QUORIPC_53(int16_t, int32_t index) {
  World& world = w();
  // Indexes count from 1: with three variables 1 to 3 are accepted, and index 1 is vars[0]. The
  // result points into the list, so it is good only while the list is not resized.
  if (index < 1 || size_t(index) > world.vars.size()) return nullptr;
  return &world.vars[size_t(index) - 1];
}

VarDescriptor* QUORIPC_17(int16_t one, int32_t index) {
  const VarDescriptor* d = QUORIPC_53(one, index);
  if (!d) return nullptr;
  // The copy is shallow: its label pointer still refers to the same text as the original. It is
  // noted as live so that QUORIPC_18 can recognise it.
  auto* copy = new (std::nothrow) VarDescriptor(*d);
  if (copy) w().descriptorCopies.insert(copy);
  return copy;
}

void QUORIPC_18(VarDescriptor* copy) {
  if (!copy) return;
  World& world = w();
  // The set of live copies decides what may be deleted. A second release, or a pointer from
  // QUORIPC_53, is reported and not freed.
  if (!world.descriptorCopies.erase(copy)) {
    world.error("QUORIPC 18 of a descriptor that is not a live copy");
    return;
  }
  delete copy;
}

int32_t QUORIPC_19(int16_t, const char* name) {
  if (!name) return 0;
  const auto& index = variableIndex();
  // Names match without regard to case. 0 can stand for "none" because variable indexes start at
  // 1.
  auto it = index.find(upper(name));
  return it == index.end() ? 0 : it->second;
}

// ---- editor, data editor, charts ------------------------------------------------------------------------
void QUOREDIT_10(const char* text) {
  World& world = w();
  world.pasted.push_back(text ? text : "");
  world.line("paste " + plat::testing::quote(world.pasted.back()));
}

namespace {
void bringForward(const char* what, int16_t argument) {
  World& world = w();
  // The two lists run in parallel: the argument at a given position belongs to the window at the
  // same position.
  world.forward.push_back(what);
  world.forwardArguments.push_back(argument);
  world.line(std::string("front ") + what);
}
}  // namespace

void QUOREDIT_28(int16_t output) { bringForward(output ? "output" : "syntax", output); }
HWND QUOREDIT_32() { return w().frame; }
void QUORDE_3(int16_t arg) { bringForward("dataeditor", arg); }
void QUORGRAF_8(int16_t arg) { bringForward("chart", arg); }

int32_t QUORDE_19() {
  World& world = w();
  int32_t h = world.nextDeHandle++;
  // QUORDE_21 and QUORDE_25 accept a handle only while it is in this set.
  world.deHandles.insert(h);
  return h;
}

void QUORDE_20(int32_t handle) {
  World& world = w();
  // Closing handle 0 is silently accepted, so a caller may pass on a "none" result; any other
  // handle that is not open is an error.
  if (!world.deHandles.erase(handle) && handle) world.error("QUORDE 20 of a handle that is not open");
}

int16_t QUORDE_21(int32_t* handle, int32_t, int32_t vlRefMinus1, int16_t* width) {
  World& world = w();
  if (!handle || !world.deHandles.count(*handle)) return 1;
  // This routine takes the label reference less one, whereas QUORDE_25 takes it as it is: set 7 is
  // asked for as 6 here and as 7 there.
  auto it = world.valueLabels.find(vlRefMinus1 + 1);
  if (it == world.valueLabels.end()) return 1;
  size_t widest = 0;
  for (auto& l : it->second) widest = std::max(widest, l.label.size());
  // The width is the longest label in bytes, capped so that it fits 16 bits.
  if (width) *width = int16_t(std::min<size_t>(widest, 32767));
  return 0;
}

int16_t QUORDE_24(int32_t varWidth, int32_t fmtType, int32_t fmtWidth, int32_t decimals, int32_t,
                  const double* value, char* out) {
  if (!value || !out) return 1;
  char buf[64];
  if (fmtType == 1) {  // A: the value's bytes are the text
    // The ninth byte stays zero and ends the text when all eight bytes of the value are used; a
    // longer variable width is clamped to 8.
    char text[9] = {};
    std::memcpy(text, value, 8);
    int n = std::clamp(varWidth, 0, 8);
    std::snprintf(buf, sizeof buf, "%.*s", n, text);
  } else {
    if (!std::isfinite(*value)) return 1;
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 16), *value);
  }
  // out must have room for the clamped width and a terminator, at most 41 bytes.
  int cap = std::clamp(fmtWidth, 1, 40);
  copyCut(out, cap + 1, buf);
  return 0;
}

int16_t QUORDE_25(int32_t* handle, int32_t vlRef, int32_t, ValueLabelBlock** result) {
  World& world = w();
  if (!result) return 1;
  *result = nullptr;
  // From here on a failure leaves the caller's result null, because it was cleared before this
  // check.
  if (!handle || !world.deHandles.count(*handle)) return 1;
  auto it = world.valueLabels.find(vlRef);
  if (it == world.valueLabels.end()) return 1;
  auto* block = new (std::nothrow) ValueLabelBlock;
  if (!block) return 1;
  // The count field has 16 bits, so labels past 32,767 are left out.
  size_t n = std::min<size_t>(it->second.size(), 32767);
  block->count = int16_t(n);
  // A set without labels still succeeds, with a count of 0 and a one-entry array.
  block->entries = new (std::nothrow) ValueLabelEntry[n ? n : 1];
  if (!block->entries) {
    delete block;
    return 1;
  }
  // Only the pointers are stored; the label texts stay in the world's table and must not change
  // while the block is in use.
  for (size_t i = 0; i < n; ++i) block->entries[i] = {it->second[i].value, it->second[i].label.c_str()};
  world.labelBlocks.insert(block);
  *result = block;
  return 0;
}

void QUORDE_29(ValueLabelBlock* block) {
  if (!block) return;
  World& world = w();
  // Only a block noted by QUORDE_25 and not yet released is freed; its label texts are not
  // touched.
  if (!world.labelBlocks.erase(block)) {
    world.error("QUORDE 29 of a block that is not live");
    return;
  }
  delete[] block->entries;
  delete block;
}

int16_t QUORDE_26(const char*) { return w().dateOk ? 1 : 0; }
int16_t QUORDE_28(const char*) { return w().dateOk ? 1 : 0; }
int16_t QUORDE_27(int32_t, const char*, int16_t, double* value) {
  World& world = w();
  // The sense is the reverse of 26 and 28: here 1 means failure, there 1 means success. On failure
  // value is not written.
  if (!world.dateOk) return 1;
  if (value) *value = world.yearValue;
  return 0;
}

FontListNode* QUORGRAF_15(int16_t fontKind) {
  World& world = w();
  auto it = world.fonts.find(fontKind);
  if (it == world.fonts.end() || it->second.empty()) return nullptr;
  FontListNode* head = nullptr;
  // tail points at the link to fill next, so nodes keep the table's order and the first one needs
  // no special case.
  FontListNode** tail = &head;
  for (auto& f : it->second) {
    auto* node = new (std::nothrow) FontListNode;
    // When memory runs out the list simply ends early, and the nodes made so far are still
    // returned.
    if (!node) break;
    copyCut(node->name, sizeof node->name, f.name);
    node->number = f.number;
    *tail = node;
    tail = &node->next;
  }
  // Only the head is registered, so QUORGRAF_16 must be given the head and not a later node.
  if (head) world.fontLists.insert(head);
  return head;
}

void QUORGRAF_16(FontListNode* list) {
  if (!list) return;
  World& world = w();
  if (!world.fontLists.erase(list)) {
    world.error("QUORGRAF 16 of a list that is not live");
    return;
  }
  while (list) {
    // The link is read before the node that holds it is deleted.
    FontListNode* next = list->next;
    delete list;
    list = next;
  }
  ++world.fontListsReleased;
}

// ---- hook module --------------------------------------------------------------------------------------------
int16_t QUORTRNB_2(const std::array<int16_t, 10>& words, int32_t proc, int32_t currentDialog) {
  World& world = w();
  // With no hook installed the answer is 0, as in QUORTRNB_3.
  return world.trnb2 ? world.trnb2(words, proc, currentDialog) : 0;
}

int16_t QUORTRNB_3(int32_t proc, int32_t controlId, int32_t event) {
  World& world = w();
  return world.trnb3 ? world.trnb3(proc, controlId, event) : 0;
}

char* QUORTRNB_4(int16_t generatorType) {
  World& world = w();
  if (!world.trnb4) return nullptr;
  std::optional<std::string> text = world.trnb4(generatorType);
  if (!text) return nullptr;
  HEAP heap = 0;
  // The loop does not stop at a match, so the last live heap of this name is used.
  for (size_t h = 0; h < world.heaps.size(); ++h)
    if (world.heaps[h] && world.heaps[h]->name == "DlgSyntax") heap = HEAP(h);
  if (!heap) {
    world.error("QUORTRNB 4 with no syntax heap");
    return nullptr;
  }
  // QUORHEAP_7 takes a 16-bit size. The longest text is therefore 65,534 bytes plus its
  // terminator; a longer one would wrap in the cast and get too small a block.
  if (text->size() + 1 > 65535) return nullptr;
  // The block belongs to the syntax heap, so it is gone when that heap is destroyed, even if the
  // caller never frees it.
  auto* p = static_cast<char*>(QUORHEAP_7(uint16_t(text->size() + 1), heap, "TRNB"));
  if (p) std::memcpy(p, text->c_str(), text->size() + 1);
  return p;
}
