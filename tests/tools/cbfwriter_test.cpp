// The definition-file writer's byte layout, checked at literal offsets so
// that it stands on its own beside the reader's decoders.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "cbfwriter/cbfwriter.h"

namespace {

using cbfw::op;

// Each byte is made unsigned before the shift, so a top byte of 0x80 or more does not overflow a
// signed int. The at() calls throw past the end, which fails the test instead of reading stray
// memory.
int32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return int32_t(uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 |
                 uint32_t(b.at(at + 3)) << 24);
}
// The narrowing restores the sign: the bytes FE FF give 0xFFFE, which is -2.
int16_t le16(const std::vector<uint8_t>& b, size_t at) { return int16_t(b.at(at) | b.at(at + 1) << 8); }
// Names sit in 16-byte fields with at most 15 characters, so the last byte must be zero. Reading
// it with at() also checks that the whole field lies inside the block.
std::string text16(const std::vector<uint8_t>& b, size_t at) {
  EXPECT_EQ(b.at(at + 15), 0) << "char[16] at " << at << " is not terminated";
  return std::string(reinterpret_cast<const char*>(b.data() + at));
}

TEST(CbfWriter, HeaderAndMap) {
  cbfw::File f;
  f.proc(5).dialog(105).check(301);
  f.present(7, true);     // menu item without a block
  f.proc(9).dialog(109);  // block, menu item deleted
  f.present(9, false);
  f.mapOverride(11, {4242, -3, 123456});
  std::vector<uint8_t> b = f.bytes();

  // Eight version bytes, one further byte, then four little-endian 16-bit words: the magic 0x9317,
  // 1, the revision 4 and the 250 map entries. The second file below changes each of these in
  // turn.
  const uint8_t header[17] = {'0', '6', '.', '0', '0', '.', '0', '0', 0, 0x17, 0x93, 1, 0, 4, 0, 250, 0};
  ASSERT_GE(b.size(), 17u + 4500u);
  EXPECT_EQ(std::memcmp(b.data(), header, 17), 0);

  struct Entry { int index; int32_t id; int16_t present; int32_t offset; };
  // The blocks follow the 250 map records of 18 bytes without a gap, in index order. The first
  // therefore starts at 4517 and the block of 9 right behind it; 7 has no block and takes no
  // space.
  const int32_t block5 = 17 + 4500;
  const int32_t block9 = block5 + int32_t(f.procs.at(5).block().size());
  // An untouched record has the id 100 plus its index, so the last one, 249, holds 349. Presence
  // and block are independent: 7 is present with offset 0, while 9 is absent but keeps its block.
  const std::vector<Entry> entries = {
      {0, 100, 0, 0}, {5, 105, 1, block5}, {7, 107, 1, 0}, {9, 109, 0, block9}, {11, 4242, -3, 123456}, {249, 349, 0, 0}};
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.index);
    size_t at = 17 + 18 * size_t(e.index);
    EXPECT_EQ(le32(b, at), e.id);
    EXPECT_EQ(le32(b, at + 4), 0);
    EXPECT_EQ(le16(b, at + 8), e.present);
    EXPECT_EQ(le16(b, at + 10), -1);
    EXPECT_EQ(le32(b, at + 12), e.offset);
  }
  // The length is compared unsigned, because a block longer than 32767 bytes would read as
  // negative through le16.
  EXPECT_EQ(uint16_t(le16(b, 17 + 18 * 5 + 16)), f.procs.at(5).block().size());
  EXPECT_EQ(le16(b, 17 + 16), 0);
  EXPECT_EQ(f.blockOffset(5), block5);
  EXPECT_EQ(f.blockOffset(9), block9);
  EXPECT_EQ(f.blockOffset(7), 0);
  EXPECT_EQ(b.size(), size_t(block9) + f.procs.at(9).block().size());
  EXPECT_EQ(le32(b, size_t(block9)), 9);

  // Header fields written as given, for fixtures of broken files.
  cbfw::File g;
  g.version = "6.0";
  g.versionByte9 = '!';
  g.magic = 0x1234;
  g.one = 7;
  g.revision = -2;
  g.entries = 3;
  std::vector<uint8_t> h = g.bytes();
  const uint8_t broken[17] = {'6', '.', '0', 0, 0, 0, 0, 0, '!', 0x34, 0x12, 7, 0, 0xFE, 0xFF, 3, 0};
  // The entry count also sets the length of the map: three records of 18 bytes after the header
  // make 71 bytes.
  ASSERT_EQ(h.size(), 17u + 3 * 18);
  EXPECT_EQ(std::memcmp(h.data(), broken, 17), 0);
}

