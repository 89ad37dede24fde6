// Writer of the package's data files, as far as the variable information
// goes: both layouts, in either byte order.  Fields the reader does not use
// are filled with marker bytes so a reader that looks at the wrong place
// shows it.
#pragma once
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace datafile {

class Bytes {
 public:
  explicit Bytes(bool bigEndian) : big_(bigEndian) {}
  std::vector<uint8_t> data;

  size_t size() const { return data.size(); }
  void pad(size_t to, uint8_t fill = 0xEE) {
    if (data.size() < to) data.resize(to, fill);
  }
  void i32(int32_t v) { put(uint32_t(v), 4); }
  void i16(int16_t v) { put(uint16_t(v), 2); }
  void i32At(size_t at, int32_t v) { putAt(at, uint32_t(v), 4); }
  void i16At(size_t at, int16_t v) { putAt(at, uint16_t(v), 2); }
  // an IEEE double in the file's order
  void real(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    put(bits, 8);
  }
  void text(const std::string& t, size_t width, char fill = ' ') {
    for (size_t i = 0; i < width; ++i) data.push_back(uint8_t(i < t.size() ? t[i] : fill));
  }
  void textAt(size_t at, const std::string& t) {
    pad(at + t.size());
    std::memcpy(data.data() + at, t.data(), t.size());
  }

 private:
  bool big_;
  void put(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) data.push_back(uint8_t(v >> (8 * (big_ ? n - 1 - i : i))));
  }
  void putAt(size_t at, uint64_t v, int n) {
    pad(at + size_t(n));
    for (int i = 0; i < n; ++i) data[at + size_t(i)] = uint8_t(v >> (8 * (big_ ? n - 1 - i : i)));
  }
};

// The 8 bytes of a double in the package's (little-endian) order.
inline std::vector<uint8_t> littleEndian(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  std::vector<uint8_t> out(8);
  for (int i = 0; i < 8; ++i) out[size_t(i)] = uint8_t(bits >> (8 * i));
  return out;
}

// ---- layout A ("$FL2") ----------------------------------------------------------------------------
struct VarA {
  std::string name;               // blank-padded to 8
  int32_t type = 0;               // 0 numeric, n string width, < 0 continuation
  int32_t print = 0x050802;
  std::optional<std::string> label;
  int32_t labelLength = -1;       // -1: the label's own length
  int32_t missingCount = 0;       // n; negative for ranges
  std::vector<double> missing;    // abs(n) values written
};

struct FileA {
  int32_t layoutCode = 2;         // 1: labels of 120 bytes with no length word
  int32_t recordCount = -1;       // -1: the number of records written
  int32_t headerNumber = 77;
  std::string headerText = "A test file";
  std::vector<VarA> vars;

  std::vector<uint8_t> bytes(bool bigEndian) const {
    Bytes b(bigEndian);
    b.textAt(0, "$FL2");
    b.pad(176);
    b.i32At(64, layoutCode);
    b.i32At(68, recordCount >= 0 ? recordCount : int32_t(vars.size()));
    b.i32At(76, headerNumber);
    b.textAt(92, std::string(headerText).append(80 - std::min<size_t>(80, headerText.size()), ' ').substr(0, 80));
    for (const VarA& v : vars) {
      b.i32(2);  // record type
      b.i32(v.type);
      b.i32(v.label ? 1 : 0);
      b.i32(v.missingCount);
      b.i32(v.print);
      b.i32(v.print);
      b.text(v.name, 8);
      if (v.label) {
        if (layoutCode == 1) {
          b.text(*v.label, 120);
        } else {
          const int32_t len = v.labelLength >= 0 ? v.labelLength : int32_t(v.label->size());
          b.i32(len);
          b.text(*v.label, size_t((len + 3) / 4 * 4));
        }
      }
      for (double m : v.missing) b.real(m);
    }
    return b.data;
  }
};

// ---- layout B (section directory) -----------------------------------------------------------------
struct VarB {
  std::string name;
  int32_t typePart = 2;           // 0 skipped record, 1 string, > 1 numeric
  int32_t widthPart = 8;
  double missing = 0;
  std::optional<std::string> label;  // at most 255 bytes
  int32_t labelLengthByte = -1;   // -1: the label's own length
};

struct FileB {
  int16_t recordCount = -1;       // -1: the number of records written
  int16_t headerNumber = -5;
  char letter = 'L';
  std::string headerText = "An older test file";
  int32_t headerOffset = 256;     // section 0's offset
  std::vector<VarB> vars;

  // format word of a record
  static int32_t format(const VarB& v) { return v.typePart * 65536 + v.widthPart * 256; }

  std::vector<uint8_t> bytes(bool bigEndian) const {
    Bytes b(bigEndian);
    b.text("OLDFILE", 8, '\0');
    const int32_t recordsAt = headerOffset + 176;
    const int32_t labelsAt = recordsAt + 32 * int32_t(vars.size());
    const int32_t offsets[6] = {headerOffset, recordsAt, labelsAt, 0, 0, 0};
    const int32_t lengths[6] = {176, 32 * int32_t(vars.size()), 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
      b.i32(offsets[i]);
      b.i32(lengths[i]);
    }
    b.pad(size_t(headerOffset));
    const size_t h = b.size();
    b.pad(h + 176);
    b.data[h + 2] = uint8_t(letter);
    b.i16At(h + 84, recordCount >= 0 ? recordCount : int16_t(vars.size()));
    b.i16At(h + 88, headerNumber);
    b.textAt(h + 96, std::string(headerText).append(80 - std::min<size_t>(80, headerText.size()), ' ').substr(0, 80));
    // labels first into their own block, so each record knows its offset
    Bytes labels(bigEndian);
    labels.text("LABELS!", 8, '\0');  // offset 0 means "no label"
    std::vector<int32_t> labelOffsets;
    for (const VarB& v : vars) {
      if (!v.label) {
        labelOffsets.push_back(0);
        continue;
      }
      labelOffsets.push_back(int32_t(labels.size()) - 7);
      labels.data.push_back(uint8_t(v.labelLengthByte >= 0 ? v.labelLengthByte : int32_t(v.label->size())));
      labels.text(*v.label, v.label->size());
    }
    for (size_t i = 0; i < vars.size(); ++i) {
      const VarB& v = vars[i];
      b.i32(0x11111111);
      b.i32(0x22222222);
      b.i32(labelOffsets[i]);
      b.i32(format(v));
      b.text(v.name, 8);
      b.real(v.missing);
    }
    b.data.insert(b.data.end(), labels.data.begin(), labels.data.end());
    return b.data;
  }
};

}  // namespace datafile
