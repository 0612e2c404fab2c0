// The dictionaries as the card form reaches them: Tab in a field of the
// form (HELPA by the field's variable) opens the field's dictionary - the
// PKWiU table, the CN codes, the kinds of goods, the VAT codes and the GTU
// codes - and Enter puts the chosen code into the field's variable; a CN
// code the table lacks is added from the field's check when the user says
// so, and refused when not.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "platform/xbase/functions.h"
#include "support/data_set_builder.h"

namespace gm::cards {
namespace {

struct PkwiuCode {
  std::string code, description, vat;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW_KU", r.code), f("OPIS", r.description), f("K_VAT", r.vat);
  }
};

struct CnCode {
  std::string code, description;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KODCN", r.code), f("OPIS", r.description);
  }
};

struct GoodsKind {
  std::string kind;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("RODZT", r.kind);
  }
};

TEST(FieldLookups, TabInACardFieldChoosesFromItsDictionary) {
  testing::DataSetBuilder set;
  set.append(54, PkwiuCode{"28.11.12", "Kable", "23"});
  set.append(57, CnCode{"85444290", "Przewody"});
  set.append(247, GoodsKind{"KABLE"});
  set.rateCode("V23", 23);
  console::Console console(std::make_unique<console::HeadlessBackend>());
  console::ConsoleScope consoleScope(console);
  auto& script = static_cast<console::HeadlessBackend&>(console.backend());
  const struct {
    const char* variable;
    const char* chosen;
  } cases[] = {{"R_SWW_KU", "28.11.12"}, {"R_KODCN", "85444290"}, {"R_RODZT", "KABLE"}, {"R_K_VAT", "23"}, {"R_GTU", "01"}};
  for (const auto& c : cases) {
    xbase::MemvarStore& memvars = set.context().memvars;
    memvars.declarePublic(c.variable);
    memvars.assign(c.variable, xbase::Value(""));
    script.push(console::key::Enter);
    xbase::functions().call("HELPA", {xbase::Value("KAWCZYT"), xbase::Value(1), xbase::Value(c.variable)});
    const xbase::Value* value = memvars.find(c.variable);
    ASSERT_NE(value, nullptr);
    std::string text(value->strOr(""));
    text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_EQ(text, c.chosen) << c.variable;
  }
}

TEST(FieldLookups, ACnCodeTheTableLacksIsAddedFromTheFieldCheckOnlyWhenTheUserSaysSo) {
  const struct {
    int answer;  // to "Brak kodu CN! Czy dopisać?"
    bool accepted;
  } cases[] = {{1, true}, {2, false}};
  for (const auto& c : cases) {
    testing::DataSetBuilder set;
    set.append(57, CnCode{"85444290", "Przewody"});
    console::Console console(std::make_unique<console::HeadlessBackend>());
    console::ConsoleScope consoleScope(console);
    static_cast<console::HeadlessBackend&>(console.backend()).push(console::key::PgDn);  // the form's OK
    set.dialogs().answers = {c.answer};
    EXPECT_EQ(xbase::functions().call("SPRKODCN", {xbase::Value("87654321")}).logicalOr(false), c.accepted);
    std::vector<std::string> codes;
    for (const CnCode& code : set.records<CnCode>(57)) codes.push_back(code.code);
    const std::vector<std::string> expected =
        c.accepted ? std::vector<std::string>{"85444290", "87654321"} : std::vector<std::string>{"85444290"};
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(set.dialogs().shown.size(), 1u);
  }
}

}  // namespace
}  // namespace gm::cards
