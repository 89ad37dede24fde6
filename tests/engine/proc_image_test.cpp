// Loading, unloading and clearing procedure images.
#include <functional>

#include "image_fixture.h"
#include "platform/quorheap.h"
#include "quordlg/actions.h"
#include "quordlg/control_support.h"

using cbfw::op;

namespace {

constexpr int32_t P = 94;

// A small procedure that loads: OK button with ops, a check box, an edit and
// a variable list, one default op and one command.
cbfw::Proc& basic(cbfw::File& f) {
  // The cases below count on these totals: four vectors, 0 to 3, in the order push button, check
  // box, edit, variable list; and three ops, the default op first and the button's two after it.
  auto& p = f.proc(P);
  auto& d = p.dialog(194);
  d.push(1).on(0, {op(20, {1}), op(21, {1})});
  d.check(301);
  d.edit(321, 16);
  d.varList(331).source();
  p.defaultOp(op(7, {301}));
  p.command("FREQUENCIES").entry(331, "/VARIABLES=", "", "", "", 4);
  return p;
}

// One way to make a load fail: build writes the file, failNthAllocation picks the heap request to
// refuse, proc is the number to load, and code is the single alert expected.
struct MemCase {
  const char* name;
  const char* code;
  std::function<void(cbfw::File&)> build;
  int failNthAllocation = 0;   // 0: none
  int32_t proc = P;
};

}  // namespace

TEST_F(ImageTest, EveryFailureShowsItsCodeAndLeavesNothingBehind) {
  const std::vector<MemCase> cases = {
      {"procedure beyond the map", "MEM014", [](cbfw::File& f) { basic(f); }, 0, 250},
      {"negative procedure", "MEM014", [](cbfw::File& f) { basic(f); }, 0, -1},
      {"no block", "MEM001", [](cbfw::File& f) { basic(f); f.present(95, true); }, 0, 95},
      {"block of another procedure", "MEM001", [](cbfw::File& f) { basic(f).leadingIndex = 93; }},
      {"negative kind count", "MEM002", [](cbfw::File& f) { basic(f).setHead(3, -1); }},
      {"dialogs too big", "MEM003", [](cbfw::File& f) { basic(f).setHead(2, 1000); }},
      {"no heap for the dialogs", "MEM004", [](cbfw::File& f) { basic(f); }, 1},
      {"kind outside 1..8", "MEM005",
       [](cbfw::File& f) {
         auto& p = basic(f);
         p.dialogs[0].add(399, Kind(9));
         p.setHead(2, 2);  // counted as a push button, so that it is read
       }},
      {"kind counts disagree with the vectors", "MEM005",
       [](cbfw::File& f) {
         // One control moves from the check box count to the push button count, so the total still
         // matches the four vectors and only the kind of the second one disagrees.
         auto& p = basic(f);
         p.setHead(2, 2);   // the check box counted as a second push button
         p.setHead(3, 0);
       }},
      {"first vector a layer copy", "MEM005",
       [](cbfw::File& f) { basic(f).dialogs[0].controls[0].layer = -2; }},
      {"dialogs without controls", "MEM006",
       [](cbfw::File& f) {
         // Built without basic(), since the dialog must have no control at all.
         auto& p = f.proc(P);
         p.dialog(194);
       }},
      {"control counts short of the vectors", "MEM006",
       [](cbfw::File& f) { basic(f).dialogs[0].countOverride = 3; }},
      {"control counts past the vectors", "MEM006",
       [](cbfw::File& f) { basic(f).dialogs[0].countOverride = 5; }},
      {"kept pool too big", "MEM007", [](cbfw::File& f) { basic(f).textAreaOverride = 65380; }},
      {"texts past the text area", "MEM007", [](cbfw::File& f) { basic(f).textAreaOverride = 15; }},
      {"edit without a text buffer", "MEM007",
       [](cbfw::File& f) { basic(f).dialogs[0].edit(322, 0); }},
      {"no heap for the kept pool", "MEM008", [](cbfw::File& f) { basic(f); }, 2},
      {"negative op count", "MEM009", [](cbfw::File& f) { basic(f).setHead(11, -1); }},
      {"ops too big", "MEM010", [](cbfw::File& f) { basic(f).setHead(15, 1000); }},
      {"no heap for the ops", "MEM011", [](cbfw::File& f) { basic(f); }, 3},
      {"op counts past the op table", "MEM012",
       [](cbfw::File& f) { basic(f).dialogs[0].controls[0].countOverride[1] = 4; }},
      {"op counts short of the op table", "MEM012",
       [](cbfw::File& f) { basic(f).dialogs[0].controls[0].countOverride[0] = 1; }},
      {"more default ops than ops", "MEM012",
       [](cbfw::File& f) {
         // The procedure has three ops altogether, so four default ops would run past the end of
         // its op table.
         auto& p = basic(f);
         p.setHead(12, 4);
       }},
  };
  for (const MemCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a clean library and platform, so alerts and heap blocks of the case
    // before cannot be counted here.
    resetLibraryForTests();
    plat::testing::reset();
    cbfw::File f;
    c.build(f);
    install(f);
    if (c.failNthAllocation > 0) {
      // The heap is opened before the failure is armed, so the count starts at the loader's own
      // blocks: 1 is the dialogs, 2 the kept pool, 3 the ops.
      _OPENDLGMISCHEAP();
      plat::testing::failAllocation(c.failNthAllocation);
    }
    // Read after the install and before the load, to show that a failure leaves the offset alone.
    // A number outside the vector, such as -1, has no record to read.
    const int32_t offset = c.proc >= 0 && c.proc < kProcCount ? _PROCEDUREVECTOR[c.proc].blockOffset : 0;
    EXPECT_EQ(_LOADPROCIMAGE(c.proc), 0);
    // The whole list is compared, so a second alert after the first would fail the case too.
    EXPECT_EQ(internalErrors(), std::vector<std::string>{c.code});
    // Blocks obtained before the failing step must be given back: when the third request fails,
    // the dialogs and the kept pool are already there.
    EXPECT_EQ(plat::testing::liveBlocks("DlgMisc"), 0);
    if (c.proc >= 0 && c.proc < kProcCount) {
      const ProcRecord& rec = _PROCEDUREVECTOR[c.proc];
      EXPECT_FALSE(rec.loaded());
      EXPECT_EQ(rec.kept, nullptr);
      EXPECT_EQ(rec.state, 0);
      EXPECT_EQ(rec.blockOffset, offset);
    }
  }
}

