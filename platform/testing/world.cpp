// The testing side of the headless platform: seeding the world, acting as
// the user, and reading back what happened.
#include "platform/testing/world.h"

#include "platform/quorheap.h"
#include "platform/world_state.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace plat::detail;

namespace plat::detail {
// Lets a test arrange, drive and inspect a simulated platform without a real screen. The functions
// keep no state of their own: they work on the one World that w() returns, so what a setup call
// stores there is what the platform side finds later. Setup fills tables, answer queues and
// failure counters. The simulated acts first change a control the way a user would, then pass an
// event to dispatch, which delivers it and runs posted commands before it returns. Queries then
// look at windows and logs. Call reset first, because it replaces what earlier setup stored.
void resetWorld();
}

namespace plat::testing {

namespace {
Window* live(WINDOW win) { return w().win(win); }

// Ends a directory in a separator so that a file name can simply be appended. The style follows
// the path: a backslash anywhere or a colon in second place means DOS, so "C:" becomes "C:\" while
// "/tmp/x" becomes "/tmp/x/". An empty string stays empty, since a lone separator would name the
// root.
std::string withSeparator(const std::string& dir) {
  if (dir.empty()) return dir;
  char last = dir.back();
  if (last == '\\' || last == '/') return dir;
  bool dos = dir.find('\\') != std::string::npos || (dir.size() >= 2 && dir[1] == ':');
  return dir + (dos ? "\\" : "/");
}

// Appends the lines of a file to the vector without clearing it first. The error pointer may be
// null; when it is set, it is written only on failure.
bool readLines(const std::string& path, std::vector<std::string>* lines, std::string* error) {
  // Binary mode keeps the host's own line-end translation out of it, so the carriage return is
  // removed below in the same way on each host.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    // Takes off one carriage return, so CRLF and LF files read alike and a blank CRLF line really
    // becomes empty, which the loaders test for.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines->push_back(line);
  }
  return true;
}
}  // namespace

void reset() { resetWorld(); }

// ---- transcript ------------------------------------------------------------------------------------
void setTranscriptSink(std::function<void(const std::string&)> sink) { w().sink = std::move(sink); }
// Hands out the log itself, not a copy: a kept reference also shows entries added later. Copy it
// to compare the state before and after an act.
const std::vector<std::string>& transcript() { return w().transcript; }
const std::vector<std::string>& errors() { return w().errors; }

std::string quote(const std::string& text) {
  std::string out = "\"";
  // Going through unsigned char matters: with a signed char, bytes from 0x80 up would be negative
  // and pass the test for control characters below. As it is, they are copied unchanged.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          // Octal is padded to three digits because a C octal escape takes at most three, so a
          // digit that follows in the text cannot be read as part of it. Byte 1 followed by "7"
          // gives \0017.
          std::snprintf(buf, sizeof buf, "\\%03o", c);
          out += buf;
        } else {
          out += char(c);
        }
    }
  }
  return out + "\"";
}

// ---- manager module -------------------------------------------------------------------------------------
const std::vector<Message>& messages() { return w().messages; }

// Filters the shared message log by ordinal into a new vector, in the order logged. The result is
// a snapshot, unlike messages(), which refers to the live log.
std::vector<Message> alerts() {
  std::vector<Message> out;
  for (auto& m : w().messages)
    if (m.ordinal == 36 || m.ordinal == 46) out.push_back(m);
  return out;
}
// Ordinals 38 and 42 serve for both notes and questions, so the ordinal alone does not decide; the
// question flag recorded with the message does. A message therefore never shows up both here and
// in questions().
std::vector<Message> notes() {
  std::vector<Message> out;
  for (auto& m : w().messages)
    if (!m.question && (m.ordinal == 38 || m.ordinal == 42)) out.push_back(m);
  return out;
}
std::vector<Message> questions() {
  std::vector<Message> out;
  for (auto& m : w().messages)
    if (m.question) out.push_back(m);
  return out;
}

// Answers not tied to a message number wait in one queue, those given with a number in a queue per
// number. Both are appended to, so several calls line up in call order.
void queueAnswer(int16_t answer) { w().answersAny.push_back(answer); }
void queueAnswer(int16_t message, int16_t answer) { w().answersByNumber[message].push_back(answer); }
void defaultAnswer(int16_t answer) { w().defaultAnswer = answer; }
// Adds up both kinds of queue. A result above zero at the end of a test means that a question the
// script expected was not asked; the default answer is not counted.
size_t unusedAnswers() {
  size_t n = w().answersAny.size();
  for (const auto& [number, queue] : w().answersByNumber) n += queue.size();
  return n;
}