TEST(CbfWriter, VectorBytesAndOpTable) {
  cbfw::Proc p;
  p.index = 12;
  cbfw::Dialog& d = p.dialog(112);
  cbfw::Dialog& sub = p.dialog(1201);  // d stays usable after a second dialog
  d.edit(321, 40).validation(3).range(1.5f, -2.0f).rule(17).reorderable(0).on(4, {op(60, {321, 0, 5})});
  // layered and the other builders append to the controls, so back() means the control added last;
  // here that is still the edit.
  d.controls.back().extra10 = 0xAB;
  d.controls.back().extra11 = 0xCD;
  d.controls.back().workingByte = 1;
  d.dropDown(341, 4100, 6).countOverride[2] = 9;  // count written, no ops behind it
  // The chained calls act on the first of the three copies, while back() in the next line is the
  // third.
  d.layered(351, Kind::VList, 3).source().on(1, {op(5), op(6)});
  d.controls.back().slots[0] = {op(99)};  // ops on a further copy are not written
  sub.push(2).on(0, {op(21)}).on(5, {op(22)});
  sub.windowWord = 77;
  sub.closeStatus = -1;
  sub.countOverride = 40;
  p.defaultOp(op(1, {1}));
  // Replaces only the index written in the block's first four bytes; the procedure's own index
  // stays 12.
  p.leadingIndex = 13;
  std::vector<uint8_t> b = p.block();

  EXPECT_EQ(le32(b, 0), 13);
  auto h = p.head();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(le32(b, 4 + 4 * size_t(i)), h[size_t(i)]) << i;
  // Entry 1 counts the two dialogs and entry 10 is the text area, 40 for the one edit. Entries 13
  // to 15 count commands, subcommands and syntax entries, so they are zero here.
  const int32_t expectedHead[16] = {0, 2, 1, 0, 0, 1, 0, 3, 0, 1, 40, 6, 1, 0, 0, 0};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(h[size_t(i)], expectedHead[i]) << "head " << i;

  // Dialog records.
  EXPECT_EQ(le32(b, 68), 112);
  EXPECT_EQ(le32(b, 72), 5);
  EXPECT_EQ(le32(b, 76), 0);
  EXPECT_EQ(le32(b, 86), 1201);
  // The override goes into the record as given, although this dialog has a single control.
  EXPECT_EQ(le32(b, 90), 40);
  EXPECT_EQ(le32(b, 98), 77);
  EXPECT_EQ(le16(b, 102), -1);

  // First vector: every field at its offset.
  const size_t v = 68 + 2 * 18;
  EXPECT_EQ(le32(b, v), 321);
  EXPECT_EQ(le16(b, v + 4), 4);
  EXPECT_EQ(b[v + 6], 1);
  EXPECT_EQ(b[v + 7], 1);
  EXPECT_EQ(le16(b, v + 8), 17);
  EXPECT_EQ(b[v + 10], 0xAB);
  EXPECT_EQ(b[v + 11], 0xCD);
  EXPECT_EQ(le32(b, v + 12), 0);
  EXPECT_EQ(le16(b, v + 16), 40);
  EXPECT_EQ(le16(b, v + 18), 3);
  // The limits are compared as bit patterns, which checks the stored bytes exactly and not just a
  // value that rounds the same.
  EXPECT_EQ(le32(b, v + 20), 0x3FC00000);          // 1.5f
  EXPECT_EQ(uint32_t(le32(b, v + 24)), 0xC0000000u);  // -2.0f
  EXPECT_EQ(le32(b, v + 28), 0);
  EXPECT_EQ(le32(b, v + 32), 0);
  // Six 16-bit op counts start at offset 36, one for each slot. Slot 4 is the one the edit filled.
  const int16_t counts[6] = {0, 0, 0, 0, 1, 0};
  for (size_t s = 0; s < 6; ++s) EXPECT_EQ(le16(b, v + 36 + 2 * s), counts[s]);
  for (size_t i = 48; i < 72; ++i) EXPECT_EQ(b[v + i], 0) << i;

  const size_t dd = v + 72;
  EXPECT_EQ(le16(b, dd + 20), 4100);
  EXPECT_EQ(le16(b, dd + 24), 6);
  EXPECT_EQ(le16(b, dd + 36 + 4), 9);
  EXPECT_EQ(le32(b, dd + 12), -1);

  // The layer byte is 1 on the first copy, as on a control without layers, and then minus the
  // layer number: -2, -3.
  const int8_t layers[3] = {1, -2, -3};
  for (size_t k = 0; k < 3; ++k) {
    const size_t c = dd + 72 * (k + 1);
    EXPECT_EQ(le32(b, c), 351);
    EXPECT_EQ(int8_t(b[c + 7]), layers[k]);
    EXPECT_EQ(le16(b, c + 22), k == 0 ? 1 : 0);  // kind data set on the first copy only
    EXPECT_EQ(le16(b, c + 36 + 2), k == 0 ? 2 : 0);
  }
  EXPECT_EQ(le16(b, dd + 72 * 3 + 36), 1);  // the copy's count is written though its ops are not

  // OpTable: default op, then the first copies' slots in vector order.
  const size_t ops = 68 + 2 * 18 + 6 * 72;
  // The default op comes first, then 60 from the edit, 5 and 6 from the first layer, and 21 and 22
  // from slots 0 and 5 of the second dialog. Neither 99 nor the nine ops merely counted for the
  // drop-down take up space.
  const int32_t actions[6] = {1, 60, 5, 6, 21, 22};
  ASSERT_EQ(b.size(), ops + 6 * 24);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(le32(b, ops + 24 * i), actions[i]) << i;
  // The parameters are 16-bit words packed in pairs, low word first: 321 and 0 make the first
  // value, 5 and an absent word the second.
  EXPECT_EQ(le32(b, ops + 24 + 4), 321);
  EXPECT_EQ(le32(b, ops + 24 + 8), 5);
}

