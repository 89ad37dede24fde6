// Manager module QUORMGR: alerts, notes and questions with scripted answers,
// host windows and requests, window registration, file and format queries,
// and the text routines, which step over double-byte characters through the
// world's lead-byte table.
#include "platform/quormgr.h"

#include "platform/quorxvtw.h"
#include "platform/testing/world.h"
#include "platform/world_state.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;
using namespace plat::detail;

namespace {

// Texts are quoted and numbers are not, so the number 5 and the text "5" can be told apart in the
// log.
std::string argText(const PlatArg& a) {
  if (auto* i = std::get_if<int64_t>(&a)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&a)) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", *d);
    return buf;
  }
  return plat::testing::quote(std::get<std::string>(a));
}

// The parameter is unsigned so that bytes from 0x80 up give a valid index, not a negative one.
bool isLead(unsigned char c) { return w().leadByte[c]; }

// Byte length of the character at p (1 or 2; 0 at the end).
size_t charLen(const char* p) {
  if (!*p) return 0;
  // A lead byte with only the terminator after it counts as one byte; otherwise a walk through the
  // text would step over its end.
  if (isLead(static_cast<unsigned char>(*p)) && p[1]) return 2;
  return 1;
}

}  // namespace

// ---- messages --------------------------------------------------------------------------------
int16_t QUORMGR_msg(int ordinal, int16_t message, int16_t a, int16_t b, PlatArgs args) {
  World& world = w();
  plat::testing::Message m;
  m.ordinal = ordinal;
  m.number = message;
  m.a = a;
  m.b = b;
  m.args = std::move(args);
  // Whether the user is asked depends on the routine and its arguments: 42 with a = 1 and b = 1 is
  // a question, 42 with a = 1 and b = 0 is a note.
  m.question = ordinal == 34 || (ordinal == 38 && a == 1) || (ordinal == 42 && a == 1 && b == 1);
  std::string kind = "alert";
  if (m.question) {
    kind = "question";
    auto q = world.answersByNumber.find(message);
    // Answers queued for this message number go first, then the general queue, then the default,
    // which is not used up. With {2} queued for message 7, {1} in the general queue and a default
    // of 3, asking message 7 three times gives 2, 1, 3.
    if (q != world.answersByNumber.end() && !q->second.empty()) {
      m.answer = q->second.front();
      q->second.pop_front();
    } else if (!world.answersAny.empty()) {
      m.answer = world.answersAny.front();
      world.answersAny.pop_front();
    } else {
      m.answer = world.defaultAnswer;
    }
  } else {
    if (ordinal == 38 || ordinal == 42) kind = "note";
    m.answer = 1;  // the OK button
  }
  // The log text is built before m is moved into the list, since the move empties its arguments.
  std::string text = kind + " " + std::to_string(message);
  for (const PlatArg& arg : m.args) text += " " + argText(arg);
  if (m.question) text += " -> " + std::to_string(m.answer);
  int16_t answer = m.answer;
  world.messages.push_back(std::move(m));
  world.line(text);
  return answer;
}

void QUORMGR_31() {
  World& world = w();
  plat::testing::Message m;
  m.ordinal = 31;
  world.messages.push_back(m);
  world.line("outofmemory");
}

void QUORMGR_19(const char* text, int32_t) {
  World& world = w();
  world.shownTexts.push_back(text ? text : "");
  world.line("shown " + plat::testing::quote(world.shownTexts.back()));
}

void QUORMGR_25(int16_t, int32_t helpTopic) { w().help.push_back(helpTopic); }

int16_t QUORMGR_40() { return w().saveOffer; }

void QUORMGR_68() { w().requests.push_back({68, 0, 0, {}}); }

void QUORMGR_109(int16_t enable) { w().appEnable.push_back(enable); }

// ---- host windows and requests -------------------------------------------------------------------
HWND QUORMGR_32(int16_t kind) {
  World& world = w();
  auto it = world.hostWindows.find(kind);
  // A window that was registered as a host but no longer exists also gives 0.
  if (it == world.hostWindows.end() || !world.win(it->second)) return 0;
  return it->second;
}

void QUORMGR_43(WINDOW win, int16_t command) {
  World& world = w();
  world.requests.push_back({43, win, command, {}});
  // The command is not carried out here; besides being recorded it waits in the posted queue.
  PostedItem item;
  item.kind = PostedItem::Command;
  item.win = win;
  item.command = command;
  world.posted.push_back(item);
}