// Can be called repeatedly: asking for a window that is already there keeps its handle, and asking
// for the absence of one that was never made does nothing.
void hostWindow(int16_t kind, bool present) {
  World& world = w();
  auto it = world.hostWindows.find(kind);
  if (present) {
    // An entry in the table is not enough, since the window behind it may have been destroyed
    // meanwhile. In that case a new one is made and the entry overwritten.
    if (it == world.hostWindows.end() || !world.win(it->second)) {
      HWND h = world.newWindow("host", 0);
      world.anyWin(h)->text = "host window " + std::to_string(kind);
      world.hostWindows[kind] = h;
    }
  } else if (it != world.hostWindows.end()) {
    // The window is only marked dead here; reap is called after the table entry is gone, so no
    // entry for this kind is left holding the old handle.
    if (Window* x = world.win(it->second)) x->dead = true;
    world.hostWindows.erase(it);
    world.reap();
  }
}

void refuseRegistration(bool refuse) { w().refuseRegistration = refuse; }
void refuseRegistrationOf(int16_t dialogId) { w().refusedRegistrations.insert(dialogId); }
const std::map<WINDOW, int16_t>& registered() { return w().registered; }
void shuttingDown(bool on) { w().shuttingDown = on; }
void request47Result(int32_t result) { w().request47 = result; }
const std::vector<Request>& requests() { return w().requests; }

// Replaces the whole set instead of adding to it, so an empty vector turns double-byte handling
// off. Zero is skipped, because a terminator taken for a lead byte would make text routines run
// past the end of a string.
void leadBytes(const std::vector<uint8_t>& bytes) {
  World& world = w();
  std::fill(std::begin(world.leadByte), std::end(world.leadByte), false);
  for (uint8_t b : bytes)
    if (b) world.leadByte[b] = true;
}

int beeps() { return w().beeps; }

// The caption is stored in the world as well as put on the frame, so it is kept even when there is
// no live frame window at the moment.
void hostWindowCaption(const std::string& caption) {
  World& world = w();
  world.frameCaption = caption;
  if (Window* f = world.win(world.frame)) f->text = caption;
}
HWND frameWindow() { return w().frame; }
const std::vector<int32_t>& helpShown() { return w().help; }
const std::vector<std::string>& textsShown() { return w().shownTexts; }
void saveOfferAnswer(int16_t answer) { w().saveOffer = answer; }
const std::vector<int16_t>& applicationEnables() { return w().appEnable; }
void formatCheck(std::function<int16_t(int, const std::string&)> fn) { w().formatCheck = std::move(fn); }
void pathClass(std::function<int16_t(const std::string&)> fn) { w().pathClass = std::move(fn); }
void charClass(std::function<bool(int, int16_t)> fn) { w().charClass = std::move(fn); }

// ---- engine link -------------------------------------------------------------------------------------
const std::vector<Submission>& submitted() { return w().submitted; }
void submitResult(int16_t result) { w().submitResult = result; }
void engineReady(bool ready) { w().ready = ready; }
void engineBusy(bool busy) { w().busy = busy; }
void dialogState(int32_t result) { w().dialogState = result; }
const std::vector<int32_t>& dialogStatesLeft() { return w().leftStates; }
int bracketDepth() { return w().bracketDepth; }
int bracketsOpened() { return w().bracketsOpened; }

// An empty argument leaves that directory as it is, so one can be changed without knowing the
// others. The rest get a closing separator from withSeparator.
void directories(const std::string& cbfDir, const std::string& moduleDir, const std::string& tempDir) {
  World& world = w();
  if (!cbfDir.empty()) world.cbfDir = withSeparator(cbfDir);
  if (!moduleDir.empty()) world.moduleDir = withSeparator(moduleDir);
  if (!tempDir.empty()) world.tempDir = withSeparator(tempDir);
}

// A setting holds either text or a number. Each overload erases the other kind under the same key;
// without that, settingText, which looks for text first, would go on returning an old text after a
// number was set.
void setting(int16_t section, int16_t item, const std::string& text) {
  w().textSettings[{section, item}] = text;
  w().numberSettings.erase({section, item});
}
void setting(int16_t section, int16_t item, int16_t number) {
  w().numberSettings[{section, item}] = number;
  w().textSettings.erase({section, item});
}
// Stored under the upper-case name, so two spellings that differ only in case are one setting and
// the later value wins.
void namedSetting(const std::string& name, int16_t value) { w().namedSettings[plat::detail::upper(name)] = value; }
// Returns a number in decimal form, so a caller need not know which kind was stored. No value at
// all means the setting was not made, which differs from a setting with empty text.
std::optional<std::string> settingText(int16_t section, int16_t item) {
  World& world = w();
  auto it = world.textSettings.find({section, item});
  if (it != world.textSettings.end()) return it->second;
  auto n = world.numberSettings.find({section, item});
  if (n != world.numberSettings.end()) return std::to_string(n->second);
  return std::nullopt;
}
const std::vector<SettingWrite>& settingWrites() { return w().settingWrites; }
void builtInText(int16_t number, const std::string& text) { w().builtIn[number] = text; }

