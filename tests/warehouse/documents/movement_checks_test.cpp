// The save checks of transfers and inventory differences on a data set:
// the two cards of a transfer, the sign of an inventory difference, the
// price rules and the shortage question answered either way.
#include <gtest/gtest.h>

#include "library/catalogue/open_api.h"
#include "library/catalogue/text_utilities.h"
#include "support/data_set_builder.h"
#include "warehouse/documents/movement_checks.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using testing::DataSetBuilder;
using xbase::Value;

struct Case {
  const char* kind;
  const char* sign;
  const char* index;  // "A1" has cards in both warehouses, "B2" none
  double quantity;
  double price;
  char method;
  int answer;           // to the shortage question: 1 "Tak", 2 "Nie"; 0 none asked
  bool saved;
  const char* message;  // UTF-8; "" none
};

constexpr Case kCases[] = {
    {"MM", " ", "A1", 3, 2, 'S', 0, true, ""},
    {"MM", " ", "A1", 8, 2, 'S', 2, true, "Brak towaru. Stan aktualny 5 Poprawić?"},
    {"MM", " ", "A1", 8, 2, 'S', 1, false, "Brak towaru. Stan aktualny 5 Poprawić?"},
    // A negative quantity takes from the counter-warehouse's card.
    {"MM", "-", "A1", -2, 2, 'S', 1, false, "Brak towaru. Stan aktualny 1 Poprawić?"},
    {"MM", " ", "A1", 3, -1, 'S', 0, false, "Cena wydania nie może być ujemna"},
    {"MM", " ", "A1", 3, 3, 'E', 0, false, "Błędna cena wydania. Powinna być          2,00"},
    {"MM", "-", "B2", 3, 2, 'S', 0, false, "Brak towaru w Magazyn 1"},
    {"MM", "-", "B2", -3, 2, 'S', 0, false, "Brak towaru w Magazyn 2"},
    // The receiving side of a one-sided transfer asks nothing of the cards.
    {"MM", "+", "B2", 3, 2, 'S', 0, true, ""},
    {"IN", "-", "A1", 3, 3, 'S', 0, false, "Błędna cena. Powinna być          2,00"},
    {"IN", "-", "A1", 3, 3, 'R', 0, true, ""},
    {"IN", "-", "A1", 8, 2, 'S', 2, true, "Brak towaru. Stan w M 1: 5 Poprawić?"},
    {"IN", "+", "A1", 8, 3, 'S', 0, true, ""},
    {"IN", "+", "A1", -8, 3, 'S', 1, false, "Brak towaru. Stan w M 1: 5 Poprawić?"},
    {"IN", "-", "B2", 3, 2, 'S', 0, false, "Brak towaru w Magazyn 1"},
    {"IN", "-", "B2", -3, 2, 'S', 0, true, ""},
    {"IN", "-", "A1", 3, -1, 'S', 0, false, "Cena nie może być ujemna"},
};

TEST(MovementChecksTest, TransfersAndInventoryDifferencesAgainstTheirCards) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.kind) + c.sign + c.index + " " + std::to_string(c.quantity));
    DataSetBuilder set;
    set.stockCard({.warehouse = "  1", .index = "A1", .stock = 5, .price = 2});
    set.stockCard({.warehouse = "  2", .index = "A1", .stock = 1, .price = 2});
    set.parameter("MEMKM", Value("T")).parameter("MEMSTUJ", Value("N")).parameter("MEMKMNAZ", Value("Magazyn"));
    set.parameter("A_ROU1", Value(0)).parameter("MKCKMCENA", Value(std::string(1, c.method)));
    set.parameter("RODZ_DOK", Value("D")).parameter("TYP_DOK", Value(c.kind)).parameter("R_PRZYROZ", Value(c.sign));
    set.parameter("R_WYR", Value("M")).parameter("R_MAGAZYN", Value("  1")).parameter("R_MAG1", Value("  2"));
    set.parameter("R_SWW", Value(c.index)).parameter("R_ILOSC", Value(c.quantity)).parameter("R_CENA", Value(c.price));
    if (c.answer > 0) set.dialogs().answers = {c.answer};
    EXPECT_EQ(checkMovementSides(), c.saved);
    const std::vector<std::string>& shown = set.dialogs().shown;
    EXPECT_EQ(shown.empty() ? "" : shown.back(), polish(c.message));
    catalogue::closeAnyTables();
  }
}

}  // namespace
}  // namespace gm::documents
