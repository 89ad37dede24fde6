// Inner state of the headless platform.  Only the stand-in modules and the
// testing side include this header; the library never does.
#pragma once
#include "platform/dosfs_state.h"
#include "platform/quoripc.h"
#include "platform/quorde.h"
#include "platform/quorgraf.h"
#include "platform/quorxvtw.h"
#include "platform/testing/world.h"
#include "platform/types.h"
#include "platform/win16.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace plat::detail {

// The active file's descriptors, in chunks of kChunk that never move: an
// addition keeps every address the engine link gave out, and a walk over
// the file reads long runs of neighbouring descriptors.
class DescriptorStore {
 public:
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  VarDescriptor& operator[](size_t i) { return (*chunks_[i / kChunk])[i % kChunk]; }
  const VarDescriptor& operator[](size_t i) const { return (*chunks_[i / kChunk])[i % kChunk]; }
  VarDescriptor& back() { return (*this)[size_ - 1]; }
  void push_back(const VarDescriptor& d) {
    if (size_ == chunks_.size() * kChunk) chunks_.push_back(std::make_unique<Chunk>());
    (*this)[size_++] = d;
  }
  void clear() {
    chunks_.clear();
    size_ = 0;
  }
  // Removes the descriptors [first, last); the later ones move down.
  void erase(size_t first, size_t last) {
    const size_t gone = last - first;
    for (size_t i = last; i < size_; ++i) (*this)[i - gone] = (*this)[i];
    size_ -= gone;
    chunks_.resize((size_ + kChunk - 1) / kChunk);
  }

 private:
  static constexpr size_t kChunk = 512;
  using Chunk = std::array<VarDescriptor, kChunk>;
  std::vector<std::unique_ptr<Chunk>> chunks_;
  size_t size_ = 0;
};

// ---- heap module --------------------------------------------------------------------
// Blocks of up to kSmallBlock bytes come from chunks carved per size class and
// go back to their class's free list; larger ones are allocated one by one.
// Every block sits behind a header that is its record (see heap.cpp).
constexpr size_t kBlockHeader = 16;
constexpr size_t kSmallBlock = 1024;
struct Heap {
  std::string name;
  std::vector<char*> blocks;     // its live blocks
};
struct BlockStore {
  BlockStore() = default;
  BlockStore(const BlockStore&) = delete;
  BlockStore& operator=(const BlockStore&) = delete;
  ~BlockStore();
  struct Chunk { uintptr_t start = 0, end = 0; size_t stride = 0; };
  std::vector<std::vector<char*>> freeBlocks;      // per size class: blocks ready to hand out
  std::vector<Chunk> chunks;                       // sorted by start
  size_t lastChunk = 0;                            // where the last block looked for lay
  std::unordered_set<uintptr_t> large;             // large blocks, from their header
  size_t plainLive = 0;                            // heap 0 blocks alive
};