// The name index gives 1-based positions: the size after the push is the position of the new
// variable, so the first one is 1. The entry is made from the name after it was cut, so index and
// descriptor agree. Once the index is marked stale, nothing is added to it here.
void addVariable(const VarDescriptor& d) {
  World& world = w();
  world.vars.push_back(d);
  // a name that fills its whole field is cut to end inside it
  VarDescriptor& kept = world.vars.back();
  kept.name[sizeof kept.name - 1] = '\0';
  if (!world.varIndexStale) world.varIndex.emplace(plat::detail::upper(kept.name), int32_t(world.vars.size()));
}

// Completes a copy of the descriptor and passes it to the simpler overload, so the caller's own
// descriptor stays untouched.
void addVariable(const VarDescriptor& d, const std::string& label, const std::vector<ValueLabel>& labels) {
  World& world = w();
  VarDescriptor copy = d;
  if (!label.empty()) {
    // The descriptor holds only a pointer to the label, so the text must be stored in the world
    // and the pointer taken from the stored string, not from the argument, which may end with the
    // call. clearVariables drops variables and labels together for the same reason.
    world.varLabels.push_back(label);
    copy.label = world.varLabels.back().c_str();
  }
  if (!labels.empty()) {
    // A reference of zero is replaced by the position the variable is about to take: with two
    // variables present it becomes 3. A reference set by the caller is kept, and the labels given
    // here then replace those already stored under it.
    if (copy.valueLabelRef == 0) copy.valueLabelRef = int32_t(world.vars.size()) + 1;
    copy.valueLabelCount = int32_t(labels.size());
    world.valueLabels[copy.valueLabelRef] = labels;
  }
  addVariable(copy);
}

void clearVariables() {
  World& world = w();
  world.vars.clear();
  world.varIndex.clear();
  world.varIndexStale = false;
  world.varLabels.clear();
  world.valueLabels.clear();
}

// Overwrites the descriptor in place, so the positions of the other variables do not change. The
// name may have changed, though, and the index could still list the old one, so it is marked
// stale.
bool changeVariable(int32_t index, const VarDescriptor& d) {
  World& world = w();
  if (index < 1 || size_t(index) > world.vars.size()) return false;
  VarDescriptor& kept = world.vars[size_t(index) - 1];
  kept = d;
  kept.name[sizeof kept.name - 1] = '\0';
  world.varIndexStale = true;
  return true;
}

bool deleteVariables(int32_t first, int32_t last) {
  World& world = w();
  // The order of the tests matters: first is at least 1 and last is not below it, so last is
  // positive when it is cast to the unsigned type for the size test.
  if (first < 1 || first > last || size_t(last) > world.vars.size()) return false;
  // Turns the 1-based inclusive range into a zero-based start and the position past the end:
  // variables 2 to 4 become 1 and 4. Later variables move down, so the positions in the name index
  // no longer hold.
  world.vars.erase(size_t(first - 1), size_t(last));
  world.varIndexStale = true;
  return true;
}

int liveDescriptorCopies() { return int(w().descriptorCopies.size()); }
const std::vector<std::array<int32_t, 5>>& setsNotified() { return w().setsNotified; }
const std::vector<std::string>& pasted() { return w().pasted; }
const std::vector<std::string>& forward() { return w().forward; }
const std::vector<int16_t>& forwardArguments() { return w().forwardArguments; }
int liveValueLabelBlocks() { return int(w().labelBlocks.size()); }
int openDataEditorHandles() { return int(w().deHandles.size()); }
void yearValue(double year, bool ok) {
  w().yearValue = year;
  w().dateOk = ok;
}
void fonts(int16_t kind, const std::vector<Font>& list) { w().fonts[kind] = list; }
int liveFontLists() { return int(w().fontLists.size()); }
void trnbHook2(std::function<int16_t(const std::array<int16_t, 10>&, int32_t, int32_t)> fn) { w().trnb2 = std::move(fn); }
void trnbHook3(std::function<int16_t(int32_t, int32_t, int32_t)> fn) { w().trnb3 = std::move(fn); }
void trnbHook4(std::function<std::optional<std::string>(int16_t)> fn) { w().trnb4 = std::move(fn); }