TEST(CbfWriter, SyntaxTablesInWalkOrder) {
  cbfw::Proc p;
  // Entries given before any subcommand belong to the command itself. They are counted in its own
  // record and come ahead of the entries of its subcommands.
  p.command("FIRST").entry(1, "a", "", "", "", 1).entry(2, "b", "", "", "", 1)
      .subcommand("/S1").entry(3, "c", "", "", "", 1)
      .subcommand("/S2").entry(4, "d", "", "", "", 4).entry(5, "e", "", "", "", 8);
  p.command("SECOND-IS-LONGER-THAN-FIFTEEN").subcommand("!7").subcommand("/S3").entry(6, "0123456789ABCDEFG", "s",
                                                                                     "on", "off", 2);
  auto h = p.head();
  EXPECT_EQ(h[13], 2);
  EXPECT_EQ(h[14], 4);
  EXPECT_EQ(h[15], 6);
  std::vector<uint8_t> b = p.block();
  const size_t cmd = 68;
  // Without dialogs or ops the tables start right after the head: commands of 20 bytes,
  // subcommands of 18 and entries of 70, in all 600 bytes.
  ASSERT_EQ(b.size(), cmd + 2 * 20 + 4 * 18 + 6 * 70);
  EXPECT_EQ(text16(b, cmd), "FIRST");
  EXPECT_EQ(le16(b, cmd + 16), 2);
  EXPECT_EQ(le16(b, cmd + 18), 2);
  // Cut to 15 characters so that the terminator still fits.
  EXPECT_EQ(text16(b, cmd + 20), "SECOND-IS-LONGE");
  EXPECT_EQ(le16(b, cmd + 36), 0);
  EXPECT_EQ(le16(b, cmd + 38), 2);
  const size_t sub = cmd + 40;
  const char* subs[4] = {"/S1", "/S2", "!7", "/S3"};
  // A subcommand without entries keeps its record with a zero count. These four entries and the
  // two of FIRST itself make the six in the head.
  const int16_t subEntries[4] = {1, 2, 0, 1};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(text16(b, sub + 18 * i), subs[i]);
    EXPECT_EQ(le16(b, sub + 18 * i + 16), subEntries[i]);
  }
  const size_t ent = sub + 4 * 18;
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(le32(b, ent + 70 * i), int32_t(i + 1)) << i;
  const size_t last = ent + 70 * 5;
  EXPECT_EQ(text16(b, last + 4), "0123456789ABCDE");
  EXPECT_EQ(text16(b, last + 20), "s");
  EXPECT_EQ(text16(b, last + 36), "on");
  EXPECT_EQ(text16(b, last + 52), "off");
  EXPECT_EQ(le16(b, last + 68), 2);
  EXPECT_EQ(le16(b, ent + 70 * 3 + 68), 4);
}

