// The one world behind every stand-in module: construction, the transcript,
// window bookkeeping and the chunked line sequence of list windows.
#include "platform/world_state.h"
#include "platform/quormgr.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

int16_t QUORMGR_DATA_33 = 0;
const char* QUORMGR_DATA_65 = nullptr;
int16_t QUORMGR_DATA_66 = 0;
HWND QUORMGR_DATA_70 = 0;

namespace plat::detail {

World* g_world = nullptr;

namespace {
// The world goes with the program; what runs after it (the library's own
// static records freeing their blocks) finds none and gets a fresh one.
struct Holder {
  std::unique_ptr<World> world;
  ~Holder() {
    g_world = nullptr;
    world.reset();
    g_world = nullptr;
  }
};
std::unique_ptr<World>& slot() {
  static Holder holder;
  return holder.world;
}
}  // namespace

World& makeWorld() {
  auto& s = slot();
  if (!s) s = std::make_unique<World>();
  g_world = s.get();
  return *s;
}

void resetWorld() {
  auto& s = slot();
  g_world = nullptr;
  s.reset();
  s = std::make_unique<World>();
  g_world = s.get();
}

World::World() {
  // The sandbox is a folder of its own under the temporary folder; when it
  // cannot be made there is none (sandboxError says why), never a stand-in
  // folder that belongs to someone else.
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string pattern = base + "/quorplat-XXXXXX";
  if (char* dir = mkdtemp(pattern.data())) {
    madeSandbox = dir;
    std::error_code ec;
    if (std::filesystem::create_directory(madeSandbox + "/TEMP", ec)) {
      sandbox = madeSandbox;
    } else {
      sandboxError = "cannot create " + madeSandbox + "/TEMP: " + ec.message();
      std::filesystem::remove(madeSandbox, ec);
      madeSandbox.clear();
    }
  } else {
    sandboxError = "cannot create " + pattern + ": " + std::strerror(errno);
  }

  frame = newWindow("frame", 0);
  anyWin(frame)->text = frameCaption;
  anyWin(frame)->rect = {0, 0, 1024, 768};
  mdiClient = newWindow("mdiclient", frame);
  anyWin(mdiClient)->rect = {0, 40, 1024, 740};
  anyWin(frame)->menu = nextMenu++;
  menus[anyWin(frame)->menu] = Menu{};

  // stock objects
  auto stock = [&](int32_t which, GdiObject o) {
    o.stock = true;
    gdi[HGDIOBJ(10 + which)] = o;
  };
  stock(WHITE_BRUSH, {2, 0, 0, 0xFFFFFF, 0, {}, true});
  stock(LTGRAY_BRUSH, {2, 0, 0, 0xC0C0C0, 0, {}, true});
  stock(GRAY_BRUSH, {2, 0, 0, 0x808080, 0, {}, true});
  stock(DKGRAY_BRUSH, {2, 0, 0, 0x404040, 0, {}, true});
  stock(BLACK_BRUSH, {2, 0, 0, 0x000000, 0, {}, true});
  stock(NULL_BRUSH, {2, 5, 0, 0, 0, {}, true});
  stock(WHITE_PEN, {1, PS_SOLID, 1, 0xFFFFFF, 0, {}, true});
  stock(BLACK_PEN, {1, PS_SOLID, 1, 0x000000, 0, {}, true});
  stock(NULL_PEN, {1, PS_NULL, 0, 0, 0, {}, true});
  stock(SYSTEM_FONT, {4, 0, 0, 0, 0, {}, true});
  sysColors = {{COLOR_WINDOW, 0xFFFFFF},  {COLOR_WINDOWFRAME, 0x000000}, {COLOR_WINDOWTEXT, 0x000000},
               {COLOR_BTNFACE, 0xC0C0C0}, {COLOR_BTNSHADOW, 0x808080},   {COLOR_GRAYTEXT, 0x808080},
               {COLOR_BTNTEXT, 0x000000}, {COLOR_BTNHIGHLIGHT, 0xFFFFFF}};

  QUORMGR_DATA_33 = 0;
  QUORMGR_DATA_65 = varSetsPath.c_str();
  QUORMGR_DATA_66 = 0;
  QUORMGR_DATA_70 = frame;
}

World::~World() {
  for (auto& [fd, host] : files) ::close(host);
  for (VarDescriptor* d : descriptorCopies) delete d;
  for (ValueLabelBlock* b : labelBlocks) { delete[] b->entries; delete b; }
  for (FontListNode* f : fontLists) {
    while (f) { FontListNode* n = f->next; delete f; f = n; }
  }
  // Only the folder this world made, by its full path.
  if (!madeSandbox.empty() && sandbox == madeSandbox) {
    std::error_code ec;
    std::filesystem::remove_all(madeSandbox, ec);
  }
  if (QUORMGR_DATA_65 == varSetsPath.c_str()) QUORMGR_DATA_65 = nullptr;
}

void World::line(const std::string& text) {
  transcript.push_back(text);
  if (sink) sink(text);
}

void World::error(const std::string& text) {
  errors.push_back(text);
  line("error " + text);
}

Window* World::win(HWND id) {
  auto it = windows.find(id);
  if (it == windows.end() || it->second->dead) return nullptr;
  return it->second.get();
}

Window* World::anyWin(HWND id) {
  auto it = windows.find(id);
  return it == windows.end() ? nullptr : it->second.get();
}

HWND World::newWindow(const std::string& cls, HWND parent) {
  auto win = std::make_unique<Window>();
  win->id = nextWindow++;
  win->cls = cls;
  win->parent = parent;
  HWND id = win->id;
  windows[id] = std::move(win);
  if (Window* p = anyWin(parent)) p->children.push_back(id);
  return id;
}

void World::reap() {
  if (dispatchDepth > 0) return;
  for (auto it = windows.begin(); it != windows.end();) {
    if (it->second->dead) {
      if (Window* p = win(it->second->parent)) {
        auto& c = p->children;
        c.erase(std::remove(c.begin(), c.end(), it->first), c.end());
      }
      it = windows.erase(it);
    } else {
      ++it;
    }
  }
}

DispatchScope::DispatchScope() { ++w().dispatchDepth; }
DispatchScope::~DispatchScope() {
  World& world = w();
  if (--world.dispatchDepth == 0) world.reap();
}

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
const std::unordered_map<std::string, int32_t>& variableIndex() {
  World& world = w();
  if (world.varIndexStale) {
    world.varIndex.clear();
    world.varIndex.reserve(world.vars.size());
    for (size_t i = 0; i < world.vars.size(); ++i)
      world.varIndex.emplace(upper(world.vars[i].name), int32_t(i + 1));  // the first of a name wins
    world.varIndexStale = false;
  }
  return world.varIndex;
}
std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

void copyCut(char* dest, int64_t size, std::string_view text) {
  if (!dest || size <= 0) return;
  size_t n = std::min<size_t>(text.size(), size_t(size - 1));
  std::memcpy(dest, text.data(), n);
  dest[n] = '\0';
}

// ---- LineSeq --------------------------------------------------------------------------------
namespace {
constexpr size_t kChunk = LineSeq::kChunkLines;
// Chunks of cleared line lists keep their room for the next lists, as the
// string lists keep their segments: filling a window again after it was
// cleared or closed takes no fresh memory.
constexpr size_t kSpareChunks = 1024;
std::vector<std::vector<Line>>& spareChunks() {
  static auto* spare = new std::vector<std::vector<Line>>;  // outlives every window
  return *spare;
}
}  // namespace

void LineSeq::newChunk(size_t at) {
  auto& spare = spareChunks();
  std::vector<Line> chunk;
  if (!spare.empty()) {
    chunk = std::move(spare.back());
    spare.pop_back();
  } else {
    chunk.reserve(2 * kChunk + 1);
  }
  chunks_.insert(chunks_.begin() + long(at), std::move(chunk));
}

void LineSeq::clear() {
  auto& spare = spareChunks();
  for (auto& c : chunks_) {
    if (spare.size() >= kSpareChunks) break;
    if (c.capacity() != 2 * kChunk + 1) continue;
    c.clear();
    spare.push_back(std::move(c));
  }
  chunks_.clear();
  size_ = 0;
  cacheChunk_ = 0;
  cacheStart_ = 0;
}

size_t LineSeq::locate(size_t i, size_t* offset) {
  // Start from the chunk used last: walking the lines in order costs a step
  // per chunk, not a walk from the front for every line.
  size_t c = cacheChunk_, start = cacheStart_;
  if (c >= chunks_.size()) { c = 0; start = 0; }
  while (c > 0 && i < start) {
    --c;
    start -= chunks_[c].size();
  }
  while (c < chunks_.size() && i >= start + chunks_[c].size()) {
    start += chunks_[c].size();
    ++c;
  }
  cacheChunk_ = c;
  cacheStart_ = start;
  *offset = i - start;
  return c;
}

Line& LineSeq::at(size_t i) {
  size_t off = 0;
  size_t c = locate(i, &off);
  return chunks_[c][off];
}

void LineSeq::insert(size_t i, Line line) {
  if (i > size_) i = size_;
  if (i == size_ && (chunks_.empty() || chunks_.back().size() >= 2 * kChunk)) {
    // appending to a full last chunk starts the next one: lines added in
    // order fill whole chunks and move no line
    newChunk(chunks_.size());
  }
  size_t c, off;
  if (i == size_) {
    c = chunks_.size() - 1;
    off = chunks_[c].size();
    cacheChunk_ = c;
    cacheStart_ = size_ - off;
  } else {
    c = locate(i, &off);
  }
  auto& chunk = chunks_[c];
  chunk.insert(chunk.begin() + long(off), std::move(line));
  ++size_;
  if (chunk.size() > 2 * kChunk) {
    newChunk(c + 1);
    std::vector<Line>& first = chunks_[c];
    std::vector<Line>& tail = chunks_[c + 1];
    tail.insert(tail.end(), std::make_move_iterator(first.begin() + long(kChunk)), std::make_move_iterator(first.end()));
    first.resize(kChunk);
  }
}

void LineSeq::eraseSorted(const int32_t* indexes, size_t n) {
  size_t k = 0, start = 0;
  for (size_t c = 0; c < chunks_.size() && k < n; ++c) {
    std::vector<Line>& chunk = chunks_[c];
    const size_t end = start + chunk.size();
    if (size_t(indexes[k]) < end) {
      size_t out = size_t(indexes[k]) - start;
      for (size_t in = out; in < chunk.size(); ++in) {
        if (k < n && size_t(indexes[k]) == start + in) {
          ++k;
          continue;
        }
        if (out != in) chunk[out] = std::move(chunk[in]);
        ++out;
      }
      size_ -= chunk.size() - out;
      chunk.resize(out);
    }
    start = end;
  }
  // empty chunks go, one stays for an empty list
  for (size_t c = chunks_.size(); c-- > 0;)
    if (chunks_[c].empty() && chunks_.size() > 1) chunks_.erase(chunks_.begin() + long(c));
  cacheChunk_ = 0;
  cacheStart_ = 0;
}

void LineSeq::erase(size_t i) {
  if (i >= size_) return;
  size_t off = 0;
  size_t c = locate(i, &off);
  auto& chunk = chunks_[c];
  chunk.erase(chunk.begin() + long(off));
  --size_;
  if (chunk.empty() && chunks_.size() > 1) {
    chunks_.erase(chunks_.begin() + long(c));
    cacheChunk_ = 0;
    cacheStart_ = 0;
  }
}

}  // namespace plat::detail
