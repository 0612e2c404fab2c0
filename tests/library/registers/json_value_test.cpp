// U_FROMJSON's values: the kind each JSON text gives, the members of an
// object (a repeated key keeping the last), the literals in any case, the
// \u escapes beyond 255 read as "?", and invalid text giving NIL.
#include <gtest/gtest.h>

#include "library/registers/json_value.h"

namespace gm::registers {
namespace {

using xbase::Value;

const JsonMap& mapOf(const Value& value) {
  EXPECT_TRUE(value.isObject());
  return dynamic_cast<const JsonMap&>(*value.object());
}

TEST(JsonValue, EachTextGivesItsKind) {
  const struct {
    std::string_view text;
    char type;  // VALTYPE letter
  } cases[] = {
      {"{}", 'O'},  {"[]", 'A'},      {"-1.5E2", 'N'}, {R"("x")", 'C'}, {"TRUE", 'L'}, {"False", 'L'},
      {"nULL", 'U'}, {"{\"a\":}", 'U'}, {"[1,]", 'U'},   {"", 'U'},       {"tru", 'U'},  {"[true] x", 'U'},
  };
  for (const auto& c : cases) EXPECT_EQ(valueFromJson(c.text).typeLetter(), c.type) << c.text;
  EXPECT_EQ(valueFromJson("-1.5E2").num(), -150);
  EXPECT_TRUE(valueFromJson("TRUE").logical());
  EXPECT_FALSE(valueFromJson("False").logical());
}

TEST(JsonValue, ObjectsAndArraysNest) {
  const Value value = valueFromJson(
      R"({"result": {"subjects": [{"nip": "5260001246"}, NULL, True], "id": "a\u0105\u00f3"}, "k": 1, "k": 2})");
  const JsonMap& top = mapOf(value);
  EXPECT_EQ(top.members.size(), 2u);
  EXPECT_EQ(top.find("k")->num(), 2) << "a repeated key keeps its last value";
  const JsonMap& result = mapOf(*top.find("result"));
  EXPECT_EQ(result.find("id")->str(), "a?\xF3");
  const xbase::ValueList& subjects = result.find("subjects")->array();
  ASSERT_EQ(subjects.size(), 3u);
  EXPECT_EQ(mapOf(subjects[0]).find("nip")->str(), "5260001246");
  EXPECT_TRUE(subjects[1].isNil());
  EXPECT_TRUE(subjects[2].logical());
  EXPECT_EQ(top.find("K"), nullptr) << "keys are compared exactly";
}

}  // namespace
}  // namespace gm::registers