TEST(CbfWriter, OverridesAndHelpers) {
  cbfw::Proc p;
  cbfw::Dialog& d = p.dialog(100);
  // Each button stores its place in the group and the number of buttons after it: 0 and 3 for the
  // first, 3 and 0 for the last.
  d.radioGroup({11, 12, 13, 14});
  for (int16_t i = 0; i < 4; ++i) {
    EXPECT_EQ(d.controls[size_t(i)].kindData[0], i);
    EXPECT_EQ(d.controls[size_t(i)].kindData[2], 3 - i);
  }
  d.staticText(20, 11);
  d.layered(30, Kind::Edit, 2, 9);
  // Every layer needs its own text space, so the edit counts twice: 11 for the static text and 2
  // times 9 make 29.
  EXPECT_EQ(p.head()[10], 11 + 2 * 9);
  p.textAreaOverride = 5;
  EXPECT_EQ(p.head()[10], 5);
  p.setHead(10, 0);  // a zero override is still an override
  p.setHead(1, -4);
  p.headOverride[15] = 3;
  auto h = p.head();
  // The value given through setHead wins over textAreaOverride, which is still 5 here. Entry 4,
  // which nothing overrides, keeps the computed count of four radio buttons.
  EXPECT_EQ(h[10], 0);
  EXPECT_EQ(h[1], -4);
  EXPECT_EQ(h[15], 3);
  EXPECT_EQ(h[4], 4);

  auto o = cbfw::op(9, {1, 2, 3, 4, 5, 6, 7, 8, 9, -1});
  // Ten words fill the five parameters completely, so the eleven words tried below are refused.
  // The last pair, 9 and -1, becomes 0xFFFF0009.
  EXPECT_EQ(o.params(), (std::array<int32_t, 5>{0x00020001, 0x00040003, 0x00060005, 0x00080007, int32_t(0xFFFF0009)}));
  auto q = cbfw::opParams(9, o.params());
  EXPECT_EQ(q.words, o.words);
  EXPECT_THROW(cbfw::op(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), std::invalid_argument);

  cbfw::Control c;
  c.data32(4, -2).data16(0, 0x0102);
  EXPECT_EQ(c.kindData, (std::array<uint8_t, 8>{2, 1, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
  // Two bytes at 7 or four bytes at 5 would run past the eight bytes of kind data. Op slots go
  // from 0 to 5, and a layered control needs at least one layer.
  EXPECT_THROW(c.data16(7, 1), std::out_of_range);
  EXPECT_THROW(c.data32(5, 1), std::out_of_range);
  EXPECT_THROW(c.on(6, {}), std::out_of_range);
  EXPECT_THROW(d.layered(40, Kind::Edit, 0), std::out_of_range);
}

TEST(CbfWriter, WriteGivesTheSameBytes) {
  cbfw::File f;
  f.proc(1).dialog(101).check(5);
  std::string path = ::testing::TempDir() + "cbfwriter_test.cbf";
  ASSERT_TRUE(f.write(path));
  // Binary mode keeps the bytes as written; text mode would change line-end bytes on Windows.
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(got, f.bytes());
  std::remove(path.c_str());
  // A folder that does not exist gives false, not an exception.
  EXPECT_FALSE(f.write("/nonexistent-dir/x/QUORDLG.CBF"));
}

// The host's dialog resources: one window per control id in the order of
// first copies, layer copies sharing the first copy's window and caption,
// no window for the opening-op pseudo controls, list boxes with extended
// selection, and a dialog id that a later procedure repeats written once.
TEST(CbfWriter, DialogResourcesGiveOneWindowPerControlId) {
  cbfw::File f;
  cbfw::Dialog& d = f.proc(20).dialog(120);
  d.title = "Say \"hi\"\\now";
  d.push(1).label("OK");
  // The label goes to the first copy, whose caption the shared window takes.
  d.layered(341, Kind::Check, 3).label("Layered");
  d.controls.back().label("last copy");  // not the window's caption
  d.varList(101).source();
  d.stringList(102);
  d.add(9001, Kind::Edit);               // opening ops of edit 1
  d.edit(321, 16).label("a\tb\nc");
  d.staticText(99, 8);
  d.dropDown(40, 500, 3);
  d.radio(311);
  d.radioGroup({312, 313});              // its first button starts a group
  d.add(77, Kind(12));                   // a kind no control class fits
  f.proc(21).dialog(1201).check(5);
  // The first dialog with an id wins as a whole, so button 6 appears nowhere in the resources.
  f.proc(22).dialog(1201).push(6);       // the same sub-dialog id again

  std::vector<cbfw::DialogTemplate> t = cbfw::dialogTemplates(f.procs.at(20));
  ASSERT_EQ(t.size(), 1u);
  std::vector<int32_t> ids;
  for (const cbfw::ControlWindow& w : t[0].controls) ids.push_back(w.id);
  // The layered id 341 appears once and 9001 not at all; the others keep the order in which they
  // were added.
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 341, 101, 102, 321, 99, 40, 311, 312, 313, 77}));
  EXPECT_EQ(t[0].controls[1].text, "Layered");

  // Quotes, backslashes, tabs and line feeds are escaped, so each dialog or control stays on one
  // line. Controls without a caption get no empty quotes. The group mark on 312 separates its
  // group from the single button 311.
  EXPECT_EQ(cbfw::dialogResources(f),
            "DIALOG 120 \"Say \\\"hi\\\"\\\\now\"\n"
            "CONTROL 1 BUTTON \"OK\"\n"
            "CONTROL 341 CHECKBOX \"Layered\"\n"
            "CONTROL 101 LISTBOX EXTENDEDSEL\n"
            "CONTROL 102 LISTBOX EXTENDEDSEL\n"
            "CONTROL 321 EDIT \"a\\tb\\nc\"\n"
            "CONTROL 99 STATIC\n"
            "CONTROL 40 COMBOBOX\n"
            "CONTROL 311 RADIO GROUP\n"
            "CONTROL 312 RADIO GROUP\n"
            "CONTROL 313 RADIO\n"
            "CONTROL 77 OTHER\n"
            "DIALOG 1201\n"
            "CONTROL 5 CHECKBOX\n");
}

}  // namespace
