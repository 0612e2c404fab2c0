// The pure rules of document entry: the date check against the warehouse
// month, the number bounds and the entry-unit conversion, the reservation
// changes of a save, and the consolidation plan.
#include <gtest/gtest.h>

#include "library/catalogue/text_utilities.h"
#include "warehouse/documents/consolidation_rules.h"
#include "warehouse/documents/document_dates.h"
#include "warehouse/documents/entry_limits.h"
#include "warehouse/documents/reservation_rules.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using xbase::Date;

// Calls the rules of document entry with plain values, so no data set or table is needed. The date
// tests go through dateMessage, which turns an accepted date into "" so that both results compare
// as text. They alter one settings object step by step, and each expectation depends on the
// switches set above it. The other tests cover number bounds and unit conversion, reservations,
// and the plan by which positions are merged.
std::string dateMessage(Date date, DateCheckStage stage, const DateCheckSettings& settings) {
  return dateRefusal(DateCheck{date, stage, "  1", std::nullopt}, settings).value_or("");
}

TEST(DocumentDates, EntryAndApprovalRefuseByTheWarehouseMonth) {
  DateCheckSettings settings;
  settings.month = {2026, 5};
  settings.earlierMonthAllowed = false;
  const Date april = Date::fromYmd(2026, 4, 30);
  EXPECT_EQ(dateMessage(april, DateCheckStage::Entry, settings), "");
  EXPECT_EQ(dateMessage(april, DateCheckStage::Approval, settings),
            polish("Data dokumentu jest z wcześniejszego miesiąca niż miesiąc magazynowy"));
  settings.laterMonthAllowed = false;
  EXPECT_EQ(dateMessage(Date::fromYmd(2026, 6, 1), DateCheckStage::Approval, settings),
            polish("Data dokumentu jest z późniejszego miesiąca niż miesiąc magazynowy"));
  // The year is checked apart from the months: at entry an earlier month of the same year passed
  // above, but an earlier year is refused.
  EXPECT_EQ(dateMessage(Date::fromYmd(2025, 12, 31), DateCheckStage::Entry, settings),
            polish("Nie można utworzyć dokumentu z roku       2025 w roku 2026;Zmień datę dokumentu"));
  // A date of 1979 is a date of 2079: later than the warehouse year, not earlier.
  EXPECT_EQ(documentYear(Date::fromYmd(1979, 3, 1)), 2079);
  // A later year passes at entry even with later months switched off. At approval the year's
  // message comes instead of the later month's, so the year is checked first.
  EXPECT_EQ(dateMessage(Date::fromYmd(1979, 3, 1), DateCheckStage::Entry, settings), "");
  EXPECT_EQ(dateMessage(Date::fromYmd(1979, 3, 1), DateCheckStage::Approval, settings),
            polish("Nie można zatwierdzić dokumentu z roku       2079 w roku 2026"));
}

TEST(DocumentDates, ClosedMonthsStocktakingAndBlockedWarehouse) {
  DateCheckSettings settings;
  settings.month = {2026, 5};
  settings.dateFormat = "yy.mm.dd";
  // The block holds for the warehouse month: 10 May is refused, while 1 June passes.
  settings.warehouseBlocked = true;
  const Date may = Date::fromYmd(2026, 5, 10);
  EXPECT_EQ(dateMessage(may, DateCheckStage::Entry, settings), polish("Magazyn zablokowany dla bieżącego m-ca"));
  EXPECT_EQ(dateMessage(Date::fromYmd(2026, 6, 1), DateCheckStage::Entry, settings), "");
  // The warehouse is still blocked, yet the stocktaking message is the one returned, so that check
  // comes before the block. The date in it follows `dateFormat`: 12 May 2026 is written 26.05.12.
  settings.lastStocktaking = Date::fromYmd(2026, 5, 12);
  EXPECT_EQ(dateMessage(may, DateCheckStage::Entry, settings),
            polish("Data dokumentu jest wcześniejsza niż ostatniego dokumentu IW;26.05.12 w mag:  1"));
  // 1 April also lies before the stocktaking of 12 May; the closed month is reported, so it is
  // checked earlier still.
  settings.closedMonthsRefused = true;
  EXPECT_EQ(dateMessage(Date::fromYmd(2026, 4, 1), DateCheckStage::Entry, settings),
            polish("Data dokumentu jest z zamkniętego miesiąca magazynowego"));
}