// ---- string lists ---------------------------------------------------------------------
// Each list keeps its items in segments that never move (16, 32, 64, ... items)
// and their texts in chunks of its own text store that never move either, so
// an item's text and data stay where they are while the list grows, and a
// list built in order is read in order of memory.  An element handle is the
// item's place plus a check tag made of the place's reuse count and the
// list's own salt; a handle of a removed item, or one of another list, fails
// the check (the tag has 9 bits: a stale handle can pass after 512 reuses of
// one place, a foreign one by chance at 1 in 512 when its place is in use).
constexpr int kSlistPlaceBits = 22;
constexpr int32_t kSlistMaxItems = (int32_t(1) << kSlistPlaceBits) - 2;
constexpr int kSlistSegments = 19;
constexpr size_t kTextChunk = 64 * 1024;
struct SlistItem {
  char* text = nullptr;             // in the list's text store; a removed item's stays for its place's next text
  SLIST_DATA data = 0;
  int32_t prev = -1;                // place; -1 none (free items: the next free place)
  SLIST_ELT next = 0;               // the next element's handle; 0 none
  int32_t pos = -1;                 // place in the list's position cache when below its known part
  uint16_t reuse = 0;
  uint8_t live = 0;
  uint8_t unused = 0;
};
// The position cache holds the first `indexed` elements in order; an add or
// a removal only shortens it to the place of the change, so lookups by index
// after changes near the end (a selection removed last first, items inserted
// in order) stay cheap, and a lookup past the known part extends it from there.
struct Slist {
  uint32_t salt = 0;
  int32_t head = -1, tail = -1;
  int32_t count = 0;
  int32_t places = 0;               // places handed out so far
  int32_t freePlace = -1;
  std::unique_ptr<SlistItem[]> segments[kSlistSegments];
  struct TextChunk { std::unique_ptr<char[]> bytes; size_t size = 0; };
  std::vector<TextChunk> textChunks;
  char* textAt = nullptr;           // free room of the newest chunk
  size_t textLeft = 0;
  size_t nextChunk = 256;
  std::vector<int32_t> byIndex;     // byIndex[0, indexed) are the places of the first elements in order
  int32_t indexed = 0;
  bool sortIndexed = false;         // sortIndex is kept from the first sorted add on
  std::multimap<std::string, int32_t> sortIndex;
  std::vector<std::multimap<std::string, int32_t>::iterator> sortPos;  // by place, once sortIndexed

  SlistItem& at(int32_t place) {
    const uint32_t j = uint32_t(place) + 16;
    const int k = 27 - __builtin_clz(j);   // segment: j in [16 << k, 32 << k)
    return segments[k][j - (16u << k)];
  }
};

// ---- list lines of list boxes, combo boxes and toolkit list windows -----------------------
// A sequence in chunks, so inserting or deleting in the middle of 100,000
// lines costs a chunk, not the whole list.
// A line's text: up to 14 bytes in place (a drawn variable line is 10), a
// longer one in a block of its own; ended by a zero byte either way.
class LineText {
 public:
  LineText() { setSmall(0); }
  LineText(std::string_view text) { set(text); }
  LineText(const std::string& text) : LineText(std::string_view(text)) {}
  LineText(const char* text) : LineText(std::string_view(text != nullptr ? text : "")) {}
  LineText(const LineText& other) : LineText(other.view()) {}
  LineText(LineText&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.setSmall(0);
  }
  LineText& operator=(const LineText& other) {
    if (this != &other) assign(other.data(), other.size());
    return *this;
  }
  LineText& operator=(LineText&& other) noexcept {
    if (this != &other) {
      release();
      std::memcpy(bytes_, other.bytes_, sizeof bytes_);
      other.setSmall(0);
    }
    return *this;
  }
  ~LineText() { release(); }
  void assign(const char* text, size_t n) {
    release();
    set(std::string_view(text, n));
  }
  size_t size() const { return isSmall() ? size_t(uint8_t(bytes_[kTag])) : bigSize(); }
  const char* data() const { return isSmall() ? bytes_ : bigPtr(); }
  const char* c_str() const { return data(); }
  std::string_view view() const { return {data(), size()}; }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }
  bool operator==(std::string_view other) const { return view() == other; }

 private:
  static constexpr size_t kTag = 15;          // the length of a text in place, or kBig
  static constexpr char kBig = char(0xFF);
  static constexpr size_t kSmall = kTag - 1;  // bytes in place before the ending zero
  bool isSmall() const { return bytes_[kTag] != kBig; }
  char* bigPtr() const {
    char* p;
    std::memcpy(&p, bytes_, sizeof p);
    return p;
  }
  size_t bigSize() const {
    uint32_t n;
    std::memcpy(&n, bytes_ + sizeof(char*), sizeof n);
    return n;
  }
  void setSmall(size_t n) {
    bytes_[n] = '\0';
    bytes_[kTag] = char(n);
  }
  void set(std::string_view text) {
    const size_t n = std::min<size_t>(text.size(), UINT32_MAX);
    if (n <= kSmall) {
      std::memcpy(bytes_, text.data(), n);
      setSmall(n);
      return;
    }
    char* p = new char[n + 1];
    std::memcpy(p, text.data(), n);
    p[n] = '\0';
    const auto n32 = uint32_t(n);
    std::memcpy(bytes_, &p, sizeof p);
    std::memcpy(bytes_ + sizeof p, &n32, sizeof n32);
    bytes_[kTag] = kBig;
  }
  void release() {
    if (!isSmall()) delete[] bigPtr();
    setSmall(0);
  }
  alignas(8) char bytes_[16];
};
static_assert(sizeof(LineText) == 16);