// No file is installed here, and the missing map gives the same code as a procedure number outside
// the map.
TEST_F(ImageTest, NoProcedureMapIsMem014) {
  EXPECT_EQ(_LOADPROCIMAGE(P), 0);
  EXPECT_EQ(internalErrors(), std::vector<std::string>{"MEM014"});
}

TEST_F(ImageTest, FailedLoadKeepsTheFieldsThatSurviveAClear) {
  cbfw::File f;
  // The button's slot 0 claims one op instead of two, so the counts add up to 2 against 3 in the
  // table. The mismatch shows only after the vectors have been counted.
  basic(f).dialogs[0].controls[0].countOverride[0] = 1;  // fails late, with MEM012
  install(f);
  ProcRecord& rec = _PROCEDUREVECTOR[P];
  rec.stop = 1;
  rec.field92 = 92;
  rec.seenSetStamp = 96;
  rec.currentDialog = 194;
  rec.refreshFlags = 1;
  ASSERT_EQ(_LOADPROCIMAGE(P), 0);
  // Set by the load itself before it failed, and not taken back by the clear that follows.
  EXPECT_EQ(rec.vectorCount, 4);
  EXPECT_EQ(rec.stop, 1);
  EXPECT_EQ(rec.field92, 92);
  EXPECT_EQ(rec.seenSetStamp, 96);
  // The current dialog and the refresh flags do not survive, just as in a direct call of
  // _CLEARPROCRECORD.
  EXPECT_EQ(rec.currentDialog, 0);
  EXPECT_EQ(rec.refreshFlags, 0);
  EXPECT_NE(rec.blockOffset, 0);
}

