// The JSON reader of the white-list answers: what is valid JSON (and the
// literals in any case), the string escapes and the lookups of members and
// elements.
#include <gtest/gtest.h>

#include "library/registers/json_reader.h"

namespace gm::registers {
namespace {

// Each case must be one complete JSON value. Spaces around it are fine, but anything after it
// ("[1] 2") makes the text invalid, and so do a raw tab inside a string and an escape JSON does
// not know.
TEST(JsonReader, TellsValidFromInvalidText) {
  const struct {
    std::string_view text;
    bool valid;
  } cases[] = {
      {R"({"a": [1, -2.5e3, true, FALSE, Null, "x"]})", true},
      {"  [ ]  ", true},
      {"{}", true},
      {"12", true},
      {"", false},
      {"{", false},
      {"[1,]", false},
      {"{\"a\" 1}", false},
      {"{a: 1}", false},
      {"[1] 2", false},
      {"\"tab\tinside\"", false},
      {"\"bad \\x escape\"", false},
      {"+1", false},
      {"<html>502</html>", false},
  };
  for (const auto& c : cases) EXPECT_EQ(readJson(c.text).has_value(), c.valid) << c.text;
}

TEST(JsonReader, DecodesEscapesAndKeepsUtf8) {
  const std::optional<JsonValue> json =
      readJson(R"({"s": "a\"b\\c\/d\n\u0041\u00f3\u0142", "pl": "Łódź", "s": "last"})");
  ASSERT_TRUE(json);
  // Both "s" members are read from the same object, so the escaped first value is decoded and then
  // replaced.
  EXPECT_EQ(json->member("s")->text(), "last") << "a repeated key keeps its last value";
  EXPECT_EQ(json->member("pl")->text(), "Łódź");
  EXPECT_EQ(readJson(R"("a\"b\\c\/d\n\u0041\u00f3\u0142")")->text(), "a\"b\\c/d\nA\xF3?");
}

TEST(JsonReader, FindsMembersAndElements) {
  const std::optional<JsonValue> json = readJson(R"({"result": {"subjects": [{"nip": "5260001246"}, {}]}})");
  ASSERT_TRUE(json);
  // Lookups return pointers that are null when nothing matches, so this chain needs both keys
  // present.
  const JsonValue* subjects = json->member("result")->member("subjects");
  EXPECT_EQ(subjects->element(0)->member("nip")->text(), "5260001246");
  // The array holds elements 0 and 1, so 2 is the first index past the end.
  EXPECT_EQ(subjects->element(2), nullptr);
  EXPECT_EQ(json->member("missing"), nullptr);
  EXPECT_EQ(subjects->member("nip"), nullptr) << "an array has no members";
}

}  // namespace
}  // namespace gm::registers