TEST(DocumentDates, RepricingYearAndApprovedDateWarning) {
  EXPECT_TRUE(repricingYearRefusal(Date::fromYmd(1995, 1, 2), {1994, 12}));
  EXPECT_FALSE(repricingYearRefusal(Date::fromYmd(1994, 12, 2), {1994, 12}));
  EXPECT_FALSE(repricingYearRefusal(Date::fromYmd(2026, 1, 2), {2025, 12}));
  // The warning depends on the month, not the day: 1 to 31 May gives none, 1 May to 1 June does.
  EXPECT_FALSE(approvedDateWarning(Date::fromYmd(2026, 5, 1), Date::fromYmd(2026, 5, 31)));
  EXPECT_EQ(approvedDateWarning(Date::fromYmd(2026, 5, 1), Date::fromYmd(2026, 6, 1)).value_or(""),
            polish("UWAGA!!!;Zmiana daty dokumentu; nie zmieni m-ca zatwierdzenia pozycji dokumentu"));
}

TEST(EntryLimits, BoundsByDecimalsAndTheirMessages) {
  // Each bound is the largest number that fits 13 characters, the decimal point included: 13
  // digits without decimals, 10 + 1 + 2 with two places, 7 + 1 + 5 with five.
  const double bounds[] = {9999999999999.0, 99999999999.9, 9999999999.99, 999999999.999, 99999999.9999, 9999999.99999};
  for (int places = 0; places <= 5; ++places) EXPECT_DOUBLE_EQ(quantityBound(places), bounds[places]) << places;
  // With four places the bound is 99999999.9999, so 1e8 is just over it. The sign chooses between
  // the "too large" and "too small" texts.
  EXPECT_EQ(overflowRefusal(1e8, true, 4, "ilość").value_or(""), polish("Zbyt duża ") + "ilość");
  EXPECT_EQ(overflowRefusal(-1e8, true, 4, "ilość").value_or(""), polish("Zbyt mała ") + "ilość");
  // With the flag false the quantity bound for four places does not apply: a far larger number
  // passes, and the refusal comes at 1e13 in size.
  EXPECT_FALSE(overflowRefusal(9999999999999.99, false, 4, "cena"));
  EXPECT_TRUE(overflowRefusal(-10000000000000.0, false, 4, "cena"));
  // The bound itself still fits; only a value beyond it is refused.
  EXPECT_TRUE(valueFits(1e7, 1e7));
  EXPECT_FALSE(valueFits(1e7, 1e7 + 1));
}

TEST(EntryLimits, EntryUnitConvertsOnlyExactly) {
  const UnitConversion boxes = convertEntryQuantity(1, 3, "op ", 0);
  EXPECT_DOUBLE_EQ(boxes.quantity, 3);
  EXPECT_FALSE(boxes.refusal);
  EXPECT_DOUBLE_EQ(convertEntryQuantity(2.5, 0, "szt", 1).quantity, 2.5);  // factor 0 counts as 1
  // 0.5 × 3 = 1.5 cannot be held with 0 decimals, so the conversion is refused, not rounded.
  const UnitConversion half = convertEntryQuantity(0.5, 3, "op ", 0);
  ASSERT_TRUE(half.refusal);
  // rfind with position 0 looks for the text at the very start only, so this tests a prefix. The
  // figures between the opening and the closing advice are left open.
  EXPECT_EQ(half.refusal->rfind(polish("Nie można podanej ilości dokładnie przeliczyć na jednostkę podstawową;"), 0), 0u);
  EXPECT_NE(half.refusal->find(polish(";Popraw ilość")), std::string::npos);
}

// The three switches are set by position, so a change in the order of the fields changes what this
// turns on.
ReservationSettings allReserving() { return {true, true, true}; }

TEST(Reservations, WhichPositionsReserveAndOnWhichField) {
  const ReservationSettings none;
  EXPECT_EQ(reservationField(DocumentKind::WZ, '-', none), ReservationField::Issues);
  EXPECT_FALSE(reservationField(DocumentKind::RW, '-', none));
  EXPECT_FALSE(reservationField(DocumentKind::PZ, '+', none));
  EXPECT_EQ(reservationField(DocumentKind::RW, '-', allReserving()), ReservationField::Issues);
  // An MM receipt reserves nothing even with every switch on, while a PZ receipt does.
  EXPECT_FALSE(reservationField(DocumentKind::MM, '+', allReserving()));
  EXPECT_EQ(reservationField(DocumentKind::IN, '-', allReserving()), ReservationField::Issues);
  EXPECT_EQ(reservationField(DocumentKind::PZ, '+', allReserving()), ReservationField::Receipts);
  EXPECT_FALSE(reservationField(DocumentKind::PC, ' ', allReserving()));
  ReservingPosition wz{DocumentKind::WZ, '-', "  1", "A", 10, true};
  EXPECT_TRUE(reservationOf(wz, none));
  // A position reserves only when it is marked and its quantity is not zero; each condition is
  // broken here on its own.
  wz.quantity = 0;
  EXPECT_FALSE(reservationOf(wz, none));
  wz.quantity = 10;
  wz.marked = false;
  EXPECT_FALSE(reservationOf(wz, none));
}

