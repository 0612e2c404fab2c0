// The output functions by name: the column formatter's defining, formatting
// and stored forms, the control-code and printer-record getters, the cargo
// and the report filter description.
#include "output_fixture.h"

namespace gm::output {
namespace {

using xbase::Value;

// Calls the output functions by name through the program's function table, as programs do, and
// checks the values returned. Several of them keep state between calls, such as a stored layout, a
// cargo or a printer setting, so the order of calls within a test matters.
class OutputFunctions : public test::OutputTest {
 protected:
  Value call(std::string_view name, xbase::ValueList args = {}) { return xbase::functions().call(name, std::move(args)); }
};

TEST_F(OutputFunctions, OutlineDefinesFormatsAndReturnsItsLayout) {
  // The width is 5 + 1 + 4 = 10, counting the separator; a negative width aligns to the right.
  EXPECT_EQ(call("OUTLINE", {Value::makeArray({Value(5), Value(-4)}), Value(true)}).num(), 10);
  EXPECT_EQ(call("OUTLINE", {Value::makeArray({Value("abcdefg"), Value("12")}), Value(), Value("|")}).str(),
            "abcde|  12");
  const Value layout = call("OUTLINE", {Value(), Value(), Value(), Value(true)});
  ASSERT_EQ(layout.array().size(), 2u);
  EXPECT_EQ(layout.array()[1].array()[0].num(), 4);
  EXPECT_EQ(call("YOUTLINE", {Value::makeArray({Value(-3)}), Value::makeArray({Value("7")})}).str(), "  7");
}

TEST_F(OutputFunctions, PrinterRecordAndControlCodes) {
  EXPECT_EQ(call("PRNCONFGET", {Value(3)}).num(), 66);
  // Setting 72 still returns the old 66; the next call shows the new length.
  EXPECT_EQ(call("PRNCONFGET", {Value(3), Value(72)}).num(), 66);
  EXPECT_EQ(call("PRNLENGTHPRN").num(), 72);
  EXPECT_EQ(call("PRNCONFGET", {Value(40)}).str(), "");
  EXPECT_EQ(call("PRNPARGET", {Value(11)}).str(), "~~BON   ");
  EXPECT_EQ(call("PRNWIDMAX").num(), 240);
  OutputPath::current().printer().codesEnabled = false;
  EXPECT_EQ(call("PRNPARGET", {Value(11)}).str(), "");
}

TEST_F(OutputFunctions, CargoAndFilterDescription) {
  EXPECT_TRUE(call("SETCARGODR", {Value("a")}).isNil());
  EXPECT_EQ(call("SETCARGODR", {Value()}).str(), "a");
  EXPECT_TRUE(call("JAKIFILTR", {Value::makeArray({Value("Magazyn: 01")})}).isNil());
  // Reading the description also clears it, so the second read gives nil.
  EXPECT_EQ(call("JAKIFILTR", {Value(true)}).array()[0].str(), "Magazyn: 01");
  EXPECT_TRUE(call("JAKIFILTR", {Value(true)}).isNil());
}

}  // namespace
}  // namespace gm::output