struct Line {
  LineText text;
  intptr_t data = 0;
  bool selected = false;
};
static_assert(sizeof(Line) == 32);
class LineSeq {
 public:
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Line& at(size_t i);
  const Line& at(size_t i) const { return const_cast<LineSeq*>(this)->at(i); }
  void insert(size_t i, Line line);
  void push_back(Line line) { insert(size_, std::move(line)); }
  // Appends n lines made by make(k, line) for k = 0..n-1, whole chunks at a time.
  template <class Make> void append(size_t n, Make make) {
    for (size_t k = 0; k < n;) {
      if (chunks_.empty() || chunks_.back().size() >= 2 * kChunkLines) newChunk(chunks_.size());
      std::vector<Line>& chunk = chunks_.back();
      const size_t room = std::min(n - k, 2 * kChunkLines - chunk.size());
      for (size_t r = 0; r < room; ++r, ++k) make(k, chunk.emplace_back());
      size_ += room;
    }
  }
  static constexpr size_t kChunkLines = 128;
  void erase(size_t i);
  // Erases the lines at the ascending indexes given, each chunk in one pass.
  void eraseSorted(const int32_t* indexes, size_t n);
  LineSeq() = default;
  LineSeq(const LineSeq&) = default;
  LineSeq(LineSeq&&) = default;
  LineSeq& operator=(const LineSeq&) = default;
  LineSeq& operator=(LineSeq&&) = default;
  ~LineSeq() { clear(); }
  void clear();
  template <class F> void forEach(F f) {
    size_t i = 0;
    for (auto& c : chunks_) for (auto& l : c) f(i++, l);
  }
 private:
  size_t locate(size_t i, size_t* offset);
  void newChunk(size_t at);  // an empty chunk with room, at chunks_[at]
  std::vector<std::vector<Line>> chunks_;
  size_t size_ = 0;
  size_t cacheChunk_ = 0, cacheStart_ = 0;
};

// ---- windows ----------------------------------------------------------------------------
struct Window {
  HWND id = 0;
  std::string cls;               // "dialog", "BUTTON", "EDIT", "LISTBOX", "COMBOBOX", "STATIC", "frame",
                                 // "mdiclient", "host", or a registered class name
  CtlClass ctlClass = CtlClass::None;
  int32_t ctlId = 0;
  HWND parent = 0;
  std::vector<HWND> children;    // creation order = sibling order
  std::string text;
  bool enabled = true, visible = true, dead = false, closing = false;
  RECT rect;                     // relative to the parent
  uint32_t style = 0;
  std::vector<uint8_t> extra;    // window extra bytes
  WNDPROC proc = nullptr;
  WNDPROC classProc = nullptr;   // the procedure of its class, whatever subclasses it
  HMENU menu = 0, sysMenu = 0;
  HINSTANCE instance = 0;
  // buttons
  int16_t check = 0;
  // edits
  int32_t selStart = 0, selEnd = 0, limit = 0;
  // list boxes, combo boxes
  LineSeq lines;
  // The selection's history: the stamp grows with every line whose
  // selection changes and with every change of the lines themselves;
  // selChanges[s % kSelChanges] is the line of the change that made stamp
  // s, -1 for a change of many lines at once.
  static constexpr uint32_t kSelChanges = 64;
  uint32_t selStamp = 0;
  std::array<int32_t, kSelChanges> selChanges{};
  void selChanged(int32_t line) { selChanges[++selStamp % kSelChanges] = line; }
  int32_t selCount = 0;
  int32_t curSel = -1;           // single-selection lists and combo boxes
  int32_t firstSelFrom = 0;      // no line before it is selected (kept by the line routines)
  int32_t topIndex = 0, caret = 0, suspend = 0;
  std::optional<int32_t> capacity;
  bool redraw = true;
  int invalidated = 0;           // InvalidateRect calls
  RECT lastInvalid;              // the rectangle of the latest of them
  bool lastErase = false;        // and whether it asked for erasing
  int validated = 0;             // ValidateRect calls
  RECT lastValid;                // the rectangle of the latest of them
  bool dirty = false;            // waits for a paint
  // toolkit dialog
  bool isDialog = false, modal = false;
  int32_t resourceId = 0;
  EVENT_HANDLER handler = nullptr;
  long appData = 0;
  HGDIOBJ font = 0;
};

