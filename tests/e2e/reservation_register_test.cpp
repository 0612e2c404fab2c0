// The reservations for other purposes as the user meets them: F7 on a
// stock card opens their register under the card's reserved sums, Dopisz
// asks before passing the card's limit, and "Nie" keeps the reservation
// with the card's REZIN raised by it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "entry_session.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/record_map.h"
#include "platform/console/keys.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/reservation_rules.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;

constexpr int kProductsTable = 71, kStockCardsTable = 72, kReservationsTable = 84;

void inDataSet(const Installation& installation, const std::function<void()>& action) {
  xbase::Context context;
  xbase::ContextScope scope(context);
  gm::testing::useFirstDataSet(installation.root());
  action();
}

template <class Record>
std::vector<Record> records(const Installation& installation, int table) {
  std::vector<Record> all;
  inDataSet(installation, [&] {
    catalogue::TableUse use(table, "");
    if (!use) return;
    const catalogue::RecordMap<Record> map(use->layout());
    for (use->first(); !use->eof(); use->skip(1))
      if (!use->deleted()) all.push_back(map.read(*use));
  });
  return all;
}

TEST(ReservationRegister, F7AddsAReservationPastTheLimitWhenTheUserKeepsIt) {
  Installation installation;
  inDataSet(installation, [] {
    cards::ProductCard product;
    product.index = "A1";
    product.name = "Kabel";
    product.goods = "T";
    product.stock = 10;
    gm::testing::appendRecord(kProductsTable, product);
    cards::StockCard card;
    card.unit = "M";
    card.warehouse = "  1";
    card.index = "A1";
    card.stock = 10;
    card.reserved.issues = 8;
    gm::testing::appendRecord(kStockCardsTable, card);
  });
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  run.type("2");  // "Obsługa Kartotek"
  run.key(Enter);
  run.type("2");  // "Kartoteka Magazynowa"
  run.key(Enter);
  run.key(console::key::f(7));
  run.key(kSecondSnapshotKey);  // the register under the card
  run.type("D");
  run.key(Enter);
  run.type("K1");
  run.key(Enter);  // the customer
  run.type("5");
  run.key(Enter);  // the quantity
  for (int i = 0; i < 3; ++i) run.key(Enter);  // date, term, remarks
  run.key(kSecondSnapshotKey);  // the limit question
  run.key(console::key::Right);
  run.key(Enter);  // "Nie": keep it
  run.key(Esc);    // no second reservation
  run.key(kSecondSnapshotKey);  // the register with the reservation
  run.key(Esc);    // the reservations
  for (int i = 0; i < 3; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "SPECYFIKACJA REZERWACJI INNYCH")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Ta pozycja przekroczy ilość możliwą do zarezerwowania")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[2], "K1")) << run.snapshots()[2];

  const std::vector<cards::Reservation> kept = records<cards::Reservation>(installation, kReservationsTable);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].customer.substr(0, 2), "K1");
  EXPECT_DOUBLE_EQ(kept[0].quantity, 5);
  const std::vector<cards::StockCard> cards = records<cards::StockCard>(installation, kStockCardsTable);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_DOUBLE_EQ(cards[0].reserved.other, 5);
}

}  // namespace
}  // namespace gm::e2e
