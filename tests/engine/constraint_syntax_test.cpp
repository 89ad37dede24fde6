// The constraint part of procedure 36's command: the linearity test, the
// definitions of the non-linear constraints and the bounds of all, from
// hand-worked texts.
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "platform/quorheap.h"
#include "quordlg/syntax.h"

namespace W = plat::testing;

namespace {

constexpr int32_t P = 36;

struct Constraint {
  std::string expression;
  int16_t relation;
  std::string bound;
};

class ConstraintSyntaxTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    proc_ = P;
    const std::vector<std::pair<int32_t, std::string>> texts = {
        {4650, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_."},
        {4651, "abcdefghijklmnopqrstuvwxyz"},
        {4646, "DEFINE"}, {4647, "/BOUNDS"}, {4630, "\n"}, {3345, "SET "}, {4631, "CONSTR"},
        {4553, "="}, {4554, "<="}, {4555, ">="}, {3041, "/"}, {4648, ";"},
    };
    for (const auto& [n, t] : texts) W::resourceString(n, t);
  }

  static cbfw::File nlrFile() {
    cbfw::File f;
    auto& p = f.proc(P);
    auto& d = p.dialog(136);
    d.push(1);
    d.check(240);
    d.stringList(280);
    p.command("NLR").subcommand("!8").subcommand("!9");
    return f;
  }

  void load() {
    start(nlrFile());
    ASSERT_EQ(_LOADPROCIMAGE(P), 1);
  }

  ValueRecord& keptOf(int32_t id) { return kept(id); }

  // The constraint list's kept items; an item with an empty expression has
  // no constraint record.
  void constraints(const std::vector<Constraint>& items) {
    SLIST l = SLIST_NEW();
    for (const Constraint& c : items) {
      VlElementHeader* h = _NEWVLELEMENT(0, 0);
      if (!c.expression.empty()) {
        EXPECT_NE(_ATTACHCONSTRAINT(h, c.expression.c_str(), c.relation, c.bound.c_str()), nullptr);
      }
      SLIST_ADD(l, 0, c.expression.c_str(), reinterpret_cast<SLIST_DATA>(h));
    }
    keptOf(280).list = OwnedSList(l, true);
    keptOf(280).value = int16_t(items.size());
  }

  // Runs a generator as a generation would: inside a syntax pool.
  static std::string run(char* (*generator)(int32_t)) {
    _SYNTAXPOOL = QUORHEAP_10("DlgSyntax");
    char* t = generator(P);
    std::string out = t != nullptr ? std::string(t) : std::string("<null>");
    if (t != nullptr) QUORHEAP_8(t);
    QUORHEAP_11(_SYNTAXPOOL);
    _SYNTAXPOOL = 0;
    return out;
  }
};

}  // namespace

