// The month close on a small data set: the rolled sums against the
// approved positions, the archive step, the refusals.
#include <gtest/gtest.h>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "library/session/module_identity.h"
#include "support/fault_seam.h"
#include "warehouse/periods/close/close_fixture.h"

namespace gm::periods {
namespace {

// Closes May 2024 on cards that hold turnover of the month, with positions posted into the closed
// month, the new one and a later one, so that each way a position can count shows in the rolled
// cards.
class MonthCloseTest : public CloseTest {
 protected:
  MonthCloseTest() {
    approved(key("PZ", "+", "PZ/1"), {posted("A1", 7, 10, "2405")});  // in the closed month's sums already
    // Together 2 + 1 = 3 pieces worth 2 * 10 + 1 * 4 = 24, the new month's receipts of A1.
    approved(key("PZ", "+", "PZ/2"), {posted("A1", 2, 10, "2406"), posted("A1", 1, 4, "2406")});
    approved(key("RW", "-", "RW/1"), {posted("A1", 1, 10, "2406")});
    // Later than the new month, so it must stay out of the sums of B1 and only set the card's mark
    // of later turnover.
    approved(key("PZ", "+", "PZ/3"), {posted("B1", 4, 1, "2407")});
  }
};

TEST_F(MonthCloseTest, RollsTheSumsIntoTheNewMonth) {
  closeMonthConfirmed();
  // For A1 the new opening is 10 + 5 - 3 = 12 pieces worth 100 + 50 - 30 = 120. The June positions
  // become the month's turnover and are added to the year: receipts 20 + 3 = 23 worth 200 + 24 =
  // 224, issues 11 + 1 = 12.
  const std::string expected =
      "KC A1    12/3/1 1/23/12\n"
      "KC B1    12/0/0 1/20/11\n"
      "KM A1    12/120/3/24/1 23/224/12 [ ]\n"
      "KM B1    12/120/0/0/0 20/200/11 [T]\n";
  // The snapshot begins with the cards, so comparing its start leaves the documents out of this
  // check.
  EXPECT_EQ(snapshot().substr(0, expected.size()), expected);
  EXPECT_EQ(set.context().memvars.find("MKCMC")->strOr(""), "2406");
  // The new month has to reach the saved parameters too, not just the variable in memory.
  EXPECT_NE(testing::readFile(set.file("kcmem.mem")).find("2406"), std::string::npos);
  EXPECT_EQ(session::moduleIdentity().statusText, "M-C 24.06") << "the header shows the new month at once";
  // The fixture starts with the warehouse blocked; the 0 shows that the close lifted the block.
  EXPECT_NE(snapshot().find("JORG M  1 0"), std::string::npos);
  EXPECT_TRUE(shown(" ZAKOŃCZONA FUNKCJA ZAMKNIĘCIE M-CA  24.05;;;Ilość dokumentów skasowanych w zb.obrotów  :       0"));
}

TEST_F(MonthCloseTest, TheCardOrdersFindEveryCardAfterTheRollAndStayAsTheSessionHadThem) {
  catalogue::TableUse stockCards(cards::kStockCardsTable, "");
  ASSERT_TRUE(stockCards);
  // Chosen before the close, on a table the session keeps open all through it, to prove that the
  // roll gives the selected order back.
  stockCards->setOrder(2);
  closeMonthConfirmed();
  ASSERT_EQ(set.context().memvars.find("MKCMC")->strOr(""), "2406");
  ASSERT_EQ(stockCards->orderCount(), 4);
  EXPECT_EQ(stockCards->order(), 2);
  const int indexField = stockCards->layout().find("SWW");
  for (const std::string index : {"A1", "B1"}) {
    const std::string padded = catalogue::padded(index, stockCards->layout().field(indexField).width);
    // Order 1 is keyed by warehouse and then index, order 2 the other way round. The index is
    // padded to its field's width, since the parts of a key have fixed places.
    for (const auto& [order, key] : {std::pair{1, "  1" + padded}, std::pair{2, padded + "  1"}}) {
      stockCards->setOrder(order);
      ASSERT_TRUE(stockCards->seek(xbase::Value(key), false, false)) << order << " " << index;
      EXPECT_EQ(stockCards->field(indexField).strOr(""), padded);
    }
  }
  catalogue::TableUse products(cards::kProductsTable, "");
  ASSERT_TRUE(products);
  products->setOrder(1);
  EXPECT_TRUE(products->seek(xbase::Value("B1"), false, false));
}

TEST_F(MonthCloseTest, RefusesWhatMustNotBeClosed) {
  const struct {
    const char* month;
    char level;
    bool stocktaking;  // else a card in a repricing when the message asks for it
    const char* message;
  } cases[] = {
      {"2400", '1', false, "Eksploatacja nie rozpoczęta! Nie można zamykać m-ca"},
      {"2405", '9', false, " Próba wejścia do funkcji przez osobę nieupoważnioną!!!"},
      {"2413", '1', false, "Miesiąc 13 zamyka się funkcją Zamknięcie roku!"},
      {"2405", '1', false, "Niezakończona przecena!"},
      {"2405", '1', true, "Niezakończona inwentaryzacja !"},  // over the repricing of the case before
  };
  for (const auto& c : cases) {
    // The data set is shared by the cases, so each sets its own month and level anew.
    set.parameter("MKCMC", xbase::Value(c.month));
    documents::logInWithLevel(c.level);
    // Only the two cases about unfinished work need an open card. The cards stay in the table, so
    // the last case has both a repricing and a stocktaking open and expects the stocktaking to be
    // named.
    if (c.stocktaking || std::string_view(c.message).starts_with("Niezakończona")) {
      cards::StockCard open;
      open.warehouse = "  2";
      open.index = c.stocktaking ? "C1" : "C2";
      open.stocktaking = c.stocktaking;
      open.repricing = !c.stocktaking;
      set.stockCard(open);
    }
    // Taken after the open card is added, so that any difference comes from the close alone. The
    // answers are given in full, and a close that was not refused would show here.
    const std::string before = snapshot();
    set.dialogs().shown.clear();
    closeMonthConfirmed();
    EXPECT_TRUE(shown(c.message)) << c.message;
    EXPECT_EQ(snapshot(), before) << c.message;
  }
}

TEST_F(MonthCloseTest, MovesTurnoverOlderThanTheKeptMonthsToTheArchive) {
  // Closing 2406 with three months kept leaves 2404 to 2406 in the turnover; positions of 2403 and
  // older are moved.
  set.parameter("MKCMC", xbase::Value("2406")).parameter("MEMOMC", xbase::Value(3.0)).parameter("MEMARCH", xbase::Value("T"));
  useArchive();
  approved(key("WZ", "-", "WZ/1"), {posted("A1", 1, 1, "2403"), posted("A1", 1, 1, "2402")});  // wholly old
  approved(key("WZ", "-", "WZ/2"), {posted("A1", 1, 1, "2403"), posted("A1", 1, 1, "2404")});  // partly
  approved(key("RW", "-", "OLD/0"), {posted("A1", 1, 1, "2401")});  // its header is archived already
  approved(key("RW", "-", "EMPTY"), {});
  closeMonthConfirmed();
  const std::string after = snapshot();
  for (const char* gone : {"OBN M  1WZ-WZ/1", "OBN M  1RW-OLD/0", "OBN M  1RW-EMPTY", "OBP M  1WZ-WZ/1"}) {
    EXPECT_EQ(after.find(gone), std::string::npos) << gone;
  }
  // A partly old document is split: its header stands in both sets, the 2403 position in the
  // archive and the 2404 position in the turnover.
  for (const char* kept : {"OBN M  1WZ-WZ/2", "OBP M  1WZ-WZ/2             2 2404", "ARN M  1WZ-WZ/1",
                           "ARN M  1WZ-WZ/2", "ARP M  1WZ-WZ/1             1 2403", "ARP M  1WZ-WZ/2             1 2403"}) {
    EXPECT_NE(after.find(kept), std::string::npos) << kept;
  }
  // The first and last place found are the same when the header, archived beforehand, was not
  // added a second time.
  EXPECT_EQ(after.find("ARN M  1RW-OLD/0"), after.rfind("ARN M  1RW-OLD/0"));
  // Two headers are archived, WZ/1 and WZ/2, with four positions: two of WZ/1, one of WZ/2 and one
  // of OLD/0. Three headers leave the turnover, WZ/1, OLD/0 and the empty one, with the same four
  // positions.
  EXPECT_TRUE(shown(";Ilość dokumentów przeniesionych do archiwum:       2;Ilość pozycji przeniesionych do archiwum   :"
                    "       4;;Ilość dokumentów skasowanych w zb.obrotów  :       3;Ilość pozycji skasowanych w "
                    "zb.obrotów     :       4"));
}

TEST_F(MonthCloseTest, AnArchiveThatRefusesRecordsKeepsTheTurnoverAndTheCloseGoesOn) {
  set.parameter("MKCMC", xbase::Value("2406")).parameter("MEMOMC", xbase::Value(3.0)).parameter("MEMARCH", xbase::Value("T"));
  useArchive();
  approved(key("WZ", "-", "WZ/1"), {posted("A1", 1, 1, "2403")});
  testing::FaultSeam seam;
  // Strikes writes under the archive directory only, so the cards and parameters can still be
  // rolled.
  seam.failCall(native::IoCall::Write, 1, ENOSPC, "ARCH", true);
  {
    native::ScopedIoSeam installed(seam);
    closeMonthConfirmed();
  }
  EXPECT_TRUE(shown("Pozycje z obrotów nie zostały przeniesione do archiwum ani skasowane"));
  // A position may leave the turnover only once the archive holds it; otherwise a full disk would
  // lose it.
  EXPECT_NE(snapshot().find("OBP M  1WZ-WZ/1"), std::string::npos);
  EXPECT_EQ(set.context().memvars.find("MKCMC")->strOr(""), "2407");
}

TEST_F(MonthCloseTest, AnArchiveInTheTurnoverDirectoryIsRefusedAndTheCloseGoesOn) {
  // Without useArchive the archive has no directory of its own. Closing 2405 with one month kept
  // makes the 2401 position due for the move, so the refusal is really reached.
  set.parameter("MEMOMC", xbase::Value(1.0)).parameter("MEMARCH", xbase::Value("T"));
  approved(key("WZ", "-", "WZ/1"), {posted("A1", 1, 1, "2401")});
  closeMonthConfirmed();
  EXPECT_TRUE(shown("Katalog archiwum równy katalogowi obrotów;Pozycje z obrotów nie mogą być archiwowane"));
  EXPECT_NE(snapshot().find("OBP M  1WZ-WZ/1"), std::string::npos);
  EXPECT_EQ(set.context().memvars.find("MKCMC")->strOr(""), "2406");
}

}  // namespace
}  // namespace gm::periods