TEST_F(ImageTest, DropDownWithoutItemsAlertsOnceAndGoesOn) {
  plat::testing::resourceString(500, "Mean");
  plat::testing::resourceString(501, "Median");
  cbfw::File f;
  auto& p = basic(f);
  p.dialogs[0].dropDown(341, 500, 2);
  // Asks for three texts from 700 on, none of which exists. That gives one alert for the control
  // rather than one per item, and the load still succeeds with an empty list.
  p.dialogs[0].dropDown(342, 700, 3);   // no such resources
  install(f);
  ASSERT_EQ(_LOADPROCIMAGE(P), 1);
  EXPECT_EQ(internalErrors(), std::vector<std::string>{"MEM013"});
  // The drop-downs follow the four controls of basic(), so they are vectors 4 and 5.
  EXPECT_EQ(SLIST_COUNT(kept(P, 4).list.get()), 2);
  EXPECT_EQ(SLIST_COUNT(kept(P, 5).list.get()), 0);
  // Items of a drop-down carry no element data to free, unlike those of the string list in the
  // next test.
  EXPECT_FALSE(kept(P, 4).list.freeData());
}

TEST_F(ImageTest, KeptValuesStartAsTheControlsDefine) {
  cbfw::File f;
  auto& p = f.proc(P);
  auto& d = p.dialog(194);
  // The vectors follow the order of definition: radio buttons 0 to 4, check box 5, edit 6, static
  // text 7, string list 8.
  d.radioGroup({311, 312, 313});
  d.radioGroup({314, 315});
  d.check(301);
  // The capacities 16 here and 8 for the static text make up the 24 text bytes in the legacy size
  // below.
  d.edit(321, 16).validation(2).range(1.5f, 9.0f);
  d.staticText(322, 8);
  d.stringList(331);
  install(f);
  ASSERT_EQ(_LOADPROCIMAGE(P), 1);
  EXPECT_TRUE(internalErrors().empty());
  // The first button of each group starts selected: 311 at index 0 and 314 at index 3.
  const std::vector<int16_t> radios = {1, 0, 0, 1, 0};
  for (int vi = 0; vi < 5; ++vi) EXPECT_EQ(kept(P, vi).value, radios[size_t(vi)]) << "radio " << vi;
  EXPECT_EQ(kept(P, 5).value, 0);
  EXPECT_EQ(kept(P, 6).text.capacity, 16);
  EXPECT_EQ(kept(P, 6).validation, 2);
  EXPECT_EQ(image(P).vectors[6].rangeLow(), 1.5f);
  EXPECT_EQ(image(P).vectors[6].rangeHigh(), 9.0f);
  EXPECT_EQ(kept(P, 7).text.capacity, 8);
  EXPECT_TRUE(kept(P, 8).list);
  EXPECT_TRUE(kept(P, 8).list.freeData());
  for (int vi = 0; vi < 9; ++vi) {
    EXPECT_EQ(kept(P, vi).enabled, 1);
    EXPECT_EQ(kept(P, vi).layer, 1);
  }
  // legacy size: 5 x 6 + 11 + 7 + 13 + 24 text bytes
  EXPECT_EQ(_PROCEDUREVECTOR[P].kept->legacySize, 30 + 11 + 7 + 13 + 24);
  EXPECT_EQ(_PROCEDUREVECTOR[P].vectorCount, 9);
}

TEST_F(ImageTest, FileBytesThatMustBeZeroAreClearedAtLoad) {
  cbfw::File f;
  auto& p = basic(f);
  // Plants values in fields that have a meaning only while a dialog is open, as if the file had
  // been written in that state.
  p.dialogs[0].windowWord = 77;
  p.dialogs[0].closeStatus = 3;
  p.dialogs[0].controls[1].workingByte = 1;
  install(f);
  ASSERT_EQ(_LOADPROCIMAGE(P), 1);
  EXPECT_EQ(image(P).dialogs[0].window, 0);
  EXPECT_EQ(image(P).dialogs[0].closeStatus, 0);
  EXPECT_EQ(image(P).vectors[1].workingInUse, 0);
  // A window word left from the file would make the procedure answer for a window it does not own.
  EXPECT_EQ(_FINDPROCOFWINDOW(77), -1);
  // With the byte cleared the lookup yields the kept record; no working copy exists straight after
  // a load.
  EXPECT_EQ(_CURRENTVALUERECORD(P, 1), &kept(P, 1));
}

