// String lists with element data, variable-list elements, recode items,
// insert positions and the removal of a transferred selection.
#include <cstring>

#include "image_fixture.h"
#include "quordlg/control_support.h"

namespace {

// Element data that counts its copies and frees.
struct Counted : ElementData {
  // countedCopy carries this number over, so a test can tell a real copy, which has the same value
  // at another address, from a shared pointer.
  int value = 0;
};
// g_live is objects created minus objects freed. g_copyFailsAt names the copy attempt that fails,
// counted from 1, so 0 makes none fail.
int g_live = 0, g_frees = 0, g_copyFailsAt = 0, g_copies = 0;

// Gives null for an item without data, because d starts at 0. The list keeps ownership of what is
// returned.
Counted* data(SLIST l, SLIST_ELT e) {
  SLIST_DATA d = 0;
  SLIST_GET(l, e, &d);
  return reinterpret_cast<Counted*>(d);
}
// Finds its object through the list, so it has to run while the element still exists. It leaves
// the element's data pointer as it was.
void countedFree(SLIST l, SLIST_ELT e) {
  delete data(l, e);
  --g_live;
  ++g_frees;
}
SLIST_DATA countedCopy(SLIST l, SLIST_ELT e) {
  // The attempt is counted before the comparison, and a failing one returns before anything is
  // allocated, so g_live stays right.
  if (++g_copies == g_copyFailsAt) return 0;
  auto* c = new Counted(*data(l, e));
  ++g_live;
  return reinterpret_cast<SLIST_DATA>(c);
}
// The free and copy callbacks sit on the object itself, which is how list functions can handle
// data whose type they don't know. Each call adds one to g_live, so the result must end up in a
// list that frees it or be deleted by hand.
SLIST_DATA counted(int v) {
  auto* c = new Counted;
  c->free = countedFree;
  c->copy = countedCopy;
  c->value = v;
  ++g_live;
  return reinterpret_cast<SLIST_DATA>(c);
}

// Attribute data: an int that counts its copies and frees.
int g_liveAttrs = 0;
void attrFree(void* d) {
  delete static_cast<int*>(d);
  --g_liveAttrs;
}
// The copy gets its own int, so attrFree can run once for each node without two nodes sharing a
// pointer.
void* attrCopy(void* d) {
  ++g_liveAttrs;
  return new int(*static_cast<int*>(d));
}
// The node is built inside a block from _DLGMALLOC, while its int comes from plain new.
// g_liveAttrs therefore counts the ints only; the blocks are checked separately through
// liveBlocks.
VlAttributeNode* attr(int16_t type, int v) {
  void* b = _DLGMALLOC(uint16_t(sizeof(VlAttributeNode)), "test");
  auto* n = new (b) VlAttributeNode;
  n->free = attrFree;
  n->copy = attrCopy;
  n->type = type;
  n->data = new int(v);
  ++g_liveAttrs;
  return n;
}

// Copies each text into a string, so the result stays valid after the list is deleted.
std::vector<std::string> texts(SLIST l) {
  std::vector<std::string> out;
  for (SLIST_ELT e = SLIST_FIRST(l); e != 0; e = SLIST_NEXT(l, e)) {
    SLIST_DATA d = 0;
    out.push_back(SLIST_GET(l, e, &d));
  }
  return out;
}

class ListTest : public ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    // These are globals that outlive a test. A leftover g_copyFailsAt would make a copy fail in
    // the next one.
    g_live = g_frees = g_copyFailsAt = g_copies = g_liveAttrs = 0;
  }
  void TearDown() override {
    // A test body has to delete its lists, or free their data by hand, before it ends; otherwise
    // these two checks fail.
    EXPECT_EQ(g_live, 0);
    EXPECT_EQ(g_liveAttrs, 0);
    ImageTest::TearDown();
  }
  // The middle item has no data on purpose, so each operation also meets a null pointer. Each list
  // adds two to g_live, and the caller must delete it.
  SLIST abc() {
    SLIST l = SLIST_NEW();
    SLIST_ADD(l, 0, "a", counted(1));
    SLIST_ADD(l, 0, "b", 0);
    SLIST_ADD(l, 0, "c", counted(3));
    return l;
  }
};

}  // namespace

