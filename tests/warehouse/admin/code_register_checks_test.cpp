// The checks of the warehouse and operation-kind registers, called by name
// as the forms call them: the direction an operation kind is written with,
// the packaging warehouse (MAGOP1) and the warehouse code (F_MAGA), the
// repeated operation kind (DPOP) and the second default of a kind and
// direction (F_WSKA), each with the message it gives.
#include <gtest/gtest.h>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/functions.h"
#include "support/data_set_builder.h"
#include "warehouse/admin/operation_kind_register.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/documents/operation_kinds.h"
#include "warehouse/documents/warehouses.h"

namespace gm::admin {
namespace {

using catalogue::polish;
using xbase::Value;

// The rows fall into groups. WZ, RW and RS are stored with "-", PZ and MW with "+", whatever was
// entered. For IN, NK and MM the direction is typed and stored unchanged, even when it is refused,
// as "x" for MM. A blank is refused for IN but accepted for MM. PC is not typed and stays blank.
TEST(OperationKindDirection, IsTypedOnlyWhereTheKindLeavesItOpenAndWrittenAsTheKindWants) {
  const struct {
    const char* kind;
    const char* entered;
    bool typed, allowed;
    const char* stored;
  } cases[] = {
      {"WZ", "+", false, true, "-"}, {"RW", " ", false, true, "-"}, {"RS", "+", false, true, "-"},
      {"PZ", "-", false, true, "+"}, {"MW", " ", false, true, "+"}, {"IN", "+", true, true, "+"},
      {"IN", " ", true, false, " "}, {"NK", "-", true, true, "-"}, {"MM", " ", true, true, " "},
      {"MM", "x", true, false, "x"}, {"PC", " ", false, true, " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + "'" + c.entered + "'");
    EXPECT_EQ(directionTyped(c.kind), c.typed);
    EXPECT_EQ(directionAllowed(c.kind, c.entered), c.allowed);
    EXPECT_EQ(storedDirection(c.kind, c.entered), c.stored);
  }
}

// Starts each test with one warehouse, "1", and one operation kind, SPR of WZ with direction "-"
// and the default mark "T". The cases below are chosen to collide with these two records or to
// miss them narrowly.
class CodeRegisterChecks : public ::testing::Test {
 protected:
  CodeRegisterChecks() {
    // EXPECT, because gtest's ASSERT returns from the function and does not compile in a
    // constructor.
    EXPECT_TRUE(documents::addWarehouse("1", "Glowny"));
    testing::appendRecord(documents::kOperationKindsTable,
                          documents::OperationKindRow{"WZ", "-", "SPR", "", "", "Sprzedaz", "T"});
  }

  // Calls the check with the value by reference; what it accepted, the
  // value it gave back and the messages shown.
  struct Outcome {
    bool accepted;
    std::string value;
    std::vector<std::string> shown;
  };
  Outcome call(const char* name, xbase::ValueList args) {
    // Messages pile up in the data set's dialogs, so they are cleared to leave only those of this
    // call.
    set_.dialogs().shown.clear();
    // The span views args itself, so what the check writes into its first argument is still there
    // when the outcome is built.
    const bool accepted = xbase::functions().call(name, std::span<Value>(args)).logicalOr(false);
    return {accepted, std::string(args.empty() ? "" : args[0].strOr("")), set_.dialogs().shown};
  }

  // DPOP and F_WSKA are called without arguments and take their input from these session values.
  // The direction stays blank in each case, yet a WZ must still be matched with the fixture's
  // record, which is stored with "-".
  void buffers(const char* letter, const char* kind, const char* code, const char* mark) {
    for (const auto& [name, value] : {std::pair{"F", letter}, {"R_RODZDOK", kind}, {"R_PRZYROZ", " "},
                                      {"R_RODZOP", code}, {"R_WSK", mark}})
      cards::setValue(name, Value(value));
  }

  testing::DataSetBuilder set_;
};

// The value comes back right-aligned in three characters, whether accepted or not: "1" becomes "
// 1", and the refused "9" stands as "  9" in the message too. An empty entry is accepted and
// becomes three blanks.
TEST_F(CodeRegisterChecks, PackagingWarehouseIsEmptyOrAWarehouseOfTheTable) {
  const struct {
    const char* typed;
    bool accepted;
    const char* value;
    const char* message;
  } cases[] = {{"", true, "   ", nullptr}, {"1", true, "  1", nullptr}, {"9", false, "  9", "Brak magazynu:  9"}};
  for (const auto& c : cases) {
    const Outcome outcome = call("MAGOP1", {Value(c.typed)});
    EXPECT_EQ(outcome.accepted, c.accepted) << c.typed;
    EXPECT_EQ(outcome.value, c.value) << c.typed;
    EXPECT_EQ(outcome.shown, c.message ? std::vector<std::string>{polish(c.message)} : std::vector<std::string>{});
  }
}

// "1" and "  1" are both refused as the fixture's warehouse, so the code is compared without
// regard to how it was padded when typed.
TEST_F(CodeRegisterChecks, WarehouseCodeMustBeGivenAndNewWhenAdding) {
  cards::setValue("F", Value("D"));
  const struct {
    const char* typed;
    bool accepted;
    const char* message;
  } cases[] = {{"", false, "Pole musi być wypełnione"}, {"1", false, "Taki Magazyn już jest"}, {"  1", false, "Taki Magazyn już jest"},
               {"2", true, nullptr}};
  for (const auto& c : cases) {
    const Outcome outcome = call("F_MAGA", {Value(c.typed), Value(5), Value(3)});
    EXPECT_EQ(outcome.accepted, c.accepted) << c.typed;
    EXPECT_EQ(outcome.shown, c.message ? std::vector<std::string>{polish(c.message)} : std::vector<std::string>{});
  }
}

TEST_F(CodeRegisterChecks, WarehouseBeingChangedKeepsItsOwnCode) {
  catalogue::TableUse use(documents::kWarehousesTable, "");
  ASSERT_TRUE(use);
  // The table stands on the record of warehouse "1" itself. With the letter "A" its own code is
  // then no duplicate, while the same code is refused under "D" in the test before.
  use->goTo(1);
  cards::setValue("F", Value("A"));
  EXPECT_TRUE(call("F_MAGA", {Value("1"), Value(5), Value(3)}).accepted);
}

// The second case differs from the stored record in code and mark, the third only in kind, so
// neither collides. The fourth repeats the stored record but is that record being changed. The
// last has a free code and fails only for its mark.
TEST_F(CodeRegisterChecks, OperationKindAndItsDefaultAreOneAKindAndDirection) {
  catalogue::TableUse use(documents::kOperationKindsTable, "");
  ASSERT_TRUE(use);
  use->goTo(1);
  const struct {
    const char* letter;  // "D" adding, "A" changing the record
    const char* kind;
    const char* code;
    const char* mark;
    const char* operationMessage;  // DPOP's; none: accepted
    const char* defaultMessage;    // F_WSKA's
  } cases[] = {
      {"D", "WZ", "SPR", "T", "Taki rodzaj operacji już jest!", "Już wybrano domyślny rodzaj operacji!"},
      {"D", "WZ", "INNA", "N", nullptr, nullptr},
      {"D", "RW", "SPR", "T", nullptr, nullptr},
      {"A", "WZ", "SPR", "T", nullptr, nullptr},
      {"D", "WZ", "INNA", "X", nullptr, "Podaj 'T'(domyślny) lub 'N'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.letter) + c.kind + c.code + c.mark);
    buffers(c.letter, c.kind, c.code, c.mark);
    const Outcome operation = call("DPOP", {});
    EXPECT_EQ(operation.accepted, c.operationMessage == nullptr);
    EXPECT_EQ(operation.shown, c.operationMessage ? std::vector<std::string>{polish(c.operationMessage)} : std::vector<std::string>{});
    const Outcome mark = call("F_WSKA", {});
    EXPECT_EQ(mark.accepted, c.defaultMessage == nullptr);
    EXPECT_EQ(mark.shown, c.defaultMessage ? std::vector<std::string>{polish(c.defaultMessage)} : std::vector<std::string>{});
    // The checks must leave the table on the record it stood on. The "A" case depends on it, since
    // record 1 is the one being changed there.
    EXPECT_EQ(use->recno(), 1u);
  }
}

}  // namespace
}  // namespace gm::admin
