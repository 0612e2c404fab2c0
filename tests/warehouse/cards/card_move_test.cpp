// A stock card moved to another warehouse from the card form (the check
// of the form, then its write): with another workstation holding one of
// the card's reservations nothing moves and the refusal is shown; once the
// reservation is free the card and every reservation take the new key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/xbase/functions.h"
#include "support/data_set_builder.h"
#include "support/held_elsewhere.h"
#include "support/scripted_dialogs.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/reservation_rules.h"
#include "warehouse/cards/reservations.h"

namespace gm::cards {
namespace {

class CardMoveTest : public ::testing::Test {
 protected:
  CardMoveTest() : console(std::make_unique<console::HeadlessBackend>()), consoleScope(console) {
    set.context().setDialogPort(&dialogs);
    set.parameter("PRNTR", xbase::Value(0.5));
    set.product({.index = "A1", .name = "Kabel"});
    set.stockCard({.unit = "M", .warehouse = "  1", .index = "A1", .stock = 5});
    for (const char* customer : {"K1", "K2", "K3"}) {
      Reservation r;
      r.unit = "M";
      r.warehouse = "  1";
      r.index = "A1";
      r.customer = customer;
      r.quantity = 1;
      set.append(kReservationsTable, r);
    }
  }

  // The card form on the card, its warehouse changed to `warehouse`, then
  // accepted; the messages shown.
  std::vector<std::string> moveTo(const char* warehouse) {
    catalogue::TableUse products(71, "");
    catalogue::TableUse cards(kStockCardsTable, "");
    cards->goTo(1);
    xbase::MemvarStore& memvars = set.context().memvars;
    memvars.declarePublic("AKC");
    memvars.assign("AKC", xbase::Value("KM"));
    xbase::functions().call("KASTART", xbase::ValueList{});
    xbase::functions().call("KAUST", {xbase::Value("E")});
    memvars.assign("R_MAGAZYN", xbase::Value(warehouse));
    dialogs.shown.clear();
    if (xbase::functions().call("SP_KA", {xbase::Value("E")}).logicalOr(false))
      xbase::functions().call("KAZAPI", {xbase::Value("E")});
    return dialogs.shown;
  }
  // The warehouse of every stock card and reservation, in record order.
  std::vector<std::string> warehouses() {
    std::vector<std::string> all;
    for (const StockCard& card : set.records<StockCard>(kStockCardsTable)) all.push_back(card.warehouse);
    for (const Reservation& r : set.records<Reservation>(kReservationsTable)) all.push_back(r.warehouse);
    return all;
  }

  testing::ScriptedDialogs dialogs;
  testing::DataSetBuilder set;
  console::Console console;
  console::ConsoleScope consoleScope;
};

TEST_F(CardMoveTest, AHeldReservationRefusesTheMoveAndAFreeCardMovesWithEveryReservation) {
  {
    const testing::HeldElsewhere held([](const testing::HeldElsewhere::Keep& keep) {
      catalogue::TableUse use(kReservationsTable, "");
      return use && use->lockRecord(2) && keep();
    });
    EXPECT_EQ(moveTo("  2"), std::vector<std::string>{catalogue::polish(
                                 "Nie przeniesiono kartoteki - zbiory zajęte przez innego użytkownika")});
  }
  EXPECT_EQ(warehouses(), std::vector<std::string>(4, "  1"));
  EXPECT_EQ(moveTo("  2"), std::vector<std::string>{});
  EXPECT_EQ(warehouses(), std::vector<std::string>(4, "  2"));
}

}  // namespace
}  // namespace gm::cards
