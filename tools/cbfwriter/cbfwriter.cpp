// Definition-file writer.  It lays the bytes out on its own, field by field,
// so that the reader's decoders are checked against an independent encoder.
#include "cbfwriter/cbfwriter.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace cbfw {

namespace {

constexpr size_t kDialogsReserve = 64;    // Dialog& stays valid up to this many dialogs
constexpr size_t kControlsReserve = 1024; // Control& stays valid up to this many controls
constexpr int32_t kHeaderBytes = 17;
constexpr int32_t kMapEntryBytes = 18;

struct Out {
  std::vector<uint8_t>& b;
  void u8(uint8_t v) { b.push_back(v); }
  void u16(uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); }
  void i16(int16_t v) { u16(uint16_t(v)); }
  void i32(int32_t v) {
    uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(u >> (8 * i)));
  }
  void zeros(size_t n) { b.insert(b.end(), n, 0); }
  void bytes(const uint8_t* p, size_t n) { b.insert(b.end(), p, p + n); }
  // char[16]: at most 15 bytes of the text, then NULs.
  void text16(const std::string& s) {
    size_t n = s.size() < 15 ? s.size() : 15;
    b.insert(b.end(), s.begin(), s.begin() + std::ptrdiff_t(n));
    zeros(16 - n);
  }
};

void put16(std::array<uint8_t, 8>& data, int offset, int16_t v) {
  if (offset < 0 || offset > 6) throw std::out_of_range("kind data offset");
  data[size_t(offset)] = uint8_t(uint16_t(v));
  data[size_t(offset + 1)] = uint8_t(uint16_t(v) >> 8);
}

void put32(std::array<uint8_t, 8>& data, int offset, int32_t v) {
  if (offset < 0 || offset > 4) throw std::out_of_range("kind data offset");
  for (int i = 0; i < 4; ++i) data[size_t(offset + i)] = uint8_t(uint32_t(v) >> (8 * i));
}

int32_t floatBits(float f) {
  static_assert(sizeof(float) == 4);
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return int32_t(u);
}

int16_t writtenCount(const Control& c, size_t slot) {
  return c.countOverride[slot] >= 0 ? c.countOverride[slot] : int16_t(c.slots[slot].size());
}

void writeOp(Out& o, const Op& op) {
  o.i32(op.action);
  for (int32_t p : op.params()) o.i32(p);
}

void writeEntry(Out& o, const ControlEntry& e) {
  o.i32(e.controlId);
  o.text16(e.prefix);
  o.text16(e.suffix);
  o.text16(e.onText);
  o.text16(e.offText);
  o.i16(e.kind);
}

}  // namespace

// ---- ops ------------------------------------------------------------------------------

std::array<int32_t, 5> Op::params() const {
  std::array<int32_t, 5> p{};
  for (size_t i = 0; i < 5; ++i)
    p[i] = int32_t(uint32_t(uint16_t(words[2 * i])) | uint32_t(uint16_t(words[2 * i + 1])) << 16);
  return p;
}

Op op(int32_t action, std::initializer_list<int16_t> words) {
  if (words.size() > 10) throw std::invalid_argument("an op has ten words");
  Op o;
  o.action = action;
  size_t i = 0;
  for (int16_t w : words) o.words[i++] = w;
  return o;
}

Op opParams(int32_t action, std::array<int32_t, 5> params) {
  Op o;
  o.action = action;
  for (size_t i = 0; i < 5; ++i) {
    o.words[2 * i] = int16_t(uint16_t(uint32_t(params[i])));
    o.words[2 * i + 1] = int16_t(uint16_t(uint32_t(params[i]) >> 16));
  }
  return o;
}

// ---- controls -------------------------------------------------------------------------

Control& Control::on(int slot, std::vector<Op> ops) {
  if (slot < 0 || slot >= 6) throw std::out_of_range("event slot");
  slots[size_t(slot)] = std::move(ops);
  return *this;
}

Control& Control::validation(int16_t kind) { validationKind = kind; return *this; }

Control& Control::range(float low, float high) {
  put32(kindData, 0, floatBits(low));
  put32(kindData, 4, floatBits(high));
  return *this;
}

Control& Control::items(int16_t firstResource, int16_t count) {
  put16(kindData, 0, firstResource);
  put16(kindData, 4, count);
  return *this;
}