TEST_F(ImageTest, OpListsFollowTheDefaultOpsAndLayerCopiesShareThem) {
  cbfw::File f;
  auto& p = f.proc(P);
  auto& d = p.dialog(194);
  p.defaultOp(op(7, {1})).defaultOp(op(8, {2}));
  d.push(1).on(0, {op(20, {1})}).on(3, {op(21, {1}), op(22, {1})});
  // Three layers give vectors 1 to 3 but only one op in the table, so the check box after them is
  // vector 4.
  d.layered(341, Kind::Edit, 3, 10).on(2, {op(30, {341, 5})});
  d.check(301).on(1, {op(500, {301}), op(-1, {301})});
  install(f);
  ASSERT_EQ(_LOADPROCIMAGE(P), 1);
  const ProcImage& img = image(P);
  EXPECT_EQ(img.defaultOps, 2);
  EXPECT_EQ(img.ops.size(), 8u);
  // The default ops take places 0 and 1, so the button's slot 0 starts at 2 with one op and its
  // slot 3 at 3 with two. The edit's op follows at 5.
  EXPECT_EQ(img.vectors[0].slots[0].first, 2);
  EXPECT_EQ(img.vectors[0].slots[0].count, 1);
  EXPECT_EQ(img.vectors[0].slots[3].first, 3);
  EXPECT_EQ(img.vectors[0].slots[3].count, 2);
  EXPECT_EQ(img.vectors[1].slots[2].first, 5);
  EXPECT_EQ(img.ops[5].action, 30);
  EXPECT_EQ(img.ops[5].words().p(1), 341);
  EXPECT_EQ(img.ops[5].words().p(2), 5);
  for (int copy = 2; copy <= 3; ++copy) {
    SCOPED_TRACE(copy);
    for (size_t s = 0; s < 6; ++s) {
      EXPECT_EQ(img.vectors[size_t(copy)].slots[s].first, img.vectors[1].slots[s].first);
      EXPECT_EQ(img.vectors[size_t(copy)].slots[s].count, img.vectors[1].slots[s].count);
      EXPECT_EQ(img.vectors[size_t(copy)].opCount[s], img.vectors[1].opCount[s]);
    }
  }
  // The edit's single op at 5 is followed directly by 6, which shows that the two layer copies
  // added no ops of their own.
  EXPECT_EQ(img.vectors[4].slots[1].first, 6);
  // every op is bound through the table; numbers outside it bind to nothing
  for (const OpRecord& o : img.ops) EXPECT_EQ(o.fn, _ACTIONROUTINE(o.action)) << o.action;
  // Actions 500 and -1 lie outside the table. The load accepts them and leaves the ops without a
  // routine.
  EXPECT_EQ(img.ops[6].fn, nullptr);
  EXPECT_EQ(img.ops[7].fn, nullptr);
  EXPECT_EQ(img.commands.size(), 0u);
}

TEST_F(ImageTest, SyntaxTablesLoadInOrder) {
  cbfw::File f;
  auto& p = basic(f);
  p.command("DESCRIPTIVES").subcommand("/STATISTICS").entry(301, "", "", "MEAN", "", 2);
  install(f);
  ASSERT_EQ(_LOADPROCIMAGE(P), 1);
  const ProcImage& img = image(P);
  ASSERT_EQ(img.commands.size(), 2u);
  EXPECT_EQ(img.commands[0].text, "FREQUENCIES");
  EXPECT_EQ(img.commands[1].text, "DESCRIPTIVES");
  ASSERT_EQ(img.subcommands.size(), 1u);
  EXPECT_EQ(img.subcommands[0].text, "/STATISTICS");
  // The control entries of both commands stand in one table in file order, the one from basic()
  // first.
  ASSERT_EQ(img.controlSyntax.size(), 2u);
  EXPECT_EQ(img.controlSyntax[0].prefix, "/VARIABLES=");
  EXPECT_EQ(img.controlSyntax[1].onText, "MEAN");
}