TEST_F(ListTest, CopyGivesEveryItemItsOwnDataAndEachIsFreedOnce) {
  const SLIST src = abc();
  const SLIST copy = _COPYSLIST(src);
  ASSERT_NE(copy, 0);
  EXPECT_EQ(texts(copy), (std::vector<std::string>{"a", "b", "c"}));
  // Two objects from the source and two copies; "b" has nothing to copy.
  EXPECT_EQ(g_live, 4);
  EXPECT_NE(data(copy, SLIST_FIRST(copy)), data(src, SLIST_FIRST(src)));
  EXPECT_EQ(data(copy, SLIST_FIRST(copy))->value, 1);
  EXPECT_EQ(data(copy, SLIST_ELT_AT(copy, 1)), nullptr);
  _DELETESLIST(src, 1);
  EXPECT_EQ(g_frees, 2);
  EXPECT_EQ(data(copy, SLIST_ELT_AT(copy, 2))->value, 3);  // the copy's data outlives the source
  const SLIST vl = _COPYVLSLIST(copy);
  _DELETESLIST(copy, 1);
  _DELETESLIST(vl, 1);
  // Two frees each for the source, the copy and the copy made by _COPYVLSLIST, which handles this
  // data through the same callbacks.
  EXPECT_EQ(g_frees, 6);
  const SLIST textsOnly = abc();
  const SLIST bare = _COPYSLISTTEXTS(textsOnly);
  EXPECT_EQ(texts(bare), (std::vector<std::string>{"a", "b", "c"}));
  // With no data carried over, deleting both lists with the flag set still frees each object only
  // once.
  EXPECT_EQ(data(bare, SLIST_FIRST(bare)), nullptr);
  _DELETESLIST(bare, 1);
  _DELETESLIST(textsOnly, 1);
}

TEST_F(ListTest, NullInvalidAndFailedCopies) {
  EXPECT_EQ(_COPYSLIST(0), 0);
  EXPECT_EQ(_COPYSLIST(987654), 0);
  _DELETESLIST(0, 1);
  _DELETESLIST(987654, 1);
  const SLIST src = abc();
  const int slists = plat::testing::liveSlists();
  // "a" is attempt 1, "b" makes no call, and "c" is attempt 2. By then a copy of "a" exists and
  // has to be undone.
  g_copyFailsAt = 2;  // the second item's copy fails: the whole copy is discarded
  EXPECT_EQ(_COPYSLIST(src), 0);
  // Only the source's two objects are left, so the finished copy of "a" was freed too.
  EXPECT_EQ(g_live, 2);
  EXPECT_EQ(plat::testing::liveSlists(), slists);
  _DELETESLIST(src, 1);
}

TEST_F(ListTest, DeleteWithoutTheFlagFreesNothing) {
  const SLIST src = abc();
  std::vector<SLIST_DATA> kept;
  // The pointers must be collected first, since data() reads them through the list, which the next
  // step deletes.
  for (SLIST_ELT e = SLIST_FIRST(src); e != 0; e = SLIST_NEXT(src, e)) kept.push_back(reinterpret_cast<SLIST_DATA>(data(src, e)));
  _DELETESLIST(src, 0);
  EXPECT_EQ(g_frees, 0);
  for (SLIST_DATA d : kept)
    if (d != 0) {
      // Freed by hand, keeping the count in step, because TearDown expects g_live to be 0.
      delete reinterpret_cast<Counted*>(d);
      --g_live;
    }
}