// ---- menus ---------------------------------------------------------------------------------
struct MenuEntry {
  uint32_t id = 0;
  std::string text;
  bool separator = false;
  uint16_t state = 0;            // MF_GRAYED | MF_DISABLED
  HMENU popup = 0;
};
struct Menu { std::vector<MenuEntry> items; };
// Where each command id is first found in a menu and its pop-ups, depth
// first: made when a command is looked for and the menus' shape changed
// since (an item appended or deleted, a menu destroyed).
struct MenuIndex {
  uint64_t shape = 0;
  std::unordered_map<uint32_t, std::pair<HMENU, uint32_t>> first;  // id -> menu, position
};

// ---- painting ---------------------------------------------------------------------------------
struct GdiObject {
  int kind = 0;                  // 1 pen, 2 brush, 3 bitmap, 4 font
  int32_t style = 0, width = 0;
  COLORREF color = 0;
  HGDIOBJ bitmap = 0;            // pattern brushes
  std::vector<uint8_t> bits;
  bool stock = false;
};
struct DeviceContext {
  HWND win = 0;
  HGDIOBJ pen = 0, brush = 0, bitmap = 0, font = 0;
  int32_t rop = 13;
  COLORREF textColor = 0, bkColor = 0xFFFFFF;
  POINT pos;
  bool paint = false;
};

// ---- run-time modules -----------------------------------------------------------------------
struct Module {
  std::string fileName;          // upper-case base name, e.g. "QUORADV.DLL"
  std::map<std::string, ModuleEntry> entries;
  int32_t loadError = -1;        // 0 to 31: LoadLibrary fails with it
};

struct PostedItem {
  enum Kind { Command, Message } kind = Command;
  HWND win = 0;
  int16_t command = 0;
  uint16_t msg = 0;
  WPARAM wp = 0;
  LPARAM lp = 0;
};

struct ClassInfo {
  WNDPROC proc = nullptr;
  int32_t wndExtra = 0;
  uint16_t style = 0;
  HCURSOR cursor = 0;
  HBRUSH background = 0;
};

struct World {
  World();
  ~World();

  // transcript
  std::vector<std::string> transcript;
  std::function<void(const std::string&)> sink;
  std::vector<std::string> errors;
  void line(const std::string& text);
  void error(const std::string& text);

  // manager
  std::vector<plat::testing::Message> messages;
  std::map<int16_t, std::deque<int16_t>> answersByNumber;
  std::deque<int16_t> answersAny;
  int16_t defaultAnswer = 0;
  std::map<int16_t, HWND> hostWindows;
  bool refuseRegistration = false;
  std::set<int16_t> refusedRegistrations;
  std::map<WINDOW, int16_t> registered;
  bool shuttingDown = false;
  int32_t request47 = 1;
  std::vector<plat::testing::Request> requests;
  bool leadByte[256] = {};
  int beeps = 0;
  std::vector<int32_t> help;
  std::vector<std::string> shownTexts;
  std::function<int16_t(int, const std::string&)> formatCheck;
  std::function<int16_t(const std::string&)> pathClass;
  std::function<bool(int, int16_t)> charClass;
  int16_t saveOffer = 1;
  std::vector<int16_t> appEnable;   // QUORMGR 109 calls
  std::string frameCaption = "Data Analysis";
  std::string varSetsPath = "C:\\VARSETS.TXT";

