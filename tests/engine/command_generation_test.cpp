// Command generation through definitions made with the writer and loaded by
// the loader: layout of commands and subcommands, layer groups, the size
// limit, table bounds, the EXECUTE rules, paste and procedure 180's block.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "image_fixture.h"
#include "platform/quorxvtw.h"
#include "platform/testing/world.h"
#include "quordlg/engine.h"
#include "quordlg/syntax.h"

namespace W = plat::testing;

namespace {

// No group of the EXECUTE table lists 94, so generating it adds no EXECUTE line and brings the
// output window forward. Expected texts can therefore hold the command alone.
constexpr int32_t P = 94;

// A test builds a cbfw::File, usually on top of dialogProc, and passes it to load. It may then
// change kept values, which exist only once the image is loaded. Next it generates and compares
// what the W namespace recorded: submitted and pasted texts, windows brought forward, alerts and
// notes. Most tests go through generated(), which also checks that each run cleans up after
// itself.
class GenTest : public ImageTest {
 protected:
  // Procedure P's main dialog: check boxes 301 to 303 (set), an edit 321, a
  // list 331, layered edits 341 and 342 of three copies each.
  static cbfw::Proc& dialogProc(cbfw::File& f, int32_t proc = P) {
    auto& p = f.proc(proc);
    // The dialog number follows from the procedure number, so many procedures can share one File
    // without their dialogs clashing.
    auto& d = p.dialog(100 + proc);
    d.push(1);
    d.check(301);
    d.check(302);
    d.check(303);
    // Tests that never fill this edit use it as the control that yields no text, either directly
    // as 321 or, for a required entry, as 9321.
    d.edit(321, 32);
    d.stringList(331);
    d.layered(341, Kind::Edit, 3, 16);
    d.layered(342, Kind::Edit, 3, 16);
    return p;
  }
  // Every procedure of the file is loaded before any value is set. The function has to be void
  // because ASSERT_EQ returns from it, and such a failure ends load but not the calling test.
  void load(const cbfw::File& f) {
    install(f);
    for (const auto& [p, proc] : f.procs) ASSERT_EQ(_LOADPROCIMAGE(p), 1) << p;
    // Check boxes are set to 1 so that an entry on them yields its text without further setup. A
    // negative index means the procedure has no such control, as with procedures that define their
    // own dialog, and is passed over.
    for (const auto& [p, proc] : f.procs)
      for (int32_t id : {301, 302, 303})
        if (int32_t i = _LGETCTLINDEXINPROCVEC(p, id); i >= 0) kept(p, i).value = 1;
  }
  static int32_t vi(int32_t id, int32_t proc = P) { return _LGETCTLINDEXINPROCVEC(proc, id); }
  static ValueRecord& value(int32_t id, int32_t proc = P) { return kept(proc, vi(id, proc)); }
  // Kept texts of the three copies of a layered edit.
  static void layers(int32_t id, std::vector<std::string> texts) {
    // The copies of a layered control lie next to each other in the vectors, so the first match
    // plus m is copy m. The id must be in the image, since nothing else ends the search, and there
    // must be no more texts than copies.
    const ProcImage& img = image(P);
    size_t first = 0;
    while (img.vectors[first].id != id) ++first;
    for (size_t m = 0; m < texts.size(); ++m) kept(P, int32_t(first + m)).text.s = texts[m];
  }
  static void setItems(int32_t id, const std::vector<std::string>& items) {
    // The finished list goes to the kept value wrapped in an OwnedSList, so the tests that call
    // this free nothing themselves.
    SLIST l = SLIST_NEW();
    for (const auto& s : items) SLIST_ADD(l, 0, s.c_str(), 0);
    value(id).list = OwnedSList(l, false);
  }
  // The one text submitted by generating P; "" when nothing was submitted.
  static std::string generated(int32_t proc = P) {
    // The record of submissions grows over a test, so the text of this run is found at the old
    // count. When an EXECUTE line follows, the command still comes first and is what is returned.
    const size_t before = W::submitted().size();
    EXPECT_EQ(_GENERATEPROCSYNTAX(proc, 0), 1);
    // Checked on every run, including those that stop early: the pool variable is back at 0 and
    // the DlgSyntax heap is gone.
    EXPECT_EQ(_SYNTAXPOOL, 0);
    EXPECT_FALSE(W::heapExists("DlgSyntax"));
    // An empty text that was submitted also comes back as "". A test that must tell the two apart
    // compares the submission count as well.
    if (W::submitted().size() == before) return "";
    return W::submitted()[before].text;
  }
};

}  // namespace