TEST_F(ListTest, ElementsByIndexAndText) {
  const SLIST l = abc();
  EXPECT_EQ(_SLISTELTFROMINDEX(l, 2), SLIST_ELT_AT(l, 2));
  // Indexes run from 0 to 2 here. Each index outside that range returns 0 and logs one UTL006.
  for (int32_t bad : {-1, 3}) EXPECT_EQ(_SLISTELTFROMINDEX(l, bad), 0) << bad;
  EXPECT_EQ(internalErrors(), (std::vector<std::string>{"UTL006", "UTL006"}));
  EXPECT_EQ(_SLISTELTFROMSTRING(l, "c"), SLIST_ELT_AT(l, 2));
  // The match is exact: case counts, and so does a trailing blank.
  EXPECT_EQ(_SLISTELTFROMSTRING(l, "C"), 0);
  EXPECT_EQ(_SLISTELTFROMSTRING(l, "c "), 0);
  // A start value that is no index, so the 1 expected below proves that the position was written.
  int32_t at = -7;
  EXPECT_EQ(_LBOX_UNIQUE(l, "b", &at), 0);
  EXPECT_EQ(at, 1);
  // A result of 1 means the text is not in the list yet, and 0 that it was found. The position
  // pointer may be null.
  EXPECT_EQ(_LBOX_UNIQUE(l, "d", &at), 1);
  EXPECT_EQ(_LBOX_UNIQUE(l, "a", nullptr), 0);
  const SLIST empty = SLIST_NEW();
  EXPECT_EQ(_LBOX_UNIQUE(empty, "a", nullptr), 1);
  SLIST_DISPOSE(empty);

  EXPECT_EQ(_DELETESLISTELT(l, 0), 0);
  EXPECT_EQ(_DELETESLISTELTBYINDEX(l, 0), 1);
  EXPECT_EQ(g_frees, 1);
  // Deleting "a" moved "b" to index 0, so the same index now names another item.
  EXPECT_EQ(_DELETESLISTELTBYINDEX(l, 0), 1);  // "b": no data, nothing freed
  EXPECT_EQ(g_frees, 1);
  EXPECT_EQ(texts(l), std::vector<std::string>{"c"});
  _DELETESLIST(l, 1);
}

TEST_F(ListTest, ReplaceAppendAndClearData) {
  SLIST first = abc(), second = abc();
  // The old first list is deleted with its two objects, first takes over the second list, and
  // second is set to 0 so that only one variable names it.
  EXPECT_EQ(_REPLACESLIST(&first, &second), 1);
  EXPECT_EQ(g_frees, 2);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(texts(first).size(), 3u);
  SLIST same = first;
  // Deleting the old list here would leave first naming a dead one, so nothing may be freed; only
  // the second name is cleared.
  EXPECT_EQ(_REPLACESLIST(&first, &same), 1);  // one list named twice stays alive
  EXPECT_EQ(same, 0);
  EXPECT_EQ(g_frees, 2);
  EXPECT_EQ(data(first, SLIST_FIRST(first))->value, 1);

  const SLIST target = SLIST_NEW();
  SLIST_ADD(target, 0, "x", 0);
  EXPECT_EQ(_APPENDSLIST(target, first), 1);
  EXPECT_EQ(texts(target), (std::vector<std::string>{"x", "a", "b", "c"}));
  EXPECT_EQ(data(target, SLIST_ELT_AT(target, 1)), data(first, SLIST_FIRST(first)));  // shared, not copied
  // Both lists hold the same pointers after the append. Clearing them in target, which frees
  // nothing, lets target be deleted with the flag set; without this step the objects would be
  // freed again with first.
  EXPECT_EQ(_CLEARSLISTDATA(target), 1);
  EXPECT_EQ(data(target, SLIST_ELT_AT(target, 1)), nullptr);
  EXPECT_EQ(_CLEARSLISTDATA(0), 0);
  _DELETESLIST(target, 1);
  EXPECT_EQ(g_frees, 2);
  _DELETESLIST(first, 1);
  EXPECT_EQ(g_frees, 4);
}