namespace {
void recordBlock(int ordinal, HWND target, int16_t request, int16_t length, const void* block) {
  std::vector<uint8_t> bytes;
  // The bytes are copied so that the record does not depend on the caller's block after the call.
  // A null block or a length of 0 or less still leaves a record, with no bytes.
  if (block && length > 0) {
    auto* p = static_cast<const uint8_t*>(block);
    bytes.assign(p, p + length);
  }
  w().requests.push_back({ordinal, target, request, std::move(bytes)});
}

// The request block of 47 is two words; the call passes no length, so those
// four bytes are what the request records.
constexpr int16_t kRequest47Block = 4;
}  // namespace

int32_t QUORMGR_47(HWND win, const void* block, int16_t, int16_t) {
  recordBlock(47, win, 0, kRequest47Block, block);
  return w().request47;
}

void QUORMGR_50(HWND target, int16_t request, int16_t length, const void* block, HWND) {
  recordBlock(50, target, request, length, block);
}
void QUORMGR_52(HWND target, int16_t request, int16_t length, const void* block, HWND) {
  recordBlock(52, target, request, length, block);
}

int16_t QUORMGR_69(WINDOW dialog, int16_t, int16_t dialogId) {
  World& world = w();
  // Registration can be refused for all dialogs or for single dialog ids; a refused dialog is not
  // entered in the table.
  if (world.refuseRegistration || world.refusedRegistrations.count(dialogId)) return 0;
  world.registered[dialog] = dialogId;
  return 1;
}

void QUORMGR_72(WINDOW dialog) { w().registered.erase(dialog); }

int16_t QUORMGR_71() { return w().shuttingDown ? 1 : 0; }

void QUORMGR_41(WINDOW dialog, int16_t id, int16_t first, int16_t last) {
  World& world = w();
  Window* d = world.win(dialog);
  if (!d) return;
  // Works as a radio group: with first 10, last 12 and id 11, control 11 is checked and 10 and 12
  // are cleared. Children outside the range keep their state, and an id outside it clears the
  // whole group.
  for (HWND c : d->children)
    if (Window* cw = world.win(c); cw && cw->ctlId >= first && cw->ctlId <= last)
      cw->check = cw->ctlId == id ? 1 : 0;
}

void QUORMGR_20(WINDOW dialog, int16_t controlId, int16_t) {
  // A control that does not exist leaves the focus where it is.
  if (WINDOW c = GET_CTL_WINDOW(dialog, controlId)) SetFocus(c);
}

HWND QUORMGR_110() { return w().frame; }

// ---- file and format queries -------------------------------------------------------------------------
int16_t QUORMGR_format(int ordinal, const char* path) {
  World& world = w();
  // An installed check decides alone and receives an empty string for a null path; without one the
  // result is 0.
  if (world.formatCheck) return world.formatCheck(ordinal, path ? path : "");
  return 0;
}

int16_t QUORMGR_74(const char* path) {
  if (!path || !*path) return 0;
  std::error_code ec;
  // With the error code argument a file system error counts as "no such file" and does not throw.
  return fs::is_regular_file(mapPath(path), ec) ? 1 : 0;
}

int16_t QUORMGR_48(const char* path) {
  return path && std::strpbrk(path, "*?") ? 1 : 0;
}

int16_t QUORMGR_51(const char* path) {
  World& world = w();
  std::string p = path ? path : "";
  // An installed classifier replaces all the checks below, even those for an empty path.
  if (world.pathClass) return world.pathClass(p);
  // 0 a usable file path; -1 not a path; -2 its directory does not exist;
  // -3 it names a directory
  if (p.empty() || p.find_first_of("<>|\"") != std::string::npos) return -1;
  // Read as unsigned so that bytes from 0x80 up are not negative and mistaken for control
  // characters.
  for (unsigned char c : p)
    if (c < 0x20) return -1;
  std::string host = mapPath(p);
  std::error_code ec;
  // Tested before the parent, so an existing directory gives -3.
  if (fs::is_directory(host, ec)) return -3;
  fs::path parent = fs::path(host).parent_path();
  // A path with no directory part has an empty parent and is not rejected for it.
  if (!parent.empty() && !fs::is_directory(parent, ec)) return -2;
  return 0;
}