Control& Control::source(bool on) { put16(kindData, 2, on ? 1 : 0); return *this; }
Control& Control::length(int16_t bytes) { lengthWord = bytes; return *this; }
Control& Control::rule(int16_t enableRuleNumber) { enableRule = enableRuleNumber; return *this; }
Control& Control::reorderable(int32_t partner) { reorder = partner; return *this; }
Control& Control::data16(int offset, int16_t v) { put16(kindData, offset, v); return *this; }
Control& Control::data32(int offset, int32_t v) { put32(kindData, offset, v); return *this; }

// ---- dialogs --------------------------------------------------------------------------

Control& Dialog::add(int32_t controlId, Kind kind) {
  if (controls.capacity() < kControlsReserve) controls.reserve(kControlsReserve);
  Control c;
  c.id = controlId;
  c.kind = kind;
  controls.push_back(std::move(c));
  return controls.back();
}

void Dialog::radioGroup(std::initializer_list<int32_t> ids) {
  const int16_t n = int16_t(ids.size());
  int16_t i = 0;
  for (int32_t controlId : ids) {
    radio(controlId).data16(0, i).data16(2, int16_t(n - 1 - i));
    ++i;
  }
}

Control& Dialog::layered(int32_t controlId, Kind kind, int copies, int16_t textBytes) {
  if (copies < 1 || copies > 127) throw std::out_of_range("layer copies");
  size_t first = controls.size();
  for (int k = 0; k < copies; ++k) {
    Control& c = add(controlId, kind);
    c.layer = int8_t(k == 0 ? 1 : -(k + 1));
    c.lengthWord = textBytes;
  }
  return controls[first];
}

// ---- procedures -----------------------------------------------------------------------

Dialog& Proc::dialog(int32_t dialogId) {
  if (dialogs.capacity() < kDialogsReserve) dialogs.reserve(kDialogsReserve);
  Dialog d;
  d.id = dialogId;
  dialogs.push_back(std::move(d));
  return dialogs.back();
}

CommandBuilder Proc::command(std::string text) {
  Command c;
  c.text = std::move(text);
  commands.push_back(std::move(c));
  subcommandTarget = SIZE_MAX;
  return CommandBuilder{this, commands.size() - 1};
}

CommandBuilder& CommandBuilder::entry(int32_t controlId, std::string prefix, std::string suffix, std::string onText,
                                      std::string offText, int16_t kind) {
  ControlEntry e{controlId, std::move(prefix), std::move(suffix), std::move(onText), std::move(offText), kind};
  Command& c = proc->commands.at(index);
  if (proc->subcommandTarget == SIZE_MAX)
    c.entries.push_back(std::move(e));
  else
    c.subcommands.at(proc->subcommandTarget).entries.push_back(std::move(e));
  return *this;
}

CommandBuilder& CommandBuilder::subcommand(std::string text) {
  Command& c = proc->commands.at(index);
  c.subcommands.push_back(Subcommand{std::move(text), {}});
  proc->subcommandTarget = c.subcommands.size() - 1;
  return *this;
}

std::array<int32_t, 16> Proc::head() const {
  std::array<int32_t, 16> h{};
  h[1] = int32_t(dialogs.size());
  int32_t ops = int32_t(defaultOps.size());
  for (const Dialog& d : dialogs) {
    for (const Control& c : d.controls) {
      int k = int(c.kind);
      if (k >= 1 && k <= 8) ++h[size_t(k + 1)];
      if (c.kind == Kind::Edit || c.kind == Kind::Static) h[10] += c.lengthWord;
      if (c.layer == 1)
        for (const auto& slot : c.slots) ops += int32_t(slot.size());
    }
  }
  if (textAreaOverride >= 0) h[10] = textAreaOverride;
  h[11] = ops;
  h[12] = int32_t(defaultOps.size());
  for (const Command& c : commands) {
    ++h[13];
    h[14] += int32_t(c.subcommands.size());
    h[15] += int32_t(c.entries.size());
    for (const Subcommand& s : c.subcommands) h[15] += int32_t(s.entries.size());
  }
  for (size_t i = 0; i < 16; ++i)
    if (headOverrideUsed[i] || headOverride[i] != 0) h[i] = headOverride[i];
  return h;
}

