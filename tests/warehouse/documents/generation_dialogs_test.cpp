// The generation dialogs on the headless console: the number drawn for the
// new document, its form, the source and the pick list lead to the
// generated document; Esc in any dialog gives the drawn number back.
#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "approval_fixture.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "warehouse/documents/generation/generation_dialogs.h"
#include "platform/xbase/clock.h"
#include "warehouse/documents/number_text.h"

namespace gm::documents {
namespace {

using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;

class GenerationDialogsTest : public ApprovalTest {
 protected:
  GenerationDialogsTest() {
    product("A1");
    card("  1", "A1", 10, 50, 5);
    DocumentHeader h;
    h.key = key("PZ", "+", "24/0000001");
    h.date = kMarch5;
    set.document(DocumentSet::Approved, h, {line("A1", 3, 5)});
    for (const auto& [name, value] : {std::pair{"TYP_DOK", "WZ"}, std::pair{"T_MAGAZYN", "  1"}, std::pair{"T_WYR", "M"},
                                      std::pair{"MEMDPZ", "T"}, std::pair{"MEMNDPZ", "PZ Przyjęcie"}}) {
      set.context().memvars.declarePublic(name);
      set.context().memvars.assign(name, xbase::Value(value));
    }
  }

  // Runs the dialogs with the keys; the counter of WZ after them.
  void generate(std::vector<int> keys, const char* typedKind = "PZ") {
    console::Console console(std::make_unique<console::HeadlessBackend>());
    console::ConsoleScope scope(console);
    auto& script = static_cast<console::HeadlessBackend&>(console.backend());
    for (int k : keys) {
      if (k == 0) script.pushText(typedKind);
      else script.push(k);
    }
    runGenerationDialogs();
  }

  // The first number of this year's WZ counter.
  static std::string drawnNumber() { return firstNumber(xbase::today().year()); }
};

TEST_F(GenerationDialogsTest, DialogsLeadToTheGeneratedDocument) {
  generate({PgDn, 0, Enter, PgDn, Enter, Enter});
  ASSERT_EQ(headers(DocumentSet::Working).size(), 1u);
  EXPECT_EQ(positions(DocumentSet::Working).size(), 1u);
  EXPECT_EQ(set.dialogs().shown.back(),
            catalogue::polish("Wygenerowano dokument: WZ-") + drawnNumber() + catalogue::polish(";na podstawie dokumentu: PZ+24/0000001"));
}

// Each prompt of the number form stands apart from its value.
TEST_F(GenerationDialogsTest, ThePromptsOfTheNumberFormStandApartFromTheirValues) {
  console::Console console(std::make_unique<console::HeadlessBackend>());
  console::ConsoleScope scope(console);
  auto& script = static_cast<console::HeadlessBackend&>(console.backend());
  std::string shown;
  script.onMarker([&] {
    for (int r = 0; r < console::Screen::kRows; ++r) shown += console.screen().rowUtf8(r) + "\n";
  });
  script.push(console::HeadlessBackend::kMarker);
  script.push(Esc);
  runGenerationDialogs();
  EXPECT_NE(shown.find("Nr dok " + drawnNumber()), std::string::npos) << shown;
  EXPECT_TRUE(std::regex_search(shown, std::regex("Data [0-9]"))) << shown;
}

// Esc in the number form, in the source form and in the pick list: the
// counter is as it was, and the next generation draws the same number.
TEST_F(GenerationDialogsTest, EscInAnyDialogGivesTheNumberBack) {
  const std::vector<std::vector<int>> ways{{Esc}, {PgDn, Esc}, {PgDn, 0, Enter, PgDn, Esc}};
  for (const std::vector<int>& keys : ways) {
    generate(keys);
    EXPECT_TRUE(headers(DocumentSet::Working).empty());
  }
  generate({PgDn, 0, Enter, PgDn, Enter, Enter});
  ASSERT_EQ(headers(DocumentSet::Working).size(), 1u);
  EXPECT_EQ(catalogue::trimmed(headers(DocumentSet::Working)[0].key.number), drawnNumber())
      << "the first number of the counter, drawn four times";
}

// A repricing generated in a warehouse month of 1994 cannot be dated in a
// later year.
TEST_F(GenerationDialogsTest, ARepricingsDateFollowsTheRepricingYearRule) {
  set.context().memvars.assign("TYP_DOK", xbase::Value("PC"));
  set.parameter("MKCMC", xbase::Value("9412"));
  generate({Enter, Enter, Esc, Esc});
  EXPECT_TRUE(headers(DocumentSet::Working).empty());
  ASSERT_FALSE(set.dialogs().shown.empty());
  EXPECT_EQ(set.dialogs().shown.back(), catalogue::polish("W roku 1994 nie można utwożyć dokumentu przeceny na rok 1995"));
}

}  // namespace
}  // namespace gm::documents