TEST_F(ListTest, VariableElementsCopyTheirChainInReverseAndFreeIt) {
  VlElementHeader* el = _NEWVLELEMENT(17, 2);
  ASSERT_NE(el, nullptr);
  _INSERTVLNODE(el, attr(2, 20));
  // Each insert goes to the head, so type 1, added last, comes first. The copy's chain runs 2, 1;
  // lookups go by type and don't depend on the order.
  _INSERTVLNODE(el, attr(1, 10));  // chain from the head: 1, 2
  const SLIST l = SLIST_NEW();
  SLIST_ADD(l, 0, "age", reinterpret_cast<SLIST_DATA>(el));
  SLIST_ADD(l, 0, "plain", 0);
  const SLIST copy = _COPYVLSLIST(l);
  ASSERT_NE(copy, 0);
  SLIST_DATA d = 0;
  SLIST_GET(copy, SLIST_FIRST(copy), &d);
  const auto* c = reinterpret_cast<const VlElementHeader*>(d);
  ASSERT_NE(c, el);
  EXPECT_EQ(c->index, 17);
  EXPECT_EQ(c->kind, 2);
  ASSERT_NE(c->head, nullptr);
  EXPECT_EQ(c->head->type, 2);
  ASSERT_NE(c->head->next, nullptr);
  EXPECT_EQ(c->head->next->type, 1);
  EXPECT_EQ(c->head->next->next, nullptr);
  EXPECT_EQ(*static_cast<int*>(_LOCATEVLNODE(c, 1)->data), 10);
  EXPECT_EQ(*static_cast<int*>(_LOCATEVLNODE(c, 2)->data), 20);
  EXPECT_NE(_LOCATEVLNODE(c, 1)->data, _LOCATEVLNODE(el, 1)->data);
  EXPECT_EQ(_LOCATEVLNODE(c, 4), nullptr);
  // Two ints in the original chain and two in the copy.
  EXPECT_EQ(g_liveAttrs, 4);
  _DELETESLIST(l, 1);
  _DELETESLIST(copy, 1);
  EXPECT_EQ(plat::testing::liveBlocks("DlgMisc"), 0);
}

TEST_F(ListTest, VariableElementCopyThatRunsOutOfHeapLeavesNothing) {
  VlElementHeader* el = _NEWVLELEMENT(3, 0);
  _INSERTVLNODE(el, attr(2, 20));
  _INSERTVLNODE(el, attr(1, 10));
  const SLIST l = SLIST_NEW();
  SLIST_ADD(l, 0, "age", reinterpret_cast<SLIST_DATA>(el));
  const int blocks = plat::testing::liveBlocks("DlgMisc");
  // With 3 the record and the first node have already been made, so the copy has to take back
  // both, including the first node's int.
  for (int nth : {1, 2, 3}) {
    SCOPED_TRACE(nth);
    plat::testing::failAllocation(nth);  // the record, the first node or the second node
    EXPECT_EQ(_COPYVLSLIST(l), 0);
    plat::testing::failAllocation(0);
    EXPECT_EQ(plat::testing::liveBlocks("DlgMisc"), blocks);
    EXPECT_EQ(g_liveAttrs, 2);
  }
  _DELETESLIST(l, 1);
}