  // engine link
  std::vector<plat::testing::Submission> submitted;
  int16_t submitResult = 0;
  int32_t nextRequest = 1;
  bool ready = true, busy = false;
  int32_t dialogState = 1;
  std::vector<int32_t> leftStates;
  int bracketDepth = 0, bracketsOpened = 0;
  std::string cbfDir = "C:\\", moduleDir = "C:\\", tempDir = "C:\\TEMP\\";
  std::map<std::pair<int16_t, int16_t>, std::string> textSettings;
  std::map<std::pair<int16_t, int16_t>, int16_t> numberSettings;
  std::map<std::string, int16_t> namedSettings;   // upper-case names
  std::vector<plat::testing::SettingWrite> settingWrites;
  std::map<int16_t, std::string> builtIn;
  DescriptorStore vars;
  std::deque<std::string> varLabels;
  // upper-case name -> 1-based index; after a change or deletion it is made
  // again at the next look-up, so a run of the host's changes costs one
  // rebuild, not one per change
  std::unordered_map<std::string, int32_t> varIndex;
  bool varIndexStale = false;
  std::map<int32_t, std::vector<plat::testing::ValueLabel>> valueLabels;  // by valueLabelRef
  std::unordered_set<VarDescriptor*> descriptorCopies;
  std::vector<std::array<int32_t, 5>> setsNotified;
  std::vector<std::string> pasted, forward;
  std::vector<int16_t> forwardArguments;          // the argument of each call behind forward

  // data editor and charts
  int32_t nextDeHandle = 1;
  std::set<int32_t> deHandles;
  std::unordered_set<ValueLabelBlock*> labelBlocks;
  std::map<int16_t, std::vector<plat::testing::Font>> fonts;
  std::unordered_set<FontListNode*> fontLists;
  int fontListsReleased = 0;
  double yearValue = 1990.0;
  bool dateOk = true;

  // hook module
  std::function<int16_t(const std::array<int16_t, 10>&, int32_t, int32_t)> trnb2;
  std::function<int16_t(int32_t, int32_t, int32_t)> trnb3;
  std::function<std::optional<std::string>(int16_t)> trnb4;

  // heaps
  BlockStore store;
  std::vector<std::unique_ptr<Heap>> heaps;   // by handle; null: destroyed (handles are not reused)
  Heap* heap(HEAP h) { return h > 0 && size_t(h) < heaps.size() ? heaps[size_t(h)].get() : nullptr; }
  int failAllocAt = 0, allocCount = 0;
  int failRMallocAt = 0, rmallocCount = 0;
  int failHeapAt = 0, heapCount = 0;
  int failSlistAt = 0, slistCount = 0;  // string-list allocations (new list, new element)

  // resources
  std::map<int32_t, std::string> strings;
  std::map<int32_t, std::pair<std::vector<plat::testing::ControlTemplate>, std::string>> templates;
  std::function<std::optional<std::vector<plat::testing::ControlTemplate>>(int32_t)> templateProvider;
  std::set<int32_t> refusedDialogs;

  // WIN.INI and files
  std::map<std::string, std::map<std::string, std::string>> winIni;  // lower-case section and key
  std::string sandbox;                // empty when it could not be made
  std::string madeSandbox;            // the folder this world made (removed with it)
  std::string sandboxError;           // why there is no sandbox
  std::map<int32_t, int> files;       // descriptor -> host descriptor
  int32_t nextFd = 5;
  int64_t readBudget = -1;
  int64_t writeBudget = -1;           // bytes the streams of plat_fopen may still write; -1 no limit
  std::vector<std::string> deleted;
  DosFs dos;                          // drives and current directories (dosfs.cpp)

  // clock
  uint32_t tick = 1000;
  uint32_t tickStep = 10;

  // string lists
  std::vector<std::unique_ptr<Slist>> slists;  // by handle; null: disposed (handles are not reused)
  int32_t liveSlists = 0;
  // segments and full-size text chunks of disposed lists, for the next lists to use
  std::vector<std::unique_ptr<SlistItem[]>> spareSegments[kSlistSegments];
  std::vector<std::unique_ptr<char[]>> spareTextChunks;
  Slist* slist(SLIST l) { return l > 0 && size_t(l) < slists.size() ? slists[size_t(l)].get() : nullptr; }