void QUORMGR_131(const char* path, char* drive, char* dir, char* name, char* ext) {
  std::string p = path ? path : "";
  std::string d, rest = p;
  // The parts keep their punctuation: "C:\data\a.b.sav" splits into "C:", "\data\", "a.b" and
  // ".sav".
  if (p.size() >= 2 && p[1] == ':') {
    d = p.substr(0, 2);
    rest = p.substr(2);
  }
  size_t slash = rest.find_last_of("\\/");
  std::string dirPart = slash == std::string::npos ? "" : rest.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? rest : rest.substr(slash + 1);
  // Searched only in the file part, so a dot in a directory name does not start an extension.
  size_t dot = file.find_last_of('.');
  std::string base = dot == std::string::npos ? file : file.substr(0, dot);
  std::string extension = dot == std::string::npos ? "" : file.substr(dot);
  // These sizes are what the caller's four buffers must hold: 3, 256, 9 and 5 bytes.
  copyCut(drive, 3, d);
  copyCut(dir, 256, dirPart);
  copyCut(name, 9, base);
  copyCut(ext, 5, extension);
}

char* QUORMGR_140(char* dest, const char* oemPath, int16_t size) {
  if (!dest || !oemPath || !*oemPath || size <= 0) return nullptr;
  // a relative path is taken from its drive's current directory
  std::string out;
  if (!dosCanonical(oemPath, &out)) return nullptr;
  // A result that does not fit with its terminator is refused, not cut, and dest stays unchanged.
  if (out.size() + 1 > size_t(size)) return nullptr;
  std::memcpy(dest, out.c_str(), out.size() + 1);
  return dest;
}

// ---- characters and texts --------------------------------------------------------------------------
void QUORMGR_81(char* text) {
  if (!text) return;
  for (char* p = text; *p;) {
    size_t n = charLen(p);
    // The second byte of a double-byte character can have the value of a small letter, so such
    // characters are stepped over whole; changing that byte would make another character.
    if (n == 1) *p = char(std::toupper(static_cast<unsigned char>(*p)));
    p += n;
  }
}

int16_t QUORMGR_84(int16_t ch) {
  // Only a to z are converted, whatever the locale, unlike QUORMGR_81, which goes through toupper.
  return (ch >= 'a' && ch <= 'z') ? int16_t(ch - 'a' + 'A') : ch;
}

int16_t QUORMGR_85(int16_t ch) {
  World& world = w();
  // One installed classifier serves both this routine and QUORMGR_86; the ordinal passed tells it
  // which test is meant.
  if (world.charClass) return world.charClass(85, ch) ? 1 : 0;
  unsigned c = static_cast<unsigned char>(ch);
  return std::isalpha(int(c)) || world.leadByte[c] ? 1 : 0;
}

int16_t QUORMGR_86(int16_t ch) {
  World& world = w();
  if (world.charClass) return world.charClass(86, ch) ? 1 : 0;
  unsigned c = static_cast<unsigned char>(ch);
  // The test of c against zero is needed because strchr also finds the terminator, which would
  // make 0 a word character.
  bool word = std::isalnum(int(c)) || (c && std::strchr("_.$#@", int(c))) || c >= 0x80;
  return word ? 1 : 0;
}

int16_t QUORMGR_49(const char* hexDigits) {
  if (!hexDigits) return 0;
  const char* p = hexDigits;
  // An opening X' is optional: "X'4A'" and "4A" both give 4 * 16 + 10 = 74. Reading stops after
  // two digits or at the first other character, so "7" gives 7.
  if ((p[0] == 'X' || p[0] == 'x') && p[1] == '\'') p += 2;
  int value = 0, digits = 0;
  while (digits < 2 && std::isxdigit(static_cast<unsigned char>(*p))) {
    int c = std::toupper(static_cast<unsigned char>(*p++));
    value = value * 16 + (c <= '9' ? c - '0' : c - 'A' + 10);
    ++digits;
  }
  return digits ? int16_t(value) : 0;
}

int16_t QUORMGR_80(const char* text, const char* format, ...) {
  if (!text || !format) return 0;
  va_list ap;
  va_start(ap, format);
  int n = std::vsscanf(text, format, ap);
  va_end(ap);
  // Returns the number of fields stored; the negative result for input that ends too early becomes
  // 0. The pointers passed must match the format.
  return int16_t(n < 0 ? 0 : n);
}