// ---- heaps ----------------------------------------------------------------------------------------------
int liveBlocks(const std::string& heapName) {
  int n = 0;
  for (const auto& heap : w().heaps)
    if (heap && heap->name == heapName) n += int(heap->blocks.size());
  return n;
}
bool heapExists(const std::string& heapName) {
  for (const auto& heap : w().heaps)
    if (heap && heap->name == heapName) return true;
  return false;
}
int liveHeaps() {
  int n = 0;
  for (const auto& heap : w().heaps) n += heap ? 1 : 0;
  return n;
}
// The counter restarts at zero, which makes nth count from this call and not from the start of the
// world. The three functions below do the same, each with a counter of its own, so the failures
// can be set up independently.
void failAllocation(int nth) {
  World& world = w();
  world.allocCount = 0;
  world.failAllocAt = nth;
}
void failRMalloc(int nth) {
  World& world = w();
  world.rmallocCount = 0;
  world.failRMallocAt = nth;
}
void failSlist(int nth) {
  World& world = w();
  world.slistCount = 0;
  world.failSlistAt = nth;
}
void failHeapCreation(int nth) {
  World& world = w();
  world.heapCount = 0;
  world.failHeapAt = nth;
}
int livePlainBlocks() { return int(w().store.plainLive); }

// ---- resources ---------------------------------------------------------------------------------------------
void resourceString(int32_t number, const std::string& text) { w().strings[number] = text; }

// Parses the whole file into a local map and stores it only at the end, so a bad line leaves the
// world's strings as they were. On success the file is merged in: other numbers keep their text,
// and within the file the last line for a number wins.
bool loadStrings(const std::string& path, std::string* error) {
  std::vector<std::string> lines;
  if (!readLines(path, &lines, error)) return false;
  std::map<int32_t, std::string> read;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty()) continue;
    size_t tab = line.find('\t');
    std::string number = line.substr(0, tab);
    char* end = nullptr;
    long n = number.empty() ? 0 : std::strtol(number.c_str(), &end, 10);
    // The order of the tests is needed: for an empty number strtol was not called and end is still
    // null, so it must not be read. A nonzero *end means something follows the digits, as in
    // "12x". The range test comes before the value is narrowed to 32 bits.
    if (tab == std::string::npos || number.empty() || *end || n < INT32_MIN || n > INT32_MAX) {
      if (error) *error = path + ":" + std::to_string(i + 1) + ": expected NUMBER<TAB>TEXT";
      return false;
    }
    std::string text;
    // Only the first tab separates, so further tabs belong to the text.
    for (size_t k = tab + 1; k < line.size(); ++k) {
      char c = line[k];
      // A backslash as the very last character has nothing to escape and is kept as it is.
      // Otherwise it takes the next character with it: the text a\tb written with a backslash and
      // a t becomes a, a tab and b, and any escape but t, n and backslash rejects the file.
      if (c == '\\' && k + 1 < line.size()) {
        char e = line[++k];
        if (e == 't') text += '\t';
        else if (e == 'n') text += '\n';
        else if (e == '\\') text += '\\';
        else {
          if (error) *error = path + ":" + std::to_string(i + 1) + ": unknown escape \\" + std::string(1, e);
          return false;
        }
      } else {
        text += c;
      }
    }
    read[int32_t(n)] = text;
  }
  for (auto& [n, t] : read) w().strings[n] = t;
  return true;
}

void dialogTemplate(int32_t id, const std::vector<ControlTemplate>& controls, const std::string& title) {
  w().templates[id] = {controls, title};
}
void setTemplateProvider(std::function<std::optional<std::vector<ControlTemplate>>(int32_t)> provider) {
  w().templateProvider = std::move(provider);
}
void refuseDialog(int32_t resourceId) { w().refusedDialogs.insert(resourceId); }
void notifyTextChanges(bool on) { w().notifyTextChanges = on; }

// ---- WIN.INI and files ---------------------------------------------------------------------------------------
void winIni(const std::string& section, const std::string& key, const std::string& value) {
  // Section and key are stored in lower case, which makes entries differing only in case the same
  // one. The value keeps its case.
  w().winIni[plat::detail::lower(section)][plat::detail::lower(key)] = value;
}

