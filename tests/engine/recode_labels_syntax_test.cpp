// The variable labels of a recode into new variables, read from that
// procedure's label list whatever procedure is generated: hand-worked
// texts, labels quoted as the user wrote them, the size of the whole text
// checked as it grows, and no partial text when memory runs out.
#include <string>
#include <vector>

#include "image_fixture.h"
#include "platform/quorheap.h"
#include "platform/testing/world.h"
#include "quordlg/engine.h"
#include "quordlg/syntax.h"

namespace W = plat::testing;

namespace {

constexpr int32_t RECODE = 103, OTHER = 94, LABELS = 96;

class RecodeLabelsTest : public ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    W::resourceString(3324, " = ");
    W::resourceString(3365, "VARIABLE LABELS");
  }
  // Procedure 103 with its label list, which the labels command follows,
  // and procedure 94 whose command also asks for the labels.
  void load(bool withRecode = true) {
    cbfw::File f;
    if (withRecode) {
      auto& p = f.proc(RECODE);
      p.dialog(RECODE + 100).stringList(LABELS);
      p.command("").subcommand("!1");
    }
    auto& q = f.proc(OTHER);
    q.dialog(OTHER + 100).push(1);
    q.command("CMD ").subcommand("!1");
    install(f);
    for (const auto& [p, proc] : f.procs) ASSERT_EQ(_LOADPROCIMAGE(p), 1) << p;
  }
  static void labels(const std::vector<std::string>& items) {
    SLIST l = SLIST_NEW();
    for (const auto& s : items) SLIST_ADD(l, 0, s.c_str(), 0);
    kept(RECODE, _LGETCTLINDEXINPROCVEC(RECODE, LABELS)).list = OwnedSList(l, false);
  }
  static std::string generated(int32_t proc) {
    const size_t before = W::submitted().size();
    EXPECT_EQ(_GENERATEPROCSYNTAX(proc, 0), 1);
    if (W::submitted().size() == before) return "";
    return W::submitted()[before].text;
  }
  static std::vector<int16_t> alertNumbers() {
    std::vector<int16_t> out;
    for (const auto& m : W::alerts()) out.push_back(m.number);
    return out;
  }
};

}  // namespace

TEST_F(RecodeLabelsTest, LabelledItemsBecomeTheVariableLabelsCommand) {
  load();
  struct Case {
    const char* name;
    std::vector<std::string> items;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"one label", {"age = agegrp = Age group"}, "VARIABLE LABELS agegrp 'Age group'.\n"},
      {"blank labels are left out; only the first has no leading /",
       {"age = agegrp = ", "educ = edgrp =   ", "inc = incgrp = Net income", "city = ctgrp = Town"},
       "VARIABLE LABELS incgrp 'Net income' /ctgrp 'Town'.\n"},
      {"labels are quoted as the user wrote them",
       {"a = x = It's", "b = y = say \"hi\"", "c = z = it's \"so\""},
       "VARIABLE LABELS x \"It's\" /y 'say \"hi\"' /z \"it's \"+'\"so\"'.\n"},
      {"a label that holds the separator keeps all of it", {"a = x = old = new"}, "VARIABLE LABELS x 'old = new'.\n"},
      {"a pair not named yet and without a label", {"a = ?", "b = "}, ""},
      {"no items", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    labels(c.items);
    EXPECT_EQ(generated(RECODE), c.text);
  }
  // another procedure's command reads the recode procedure's kept labels
  labels({"age = agegrp = Age group"});
  EXPECT_EQ(generated(OTHER), "CMD VARIABLE LABELS agegrp 'Age group'.\n");
  EXPECT_TRUE(alertNumbers().empty());
}

TEST_F(RecodeLabelsTest, WithoutTheRecodeProcedureNoLabelsAreWritten) {
  load(false);
  EXPECT_EQ(generated(OTHER), "CMD .\n");
  EXPECT_EQ(alertNumbers(), (std::vector<int16_t>{1068}));
  EXPECT_EQ(std::get<long>(W::alerts()[0].args[0]), LABELS);
}

TEST_F(RecodeLabelsTest, TooLongOrOutOfMemoryGivesNoTextAtAll) {
  load();
  // every piece is short, but together they pass the size of a block: the
  // whole text is checked as it grows
  std::vector<std::string> items;
  const std::string label(200, 'x');
  for (int i = 0; i < 400; ++i) items.push_back("v = n" + std::to_string(i) + " = " + label);
  labels(items);
  EXPECT_EQ(generated(RECODE), "");
  EXPECT_EQ(alertNumbers(), (std::vector<int16_t>{3376}));
  EXPECT_EQ(_BABORT, 1);

  // a refused block: alert 3375, and the generation stops rather than
  // submitting a command that lacks its labels
  labels({"age = agegrp = Age group", "inc = incgrp = Income"});
  _BABORT = 0;
  _SYNTAXPOOL = QUORHEAP_10("DlgSyntax");
  ASSERT_NE(_SYNTAXPOOL, 0);
  W::failAllocation(1);
  EXPECT_EQ(_RECODELABELSSYNTAX(), nullptr);
  EXPECT_EQ(alertNumbers(), (std::vector<int16_t>{3376, 3375}));
  EXPECT_EQ(_BABORT, 1);
  char* text = _RECODELABELSSYNTAX();
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "VARIABLE LABELS agegrp 'Age group' /incgrp 'Income'");
  QUORHEAP_8(text);
  QUORHEAP_11(_SYNTAXPOOL);
  _SYNTAXPOOL = 0;
  _BABORT = 0;
}