TEST_F(ListTest, RecodeItemsCarryTheirClass) {
  struct Case { int16_t form, cls; };
  // Forms 0 to 2 share class 0, forms 3 to 5 class 3, and form 6 has class 6.
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 0}, Case{3, 3}, Case{4, 3}, Case{5, 3}, Case{6, 6}}) {
    RecodeValueData* r = _NEWRECODEVALUEITEM(c.form);
    ASSERT_NE(r, nullptr);
    const SLIST l = SLIST_NEW();
    SLIST_ADD(l, 0, "x", reinterpret_cast<SLIST_DATA>(r));
    const SLIST copy = _COPYSLIST(l);
    ASSERT_NE(copy, 0);
    SLIST_DATA d = 0;
    SLIST_GET(copy, SLIST_FIRST(copy), &d);
    const auto* rc = reinterpret_cast<const RecodeValueData*>(d);
    // The class is held through a pointer. A copy needs its own word, since both lists are deleted
    // with their data below.
    EXPECT_NE(rc->cls, r->cls);
    EXPECT_EQ(*rc->cls, c.cls) << c.form;
    _DELETESLIST(l, 1);
    _DELETESLIST(copy, 1);
  }
  EXPECT_EQ(plat::testing::liveBlocks("DlgMisc"), 0);
  const SLIST l = SLIST_NEW();
  SLIST_ADD(l, 0, "x", reinterpret_cast<SLIST_DATA>(_NEWRECODEVALUEITEM(3)));
  // The first allocation is the copy's record, which must be released when the second one fails;
  // the block count below shows it.
  plat::testing::failAllocation(2);  // the copy's class word
  EXPECT_EQ(_COPYSLIST(l), 0);
  _DELETESLIST(l, 1);
  EXPECT_EQ(plat::testing::liveBlocks("DlgMisc"), 0);
}

TEST(ParseNumberTriple, ReadsThreeIntegers) {
  struct Case { const char* text; int32_t a, b, c; };
  const Case cases[] = {
      {"12 3-45", 12, 3, 45}, {"  7 8 - 9", 7, 8, 9}, {"5", 5, 0, 0}, {"", 0, 0, 0},
      {"70000 1-2", 70000, 1, 2},  // no 16-bit wrap
  };
  for (const Case& c : cases) {
    // The start values of -1 show that numbers missing from the text are written as 0, as in "5",
    // which gives 5, 0, 0.
    int32_t a = -1, b = -1, d = -1;
    _PARSENUMBERTRIPLE(c.text, &a, &b, &d);
    EXPECT_EQ(a, c.a) << c.text;
    EXPECT_EQ(b, c.b) << c.text;
    EXPECT_EQ(d, c.c) << c.text;
  }
}

TEST(TypeMarks, GettersGiveTheMarks) {
  _CNUMIDCHAR = '#';
  _CSSTRIDCHAR = '$';
  _CLSTRIDCHAR = '&';
  char mark = 0;
  EXPECT_EQ(_GETNUMVARDISPLAYCHAR(&mark), 0);
  EXPECT_EQ(mark, '#');
  EXPECT_EQ(_GETSSTRVARDISPLAYCHAR(&mark), 0);
  EXPECT_EQ(mark, '$');
  EXPECT_EQ(_GETLSTRVARDISPLAYCHAR(&mark), 0);
  EXPECT_EQ(mark, '&');
  EXPECT_EQ(_GETNUMVARDISPLAYCHAR(nullptr), 0);  // a null pointer is allowed
  // The marks are globals, so they are cleared for the tests that follow.
  _CNUMIDCHAR = _CSSTRIDCHAR = _CLSTRIDCHAR = 0;
}

// ---- with a procedure and its dialog --------------------------------------------------
namespace {

constexpr int32_t P = 94;
long quietHandler(WINDOW, EVENT*) { return 0; }

class RecodeTest : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    cbfw::File f;
    auto& d = f.proc(P).dialog(194);
    d.push(1);
    d.stringList(331);
    d.stringList(332);
    install(f);
    ASSERT_EQ(_LOADPROCIMAGE(P), 1);
    // Index 1 is list 331, after the push button at index 0. The pointer is borrowed from the kept
    // record, so the tests add items but don't delete the list.
    list = kept(P, 1).list.get();
  }
  // Not part of SetUp, because one test needs the resource to be absent.
  static void separator() { plat::testing::resourceString(3324, " --> "); }
  void item(const char* text, int16_t form) {
    SLIST_ADD(list, 0, text, reinterpret_cast<SLIST_DATA>(_NEWRECODEVALUEITEM(form)));
  }
  // Fills only the window's lines. The kept list is separate, so a test that uses both has to give
  // them the same items in the same order.
  WINDOW openWithLines(const std::vector<std::string>& lines, uint32_t style = 0) {
      plat::testing::dialogTemplate(194, {ctl(1, CtlClass::Button, "OK"),
                                        ctl(331, CtlClass::ListBox, "", style),
                                        ctl(332, CtlClass::ListBox, "", style)});
    const WINDOW dlg = CREATE_RES_DIALOG(WD_MODELESS, 194, 0, quietHandler, 0);
    EXPECT_NE(dlg, 0);
    _SETDIALOGWINDOW(P, 194, dlg);
    _PROCEDUREVECTOR[P].currentDialog = 194;
    const WINDOW win = GET_CTL_WINDOW(dlg, 331);
    for (const std::string& l : lines) WIN_LIST_ADD(win, -1, l.c_str());
    return win;
  }
  SLIST list = 0;
};

}  // namespace