// Entries go in one by one through winIni, so the file adds to what is already there and a
// repeated key takes its last value. Only an unreadable file gives false.
bool loadWinIni(const std::string& path, std::string* error) {
  std::vector<std::string> lines;
  if (!readLines(path, &lines, error)) return false;
  auto trim = [](std::string s) {
    size_t a = s.find_first_not_of(" \t");
    size_t b = s.find_last_not_of(" \t");
    // A string of nothing but blanks has no first position, and the subtraction would be
    // meaningless for it, so it is answered first.
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
  };
  std::string section;
  for (const std::string& raw : lines) {
    std::string line = trim(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      size_t close = line.find(']');
      // Text after the closing bracket is dropped, and without one the rest of the line is the
      // name. For "[Fonts]" the bracket is at 6, so 5 characters are taken from position 1.
      section = trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      continue;
    }
    // The first equals sign separates, so a value may contain more of them: "a = b=c" gives key
    // "a" and value "b=c".
    size_t eq = line.find('=');
    if (eq == std::string::npos || section.empty()) continue;  // ignored, as the host system does
    winIni(section, trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
  }
  return true;
}

std::string sandbox() { return w().sandbox; }
std::string sandboxError() { return w().sandboxError; }
std::string hostPath(const std::string& path) { return mapPath(path); }

// Makes the parent directories first, so a test can name a nested path at once. It writes with a
// plain stream and not through plat_fopen, so the limit of failWriteAfter does not apply to it.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string host = mapPath(path);
  std::error_code ec;
  fs::create_directories(fs::path(host).parent_path(), ec);
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A directory of that name does not count. The overload with an error code is used so that an
// unusable path gives false and does not throw.
bool fileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(mapPath(path), ec);
}

void failReadAfter(int64_t bytes) { w().readBudget = bytes; }
void failWriteAfter(int64_t bytes) { w().writeBudget = bytes; }
const std::vector<std::string>& deletedFiles() { return w().deleted; }
void setTicks(uint32_t now, uint32_t step) {
  w().tick = now;
  w().tickStep = step;
}

// ---- menus --------------------------------------------------------------------------------------------------
namespace {
// Builds a menu from its description, depth first. An item with children counts as a pop-up even
// without the flag; the flag is needed only for a pop-up that is empty, which would otherwise
// become a separator because its id is 0.
void fill(HMENU menu, const std::vector<MenuItem>& items) {
  for (const MenuItem& item : items) {
    if (item.isPopup || !item.popup.empty()) {
      HMENU sub = CreatePopupMenu();
      fill(sub, item.popup);
      // For a pop-up, AppendMenu takes the handle of the submenu where a plain item has its id.
      AppendMenu(menu, MF_POPUP, uint32_t(sub), item.text.c_str());
    } else if (item.id == 0) {
      AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenu(menu, MF_STRING, item.id, item.text.c_str());
    }
  }
}

// Flattens a menu into its commands in display order: a pop-up adds its contents but no entry of
// its own, and separators are left out. The depth limit ends the recursion even if a menu should
// contain itself.
void walk(HMENU menu, std::vector<MenuState>* out, int depth = 0) {
  int32_t n = GetMenuItemCount(menu);
  for (int32_t i = 0; i < n && depth < 32; ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      walk(sub, out, depth + 1);
      continue;
    }
    uint32_t id = GetMenuItemID(menu, i);
    if (id == 0) continue;
    uint32_t state = GetMenuState(menu, uint32_t(i), MF_BYPOSITION);
    out->push_back({id, (state & MF_GRAYED) != 0});
  }
}

// Keeps the nesting that walk drops, and gives separators the id 0, so the result has the same
// form as the input of frameMenu and can be compared with it. An unknown handle gives an empty
// list.
std::vector<MenuItem> tree(HMENU menu, int depth = 0) {
  std::vector<MenuItem> out;
  auto it = w().menus.find(menu);
  if (it == w().menus.end() || depth > 32) return out;
  for (const MenuEntry& e : it->second.items) {
    MenuItem item;
    item.text = e.text;
    if (e.popup) {
      item.isPopup = true;
      item.popup = tree(e.popup, depth + 1);
    } else {
      item.id = e.separator ? 0 : e.id;
    }
    out.push_back(std::move(item));
  }
  return out;
}
}  // namespace

void frameMenu(const std::vector<MenuItem>& popups) {
  World& world = w();
  Window* f = world.win(world.frame);
  // The old menu is destroyed before its handle is overwritten, since the frame holds the handle
  // needed to do so.
  if (f->menu) DestroyMenu(f->menu);
  f->menu = CreateMenu();
  fill(f->menu, popups);
}