TEST_F(ConstraintSyntaxTest, LinearityCountsParameterFactorsPerTerm) {
  load();
  struct Case {
    const char* expression;
    int16_t linear;
  };
  const std::vector<Case> cases = {
      {"a", 1},
      {"a + b", 1},
      {"2*a", 1},
      {"a*2", 1},
      {"2*a*3", 1},
      {"2*a + 3*b - c", 1},
      {"-a*2", 1},
      {"a*-2", 1},
      {"+3", 1},
      {"a*Z", 1},           // Z is an operand that no parameter starts with
      {"1.5*b", 1},
      {"a*b", 0},           // a product of two parameters
      {"a*2*b", 0},         // ... also with a constant between them
      {"a - b*c", 0},
      {"-a*-b", 0},
      {"a**2", 0},          // a power
      {"(a+b)", 0},         // a wrong first character
      {"Za", 0},            // a letter no parameter starts with
      {"*a", 0},
      {"a+(b)", 0},         // only +, - and * between operands
      {"a/2", 0},
      {"", 0},
      {"   ", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(_NLRISLINEAR(c.expression), c.linear) << '"' << c.expression << '"';
  EXPECT_EQ(_NLRISLINEAR(nullptr), 0);
}

TEST_F(ConstraintSyntaxTest, DefinitionsAndBoundsOfThreeConstraints) {
  load();
  const char decimal = _CDECIMAL;
  _CDECIMAL = ',';
  // The second is not linear: it is defined as CONST1 and bounded by that
  // name; the others are bounded by their expressions.  The bound's first
  // decimal comma becomes a point, a later one stays.
  constraints({{"a + 2*b", 1, "10"}, {"a*b", 2, "0,5,1"}, {"-c", 1, "3"}});
  EXPECT_EQ(run(_NLRDEFINESYNTAX), "\n  DEFINE/\nSET CONST1 =a*b");
  EXPECT_EQ(run(_NLRBOUNDSSYNTAX), "\n  /BOUNDSa + 2*b <= 10; CONST1_ >= 0.5,1; -c <= 3");
  _CDECIMAL = decimal;
  // The lead text is taken as it stands, "%%" read as one "%".
  W::resourceString(4630, "%%");
  EXPECT_EQ(run(_NLRDEFINESYNTAX), "%  DEFINE/%SET CONST1 =a*b");
  EXPECT_EQ(W::alerts().size(), 0u);
}

TEST_F(ConstraintSyntaxTest, TheCommandGeneratorWritesBothParts) {
  load();
  constraints({{"a*b", 1, "4"}, {"", 0, ""}, {"c", 2, "0"}});
  EXPECT_EQ(_GENERATEPROCSYNTAX(P, 0), 1);
  ASSERT_EQ(W::submitted().size(), 1u);
  // The item without a constraint record contributes nothing.
  EXPECT_EQ(W::submitted()[0].text, "NLR\n  DEFINE/\nSET CONST1 =a*b\n  /BOUNDSCONST1_ <= 4; c >= 0.\n");
}

TEST_F(ConstraintSyntaxTest, NumberedNamesKeepTheStemsLength) {
  load();
  struct Case {
    const char* stem;
    std::vector<std::string> names;   // of constraints 1, 9, 10
  };
  const std::vector<Case> cases = {
      {"ABCDEFGH", {"ABCDEFG1", "ABCDEFG9", "ABCDEF10"}},
      {"AB", {"A1", "A9", "10"}},
      {"C", {"1", "9", "10"}},   // no stem left: just the digits
  };
  std::vector<Constraint> items(10, Constraint{"a*b", 1, "1"});
  for (const Case& c : cases) {
    W::resourceString(4631, c.stem);
    constraints(items);
    const std::string bounds = run(_NLRBOUNDSSYNTAX);
    const std::string defs = run(_NLRDEFINESYNTAX);
    for (size_t k : {size_t(0), size_t(8), size_t(9)}) {
      const std::string& name = c.names[k == 0 ? 0 : k == 8 ? 1 : 2];
      EXPECT_NE(bounds.find(name + "_ <= 1"), std::string::npos) << c.stem << " " << name;
      EXPECT_NE(defs.find("SET " + name + " =a*b"), std::string::npos) << c.stem << " " << name;
    }
  }
}

TEST_F(ConstraintSyntaxTest, NothingIsWrittenWithoutConstraintsOrWhenTurnedOff) {
  load();
  constraints({});
  EXPECT_EQ(run(_NLRDEFINESYNTAX), "<null>");
  EXPECT_EQ(run(_NLRBOUNDSSYNTAX), "<null>");
  // Only linear constraints: bounds but no definitions.
  constraints({{"a", 1, "1"}});
  EXPECT_EQ(run(_NLRDEFINESYNTAX), "<null>");
  EXPECT_EQ(run(_NLRBOUNDSSYNTAX), "\n  /BOUNDSa <= 1");
  // Check box 240 set: neither part.
  constraints({{"a", 1, "1"}, {"a*b", 1, "1"}});
  keptOf(240).value = 1;
  EXPECT_EQ(run(_NLRDEFINESYNTAX), "<null>");
  EXPECT_EQ(run(_NLRBOUNDSSYNTAX), "<null>");
  EXPECT_EQ(W::alerts().size(), 0u);
}

TEST_F(ConstraintSyntaxTest, FaultsAreAlerted) {
  cbfw::File f;
  f.proc(P).dialog(136).check(240);
  start(f);
  ASSERT_EQ(_LOADPROCIMAGE(P), 1);
  // No list 280.
  EXPECT_EQ(run(_NLRBOUNDSSYNTAX), "<null>");
  ASSERT_EQ(W::alerts().size(), 1u);
  EXPECT_EQ(W::alerts()[0].number, 1068);
  EXPECT_EQ(std::get<long>(W::alerts()[0].args[0]), 280);
}

TEST_F(ConstraintSyntaxTest, ATextTooLongStopsTheGeneration) {
  load();
  std::string longExpression = "a*b";
  while (longExpression.size() < 66000) longExpression += "+x";
  constraints({{longExpression, 1, "1"}});
  _BABORT = 0;
  EXPECT_EQ(run(_NLRDEFINESYNTAX), "<null>");
  EXPECT_EQ(_BABORT, 1);
  ASSERT_FALSE(W::alerts().empty());
  EXPECT_EQ(W::alerts().back().number, 3376);
  _BABORT = 0;
}

TEST_F(ConstraintSyntaxTest, AFailedCopyInTheLinearityTestMeansNotLinear) {
  load();
  W::failAllocation(1);
  EXPECT_EQ(_NLRISLINEAR("a+b"), 0);
  EXPECT_EQ(W::messages().back().ordinal, 31);
  EXPECT_EQ(_NLRISLINEAR("a+b"), 1);
}

TEST_F(ConstraintSyntaxTest, ConstraintRecordsAreCopiedWithTheirItems) {
  load();
  constraints({{"a*b", 2, "7"}});
  SLIST copy = _COPYVLSLIST(keptOf(280).list.get());
  ASSERT_NE(copy, 0);
  SLIST_DATA d = 0;
  SLIST_GET(copy, SLIST_FIRST(copy), &d);
  const ConstraintRecord* c = _CONSTRAINTOF(reinterpret_cast<VlElementHeader*>(d));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->expression, "a*b");
  EXPECT_EQ(c->relation, 2);
  EXPECT_EQ(c->bound, "7");
  _DELETESLIST(copy, 1);
}
