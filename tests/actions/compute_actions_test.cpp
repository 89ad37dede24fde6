// The compute dialogs' target checks: the question before an existing
// variable is overwritten, and what an existing variable keeps.
#include <string>
#include <vector>

#include "../engine/ops_fixture.h"
#include "platform/testing/world.h"
#include "quordlg/compute_actions.h"

namespace {

namespace W = plat::testing;
using opsfx::P;

constexpr int32_t NAME = 321, LABEL = 322, NUMERIC = 311, STRING = 312, LIST = 331;

cbfw::File computeFile() {
  cbfw::File f;
  auto& d = f.proc(P).dialog(opsfx::MAIN);
  d.edit(NAME, 9);
  d.edit(LABEL, 41);
  d.radioGroup({NUMERIC, STRING});
  d.stringList(LIST);
  return f;
}

VarDescriptor variable(const char* name, uint8_t type, const char* label) {
  VarDescriptor v;
  std::snprintf(v.name, sizeof v.name, "%s", name);
  v.type = type;
  v.label = label;
  return v;
}

OpWords params(std::initializer_list<int32_t> p) {
  std::array<int32_t, 5> a{};
  size_t i = 0;
  for (int32_t v : p) a[i++] = v;
  return OpWords::fromParams(a);
}

class OverwriteTest : public OpsTest {
 protected:
  void SetUp() override {
    OpsTest::SetUp();
    load(computeFile());
    openMain();
    W::addVariable(variable("AGE", 1, "Age in years"));
    W::addVariable(variable("CITY", 2, nullptr));
  }
  void name(const std::string& n) { SET_TITLE(ctl(NAME), n.c_str()); }
  std::vector<int16_t> questions() {
    std::vector<int16_t> out;
    for (const auto& m : W::messages())
      if (m.ordinal == 34) out.push_back(m.number);
    return out;
  }
  int16_t& stop() { return _PROCEDUREVECTOR[P].stop; }
};

}  // namespace

TEST_F(OverwriteTest, ExistingTargetsAreConfirmed) {
  struct Case {
    const char* name;
    int32_t numericOnly;
    int16_t answer;
    std::vector<int16_t> asked;
    int16_t stopped;
    bool typesDisabled;
  };
  const std::vector<Case> cases = {
      {"NEWVAR", 1, 0, {}, 0, false},
      {"AGE", 1, 1, {3342}, 0, true},
      {"AGE", 1, 6, {3342}, 0, true},
      {"AGE", 1, 7, {3342}, 1, false},  // refused: the dialog stays open and changes nothing
      {"CITY", 1, 1, {3350}, 1, false},  // a string variable cannot take a numeric result
      {"CITY", 0, 1, {3342}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " answer " + std::to_string(c.answer));
    name(c.name);
    W::defaultAnswer(c.answer);
    _VERIFYCOMPUTEOVERWRITE(params({NAME, 0, c.numericOnly, 0, NUMERIC}), P);
    EXPECT_EQ(questions(), c.asked);
    EXPECT_EQ(stop(), c.stopped);
    EXPECT_EQ(cur(NUMERIC).enabled == 0, c.typesDisabled);
    EXPECT_EQ(cur(STRING).enabled == 0, c.typesDisabled);
    TearDown();
    SetUp();
  }
}

TEST_F(OverwriteTest, RepeatedLabelIsKeptFromTheVariable) {
  W::defaultAnswer(1);
  name("AGE");
  cur(LABEL).text.s = "Age";
  _VERIFYCOMPUTEOVERWRITE(params({NAME, 0, 0, LABEL, 0}), P);
  EXPECT_NE(cur(LABEL).enabled, 0) << "a different label is the user's own";
  cur(LABEL).text.s = "Age in years";
  _VERIFYCOMPUTEOVERWRITE(params({NAME, 0, 0, LABEL, 0}), P);
  EXPECT_EQ(cur(LABEL).enabled, 0);
  EXPECT_NE(cur(NUMERIC).enabled, 0) << "no type buttons named";
  EXPECT_EQ(stop(), 0);
}

TEST_F(OverwriteTest, FunctionListAndListedTargets) {
  W::resourceString(700, "ABS(?)");
  W::resourceString(702, "LG10(?)");
  SLIST_ADD(cur(LIST).list.get(), 0, "OLD", 0);
  _FILLFUNCTIONLISTBOX(params({LIST, 700, 0, 3}), P);
  EXPECT_EQ(texts(cur(LIST).list.get()), (std::vector<std::string>{"ABS(?)", "", "LG10(?)"}))
      << "a missing text is still an item";
  EXPECT_EQ(cur(LIST).value, 3);
  EXPECT_EQ(WIN_LIST_COUNT_ALL(ctl(LIST)), 3);
  ASSERT_EQ(W::alerts().size(), 1u);
  EXPECT_EQ(W::alerts()[0].number, 1078);
  // The typed name names a listed item: the type buttons are held back.
  cur(NAME).text.s = "LG1";
  _SETVARTYPERB(params({NAME, LIST, NUMERIC, STRING}), P);
  EXPECT_NE(cur(NUMERIC).enabled, 0);
  cur(NAME).text.s = "LG10(?)";
  _SETVARTYPERB(params({NAME, LIST, NUMERIC, STRING}), P);
  EXPECT_EQ(cur(NUMERIC).enabled, 0);
  EXPECT_EQ(cur(STRING).enabled, 0);
}