std::vector<MenuItem> defaultFrameMenu() {
  auto item = [](uint32_t id) { return MenuItem{id, "Command " + std::to_string(id), {}, false}; };
  auto popup = [](const std::string& text, std::vector<MenuItem> items) {
    return MenuItem{0, text, std::move(items), true};
  };
  // Items first..last, with a separator after every `group` items.
  auto range = [&](uint32_t first, uint32_t last, uint32_t group) {
    std::vector<MenuItem> items;
    for (uint32_t id = first; id <= last; ++id) {
      items.push_back(item(id));
      // No separator follows the last item, even when it completes a group. range(101, 130, 6)
      // puts them after 106, 112, 118 and 124 but not after 130: 30 commands and 4 separators. A
      // group of 0 gives none and also avoids the division by zero.
      if (group && (id - first + 1) % group == 0 && id != last) items.push_back(MenuItem{});
    }
    return items;
  };
  std::vector<MenuItem> stats = {
      popup("Summarize", range(191, 205, 5)),     popup("Compare Means", range(206, 215, 5)),
      popup("Correlate", range(216, 225, 5)),     popup("Regression", range(226, 245, 5)),
      popup("Classify", range(246, 255, 5)),      popup("Data Reduction", range(256, 265, 5)),
      popup("Nonparametric Tests", range(266, 280, 5)), popup("Time Series", range(281, 290, 5))};
  std::vector<MenuItem> file = range(101, 130, 6);
  std::vector<MenuItem> utilities = range(331, 350, 5);
  utilities.push_back(MenuItem{});
  utilities.push_back(item(10101));
  return {popup("File", file),
          popup("Data", range(131, 160, 6)),
          popup("Transform", range(161, 190, 6)),
          popup("Statistics", stats),
          popup("Graphs", range(291, 330, 8)),
          popup("Utilities", utilities)};
}

std::vector<MenuState> menuItems() {
  std::vector<MenuState> out;
  World& world = w();
  if (Window* f = world.win(world.frame)) walk(f->menu, &out);
  return out;
}

std::vector<MenuItem> menuTree() {
  World& world = w();
  Window* f = world.win(world.frame);
  return f ? tree(f->menu) : std::vector<MenuItem>{};
}

int drawMenuBarCount() { return w().drawMenuBar; }

std::vector<MenuState> systemMenuItems(HWND win) {
  std::vector<MenuState> out;
  Window* x = live(win);
  if (x && x->sysMenu) walk(x->sysMenu, &out);
  return out;
}

// ---- windows -------------------------------------------------------------------------------------------------
std::vector<WINDOW> openDialogs() {
  std::vector<WINDOW> out;
  for (auto& [id, x] : w().windows)
    if (x->isDialog && !x->dead) out.push_back(id);
  return out;
}

WINDOW dialogWindow(int32_t resourceId) {
  for (auto& [id, x] : w().windows)
    if (x->isDialog && !x->dead && x->resourceId == resourceId) return id;
  return 0;
}

// Looks the handle up with anyWin, not with live as its neighbours do, so the answer does not
// depend on the window still being alive. Zero stands for a window that is unknown or no dialog.
int32_t dialogResource(WINDOW dialog) {
  Window* x = w().anyWin(dialog);
  return x && x->isDialog ? x->resourceId : 0;
}

bool windowAlive(WINDOW win) { return live(win) != nullptr; }
bool modal(WINDOW dialog) {
  const Window* x = live(dialog);
  return x != nullptr && x->isDialog && x->modal;
}
CtlClass controlClass(WINDOW win) {
  const Window* x = live(win);
  return x != nullptr ? x->ctlClass : CtlClass::None;
}

std::vector<std::string> listLines(WINDOW win) {
  std::vector<std::string> out;
  if (Window* x = live(win)) x->lines.forEach([&](size_t, Line& l) { out.push_back(l.text.str()); });
  return out;
}

// Indexes are zero-based. A combo box has at most one choice, kept in curSel with a negative value
// for none, while a list box marks each line by itself, so the two are read in different ways.
std::vector<int32_t> listSelection(WINDOW win) {
  std::vector<int32_t> out;
  Window* x = live(win);
  if (!x) return out;
  if (x->cls == "COMBOBOX") {
    if (x->curSel >= 0) out.push_back(x->curSel);
    return out;
  }
  x->lines.forEach([&](size_t i, Line& l) {
    if (l.selected) out.push_back(int32_t(i));
  });
  return out;
}

bool checked(WINDOW win) {
  Window* x = live(win);
  return x && x->check != 0;
}
bool enabled(WINDOW win) {
  Window* x = live(win);
  return x && x->enabled;
}
bool visible(WINDOW win) { return IsWindowVisible(win) != 0; }
std::string text(WINDOW win) {
  Window* x = live(win);
  return x ? x->text : "";
}
HWND focus() { return w().focus; }
// The order can still hold handles of windows that are gone, so the first live one is the front
// window, not simply the first entry.
WINDOW frontWindow() {
  World& world = w();
  for (HWND h : world.zOrder)
    if (world.win(h)) return h;
  return 0;
}
std::vector<WINDOW> zOrder() {
  std::vector<WINDOW> out;
  for (HWND h : w().zOrder)
    if (w().win(h)) out.push_back(h);
  return out;
}

void pump() {
  DispatchScope scope;
  pumpPosted();
}

void pushModalStep(std::function<void()> step) { w().modalSteps.push_back(std::move(step)); }
int xvtNotes() { return w().xvtNotes; }
int liveSlists() { return w().liveSlists; }