  // windows
  std::map<HWND, std::unique_ptr<Window>> windows;
  HWND nextWindow = 1;
  HWND frame = 0, mdiClient = 0;
  HWND focus = 0, capture = 0;
  std::vector<HWND> zOrder;           // front first
  std::deque<PostedItem> posted;
  std::deque<std::function<void()>> modalSteps;
  int dispatchDepth = 0;
  bool notifyTextChanges = true;     // edits report text the program sets, as real ones do
  std::map<std::string, ClassInfo> classes;   // upper-case class names
  std::map<std::string, uint16_t> registeredMessages;
  uint16_t nextMessage = 0xC000;
  HCURSOR cursor = 32512;
  int xvtNotes = 0;
  std::vector<std::string> xvtNoteTexts;
  POINT caretOverride{-1, -1};
  HWND caretWin = 0;             // the edit that last took the caret (kept after it lost the focus)

  // menus
  std::map<HMENU, Menu> menus;
  std::unordered_map<HMENU, MenuIndex> menuIndex;
  uint64_t menuShape = 1;
  HMENU nextMenu = 1;
  int drawMenuBar = 0;

  // painting
  std::map<HGDIOBJ, GdiObject> gdi;
  HGDIOBJ nextGdi = 100;
  std::map<HDC, DeviceContext> dcs;
  HDC nextDc = 1;
  std::vector<plat::testing::DrawCall> drawing;
  int32_t charWidth = 7, charHeight = 16;
  std::map<int32_t, COLORREF> sysColors;
  std::vector<RECT> invalidRects;

  // modules
  std::map<std::string, Module> modules;   // upper-case base file name
  std::map<HMODULE, std::string> loaded;
  HMODULE nextModule = 0x100;
  std::vector<plat::testing::ModuleCall> moduleCalls;
  std::set<std::string> missingModules;
  int freedModules = 0;

  // helpers
  Window* win(HWND id);                        // live window or null
  Window* anyWin(HWND id);                     // also a dead one not yet freed
  HWND newWindow(const std::string& cls, HWND parent);
  void reap();                                 // frees dead windows when no dispatch runs
};

// The world, made on first use; the stand-ins ask for it in every call.
extern World* g_world;
World& makeWorld();
inline World& w() { return g_world ? *g_world : makeWorld(); }

// Runs a toolkit handler or a window procedure as one dispatch level; dead
// windows are freed when the outermost level returns.
struct DispatchScope {
  DispatchScope();
  ~DispatchScope();
};

std::string upper(std::string s);
// The name index of the active file's variables, made again when stale.
const std::unordered_map<std::string, int32_t>& variableIndex();
std::string lower(std::string s);
void copyCut(char* dest, int64_t size, std::string_view text);  // cut to size-1, always ended
long deliver(HWND dialog, EVENT& ev);        // to the dialog's toolkit handler
void destroyWindow(HWND id, bool toolkit);
LRESULT builtinProc(HWND win, UINT msg, WPARAM wp, LPARAM lp);
std::string mapPath(const std::string& path);  // host path behind a host or DOS path
// The canonical DOS form of a path ("C:\DIR\NAME", upper case, "." and ".."
// resolved, a relative path taken from its drive's current directory); false
// for a host path or a drive that does not exist.
bool dosCanonical(const std::string& path, std::string* out);
std::string dosResolve(const std::string& path);  // the same form, for any drive letter, case kept
std::string dosHostRoot(char drive);           // host directory behind a drive's root
void pumpPosted();
int32_t insertLine(Window& x, int32_t index, std::string_view text);  // -1 when full
bool deleteLine(Window& x, int32_t index);
void clearLines(Window& x);
void selectLine(Window& x, int32_t index, bool select);  // index -1: every line
int32_t firstSelected(Window& x);
CtlClass classOf(const std::string& cls, uint32_t style);
// True when this string-list allocation is the one a test asked to fail.
bool slistAllocationFails();

}  // namespace plat::detail