TEST_F(RecodeTest, InsertPositionKeepsTheClassesInOrder) {
  separator();
  EXPECT_EQ(_ADDRECODEVALUEITEM(0, 331, "1", P, 0), 0);  // empty list
  item("1 --> 2", 0);
  item("1 thru 5 --> 3", 3);
  struct Case { int16_t form; const char* old; int32_t at; };
  // A new item goes after the last one of its own or a lower class: form 0 lands at 1, between the
  // two items, and forms 4 and 6 at 2, the end. An old value already in the list gives -1.
  for (const Case& c : {Case{0, "7", 1}, Case{1, "SYSMIS", 1}, Case{0, "1", -1}, Case{3, "1 thru 5", -1},
                        Case{4, "LO thru 2", 2}, Case{6, "ELSE", 2}})
    EXPECT_EQ(_ADDRECODEVALUEITEM(c.form, 331, c.old, P, 0), c.at) << c.old;
  item("ELSE --> 9", 6);
  // The range is placed before the ELSE item, which stays last.
  EXPECT_EQ(_ADDRECODEVALUEITEM(3, 331, "6 thru 8", P, 0), 2);
  EXPECT_EQ(_ADDRECODEVALUEITEM(6, 331, "ELSE", P, 0), -1);
  EXPECT_EQ(_ADDRECODEVALUEITEM(6, 331, "OTHER", P, 0), -1);  // a second item for all other values
  // replace with no window: as an insert
  EXPECT_EQ(_ADDRECODEVALUEITEM(6, 331, "ELSE", P, 1), -1);
  EXPECT_TRUE(plat::testing::alerts().empty());
}

TEST_F(RecodeTest, ReplacingTheSelectedItem) {
  separator();
  item("1 --> 2", 0);
  item("1 thru 5 --> 3", 3);
  item("ELSE --> 9", 6);
  const WINDOW win = openWithLines({"1 --> 2", "1 thru 5 --> 3", "ELSE --> 9"});
  WIN_LIST_SET_SEL(win, 2, 1);
  // The selected item is the one being replaced, so its own "ELSE" is no duplicate. The same call
  // with flag 0 gives -1.
  EXPECT_EQ(_ADDRECODEVALUEITEM(6, 331, "ELSE", P, 1), 2);
  EXPECT_EQ(_ADDRECODEVALUEITEM(6, 331, "ELSE", P, 0), -1);
  WIN_LIST_SET_SEL(win, 2, 0);
  WIN_LIST_SET_SEL(win, 0, 1);
  // The position still counts the item being replaced: 1 is the place after "1 --> 2", not the 0
  // it would have once that item is gone.
  EXPECT_EQ(_ADDRECODEVALUEITEM(0, 331, "1", P, 1), 1);   // the item replaced is passed over
  EXPECT_EQ(_ADDRECODEVALUEITEM(0, 331, "4", P, 1), 1);
}