void listCapacity(WINDOW win, int32_t lines) {
  if (Window* x = live(win)) x->capacity = lines;
}
int32_t listTopIndex(WINDOW win) {
  Window* x = live(win);
  return x ? x->topIndex : 0;
}
int32_t listCaret(WINDOW win) {
  Window* x = live(win);
  return x ? x->caret : 0;
}
int listSuspendDepth(WINDOW win) {
  Window* x = live(win);
  return x ? x->suspend : 0;
}
Selection editSelection(WINDOW win) {
  Window* x = live(win);
  return x ? Selection{x->selStart, x->selEnd} : Selection{0, 0};
}
int32_t controlId(WINDOW win) {
  Window* x = live(win);
  return x ? x->ctlId : 0;
}
std::string windowClass(HWND win) {
  Window* x = live(win);
  return x ? x->cls : "";
}
uint32_t windowStyle(HWND win) {
  Window* x = live(win);
  return x ? x->style : 0;
}
long appData(WINDOW win) { return GET_APP_DATA(win); }
HWND capture() { return w().capture; }
HCURSOR cursor() { return w().cursor; }
int invalidations(HWND win) {
  Window* x = live(win);
  return x ? x->invalidated : 0;
}
void caretPos(POINT p) { w().caretOverride = p; }
// The world remembers the last window that took the caret; if that one is gone, the answer is 0
// and not a stale handle.
HWND caretWindow() { return live(w().caretWin) ? w().caretWin : 0; }
Invalidation lastInvalidation(HWND win) {
  Window* x = live(win);
  return x ? Invalidation{x->lastInvalid, x->lastErase} : Invalidation{};
}
int validations(HWND win) {
  Window* x = live(win);
  return x ? x->validated : 0;
}
RECT lastValidation(HWND win) {
  Window* x = live(win);
  return x ? x->lastValid : RECT{};
}
WNDPROC windowProc(HWND win) {
  Window* x = live(win);
  return x ? x->proc : nullptr;
}
WNDPROC classProc(HWND win) {
  Window* x = live(win);
  return x ? x->classProc : nullptr;
}

// ---- simulated user acts ------------------------------------------------------------------------------------------
long dispatch(WINDOW dialog, EVENT ev) {
  long r;
  {
    DispatchScope scope;
    r = deliver(dialog, ev);
    pumpPosted();
  }
  return r;
}

namespace {
// The class is filled in only when the dialog has such a control. An id without one still gives a
// valid event, which systemCommand relies on for its menu commands.
EVENT controlEvent(WINDOW dialog, int32_t id) {
  EVENT ev;
  ev.type = E_CONTROL;
  ev.ctl.id = int16_t(id);
  if (Window* c = live(GET_CTL_WINDOW(dialog, id))) ev.ctl.cls = c->ctlClass;
  return ev;
}
}  // namespace

// The control changes before the event goes out, so a handler that asks for the state finds the
// new one, as with a real button.
long click(WINDOW dialog, int32_t id) {
  if (Window* c = live(GET_CTL_WINDOW(dialog, id))) {
    // The low four bits of the style hold the button kind. Plain BS_CHECKBOX and BS_RADIOBUTTON
    // controls do not change by themselves, so they are left for the handler to set.
    uint32_t kind = c->style & 0xF;
    if (c->ctlClass == CtlClass::CheckBox && kind != BS_CHECKBOX) c->check = c->check ? 0 : 1;
    if (c->ctlClass == CtlClass::Radio && kind != BS_RADIOBUTTON) {
      // auto radio buttons: the group runs from the previous WS_GROUP button to the next
      Window* d = live(dialog);
      if (d) {
        auto& kids = d->children;
        auto at = std::find(kids.begin(), kids.end(), c->id);
        auto first = at;
        while (first != kids.begin() && !(w().anyWin(*first)->style & WS_GROUP)) --first;
        // Clears the group from its first button up to the next one with WS_GROUP. With A and D
        // carrying that style among A, B, C, D, a click on C clears A, B and C and stops at D. The
        // first button is exempt from the stop test because it normally carries the style itself.
        for (auto it = first; it != kids.end(); ++it) {
          Window* k = w().win(*it);
          if (!k) continue;
          if (it != first && (k->style & WS_GROUP)) break;
          if (k->ctlClass == CtlClass::Radio) k->check = 0;
        }
      }
      // Must come after the loop, which clears the clicked button along with the others in its
      // group.
      c->check = 1;
    }
  }
  return dispatch(dialog, controlEvent(dialog, id));
}

// The text is replaced as a whole and reported by one event, not one per character. The selection
// collapses to the end, where typing would leave the caret.
long typeText(WINDOW dialog, int32_t id, const std::string& t) {
  if (Window* c = live(GET_CTL_WINDOW(dialog, id))) {
    c->text = t;
    c->selStart = c->selEnd = int32_t(t.size());
  }
  return dispatch(dialog, controlEvent(dialog, id));
}