std::vector<uint8_t> Proc::block() const {
  std::vector<uint8_t> b;
  Out o{b};
  o.i32(leadingIndex != -1 ? leadingIndex : index);
  for (int32_t v : head()) o.i32(v);

  for (const Dialog& d : dialogs) {
    o.i32(d.id);
    o.i32(d.countOverride >= 0 ? d.countOverride : int32_t(d.controls.size()));
    o.zeros(4);
    o.i32(d.windowWord);
    o.i16(int16_t(d.closeStatus));
  }

  for (const Dialog& d : dialogs) {
    for (const Control& c : d.controls) {
      o.i32(c.id);
      o.i16(int16_t(c.kind));
      o.u8(c.workingByte);
      o.u8(uint8_t(c.layer));
      o.i16(c.enableRule);
      o.u8(c.extra10);
      o.u8(c.extra11);
      o.i32(c.reorder);
      o.i16(c.lengthWord);
      o.i16(c.validationKind);
      o.bytes(c.kindData.data(), c.kindData.size());
      o.zeros(8);  // value-record slots
      for (size_t s = 0; s < 6; ++s) o.i16(writtenCount(c, s));
      o.zeros(24);  // compiler data
    }
  }

  for (const Op& op : defaultOps) writeOp(o, op);
  for (const Dialog& d : dialogs)
    for (const Control& c : d.controls)
      if (c.layer == 1)
        for (const auto& slot : c.slots)
          for (const Op& op : slot) writeOp(o, op);

  for (const Command& c : commands) {
    o.text16(c.text);
    o.i16(int16_t(c.entries.size()));
    o.i16(int16_t(c.subcommands.size()));
  }
  for (const Command& c : commands)
    for (const Subcommand& s : c.subcommands) {
      o.text16(s.text);
      o.i16(int16_t(s.entries.size()));
    }
  // Walk order of the command generator: a command's own entries, then each
  // of its subcommands' entries, then the next command.
  for (const Command& c : commands) {
    for (const ControlEntry& e : c.entries) writeEntry(o, e);
    for (const Subcommand& s : c.subcommands)
      for (const ControlEntry& e : s.entries) writeEntry(o, e);
  }
  return b;
}

// ---- the file -------------------------------------------------------------------------

Proc& File::proc(int32_t index) {
  auto [it, added] = procs.try_emplace(index);
  if (added) it->second.index = index;
  return it->second;
}

void File::present(int32_t index, bool on) { presentFlags[index] = on; }

void File::mapOverride(int32_t index, MapEntry e) { overrides[index] = e; }

int32_t File::blockOffset(int32_t index) const {
  if (!procs.count(index)) return 0;
  int64_t at = kHeaderBytes + int64_t(entries > 0 ? entries : 0) * kMapEntryBytes;
  for (const auto& [i, p] : procs) {
    if (i == index) return int32_t(at);
    at += int64_t(p.block().size());
  }
  return 0;
}

std::vector<uint8_t> File::bytes() const {
  const int32_t n = entries > 0 ? entries : 0;
  std::map<int32_t, std::vector<uint8_t>> blocks;
  std::map<int32_t, int32_t> offsets;
  int64_t at = kHeaderBytes + int64_t(n) * kMapEntryBytes;
  for (const auto& [i, p] : procs) {
    auto& b = blocks[i] = p.block();
    offsets[i] = int32_t(at);
    at += int64_t(b.size());
  }

  std::vector<uint8_t> out;
  out.reserve(size_t(at));
  Out o{out};
  for (size_t i = 0; i < 8; ++i) o.u8(i < version.size() ? uint8_t(version[i]) : 0);
  o.u8(versionByte9);
  o.u16(magic);
  o.u16(one);
  o.i16(revision);
  o.i16(entries);

  for (int32_t i = 0; i < n; ++i) {
    MapEntry e;
    e.id = i + 100;
    auto off = offsets.find(i);
    e.present = off != offsets.end() ? 1 : 0;
    e.offset = off != offsets.end() ? off->second : 0;
    if (auto pf = presentFlags.find(i); pf != presentFlags.end()) e.present = pf->second ? 1 : 0;
    if (auto ov = overrides.find(i); ov != overrides.end()) e = ov->second;
    uint16_t length = 0;
    if (auto b = blocks.find(i); b != blocks.end())
      length = b->second.size() > 0xFFFF ? uint16_t(0xFFFF) : uint16_t(b->second.size());
    o.i32(e.id);
    o.zeros(4);
    o.i16(e.present);
    o.i16(-1);
    o.i32(e.offset);
    o.u16(length);
  }
  for (const auto& [i, b] : blocks) o.bytes(b.data(), b.size());
  return out;
}

bool File::write(const std::string& path) const {
  std::vector<uint8_t> b = bytes();
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  f.close();
  return bool(f);
}

}  // namespace cbfw