TEST_F(ImageTest, LoadUnloadReloadLeavesNoBlockBehind) {
  cbfw::File f;
  basic(f);
  install(f);
  ASSERT_EQ(_LOADPROCIMAGE(P), 1);
  EXPECT_EQ(plat::testing::liveBlocks("DlgMisc"), 3);  // dialogs, kept pool, ops
  // Remembered to compare with the reload: the number grows with each load, so a holder of the old
  // one can tell that the image was replaced.
  const uint64_t first = image(P).generation;
  // element data in the kept variable list goes with it
  VlElementHeader* el = _NEWVLELEMENT(3, 0);
  ASSERT_NE(el, nullptr);
  SLIST_ADD(kept(P, 3).list.get(), 0, "age", reinterpret_cast<SLIST_DATA>(el));
  EXPECT_EQ(plat::testing::liveBlocks("DlgMisc"), 4);
  // The unload must put any state back to 0, so a nonzero one is set first.
  _PROCEDUREVECTOR[P].state = -2;
  EXPECT_EQ(_UNLOADPROCIMAGE(P), 1);
  EXPECT_FALSE(_PROCEDUREVECTOR[P].loaded());
  EXPECT_EQ(_PROCEDUREVECTOR[P].state, 0);
  EXPECT_EQ(plat::testing::liveBlocks("DlgMisc"), 0);
  ASSERT_EQ(_LOADPROCIMAGE(P), 1);
  EXPECT_GT(image(P).generation, first);
  EXPECT_EQ(plat::testing::liveBlocks("DlgMisc"), 3);
  // Called on a loaded procedure, the clear also releases its image; no unload is needed before
  // it.
  EXPECT_EQ(_CLEARPROCRECORD(P), 1);
  EXPECT_EQ(plat::testing::liveBlocks("DlgMisc"), 0);
  EXPECT_EQ(_UNLOADPROCIMAGE(P), 1);  // not loaded: nothing to do
  EXPECT_TRUE(internalErrors().empty());
}

TEST_F(ImageTest, ClearKeepsCountOffsetStopAndTwoSpareFields) {
  // Each field gets a nonzero value, so that a field kept and a field cleared can be told apart
  // afterwards.
  ProcRecord& rec = _PROCEDUREVECTOR[P];
  rec.vectorCount = 9;
  rec.blockOffset = 1234;
  rec.stop = 1;
  rec.field92 = 5;
  rec.seenSetStamp = 6;
  rec.pendingEdit = -321;
  rec.field64 = 7;
  rec.state = 42;
  rec.valuesAccepted = 1;
  rec.currentDialog = 194;
  rec.seenAdded = 3;
  rec.seenDeleted = 4;
  rec.refreshFlags = 2;
  EXPECT_EQ(_CLEARPROCRECORD(P), 1);
  EXPECT_EQ(rec.vectorCount, 9);
  EXPECT_EQ(rec.blockOffset, 1234);
  EXPECT_EQ(rec.stop, 1);
  EXPECT_EQ(rec.field92, 5);
  EXPECT_EQ(rec.seenSetStamp, 6);
  EXPECT_EQ(rec.pendingEdit, 0);
  EXPECT_EQ(rec.field64, 0);
  EXPECT_EQ(rec.state, 0);
  EXPECT_EQ(rec.valuesAccepted, 0);
  EXPECT_EQ(rec.currentDialog, 0);
  EXPECT_EQ(rec.seenAdded, 0);
  EXPECT_EQ(rec.seenDeleted, 0);
  EXPECT_EQ(rec.refreshFlags, 0);
  // Numbers without a record are accepted and report success, so callers need no range check of
  // their own.
  EXPECT_EQ(_CLEARPROCRECORD(-1), 1);
  EXPECT_EQ(_CLEARPROCRECORD(250), 1);
}