// Only gaining moves the focus, and before the event is sent. For a loss the handler is told, but
// the world's focus stays where it was; focus another control to move it.
long focusControl(WINDOW dialog, int32_t id, bool gained) {
  WINDOW c = GET_CTL_WINDOW(dialog, id);
  if (gained && c) SetFocus(c);
  EVENT ev = controlEvent(dialog, id);
  ev.ctl.edit.focusChange = true;
  ev.ctl.edit.gained = gained;
  return dispatch(dialog, ev);
}

// Index -1 addresses all lines, so the old selection is cleared before the new lines are marked.
// The handler gets a single event with the final selection in place.
long selectLines(WINDOW dialog, int32_t id, const std::vector<int32_t>& lines) {
  if (Window* c = live(GET_CTL_WINDOW(dialog, id))) {
    selectLine(*c, -1, false);
    for (int32_t i : lines) selectLine(*c, i, true);
  }
  return dispatch(dialog, controlEvent(dialog, id));
}

long addSelectedLine(WINDOW dialog, int32_t id, int32_t line) {
  if (Window* c = live(GET_CTL_WINDOW(dialog, id))) selectLine(*c, line, true);
  return dispatch(dialog, controlEvent(dialog, id));
}

// The line becomes the only selected one before the event is sent, so the handler can read the
// selection to find what was double-clicked. No separate single-click event comes first.
long doubleClick(WINDOW dialog, int32_t id, int32_t line) {
  if (Window* c = live(GET_CTL_WINDOW(dialog, id))) {
    selectLine(*c, -1, false);
    selectLine(*c, line, true);
  }
  EVENT ev = controlEvent(dialog, id);
  ev.ctl.list.dblClick = true;
  return dispatch(dialog, ev);
}

// An index outside the list, such as 3 in a list of three items, clears the choice. The event is
// sent in that case too.
long chooseItem(WINDOW dialog, int32_t id, int32_t item) {
  if (Window* c = live(GET_CTL_WINDOW(dialog, id)))
    c->curSel = item >= 0 && size_t(item) < c->lines.size() ? item : -1;
  return dispatch(dialog, controlEvent(dialog, id));
}

// Only asks: the handler receives E_CLOSE and decides whether the dialog goes away, so check
// windowAlive afterwards.
long closeBox(WINDOW dialog) {
  EVENT ev;
  ev.type = E_CLOSE;
  return dispatch(dialog, ev);
}

// The dialog is brought to the front before it hears of the focus, so a handler that looks at the
// window order finds itself there.
long activate(WINDOW dialog) {
  SET_FRONT_WINDOW(dialog);
  EVENT ev;
  ev.type = E_FOCUS;
  ev.focus.gained = true;
  return dispatch(dialog, ev);
}

long systemCommand(WINDOW dialog, uint32_t command) {
  return dispatch(dialog, controlEvent(dialog, int32_t(command)));
}

// ---- painting ----------------------------------------------------------------------------------------------------------
const std::vector<DrawCall>& drawing() { return w().drawing; }
void clearDrawing() { w().drawing.clear(); }
int liveGdiObjects() {
  int n = 0;
  for (auto& [id, o] : w().gdi)
    if (!o.stock) ++n;
  return n;
}
int openDeviceContexts() { return int(w().dcs.size()); }
void textMetrics(int32_t charWidth, int32_t charHeight) {
  w().charWidth = charWidth;
  w().charHeight = charHeight;
}
void sysColor(int32_t index, COLORREF color) { w().sysColors[index] = color; }

// ---- modules -----------------------------------------------------------------------------------------------------------
void addModule(const std::string& fileName, const std::map<std::string, ModuleEntry>& entries) {
  World& world = w();
  std::string base = plat::detail::upper(fs::path(fileName).filename().string());
  world.modules[base].fileName = base;
  world.modules[base].entries = entries;
  world.missingModules.erase(base);
}
// Sets only the name and the code, creating the record if needed, so entries already given by
// addModule are kept.
void moduleLoadError(const std::string& fileName, int32_t code) {
  World& world = w();
  std::string base = plat::detail::upper(fs::path(fileName).filename().string());
  world.modules[base].fileName = base;
  world.modules[base].loadError = code;
}
// Only puts a mark on the name; a record made by addModule stays in the table.
void missingModule(const std::string& fileName) {
  w().missingModules.insert(plat::detail::upper(fs::path(fileName).filename().string()));
}
const std::vector<ModuleCall>& moduleCalls() { return w().moduleCalls; }
int freedModules() { return w().freedModules; }

}  // namespace plat::testing