void QUORMGR_118(char* text, int16_t n) {
  if (!text) return;
  if (n < 0) n = 0;
  size_t pos = 0;
  while (text[pos]) {
    size_t len = charLen(text + pos);
    // A character that would cross the limit is dropped whole. With three single bytes, then a
    // double-byte character and n = 4, 3 + 2 exceeds 4 and the text ends after 3 bytes.
    if (pos + len > size_t(n)) break;
    pos += len;
  }
  text[pos] = '\0';
}

char* QUORMGR_120(const char* text, int16_t ch) {
  if (!text) return nullptr;
  const char* p = text;
  // Only single-byte characters are compared, so the second byte of a double-byte character is not
  // taken for ch.
  for (; *p; p += charLen(p))
    if (charLen(p) == 1 && static_cast<unsigned char>(*p) == static_cast<uint16_t>(ch)) return const_cast<char*>(p);
  // As with strchr, searching for 0 finds the terminator.
  return ch == 0 ? const_cast<char*>(p) : nullptr;
}

char* QUORMGR_121(const char* text, int16_t ch) {
  if (!text) return nullptr;
  const char* found = nullptr;
  const char* p = text;
  // The last match is found by walking forward to the end, because from the back a second byte
  // cannot be told from a character of its own.
  for (; *p; p += charLen(p))
    if (charLen(p) == 1 && static_cast<unsigned char>(*p) == static_cast<uint16_t>(ch)) found = p;
  if (ch == 0) found = p;
  return const_cast<char*>(found);
}

char* QUORMGR_124(const char* text, const char* search) {
  if (!text || !search) return nullptr;
  size_t n = std::strlen(search);
  for (const char* p = text;; p += charLen(p)) {
    // Compared at character starts only, and before the test for the end, so an empty search text
    // matches even in an empty text.
    if (std::strncmp(p, search, n) == 0) return const_cast<char*>(p);
    // The walk must stop here: charLen is 0 at the terminator, and the loop would not move on.
    if (!*p) return nullptr;
  }
}

namespace {
// Copies whole characters of src to dest, at most max bytes, and ends dest.
void copyChars(char* dest, const char* src, size_t max) {
  size_t pos = 0;
  while (src[pos]) {
    size_t len = charLen(src + pos);
    if (pos + len > max) break;
    pos += len;
  }
  // memmove allows source and destination to overlap; the length was settled before any byte is
  // written.
  std::memmove(dest, src, pos);
  dest[pos] = '\0';
}
}  // namespace

char* QUORMGR_123(char* dest, const char* src, int16_t n) {
  if (!dest) return dest;
  if (!src || n <= 1) return dest;
  // n limits what is added, not the total: n = 5 appends at most 4 bytes, so dest needs its
  // present length plus n bytes.
  copyChars(dest + std::strlen(dest), src, size_t(n - 1));
  return dest;
}

char* QUORMGR_125(char* dest, const char* src, int16_t n) {
  if (!dest || n <= 0) return dest;
  // Here n is the size of the whole buffer including the terminator, and a null src leaves an
  // empty text.
  copyChars(dest, src ? src : "", size_t(n - 1));
  return dest;
}

char* QUORMGR_126(const char* pos) {
  if (!pos) return nullptr;
  // At the end of the text the position does not move.
  return const_cast<char*>(pos + charLen(pos));
}

char* QUORMGR_127(const char* text, const char* pos) {
  if (!text || !pos || pos <= text) return const_cast<char*>(text);
  const char* prev = text;
  // Walks from the start, since the byte before pos may be the second half of a character. With
  // characters at offsets 0, 1 (two bytes) and 3, stepping back from 3 gives 1.
  for (const char* p = text; *p && p < pos; p += charLen(p)) prev = p;
  return const_cast<char*>(prev);
}

int16_t QUORMGR_128(const char* text, int16_t index) {
  if (!text || index < 0) return index;
  size_t len = std::strlen(text);
  // Checked before charLen reads the byte, so an index at or past the end comes back unchanged.
  if (size_t(index) >= len) return index;
  return int16_t(index + int16_t(charLen(text + index)));
}

int16_t QUORMGR_129(const char* text, int16_t length) {
  if (!text || length <= 0) return 0;
  size_t last = 0, pos = 0;
  while (text[pos]) {
    size_t len = charLen(text + pos);
    // The result is the start of the last character that fits whole into length bytes. With
    // characters at 0, 1 (two bytes) and 3, length 3 gives 1, while length 2 gives 0.
    if (pos + len > size_t(length)) break;
    last = pos;
    pos += len;
  }
  return int16_t(last);
}
