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
#include "platform/xbase/clock.h"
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

// A date field takes today; the month field of the turnover view's filter
// takes the warehouse month; a product chosen by Tab leaves its names for
// Ctrl+F1 in a stock card's name field, which takes them only there.
TEST(FieldLookups, DatesTheViewMonthAndTheNamesOfTheLastChosenProduct) {
  testing::DataSetBuilder set;
  set.parameter("MKCMC", xbase::Value("2403"));
  set.product({.index = "A1", .name = "Sruba", .secondName = "M6"});
  console::Console console(std::make_unique<console::HeadlessBackend>());
  console::ConsoleScope consoleScope(console);
  xbase::MemvarStore& memvars = set.context().memvars;
  for (const char* name : {"F2", "R_SWW", "R_NAZWA", "R_NAZWA1", "CTRLNAZWA", "CTRLNAZWA1", "AKC"}) {
    memvars.declarePublic(name);
    memvars.assign(name, xbase::Value(""));
  }
  memvars.declarePublic("R_DATA");
  memvars.assign("R_DATA", xbase::Value(xbase::Date::fromYmd(2001, 1, 1)));
  const auto call = [](const char* function, const char* procedure, const char* variable) {
    xbase::functions().call(function, {xbase::Value(procedure), xbase::Value(1), xbase::Value(variable)});
  };
  const auto text = [&](const char* name) { return std::string(memvars.find(name)->strOr("")); };

  call("HELPA", "GT_KA", "R_DATA");
  EXPECT_EQ(memvars.find("R_DATA")->date(), xbase::today());
  call("HELPA", "KLAFUN", "F2");
  EXPECT_EQ(text("F2"), "2403");

  const xbase::FunctionOverride pick("PODPKC", [](xbase::Args& a) {
    a.ref(0) = xbase::Value("A1");
    return xbase::Value(true);
  });
  const xbase::FunctionOverride listStyle("PODPJAK", [](xbase::Args&) { return xbase::Value(true); });
  call("HELPA", "GT_KA", "R_SWW");
  EXPECT_EQ(text("R_SWW"), "A1");
  memvars.assign("AKC", xbase::Value("KC"));
  call("P_CTRL_F1", "GT_KA", "R_NAZWA");
  EXPECT_EQ(text("R_NAZWA"), "");
  memvars.assign("AKC", xbase::Value("KM"));
  call("P_CTRL_F1", "GT_KA", "R_NAZWA");
  EXPECT_EQ(text("R_NAZWA").substr(0, 5), "Sruba");
  EXPECT_EQ(text("R_NAZWA1").substr(0, 2), "M6");
}

}  // namespace
}  // namespace gm::cards