TEST_F(RecodeTest, MissingListOrSeparatorInsertsNothing) {
  item("1 --> 2", 0);
  EXPECT_EQ(_ADDRECODEVALUEITEM(0, 331, "7", P, 0), -1);  // no separator resource
  ASSERT_EQ(plat::testing::alerts().size(), 1u);
  EXPECT_EQ(plat::testing::alerts()[0].number, 1078);
  EXPECT_EQ(std::get<int64_t>(plat::testing::alerts()[0].args.at(0)), 3324);
  // Set now, so that the unknown control 999 is the only cause left for the -1.
  separator();
  EXPECT_EQ(_ADDRECODEVALUEITEM(0, 999, "7", P, 0), -1);
  EXPECT_EQ(internalErrors(), std::vector<std::string>{"UTL007"});
}

TEST_F(RecodeTest, NumericAndTripleInsertPositions) {
  const WINDOW win = openWithLines({"1", "2", "2", "5"});
  struct Case { const char* text; int32_t at; };
  // The comparison is by number, and an equal value goes after its equals: "2" lands at 3, behind
  // both 2s. A value above all lines gives -1, the position with which WIN_LIST_ADD appends.
  for (const Case& c : {Case{"2", 3}, Case{"9", -1}, Case{"0.5", 0}, Case{"2.5", 3}, Case{"-1", 0}})
    EXPECT_EQ(_FINDNUMERICINSERTPOS(win, c.text), c.at) << c.text;
  WIN_LIST_CLEAR(win);
  for (const char* l : {"1 1-1", "1 2-5", "2 0-0"}) WIN_LIST_ADD(win, -1, l);
  // The first number decides, then the second, then the third: "1 2-3" comes after "1 1-1" but
  // before "1 2-5", so it gets 1.
  for (const Case& c : {Case{"1 2-3", 1}, Case{"1 2-5", 2}, Case{"0 9-9", 0}, Case{"3 0-0", -1}})
    EXPECT_EQ(_FINDTRIPLEINSERTPOS(win, c.text), c.at) << c.text;
  EXPECT_EQ(_FINDNUMERICINSERTPOS(0, "1"), -1);
}

TEST_F(RecodeTest, RemovingATransferredSelectionFreesNoValueData) {
  item("a", 0);
  item("b", 3);
  const WINDOW win = openWithLines({"a", "b"}, 0x0008);
  WIN_LIST_SET_SEL(win, 0, 1);
  WIN_LIST_SET_SEL(win, 1, 1);
  // Taken before the call, so a temporary list left behind, or value data freed or copied for
  // good, would change a count.
  const int slists = plat::testing::liveSlists();
  const int blocks = plat::testing::liveBlocks("DlgMisc");
  _VREMOVEVARSFROMLIST(331, 332, P);
  EXPECT_EQ(plat::testing::liveSlists(), slists);
  EXPECT_EQ(plat::testing::liveBlocks("DlgMisc"), blocks);
  EXPECT_EQ(texts(list), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(plat::testing::listLines(win), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(plat::testing::alerts().empty());
  _VREMOVEVARSFROMLIST(331, 999, P);
  ASSERT_EQ(plat::testing::alerts().size(), 1u);
  EXPECT_EQ(plat::testing::alerts()[0].number, 1068);
  EXPECT_EQ(std::get<int64_t>(plat::testing::alerts()[0].args.at(0)), 999);
}

TEST_F(RecodeTest, ItemWithoutDataCountsAsASingleValue) {
  separator();
  SLIST_ADD(list, 0, "1 --> 2", 0);
  item("1 thru 5 --> 3", 3);
  // Null data is treated as class 0, so "7" goes between the two items. The text is still
  // compared, which is why "1" is refused below.
  EXPECT_EQ(_ADDRECODEVALUEITEM(0, 331, "7", P, 0), 1);
  EXPECT_EQ(_ADDRECODEVALUEITEM(6, 331, "ELSE", P, 0), 2);
  EXPECT_EQ(_ADDRECODEVALUEITEM(0, 331, "1", P, 0), -1);
}
