// The overflow question's "Modyfikacja" box read on the headless console:
// its prompt, the number check, and Esc leaving the counter alone.
#include <gtest/gtest.h>

#include <memory>

#include "library/screen/colour_roles.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "support/data_set_builder.h"
#include "warehouse/documents/number_text.h"
#include "warehouse/documents/numbering.h"

namespace gm::documents {
namespace {

namespace key = console::key;

class NumberingPromptTest : public ::testing::Test {
 protected:
  NumberingPromptTest() : console_(std::make_unique<console::HeadlessBackend>()) {
    screen::buildColourRoles(screen::kDefaultColourSlots);
    // The marker in the key script runs this while the box is still open. The row is copied then,
    // so that the test can look at the prompt after drawNumber has returned.
    script().onMarker([this] { row = console_.screen().rowUtf8(22); });
    // "99" has no room for a third digit, so the next draw overflows and proposes 100.
    set.counter("M  1PZ+", "99");
    // Answer 2 is "Modyfikacja", which opens the box for a typed number.
    set.dialogs().answers = {2};
  }
  // The cast holds because the constructor gives the console a HeadlessBackend.
  console::HeadlessBackend& script() { return static_cast<console::HeadlessBackend&>(console_.backend()); }

  testing::DataSetBuilder set;
  console::Console console_;
  // Declared after console_, so it is built on a finished console and destroyed before it.
  console::ConsoleScope scope_{console_};
  std::string row;
};

TEST_F(NumberingPromptTest, ATypedStartingNumberIsCheckedAndTaken) {
  script().push(console::HeadlessBackend::kMarker);
  // One digit is too few, so Enter brings the refusal and the box goes on reading keys. The number
  // typed after Ctrl+Y is taken with nothing of "A-1" left in it.
  script().pushText("A-1");
  script().push(key::Enter);
  script().push(key::CtrlY);
  script().pushText("A-100");
  script().push(key::Enter);
  EXPECT_EQ(drawNumber({"M", "  1", "PZ", '+'}), paddedNumber("A-100"));
  EXPECT_NE(row.find("Nowy numer początkowy: 100"), std::string::npos) << row;
  // The overflow question comes first, the refusal of "A-1" second.
  ASSERT_EQ(set.dialogs().shown.size(), 2u);
  EXPECT_EQ(set.dialogs().shown[1], codepage::pl852("Nr dokumentu musi zawierać część numeryczną-minimum 3 cyfry"));
}

TEST_F(NumberingPromptTest, EscLeavesTheNumberAlone) {
  script().push(key::Esc);
  EXPECT_EQ(drawNumber({"M", "  1", "PZ", '+'}), kNoNumber);
  // rfind from position 0 compared with 0 tests that the message begins with this text.
  EXPECT_EQ(set.dialogs().shown.back().rfind(codepage::pl852("Zła struktura numeru: 99"), 0), 0u);
}

}  // namespace
}  // namespace gm::documents