TEST_F(ImageTest, HeapIsCreatedOnFirstUseAndClosedWithItsBlocks) {
  EXPECT_FALSE(plat::testing::heapExists("DlgMisc"));
  void* a = _DLGMALLOC(10, "RB_ARRAY");
  void* b = _DLGMALLOC(20, "RB_ARRAY");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(plat::testing::heapExists("DlgMisc"));
  EXPECT_EQ(plat::testing::liveBlocks("DlgMisc"), 2);
  _DLGFREE(a);
  // Freeing null does nothing: the count below drops from 2 to 1 for the first block alone.
  _DLGFREE(nullptr);
  EXPECT_EQ(plat::testing::liveBlocks("DlgMisc"), 1);
  // The second block is still allocated and goes with the heap, so its pointer must not be used or
  // freed after this.
  EXPECT_EQ(_CLOSEDLGMISCHEAP(), 1);
  EXPECT_FALSE(plat::testing::heapExists("DlgMisc"));
  plat::testing::failAllocation(1);
  // A refused request comes back as null, which callers have to check.
  EXPECT_EQ(_DLGMALLOC(10, "PermI"), nullptr);
}

// An image still loaded when the heap closes goes first, element data freed
// through its own routine, so no record points into released blocks.
TEST_F(ImageTest, ClosingTheHeapUnloadsWhatLivesInIt) {
  cbfw::File f;
  basic(f);
  install(f);
  ASSERT_EQ(_LOADPROCIMAGE(P), 1);  // state stays 0: nothing else would unload it
  // A static local can be used in the lambda without a capture, which lets the lambda convert to a
  // plain function pointer. It is set to 0 separately because the initialiser runs only once per
  // process.
  static int s_frees = 0;
  s_frees = 0;
  VlElementHeader* el = _NEWVLELEMENT(3, 0);
  ASSERT_NE(el, nullptr);
  // Replaces the element's own free routine with one that counts and then does the real release,
  // which would otherwise be lost.
  el->free = [](SLIST l, SLIST_ELT e) {
    ++s_frees;
    _DLGFREEVLSLISTNODE(l, e);
  };
  SLIST_ADD(kept(P, 3).list.get(), 0, "age", reinterpret_cast<SLIST_DATA>(el));
  // The variable list is the only control of basic() with a list, so closing the heap must bring
  // this count down by exactly one.
  const int slists = plat::testing::liveSlists();
  EXPECT_EQ(_CLOSEDLGMISCHEAP(), 1);
  EXPECT_FALSE(_PROCEDUREVECTOR[P].loaded());
  EXPECT_EQ(_PROCEDUREVECTOR[P].kept, nullptr);
  // Once means that the element went through its routine and was not released a second time along
  // with the heap.
  EXPECT_EQ(s_frees, 1);
  EXPECT_EQ(plat::testing::liveSlists(), slists - 1);
  EXPECT_FALSE(plat::testing::heapExists("DlgMisc"));
  ASSERT_EQ(_LOADPROCIMAGE(P), 1);  // a new heap serves the next load
  EXPECT_EQ(plat::testing::liveBlocks("DlgMisc"), 3);
}

TEST_F(ImageTest, LoadingOverALoadedImageDropsItsPools) {
  cbfw::File f;
  basic(f).dialogs[0].check(302);
  install(f);
  ASSERT_EQ(_LOADPROCIMAGE(P), 1);
  ProcRecord& rec = _PROCEDUREVECTOR[P];
  // These pools have 3 records while the image has 5 vectors, so indexes 3 and 4 would run past
  // their end if the pools outlived the next load.
  for (auto* pool : {&rec.working, &rec.permI, &rec.workI}) {
    *pool = std::make_unique<ValuePool>();
    (*pool)->rec.resize(3);  // laid out for another image
  }
  // Loads again without an unload in between; the old image and its pools have to go as part of
  // the load.
  ASSERT_EQ(_LOADPROCIMAGE(P), 1);
  EXPECT_EQ(rec.kept->rec.size(), 5u);
  EXPECT_EQ(rec.working, nullptr);
  EXPECT_EQ(rec.permI, nullptr);
  EXPECT_EQ(rec.workI, nullptr);
  _UNLOADPROCIMAGE(P);
  // A count of zero also covers the first image, whose blocks would still be here if the second
  // load had merely overwritten the pointers.
  EXPECT_EQ(plat::testing::liveBlocks("DlgMisc"), 0);
}
