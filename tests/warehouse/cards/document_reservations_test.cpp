// The stock cards' reservations recounted from the working documents that
// reserve: which positions reserve what, the repair, and the report file's
// lines.
#include <gtest/gtest.h>

#include "support/data_set_builder.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/document_reservations.h"
#include "warehouse/cards/reservation_recount.h"

namespace gm::cards {
namespace {

// One record of the working documents, filled by position in the order of the members. fields
// pairs each column name with its member, which is how the builder can append the struct; the
// names must match the table's columns.
struct WorkingPosition {
  std::string unit, warehouse, index, reserving, kind, sign;
  double quantity = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("WYR", r.unit); f("MAGAZYN", r.warehouse); f("SWW", r.index); f("WSK_REZ", r.reserving);
    f("RODZDOK", r.kind); f("PRZYROZ", r.sign); f("ILOSC", r.quantity);
  }
};

TEST(DocumentReservations, WhatAReservingWorkingPositionReserves) {
  // The sign decides for MM and IN: with "+" they reserve nothing, and an MM without a sign counts
  // as an issue. RW reserves without a sign too.
  const struct {
    const char* kind;
    const char* sign;
    ReservingEffect effect;
  } cases[] = {{"WZ", "-", ReservingEffect::Issue},  {"RW", "", ReservingEffect::Issue},
               {"WD", "-", ReservingEffect::Issue},  {"MM", "", ReservingEffect::Issue},
               {"MM", "-", ReservingEffect::Issue},  {"MM", "+", ReservingEffect::None},
               {"IN", "-", ReservingEffect::Issue},  {"IN", "+", ReservingEffect::None},
               {"PZ", "+", ReservingEffect::Receipt}, {"ZW", "+", ReservingEffect::None}};
  for (const auto& c : cases) EXPECT_EQ(reservingEffect(c.kind, c.sign), c.effect) << c.kind << c.sign;
}

TEST(DocumentReservations, CardsAreRecountedFromWorkingDocumentsAndRepaired) {
  testing::DataSetBuilder set;
  StockCard card{"M", "  1", "A1"};
  card.reserved.issues = 9;  // the documents reserve 2 + 3
  set.stockCard(card);
  // The same object is used again, so the 9 has to be cleared as well, or this card would be found
  // too.
  card.warehouse = "  2";  // agrees: nothing reserves in warehouse 2
  card.reserved.issues = 0;
  set.stockCard(card);
  // The first two rows give the issues, 2 + 3 = 5, and the last gives 1 receipt. The 7 is not
  // marked as reserving and the 4 is an incoming MM, so neither counts.
  const WorkingPosition working[] = {{"M", "  1", "A1", "T", "WZ", "-", 2}, {"M", "  1", "A1", "T", "MM", "", 3},
                                     {"M", "  1", "A1", "N", "WZ", "-", 7}, {"M", "  1", "A1", "T", "MM", "+", 4},
                                     {"M", "  1", "A1", "T", "PZ", "+", 1}};
  for (const WorkingPosition& p : working) set.append(79, p);
  const ReservationSources sources;  // the working documents only
  const auto found = findDocumentReservationDisagreements(sources);
  // Stops the test before an empty result is dereferenced.
  ASSERT_TRUE(found);
  ASSERT_EQ(found->size(), 1u);
  EXPECT_EQ(found->at(0).warehouse, "  1");
  EXPECT_DOUBLE_EQ(found->at(0).counted.issues, 5);
  EXPECT_DOUBLE_EQ(found->at(0).counted.receipts, 1);

  EXPECT_TRUE(repairDocumentReservations(*found, sources).empty());
  const StockCard repaired = set.records<StockCard>(kStockCardsTable).at(0);
  EXPECT_DOUBLE_EQ(repaired.reserved.issues, 5);
  EXPECT_DOUBLE_EQ(repaired.reserved.receipts, 1);
  // Recounting with the same sources proves the repair: the stored sums now equal the counted
  // ones.
  EXPECT_TRUE(findDocumentReservationDisagreements(sources)->empty());

  const std::string report = reservationReport({{"*  1 A1 line"}}, 1, sources, true);
  // The backward search from position 60 finds the heading only if it starts within the first
  // lines, and it must start right after the first line break. The searched words are plain ASCII,
  // so the encoding of Polish letters does not matter.
  EXPECT_EQ(report.rfind("Naprawa rezerwacji wg dokument", 60), report.find("\r\n") + 2);
  EXPECT_NE(report.find("Znaleziono b"), std::string::npos);
  EXPECT_NE(report.find("\r\n*  1 A1 line\r\nKoniec raportu\r\n"), std::string::npos);
}

}  // namespace
}  // namespace gm::cards