// In entry(), the control comes first, then the text before and the text after the value, then the
// text a set check box yields; the last number is the entry's role. Own entries and each
// subcommand start on "\n  ", and ".\n" ends the command. "E2 . \n" loses its dot and what
// follows, keeps the blank before the dot, then gets ".\n", giving "/SE2 .\n".
TEST_F(GenTest, CommandEntriesSubcommandsAndTheFinalDot) {
  struct Case { const char* name; std::function<void(cbfw::Proc&)> build; std::string text; };
  const std::vector<Case> cases = {
      {"command, own entry, subcommand with its entry",
       [](cbfw::Proc& p) { p.command("CMD").entry(301, "", "", "E1", "", 1).subcommand("/S").entry(302, "", "", "E2", "", 1); },
       "CMD\n  E1\n  /SE2.\n"},
      {"a final dot and the blanks after it are cut",
       [](cbfw::Proc& p) { p.command("CMD").entry(301, "", "", "E1", "", 1).subcommand("/S").entry(302, "", "", "E2 . \n", "", 1); },
       "CMD\n  E1\n  /SE2 .\n"},
      {"no own entries: no line break before the first subcommand's own",
       [](cbfw::Proc& p) { p.command("CMD").subcommand("/S").entry(302, "", "", "E2", "", 1); },
       "CMD\n  /SE2.\n"},
      {"two commands; a blank command adds no dot",
       [](cbfw::Proc& p) {
         p.command("A").entry(301, "", "", "X", "", 1);
         // The blank command leaves its single blank in the text. Its empty entry adds neither
         // text nor a line break, and no dot follows, so the next command gives " B.\n".
         p.command(" ").entry(321, "", "", "", "", 1);
         p.command("B");
       },
       "A\n  X.\n B.\n"},
      {"the text's first character is never cut",
       [](cbfw::Proc& p) { p.command("."); },
       "..\n"},
      {"an empty command text is still submitted", [](cbfw::Proc& p) { p.command(""); }, ""},
      {"a subcommand whose required entry is empty is left out, its entries consumed",
       [](cbfw::Proc& p) {
         // A control number with 9000 added marks a required entry, so 9321 is the empty edit 321.
         // The whole /R goes, R1 included, yet both its entries are counted off; otherwise /T
         // would pick up one of them instead of 302.
         p.command("CMD")
             .subcommand("/R").entry(9321, "", "", "", "", 1).entry(301, "", "", "R1", "", 1)
             .subcommand("/T").entry(302, "", "", "T1", "", 1);
       },
       "CMD\n  /TT1.\n"},
      {"a subcommand with a required entry but no ordinary one is left out",
       [](cbfw::Proc& p) {
         // R1 has text here, so the required entry is met; /R is dropped because nothing but
         // required entries belongs to it.
         p.command("CMD")
             .subcommand("/R").entry(9301, "", "", "R1", "", 1)
             .subcommand("/T").entry(302, "", "", "T1", "", 1);
       },
       "CMD\n  /TT1.\n"},
      {"required and ordinary entries that yield text",
       [](cbfw::Proc& p) {
         // The generator puts no blank between entries. The one in "R1 O1" is the text after the
         // value of the required entry.
         p.command("CMD").subcommand("/R").entry(9301, "", " ", "R1", "", 1).entry(302, "", "", "O1", "", 1);
       },
       "CMD\n  /RR1 O1.\n"},
      {"two required entries that both yield text",
       [](cbfw::Proc& p) {
         p.command("CMD").subcommand("/R").entry(9301, "", " ", "R1", "", 1).entry(9302, "", " ", "R2", "", 1)
             .entry(303, "", "", "O", "", 1);
       },
       "CMD\n  /RR1 R2 O.\n"},
      {"the second of two required entries yields nothing: left out",
       [](cbfw::Proc& p) {
         p.command("CMD")
             .subcommand("/R").entry(9301, "", " ", "R1", "", 1).entry(9321, "", "", "", "", 1)
             .entry(303, "", "", "O", "", 1)
             .subcommand("/T").entry(302, "", "", "T1", "", 1);
       },
       "CMD\n  /TT1.\n"},
      {"the first of two required entries yields nothing: left out",
       [](cbfw::Proc& p) {
         // Together with the case before, this covers both orders, so a check of just the first or
         // just the last required entry would fail one of them.
         p.command("CMD")
             .subcommand("/R").entry(9321, "", "", "", "", 1).entry(9301, "", " ", "R1", "", 1)
             .entry(303, "", "", "O", "", 1)
             .subcommand("/T").entry(302, "", "", "T1", "", 1);
       },
       "CMD\n  /TT1.\n"},
      {"a subcommand right after a finished command's \".\\n\" gets no line break",
       [](cbfw::Proc& p) {
         p.command("A").entry(301, "", "", "X", "", 1);
         // The text already ends in ".\n" from command A and the empty command adds nothing, so /S
         // starts right there instead of after another "\n  ".
         p.command("").subcommand("/S").entry(302, "", "", "E2", "", 1);
       },
       "A\n  X.\n/SE2.\n"},
      {"a special subcommand without a generator yields nothing and passes over its entries",
       [](cbfw::Proc& p) {
         // A subcommand text that starts with "!" names a special type by number. Entry 301
         // belongs to it and must be counted off although nothing is rendered, or /T would show X
         // instead of T1.
         p.command("CMD").subcommand("!15").entry(301, "", "", "X", "", 1).subcommand("/T").entry(302, "", "", "T1", "", 1);
       },
       "CMD\n  /TT1.\n"},
      {"special type 0", [](cbfw::Proc& p) { p.command("CMD").subcommand("!"); }, "CMD.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one test body, so library state and recorded world are cleared by hand
    // before each; otherwise errors and texts of an earlier case would count in the next.
    resetLibraryForTests();
    W::reset();
    cbfw::File f;
    c.build(dialogProc(f));
    load(f);
    const size_t before = W::submitted().size();
    EXPECT_EQ(generated(), c.text);
    // generated() returns "" both for an empty text and for none, so the count is what proves that
    // the case with an empty command really submits.
    EXPECT_EQ(W::submitted().size(), before + 1);
    EXPECT_TRUE(internalErrors().empty());
    EXPECT_TRUE(W::errors().empty());
  }
}

// Role 4 opens a group, 2 is a member repeated with it, and 8 comes once after it. Each pass takes
// the next copy of every layered edit: with a, b, c in 341 and x, y, z in 342, the passes give
// "(a=x)", "(b=y)" and "(c=z)", then END follows.
TEST_F(GenTest, LayerGroupsRepeatForEveryCopy) {
  struct Case { const char* name; std::function<void(cbfw::Proc&)> build; std::string text; };
  const std::vector<Case> cases = {
      {"command level: opening entry, closing entry once",
       [](cbfw::Proc& p) { p.command("CMD").entry(341, "", " ", "", "", 4).entry(301, "", "", "END", "", 8); },
       "CMD\n  a b c END.\n"},
      {"command level: members follow the opening entry",
       [](cbfw::Proc& p) {
         p.command("CMD").entry(341, "(", "", "", "", 4).entry(342, "=", ")", "", "", 2).entry(301, "", "", "END", "", 8);
       },
       // The opening entry's last copy closes the group; the members of
       // that last pass still render the last copies.
       "CMD\n  (a=x)(b=y)(c=z)END.\n"},
      {"command level: an opening control of one copy keeps its members",
       [](cbfw::Proc& p) {
         // The opening control sets the number of passes. Check box 303 has a single copy, so
         // there is one pass, "(A" and "=x)", and copies y and z of edit 342 are not used.
         p.command("CMD").entry(303, "(", "", "A", "", 4).entry(342, "=", ")", "", "", 2).entry(301, "", "", "END", "", 8);
       },
       "CMD\n  (A=x)END.\n"},
      {"command level: members of the last pass up to the command's end",
       [](cbfw::Proc& p) { p.command("CMD").entry(341, "(", "", "", "", 4).entry(342, "=", ") ", "", "", 2); },
       "CMD\n  (a=x) (b=y) (c=z) .\n"},
      {"command level: a group that ends the command",
       [](cbfw::Proc& p) { p.command("CMD").entry(341, "", " ", "", "", 4); },
       "CMD\n  a b c .\n"},
      {"command level: a required entry opens a group like any other",
       [](cbfw::Proc& p) { p.command("CMD").entry(9341, "", " ", "", "", 4).entry(301, "", "", "END", "", 8); },
       "CMD\n  a b c END.\n"},
      {"command level: a member outside a group renders nothing",
       [](cbfw::Proc& p) { p.command("CMD").entry(342, "", "", "", "", 2).entry(301, "", "", "X", "", 1); },
       "CMD\n  X.\n"},
      {"subcommand level",
       [](cbfw::Proc& p) {
         p.command("CMD").subcommand("/L").entry(341, "", " ", "", "", 4).entry(301, "", "", "END", "", 8);
       },
       "CMD\n  /La b c END.\n"},
      {"subcommand level with members",
       [](cbfw::Proc& p) {
         p.command("CMD").subcommand("/L").entry(341, "(", "", "", "", 4).entry(342, "=", ")", "", "", 2).entry(301, "", "", "END", "", 8);
       },
       "CMD\n  /L(a=x)(b=y)(c=z)END.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetLibraryForTests();
    W::reset();
    cbfw::File f;
    c.build(dialogProc(f));
    load(f);
    // Both edits are filled for every case, also where a case uses one of them. An entry on 9341
    // reads the same control as 341.
    layers(341, {"a", "b", "c"});
    layers(342, {"x", "y", "z"});
    EXPECT_EQ(generated(), c.text);
    EXPECT_TRUE(internalErrors().empty());
    EXPECT_TRUE(W::errors().empty());
  }
}

TEST_F(GenTest, SubcommandGroupMembersNeedTheirRequiredEntries) {
  cbfw::File f;
  dialogProc(f).command("CMD").subcommand("/L")
      .entry(341, "", "", "", "", 4)
      .entry(9342, "=", " ", "", "", 2)
      .entry(301, "", "", "END", "", 8);
  load(f);
  layers(341, {"a", "b", "c"});
  layers(342, {"x", "", "z"});   // the second copy's required value is empty
  // The empty required copy drops its whole pass: "b" of the opening entry is missing too,
  // although it has text. The passes before and after it are not affected.
  EXPECT_EQ(generated(), "CMD\n  /La=x c=z END.\n");
}

// The member check judges by the last required entry of the group alone: a
// member whose earlier required value is empty is still taken, one whose
// last required value is empty is passed over.
TEST_F(GenTest, SubcommandGroupMemberCheckLooksAtTheLastRequiredEntry) {
  // In the first case, pass two lacks its 341 value and so its "(", but 342 has y, which leaves
  // "=y)" in the text. In the second case, 342's empty copy removes the pass entirely, including
  // the "(b" that 341 could have given.
  struct Case { const char* name; std::vector<std::string> first, second; std::string text; };
  const std::vector<Case> cases = {
      {"earlier required entry empty", {"a", "", "c"}, {"x", "y", "z"}, "CMD\n  /L(a=x)=y)(c=z)END.\n"},
      {"last required entry empty", {"a", "b", "c"}, {"x", "", "z"}, "CMD\n  /L(a=x)(c=z)END.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetLibraryForTests();
    W::reset();
    cbfw::File f;
    dialogProc(f).command("CMD").subcommand("/L")
        .entry(9341, "(", "", "", "", 4)
        .entry(9342, "=", ")", "", "", 2)
        .entry(301, "", "", "END", "", 8);
    load(f);
    layers(341, c.first);
    layers(342, c.second);
    EXPECT_EQ(generated(), c.text);
    EXPECT_TRUE(internalErrors().empty());
  }
}

TEST_F(GenTest, AnEntryWithoutItsControlRendersNothingAndEndsItsGroup) {
  cbfw::File f;
  // The dialog has no control 999. The entry is meant to open a group, but with no control there
  // are no copies to repeat; the group ends at once and the closing entry still renders X.
  dialogProc(f).command("CMD").entry(999, "", "", "", "", 4).entry(301, "", "", "X", "", 8);
  load(f);
  EXPECT_EQ(generated(), "CMD\n  X.\n");
  EXPECT_EQ(internalErrors(), std::vector<std::string>{"SYN005"});
}

TEST_F(GenTest, TheCommandTextStaysBelowItsLimit) {
  // "C", "\n  ", the item and ".\n": 6 characters around the item.
  for (const auto& [itemLength, ok] : std::vector<std::pair<size_t, bool>>{{64992, true}, {64993, false}}) {
    SCOPED_TRACE(itemLength);
    resetLibraryForTests();
    W::reset();
    cbfw::File f;
    // The entry's "`" gives way to the list item, so the length of the text is set by the item
    // alone. 64992 + 6 = 64998 is accepted, while 64993 + 6 = 64999 is refused.
    dialogProc(f).command("C").entry(331, "", "", "`", "", 1);
    load(f);
    setItems(331, {std::string(itemLength, 'v')});
    const std::string text = generated();
    if (ok) {
      EXPECT_EQ(text.size(), 64998u);
      EXPECT_EQ(_BABORT, 0);
      EXPECT_TRUE(W::alerts().empty());
    } else {
      EXPECT_EQ(text, "");
      EXPECT_TRUE(W::submitted().empty());
      // A text that is too long is never sent in shortened form. The run raises _BABORT, shows one
      // alert and leaves the windows alone, while the generation still returns 1, as generated()
      // expects.
      EXPECT_EQ(_BABORT, 1);
      ASSERT_EQ(W::alerts().size(), 1u);
      EXPECT_EQ(W::alerts()[0].number, 3376);
      EXPECT_TRUE(W::forward().empty());
    }
  }
}

TEST_F(GenTest, TablesThatRunPastTheirEndsStopTheGeneration) {
  // The intact image has one command with one own entry and one subcommand with one entry, so two
  // entries in all. Each damage makes a single count exceed its table or go negative.
  struct Case { const char* name; std::function<void(ProcImage&)> damage; };
  const std::vector<Case> cases = {
      {"own entries past the entry table", [](ProcImage& im) { im.commands[0].ownEntries = 9; }},
      {"subcommands past the subcommand table", [](ProcImage& im) { im.commands[0].subcommands = 3; }},
      {"subcommand entries past the entry table", [](ProcImage& im) { im.subcommands[0].entries = 7; }},
      {"a negative count", [](ProcImage& im) { im.commands[0].ownEntries = -1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetLibraryForTests();
    W::reset();
    cbfw::File f;
    dialogProc(f).command("CMD").entry(301, "", "", "X", "", 1).subcommand("/S").entry(302, "", "", "Y", "", 1);
    load(f);
    // The counts are changed after loading, when the loader has already accepted the image, so it
    // is the generation's own bounds check that must stop the run.
    c.damage(image(P));
    EXPECT_EQ(generated(), "");
    EXPECT_EQ(internalErrors(), std::vector<std::string>{"SYN006"});
  }
}

TEST_F(GenTest, ExecuteLinesAndWindowsFollowTheTable) {
  struct Case {
    const char* name;
    int32_t proc;
    int16_t paste;
    bool setting161;
    bool control301;
    std::vector<std::string> submitted, pasted, forward;
  };
  // The command and the EXECUTE line are two separate texts, sent one after the other, not one
  // joined text. With paste set, the same two go to the paste record instead.
  const std::string cmd = "CMD.\n", exec = "\nEXECUTE .";
  const std::vector<Case> cases = {
      {"always EXECUTE, data editor", 167, 0, false, false, {cmd, exec}, {}, {"dataeditor"}},
      {"data editor", 89, 0, false, false, {cmd}, {}, {"dataeditor"}},
      {"control row taken when the control is set", 6, 0, false, true, {cmd}, {}, {"dataeditor"}},
      {"control row passed over when it is clear", 6, 0, false, false, {cmd}, {}, {"output"}},
      {"EXECUTE with the setting, no window", 96, 0, true, false, {cmd, exec}, {}, {}},
      {"no EXECUTE without the setting", 96, 0, false, false, {cmd}, {}, {}},
      {"EXECUTE and data editor with the setting", 10, 0, true, false, {cmd, exec}, {}, {"dataeditor"}},
      {"neither without the setting", 10, 0, false, false, {cmd}, {}, {}},
      {"no window", 5, 0, false, false, {cmd}, {}, {}},
      {"chart", 105, 0, false, false, {cmd}, {}, {"chart"}},
      {"no row: output window", 104, 0, false, false, {cmd}, {}, {"output"}},
      {"paste: text and EXECUTE pasted, syntax window", 167, 1, false, false, {}, {cmd, exec}, {"syntax"}},
      {"paste without EXECUTE", 105, 1, false, false, {}, {cmd}, {"syntax"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetLibraryForTests();
    W::reset();
    cbfw::File f;
    dialogProc(f, c.proc).command("CMD");
    load(f);
    // load() has set the box to 1, so the cases with a clear control must reset it explicitly. It
    // decides the outcome for procedure 6.
    value(301, c.proc).value = c.control301 ? 1 : 0;
    // This setting decides the conditional rows: 96 gains its EXECUTE line with it, and 10 gains
    // both the line and the data editor.
    W::setting(100, 161, int16_t(c.setting161 ? 1 : 0));
    EXPECT_EQ(_GENERATEPROCSYNTAX(c.proc, c.paste), 1);
    std::vector<std::string> submitted;
    for (const auto& s : W::submitted()) submitted.push_back(s.text);
    EXPECT_EQ(submitted, c.submitted);
    EXPECT_EQ(W::pasted(), c.pasted);
    EXPECT_EQ(W::forward(), c.forward);
  }
}

// Every procedure against the table of EXECUTE lines and windows, with
// engine setting 161 off and on, submitted and pasted: the table's groups
// are written out here on their own, and each procedure's outcome (the
// EXECUTE line, where it went, the window and its argument) is compared.
TEST_F(GenTest, EveryProcedureFollowsItsExecuteRule) {
  // Mode 0 means no EXECUTE line, 1 always, 2 with setting 161. Window 0 is none, 1 output, 2
  // syntax, 3 the data editor, 4 the data editor with setting 161, 5 chart. The argument is handed
  // over with the data editor or chart window. A control other than 0 must be set for the group to
  // apply.
  struct Group {
    int16_t mode, window, argument;
    int32_t control;
    std::vector<std::pair<int32_t, int32_t>> ranges;  // procedures, first to last
  };
  // Order matters because the first match wins. Procedure 6 is listed twice, and the group that
  // needs control 301 must come before the plain one, which then serves as its fallback.
  const std::vector<Group> groups = {
      {1, 3, 1, 0, {{167, 167}}},
      {0, 3, 1, 0, {{89, 90}}},
      {0, 3, 0, 0, {{1, 2}, {13, 13}, {176, 176}}},
      {0, 3, 0, 301, {{6, 6}}},
      {0, 1, 0, 0, {{6, 6}, {14, 14}}},
      {2, 0, 0, 0, {{96, 96}}},
      {2, 4, 0, 0, {{10, 12}, {103, 103}}},
      {0, 0, 0, 0, {{5, 5}, {8, 8}, {77, 79}, {81, 81}, {83, 83}, {85, 85}, {91, 91}, {98, 98}, {168, 170},
                    {173, 174}, {194, 195}, {197, 197}, {204, 204}}},
      {0, 5, 0, 0, {{39, 39}, {73, 73}, {80, 80}, {84, 84}, {86, 87}, {101, 101}, {105, 166}, {185, 193},
                    {196, 196}, {198, 203}, {205, 211}}},
  };
  // The first group that lists the procedure and whose control (if any) is
  // set; none: no EXECUTE line, the output window.
  auto ruleOf = [&](int32_t p, bool controlSet) -> Group {
    for (const Group& g : groups)
      for (const auto& [first, last] : g.ranges)
        if (p >= first && p <= last && (g.control == 0 || controlSet)) return g;
    return Group{0, 1, 0, 0, {}};
  };
  using Front = std::pair<std::string, int16_t>;
  const std::string exec = "\nEXECUTE .";
  int rows = 0;
  for (const Group& g : groups)
    for (const auto& [first, last] : g.ranges) rows += last - first + 1;
  // A guard against slips in the list above, counting each procedure once per group: 105 to 166
  // alone gives 62, and procedure 6 counts twice.
  EXPECT_EQ(rows, 126);

  for (int32_t p = 1; p < kProcCount; ++p) {
    for (bool controlSet : {false, true}) {
      // Procedure 6 is the one with a control condition, so for the others a second round would
      // repeat the first. The round with the control clear runs without any image loaded.
      if (controlSet && p != 6) continue;
      // procedure 6's control row needs its check box 301 set in a loaded image
      resetLibraryForTests();
      W::reset();
      if (controlSet) {
        cbfw::File f;
        dialogProc(f, p);
        load(f);
      }
      for (bool setting : {false, true}) {
        for (int16_t paste : {int16_t(0), int16_t(1)}) {
          SCOPED_TRACE("procedure " + std::to_string(p) + (controlSet ? " control set" : "") +
                       " setting " + std::to_string(setting) + " paste " + std::to_string(paste));
          const Group r = ruleOf(p, controlSet);
          W::setting(100, 161, int16_t(setting ? 1 : 0));
          // Four combinations of setting and paste run in the same world, so what one call added
          // is found by comparing with the counts taken before it.
          const size_t submittedBefore = W::submitted().size(), pastedBefore = W::pasted().size(),
                       forwardBefore = W::forward().size();
          // Called directly, without a generation, so no command text gets into the records and
          // the EXECUTE line is the only text that can appear.
          _AFTERSUBMIT(p, paste);

          std::vector<std::string> submitted, pasted;
          for (size_t i = submittedBefore; i < W::submitted().size(); ++i) submitted.push_back(W::submitted()[i].text);
          for (size_t i = pastedBefore; i < W::pasted().size(); ++i) pasted.push_back(W::pasted()[i]);
          std::vector<Front> front;
          // The two lists run in parallel, one argument per window, and are read with the same
          // index below.
          ASSERT_EQ(W::forward().size(), W::forwardArguments().size());
          for (size_t i = forwardBefore; i < W::forward().size(); ++i)
            front.emplace_back(W::forward()[i], W::forwardArguments()[i]);

          const bool executes = r.mode == 1 || (r.mode == 2 && setting);
          const std::vector<std::string> none, line = {exec};
          EXPECT_EQ(submitted, executes && paste == 0 ? line : none);
          EXPECT_EQ(pasted, executes && paste != 0 ? line : none);
          std::vector<Front> expected;
          // A paste overrides the table's window: the syntax window comes forward even for
          // procedures whose group names none.
          if (paste != 0) expected = {{"syntax", 0}};
          else if (r.window == 1) expected = {{"output", 1}};
          else if (r.window == 2) expected = {{"syntax", 0}};
          else if (r.window == 3 || (r.window == 4 && setting)) expected = {{"dataeditor", r.argument}};
          else if (r.window == 5) expected = {{"chart", r.argument}};
          EXPECT_EQ(front, expected);
        }
      }
    }
  }
}

TEST_F(GenTest, AProcedureWithoutCommandsStillBringsItsWindowForward) {
  cbfw::File f;
  dialogProc(f);
  load(f);
  EXPECT_EQ(generated(), "");
  EXPECT_TRUE(W::submitted().empty());
  EXPECT_EQ(W::forward(), std::vector<std::string>{"output"});
}

TEST_F(GenTest, ARefusedSubmissionIsShownAndNothingFollows) {
  cbfw::File f;
  // Procedure 167 always has an EXECUTE line and the data editor window, so the absence of both
  // shows that the refusal ended the run.
  dialogProc(f, 167).command("CMD");
  load(f);
  W::submitResult(1);
  EXPECT_EQ(_GENERATEPROCSYNTAX(167, 0), 1);
  ASSERT_EQ(W::submitted().size(), 1u);   // the command only: no EXECUTE line
  EXPECT_TRUE(W::forward().empty());
  ASSERT_EQ(W::notes().size(), 1u);
  EXPECT_EQ(W::notes()[0].number, 3381);
  EXPECT_FALSE(W::heapExists("DlgSyntax"));
}

TEST_F(GenTest, AnEngineThatIsNotReadyGetsNothingButAPasteGoesThrough) {
  cbfw::File f;
  dialogProc(f).command("CMD");
  load(f);
  W::engineReady(false);
  EXPECT_EQ(_GENERATEPROCSYNTAX(P, 0), 1);
  EXPECT_TRUE(W::submitted().empty());
  ASSERT_EQ(W::notes().size(), 1u);
  EXPECT_EQ(W::notes()[0].number, 3381);
  // A paste does not need the engine, so the same procedure now gets through although the engine
  // is still not ready.
  EXPECT_EQ(_GENERATEPROCSYNTAX(P, 1), 1);
  EXPECT_EQ(W::pasted(), std::vector<std::string>{"CMD.\n"});
}

// Whether a procedure has command text is one rule for OK and for the
// generation: a single command without a text of its own and without
// subcommands has none, so a busy engine does not hold it back.
TEST_F(GenTest, OneRuleTellsWhetherAProcedureHasCommandText) {
  cbfw::File f;
  dialogProc(f).command("").entry(302, "", "", "T", "", 1);
  load(f);
  W::engineReady(false);
  // The text is submitted although the engine is not ready, because the check for readiness
  // applies to procedures that have command text. With an empty command, nothing stands before the
  // entry, so T gets no line break.
  EXPECT_EQ(generated(), "T.\n");
  EXPECT_TRUE(W::notes().empty());
}

TEST_F(GenTest, HeapFailuresStopTheGeneration) {
  struct Case { const char* name; std::function<void()> fail; size_t itemLength; };
  // Allocations are counted from the moment of the fail call. An item of 1500 characters makes the
  // text outgrow its first block, so the second allocation is the request for a bigger one.
  const std::vector<Case> cases = {
      {"no syntax heap", [] { W::failHeapCreation(1); }, 10},
      {"no first block for the text", [] { W::failAllocation(1); }, 10},
      {"no bigger block when the text grows", [] { W::failAllocation(2); }, 1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetLibraryForTests();
    W::reset();
    cbfw::File f;
    dialogProc(f).command("CMD").entry(331, "", "", "`", "", 1);
    load(f);
    setItems(331, {std::string(c.itemLength, 'v')});
    // Armed last, after the image and the list are built, so that their allocations do not use up
    // the count.
    c.fail();
    EXPECT_EQ(_GENERATEPROCSYNTAX(P, 0), 1);
    EXPECT_TRUE(W::submitted().empty());
    ASSERT_EQ(W::alerts().size(), 1u);
    EXPECT_EQ(W::alerts()[0].number, 3375);
    EXPECT_TRUE(W::forward().empty());
    EXPECT_FALSE(W::heapExists("DlgSyntax"));
    EXPECT_EQ(_SYNTAXPOOL, 0);
    EXPECT_TRUE(W::errors().empty());
  }
}

TEST_F(GenTest, HookGeneratorsAddTheirTextAndCannotNestAGeneration) {
  cbfw::File f;
  dialogProc(f).command("CMD").subcommand("!31").subcommand("/T").entry(302, "", "", "T1", "", 1);
  load(f);
  std::vector<int16_t> types;
  W::trnbHook4([&](int16_t type) -> std::optional<std::string> {
    types.push_back(type);
    // The return value is 1 for a refusal as well, so the refusal shows in the SYN007 entry and in
    // the single submission checked below.
    EXPECT_EQ(_GENERATEPROCSYNTAX(P, 0), 1);   // refused: one generation at a time
    return std::string("/HOOK");
  });
  // Hook text is appended exactly as returned, without a line break before it; the ordinary
  // subcommand after it gets the usual "\n  ".
  EXPECT_EQ(generated(), "CMD/HOOK\n  /TT1.\n");
  EXPECT_EQ(types, std::vector<int16_t>{31});
  EXPECT_EQ(internalErrors(), std::vector<std::string>{"SYN007"});
  EXPECT_EQ(W::submitted().size(), 1u);
  EXPECT_TRUE(W::errors().empty());
}

// A hook generator that unloads the procedure, or reloads it, ends the
// generation: nothing of the image that went is read again, and no command
// built from two images is submitted.
TEST_F(GenTest, AnImageUnloadedByAGeneratorEndsTheGeneration) {
  for (const bool reload : {false, true}) {
    SCOPED_TRACE(reload ? "reloaded" : "unloaded");
    cbfw::File f;
    dialogProc(f).command("CMD").subcommand("!31").subcommand("/T").entry(302, "", "", "T1", "", 1);
    // A second command gives a generation that wrongly went on after the hook something to read.
    // In the reloaded round the new image has the same tables, so finding an image loaded is not
    // enough to continue.
    f.proc(P).command("NEXT").entry(303, "", "", "N", "", 1);
    load(f);
    int calls = 0;
    W::trnbHook4([&](int16_t) -> std::optional<std::string> {
      ++calls;
      _UNLOADPROCIMAGE(P);
      _CLEARPROCRECORD(P);
      if (reload) {
        EXPECT_EQ(_LOADPROCIMAGE(P), 1);
      }
      return std::string("/HOOK");
    });
    EXPECT_EQ(generated(), "");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(W::errors().empty());
    // The hook refers to variables of this loop round, so it has to be removed before they go.
    // Unloading and clearing then let the next round load its file from the start.
    W::trnbHook4(nullptr);
    _UNLOADPROCIMAGE(P);
    _CLEARPROCRECORD(P);
  }
}

// A quote the command text opened before an entry (here the subcommand's
// own text) guards the value as a quote of the entry's prefix would.
TEST_F(GenTest, AQuoteTheTextOpenedGuardsTheValue) {
  cbfw::File f;
  dialogProc(f).command("TITLE").subcommand("'").entry(321, "", "'", "", "", 1);
  load(f);
  value(321).text.s = "Men's";
  const std::string text = generated();
  ASSERT_EQ(text.rfind("TITLE\n  '", 0), 0u) << text;
  // Starts at the opening quote. The value is read back with the library's own quote functions, so
  // the test does not depend on how the inner quote of Men's is guarded; the rest must be just
  // ".\n", which shows where the quoted text ended.
  const std::string arg = text.substr(std::string("TITLE\n  ").size());
  EXPECT_EQ(_COPYQUOTEDSTRING(arg), "Men's");
  EXPECT_EQ(arg.substr(*_SKIPQUOTEDSTRING(arg)), ".\n");
}

// Every procedure against the list of chart procedures, written out here:
// after its generation the last-command procedure is a chart one exactly
// for those.
TEST_F(GenTest, EveryProcedureIsAChartProcedureOrNotByTheList) {
  // This list is wider than the group with the chart window: 77 to 79, for instance, bring no
  // window forward yet count as chart procedures.
  const std::vector<std::pair<int32_t, int32_t>> charts = {{39, 39},   {73, 73},   {77, 81},  {83, 87},
                                                           {101, 101}, {105, 166}, {185, 211}};
  cbfw::File f;
  for (int32_t p = 1; p < kProcCount; ++p)
    if (p != 180) dialogProc(f, p).command("C");  // 180 sends a block, never a command
  load(f);
  for (int32_t p = 1; p < kProcCount; ++p) {
    if (p == 180) continue;
    SCOPED_TRACE(p);
    bool chart = false;
    for (const auto& [first, last] : charts) chart = chart || (p >= first && p <= last);
    // Cleared before each run, so a 1 afterwards comes from this procedure and not from the chart
    // procedure before it.
    _VSETLASTCMDNOTGRAPHPROC();
    _GENERATEPROCSYNTAX(p, 0);
    EXPECT_EQ(_BWASLASTCMDGRAPHPROC(), chart ? 1 : 0);
  }
}

TEST_F(GenTest, TheLastCommandProcedureTellsChartsApart) {
  cbfw::File f;
  dialogProc(f, 105).command("GRAPH");
  dialogProc(f, 104).command("LIST");
  load(f);
  EXPECT_EQ(_BWASLASTCMDGRAPHPROC(), 0);
  _GENERATEPROCSYNTAX(105, 0);
  EXPECT_EQ(_BWASLASTCMDGRAPHPROC(), 1);
  _GENERATEPROCSYNTAX(104, 0);
  EXPECT_EQ(_BWASLASTCMDGRAPHPROC(), 0);
  _GENERATEPROCSYNTAX(105, 1);   // a paste counts too
  EXPECT_EQ(_BWASLASTCMDGRAPHPROC(), 1);
  _VSETLASTCMDNOTGRAPHPROC();
  EXPECT_EQ(_BWASLASTCMDGRAPHPROC(), 0);
  // A generation that stops keeps the previous procedure.
  _GENERATEPROCSYNTAX(105, 0);
  // Procedure 104 has no entries at all, so a count of five fails the bounds check and the run
  // stops. The chart procedure 105 therefore remains the last one.
  image(104).commands[0].ownEntries = 5;
  _GENERATEPROCSYNTAX(104, 0);
  EXPECT_EQ(_BWASLASTCMDGRAPHPROC(), 1);
}

TEST_F(GenTest, ProcedureNumbersOutsideTheTableAreRefused) {
  // The result is 1 here too, so the refusal is recognised by one SYN006 per call and by no window
  // coming forward.
  EXPECT_EQ(_GENERATEPROCSYNTAX(250, 0), 1);
  EXPECT_EQ(_GENERATEPROCSYNTAX(-1, 0), 1);
  EXPECT_EQ(internalErrors(), (std::vector<std::string>{"SYN006", "SYN006"}));
  EXPECT_TRUE(W::forward().empty());
}

TEST_F(GenTest, TemplateProcedureSendsItsBlockInstead) {
  struct Case { const char* name; std::string path; int16_t checked; bool window; };
  const std::vector<Case> cases = {
      {"a short path, box set", "C:\\TPL\\BAR.CTT", 1, true},
      {"a path longer than the block holds", std::string(300, 'p'), 0, true},
      {"no chart window", "C:\\X.CTT", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetLibraryForTests();
    W::reset();
    cbfw::File f;
    auto& p = f.proc(180);
    auto& d = p.dialog(280);
    d.push(1);
    d.edit(100, 400);
    d.check(140);
    // Gives procedure 180 a command on purpose: the empty submission record below proves that its
    // block replaces the command text.
    p.command("NOT SENT");
    install(f);
    ASSERT_EQ(_LOADPROCIMAGE(180), 1);
    kept(180, _LGETCTLINDEXINPROCVEC(180, 100)).text.s = c.path;
    kept(180, _LGETCTLINDEXINPROCVEC(180, 140)).value = c.checked;
    W::hostWindow(5, c.window);
    _BABORT = 1;   // the block leaves the stop marker alone
    EXPECT_EQ(_GENERATEPROCSYNTAX(180, 0), 1);
    EXPECT_EQ(_BABORT, 1);
    EXPECT_TRUE(W::submitted().empty());
    EXPECT_TRUE(W::forward().empty());
    EXPECT_FALSE(W::heapExists("DlgSyntax"));
    if (!c.window) {
      EXPECT_TRUE(W::requests().empty());
      continue;
    }
    ASSERT_EQ(W::requests().size(), 1u);
    const auto& r = W::requests()[0];
    EXPECT_EQ(r.ordinal, 52);
    EXPECT_EQ(r.request, 44);
    // At most 260 characters of the path are sent, so the path of 300 is cut while the short one
    // goes whole.
    const std::string sent = c.path.substr(0, 260);
    // The flag word, the path and its ending zero.  (Built at its full size
    // at once: g++ 12 at -O2 and above reports false -Warray-bounds and
    // -Wstringop-overread inside vector::insert onto a two-element start.)
    std::vector<uint8_t> block(2 + sent.size() + 1, 0);
    block[0] = uint8_t(c.checked);
    std::copy(sent.begin(), sent.end(), block.begin() + 2);
    EXPECT_EQ(r.block, block);
  }
}

TEST_F(GenTest, TemplateProcedureWithoutItsControls) {
  cbfw::File f;
  auto& d = f.proc(180).dialog(280);
  d.push(1);
  d.edit(100, 40);
  install(f);
  ASSERT_EQ(_LOADPROCIMAGE(180), 1);
  // With the window present, the missing request can only come from the missing check box 140,
  // which the alert names in its argument.
  W::hostWindow(5, true);
  EXPECT_EQ(_GENERATEPROCSYNTAX(180, 0), 1);
  ASSERT_EQ(W::alerts().size(), 1u);
  EXPECT_EQ(W::alerts()[0].number, 1068);
  EXPECT_EQ(W::alerts()[0].args, PlatArgs{int64_t(140)});
  EXPECT_TRUE(W::requests().empty());
}