TEST(Reservations, ChangesOfAnUpdateADeletionAndAnIndexChange) {
  const Reservation a10{"  1", "A", ReservationField::Issues, 10};
  const Reservation a4{"  1", "A", ReservationField::Issues, 4};
  const Reservation b4{"  1", "B", ReservationField::Issues, 4};
  // Keeps index and delta only, so warehouse and field are not compared in these checks.
  const auto deltas = [](const std::vector<ReservationChange>& changes) {
    std::vector<std::pair<std::string, double>> out;
    for (const ReservationChange& c : changes) out.emplace_back(c.index, c.delta);
    return out;
  };
  using Deltas = std::vector<std::pair<std::string, double>>;
  EXPECT_EQ(deltas(reservationChanges(std::nullopt, a10)), (Deltas{{"A", 10}}));
  EXPECT_EQ(deltas(reservationChanges(a10, a4)), (Deltas{{"A", -6}}));
  // A changed index gives two changes, the old one released in full before the new one is
  // reserved. With the same index only the difference remains, 4 - 10 = -6.
  EXPECT_EQ(deltas(reservationChanges(a10, b4)), (Deltas{{"A", -10}, {"B", 4}}));
  EXPECT_EQ(deltas(reservationChanges(a10, std::nullopt)), (Deltas{{"A", -10}}));
  EXPECT_EQ(deltas(reservationChanges(a10, a10)), Deltas{});
  // A receipt's reservation is released like an issue's.
  const Reservation receipt{"  1", "A", ReservationField::Receipts, 5};
  EXPECT_EQ(deltas(reservationChanges(receipt, std::nullopt)), (Deltas{{"A", -5}}));
  // Releasing more than is reserved stops at zero: 3 - 5 gives 0, not -2.
  EXPECT_DOUBLE_EQ(reservedAfter(3, -5), 0);
}

TEST(Reservations, ReservableStockCountsEveryReservation) {
  cards::StockCard card;
  card.stock = 12;
  card.reserved.issues = 5;
  // 12 in stock less 5 reserved leaves 7, so 10 is too much and exactly 7 is not.
  const ReservableStock asked = reservableStock(card, 10, 0);
  EXPECT_TRUE(asked.exceeded);
  EXPECT_DOUBLE_EQ(asked.available, 7);
  EXPECT_FALSE(reservableStock(card, 7, 0).exceeded);
  card.reserved.issues = 15;  // 10 of them the position's own before the update
  // The position's own earlier 10 is taken out of the 15 first, leaving 5 reserved by others and 7
  // available again. Without that an update would compete with itself.
  EXPECT_FALSE(reservableStock(card, 7, 10).exceeded);
}

// Fields not named here keep their defaults and so are equal in all positions; differences come
// only from the arguments.
StoredPosition stored(std::uint32_t recno, std::string index, double price, double quantity, std::string lot = {}) {
  StoredPosition p;
  p.recno = recno;
  p.position.index = std::move(index);
  p.position.price = price;
  p.position.quantity = quantity;
  p.position.lot = std::move(lot);
  return p;
}

TEST(Consolidation, RunsOfOneIndexAndPriceMergeAndTheRestIsRenumbered) {
  // The two B positions are not neighbours, yet they merge: the plan orders by index, so A becomes
  // number 1. B stays in record 1 with 2 + 3 = 5, and record 3 is removed.
  const ConsolidationPlan plan =
      planConsolidation({stored(1, "B", 5, 2), stored(2, "A", 10, 1), stored(3, "B", 5, 3)}, 3);
  ASSERT_EQ(plan.kept.size(), 2u);
  EXPECT_EQ(plan.kept[0].recno, 2u);
  EXPECT_EQ(plan.kept[0].number, 1);
  EXPECT_EQ(plan.kept[1].recno, 1u);
  EXPECT_EQ(plan.kept[1].number, 2);
  EXPECT_DOUBLE_EQ(plan.kept[1].quantity, 5);
  EXPECT_EQ(plan.removed, (std::vector<std::uint32_t>{3}));
  EXPECT_FALSE(planConsolidation({stored(1, "A", 10, 1), stored(2, "A", 11, 1)}, 3).merges());
  // What a position carries is never dropped: another lot stays apart.
  const ConsolidationPlan lots = planConsolidation(
      {stored(1, "A", 10, 1, "L1"), stored(2, "A", 10, 1, "L2"), stored(3, "A", 10, 2, "L1")}, 3);
  EXPECT_EQ(lots.kept.size(), 2u);
  EXPECT_EQ(lots.removed, (std::vector<std::uint32_t>{3}));
  EXPECT_DOUBLE_EQ(lots.kept[0].quantity, 3);
}

}  // namespace
}  // namespace gm::documents
