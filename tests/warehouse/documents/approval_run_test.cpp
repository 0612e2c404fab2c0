// Approval runs on real tables: a document, a position, a whole warehouse
// and a list; the counts and the final report, the error letters, the
// error list and the text report, refused dates and invoices, two-sided
// transfers with and without the receiving side approved at once, the
// rights to the receiving warehouse, and stopping a warehouse run.
#include <algorithm>
#include <filesystem>

#include "approval_fixture.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/approval_letters.h"
#include "library/catalogue/catalogue_table.h"
#include "support/child_process.h"
#include "support/file_contents.h"

namespace gm::documents {
namespace {

using catalogue::polish;

// Runs approvals against real tables and compares the counts, the port's record of questions and
// reports, the working and approved sets, and the stock left on cards and lots. Each test writes
// its cards first and its working documents next, then approves by document, position, warehouse
// or list. A posted position moves from the working to the approved set and changes its card,
// while a refused one stays working, in several cases with an error letter that tells why.
TEST_F(ApprovalTest, ADocumentOfTwoPositionsIsApprovedWhole) {
  product("A1");
  product("B2");
  card("  1", "A1", 10, 50, 5);
  working(key("PZ", "+", "24/0000001"), {line("A1", 10, 6), line("B2", 2, 3)});
  const ApprovalOutcome outcome = approveDocument(key("PZ", "+", "24/0000001"));
  EXPECT_TRUE(outcome.succeeded());
  EXPECT_EQ(outcome.counts.approved, 2);
  EXPECT_EQ(outcome.counts.written, 2);
  EXPECT_EQ(outcome.counts.documents, 1);
  EXPECT_EQ(outcome.counts.failed, 0);
  EXPECT_TRUE(headers(DocumentSet::Working).empty());
  EXPECT_TRUE(positions(DocumentSet::Working).empty());
  ASSERT_EQ(headers(DocumentSet::Approved).size(), 1u);
  const auto approved = positions(DocumentSet::Approved);
  ASSERT_EQ(approved.size(), 2u);
  EXPECT_EQ(approved[0].postedMonth, "2403");
  EXPECT_EQ(approved[0].approver, " 1");
  const cards::StockCard a = cardOf("  1", "A1");
  EXPECT_DOUBLE_EQ(a.stock, 20);
  // The receipt of 10 at 6 adds 60 to the 50 on the card; 110 over a stock of 20 gives the new
  // average price 5.5.
  EXPECT_DOUBLE_EQ(a.value, 110);
  EXPECT_DOUBLE_EQ(a.price, 5.5);
  EXPECT_DOUBLE_EQ(a.month.receiptQuantity, 10);
  EXPECT_DOUBLE_EQ(a.month.receiptValue, 60);
  EXPECT_DOUBLE_EQ(cardOf("  1", "B2").stock, 2) << "a card made by the approval";
  ASSERT_EQ(port.reports.size(), 1u);
  // The port receives the report as one string in which semicolons separate the lines; the numbers
  // are right-aligned, so a change of padding fails this comparison.
  EXPECT_EQ(port.reports[0],
            polish("  *   RAPORT Z ZATWIERDZANIA DOKUMENTÓW   *  ;;Ilość pozycji zatwierdzonych        2"
                   ";Ilość pozycji utworzonych           2;Ilość dokumentów zatwierdzonych     1"
                   ";Ilość nowych kartotek               0;Ilość błędnych pozycji              0"));
  EXPECT_EQ(port.boxes, std::vector<std::string>{polish("  ZATWIERDZENIE DOKUMENTU  ")});
}

}  // namespace
}  // namespace gm::documents

namespace gm::documents {
namespace {

// Runs the tests under valuation "E" in place of the fixture's default "S".
class FixedPriceApprovalTest : public ApprovalTest {
 protected:
  FixedPriceApprovalTest() : ApprovalTest("E") {}
};

// Runs the tests under valuation "R", where a card's stock is also held in lots, so a test writes
// lots that add up to the card.
class LotApprovalTest : public ApprovalTest {
 protected:
  LotApprovalTest() : ApprovalTest("R") {}
};

// The same position is refused twice: approved singly it brings up a question to the user, in a
// warehouse run with ask off it is just counted as failed. Either way it remains in the working
// set, so the second run finds it again.
TEST_F(FixedPriceApprovalTest, AReceiptAtPriceZeroFailsWithItsLetterAndStays) {
  product("A1");
  working(key("PZ", "+", "24/0000001"), {line("A1", 3, 0)});
  const ApprovalOutcome outcome = approvePosition(key("PZ", "+", "24/0000001"), "1");
  EXPECT_FALSE(outcome.succeeded());
  EXPECT_EQ(outcome.counts.failed, 1);
  ASSERT_EQ(port.asked.size(), 1u);
  EXPECT_EQ(port.asked[0], polish("Dokument przychodowy - cena = 0!;Podaj cenę!"));
  const auto left = positions(DocumentSet::Working);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].errorLetter, "F");
  EXPECT_EQ(letterText(left[0].errorLetter), polish("Zerowa cena przychodu"));
  EXPECT_TRUE(positions(DocumentSet::Approved).empty());

  // The port keeps what it was asked across runs; without clearing it the check below would see
  // the question of the first run.
  port.asked.clear();
  EXPECT_EQ(approveWarehouse("  1", false).counts.failed, 1);
  EXPECT_TRUE(port.asked.empty()) << "a warehouse run refuses it silently";
}

// One good and one zero-priced receipt in the same warehouse show that a failure does not hold up
// the other document, and that the failure alone reaches the error list and the text file.
TEST_F(FixedPriceApprovalTest, AWarehouseRunReportsItsFailuresInTheFileAndTheErrorList) {
  set.parameter("MEMRAP", xbase::Value(true));
  product("A1");
  card("  1", "A1", 0, 0, 4);
  working(key("PZ", "+", "24/0000001"), {line("A1", 2, 4)});
  working(key("PZ", "+", "24/0000002"), {line("A1", 3, 0)});
  product("C3");
  port.wantErrorList = true;
  const ApprovalOutcome outcome = approveWarehouse();
  EXPECT_EQ(outcome.counts.approved, 1);
  EXPECT_EQ(outcome.counts.failed, 1);
  ASSERT_EQ(port.reports.size(), 1u);
  EXPECT_NE(port.reports[0].find(polish(";Czas operacji          0 min.")), std::string::npos) << port.reports[0];
  EXPECT_TRUE(port.listOffered);
  EXPECT_EQ(port.errorHeading, polish(" Dokument   Poz.Rodzaj błędu                        *** Magazyn:  1 ***"));
  ASSERT_EQ(port.errorRows.size(), 1u);
  // A row is the kind, sign and number of the document, the position padded to four characters,
  // and the text of the error with no space between.
  EXPECT_EQ(port.errorRows[0], polish("PZ+24/0000002   1Zerowa cena przychodu"));

  const std::string file = outcome.reportFile;
  ASSERT_FALSE(file.empty());
  const std::string name = std::filesystem::path(file).filename().string();
  EXPECT_EQ(name.front(), 'B');
  // The year in the file name is that of the clock at the time of the run, not that of the March
  // 2024 documents.
  EXPECT_NE(name.find("-" + std::to_string(xbase::today().year()) + "-1.txt"), std::string::npos) << name;
  const std::string text = testing::readFile(file);
  // Compares the beginning alone, because what follows "dn. " depends on when the run took place.
  EXPECT_EQ(text.rfind(polish("Raport ze zbiorczego blokowania dokumentów wg magazynu   1 dn. "), 0), 0u) << text;
  // The index is read back from the table, so that the expected line holds it as stored, with
  // whatever padding the field has.
  const std::string index = positions(DocumentSet::Working).at(0).index;
  EXPECT_NE(text.find(polish("\r\nPZ+24/0000002 poz.   1 indeks:") + index + polish(" Zerowa cena przychodu\r\n")),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(polish("\r\nKoniec zbiorczego blokowania dokumentów  godz. ")), std::string::npos);
}

// A header held by another process: the error list names the lock, not
// the letter an earlier run left on the position.
TEST_F(ApprovalTest, TheErrorListNamesALockNotTheLetterOfAnEarlierRun) {
  product("A1");
  card("  1", "A1", 0, 0, 4);
  DocumentPosition earlier = line("A1", 2, 4);
  // The letter is put on the position beforehand, as if an earlier run had refused it; the row
  // expected below must not show its text.
  earlier.errorLetter = "U";
  working(key("PZ", "+", "24/0000001"), {earlier});
  testing::Signal held, done;
  // The lock has to belong to another process to stand in the way of the run. The child signals
  // once it holds the first header record and keeps the table open until told to finish, or for 20
  // seconds at the longest.
  testing::ChildProcess holder([&] {
    catalogue::TableUse use(tablesOf(DocumentSet::Working).headers, "");
    if (!use || !use->lockRecord(1)) return false;
    held.post();
    return done.wait(20000);
  });
  // The run may start just after this signal; started earlier, it could reach the header before
  // the lock and approve the document.
  ASSERT_TRUE(held.wait(20000));
  port.wantErrorList = true;
  const ApprovalOutcome outcome = approveWarehouse();
  // Released after the run has returned, so the header stays locked for the whole run. The
  // fixture's short lock waits keep that time small.
  done.post();
  EXPECT_TRUE(holder.wait());
  EXPECT_EQ(outcome.counts.failed, 1);
  ASSERT_EQ(port.errorRows.size(), 1u);
  EXPECT_EQ(port.errorRows[0], polish("PZ+24/0000001   1Błędy zbiorów - brak dostepu"));
}

// The document is dated 30 December 2023 while the warehouse month is March 2024. Both positions
// count as failed, yet their letter stays a blank: the reason reaches the user as a notice and is
// not stored with the position.
TEST_F(ApprovalTest, ADocumentOfAnotherYearFailsWithoutALetter) {
  product("A1");
  working(key("PZ", "+", "23/0000001"), {line("A1", 1, 1), line("A1", 2, 1)}, xbase::Date::fromYmd(2023, 12, 30));
  const ApprovalOutcome outcome = approveDocument(key("PZ", "+", "23/0000001"));
  EXPECT_EQ(outcome.counts.failed, 2);
  ASSERT_FALSE(port.notices.empty());
  EXPECT_EQ(port.notices[0], polish("Nie można zatwierdzić dokumentu z roku       2023 w roku 2024;Zmień datę dokumentu"));
  for (const DocumentPosition& p : positions(DocumentSet::Working)) EXPECT_EQ(p.errorLetter, " ");
}

// The header written by working() names no invoice, which is enough for a refusal once MEMDBEZFA
// is on. The card keeps its 5 pieces, so the refusal comes before any stock is moved.
TEST_F(ApprovalTest, AnIssueWithoutItsInvoiceIsRefusedWhenInvoicesAreRequired) {
  set.parameter("MEMDBEZFA", xbase::Value(true));
  product("A1");
  card("  1", "A1", 5, 5, 1);
  working(key("WZ", "-", "24/0000001"), {line("A1", 1, 1)});
  const ApprovalOutcome outcome = approveDocument(key("WZ", "-", "24/0000001"));
  EXPECT_EQ(outcome.counts.failed, 1);
  ASSERT_FALSE(port.notices.empty());
  EXPECT_EQ(port.notices[0], polish("Na WZ brak numeru faktury"));
  EXPECT_DOUBLE_EQ(cardOf("  1", "A1").stock, 5);
}

// The working transfer has a blank sign. Approval makes two documents of it, an issue with "-" in
// warehouse 1 and a receipt with "+" in warehouse 2, each holding the other's number.
TEST_F(ApprovalTest, ATwoSidedTransferEndsApprovedOnBothSides) {
  product("A1");
  card("  1", "A1", 10, 50, 5);
  working(key("MM", " ", "24/0000001", "  1", "  2"), {line("A1", 3, 5)});
  const ApprovalOutcome outcome = approveDocument(key("MM", " ", "24/0000001", "  1", "  2"));
  EXPECT_TRUE(outcome.succeeded());
  EXPECT_TRUE(headers(DocumentSet::Working).empty());
  EXPECT_TRUE(positions(DocumentSet::Working).empty());
  const auto approved = headers(DocumentSet::Approved);
  ASSERT_EQ(approved.size(), 2u);
  // The two sides are told apart by sign, so the test does not depend on the order in which their
  // headers were written.
  const DocumentHeader& issue = approved[0].key.sign == "-" ? approved[0] : approved[1];
  const DocumentHeader& receipt = approved[0].key.sign == "+" ? approved[0] : approved[1];
  EXPECT_EQ(issue.key.warehouse, "  1");
  EXPECT_EQ(receipt.key.warehouse, "  2");
  EXPECT_EQ(receipt.key.counterWarehouse, "  1");
  EXPECT_EQ(issue.otherSideNumber, receipt.key.number);
  EXPECT_EQ(receipt.otherSideNumber, issue.key.number);
  EXPECT_DOUBLE_EQ(cardOf("  1", "A1").stock, 7);
  EXPECT_DOUBLE_EQ(cardOf("  2", "A1").stock, 3);
  // The receiving card takes over the value of what was issued: 3 pieces at 5 make 15.
  EXPECT_DOUBLE_EQ(cardOf("  2", "A1").value, 15);
  EXPECT_EQ(outcome.counts.documents, 1) << "a transfer counts for its issuing side";
}

// With MEMMMKS at "N" the transfer is approved in two steps. The first run posts the issue and
// leaves a receipt in the working set of warehouse 2; the second, a run of that warehouse, posts
// the receipt.
TEST_F(ApprovalTest, WithoutApprovingAtOnceTheReceivingSideWaitsInTheWorkingSet) {
  set.parameter("MEMMMKS", xbase::Value("N"));
  product("A1");
  card("  1", "A1", 10, 50, 5);
  working(key("MM", " ", "24/0000001", "  1", "  2"), {line("A1", 3, 5)});
  EXPECT_TRUE(approveDocument(key("MM", " ", "24/0000001", "  1", "  2")).succeeded());
  const auto waiting = headers(DocumentSet::Working);
  ASSERT_EQ(waiting.size(), 1u);
  // The receipt's number is given by the run, so it is taken from the stored header; the
  // comparison covers the warehouses, kind and sign.
  EXPECT_EQ(waiting[0].key.text(), key("MM", "+", waiting[0].key.number.c_str(), "  2", "  1").text());
  ASSERT_EQ(headers(DocumentSet::Approved).size(), 1u) << "no receiving header before its positions";
  EXPECT_EQ(positions(DocumentSet::Working).size(), 1u);
  // The card must already exist at this point, with no stock: cardOf fails the test when it finds
  // none.
  EXPECT_DOUBLE_EQ(cardOf("  2", "A1").stock, 0);

  EXPECT_TRUE(approveWarehouse("  2", false).succeeded()) << "the waiting side goes to the approved set";
  EXPECT_TRUE(headers(DocumentSet::Working).empty());
  EXPECT_EQ(headers(DocumentSet::Approved).size(), 2u);
  EXPECT_DOUBLE_EQ(cardOf("  2", "A1").stock, 3);
}

// At level 3 the user needs a place in the warehouse's user list. The added record for "M  1"
// names user 1, while "M  2" lists nobody, so the issue is posted and the receipt is refused. The
// stock of warehouse 1 falls from 10 to 7 all the same.
TEST_F(ApprovalTest, AUserWithoutTheReceivingWarehouseLeavesTheReceivingSideWorking) {
  session::UserSession::current().user.levels = std::string(25, '3');
  set.append(kWarehousesTable, WarehouseRecord{"M  1", " 1", false});
  product("A1");
  card("  1", "A1", 10, 50, 5);
  working(key("MM", " ", "24/0000001", "  1", "  2"), {line("A1", 3, 5)});
  const ApprovalOutcome outcome = approveDocument(key("MM", " ", "24/0000001", "  1", "  2"));
  EXPECT_EQ(outcome.counts.approved, 1);
  EXPECT_EQ(outcome.counts.failed, 1);
  ASSERT_FALSE(port.asked.empty());
  EXPECT_EQ(port.asked.back(), polish("Nie masz uprawnień do zatwierdzenia MM przychodowej w magazynie:  2"));
  EXPECT_EQ(positions(DocumentSet::Working).size(), 1u);
  EXPECT_DOUBLE_EQ(cardOf("  1", "A1").stock, 7);
}

// The card has 9 pieces, enough for the issue of 7, but the named lot has 5. The run therefore
// offers other ways to cover the quantity. No answer is scripted, so the port's default reply is
// taken, and the position stays working with the letter U.
TEST_F(LotApprovalTest, AnIssueOfANamedLotThatIsTooSmallAsksAndEscLeavesItWithU) {
  product("A1");
  card("  1", "A1", 9, 49, 5.44);
  lot("  1", "A1", "R3A  1", 5, 5);
  lot("  1", "A1", "R3B  1", 4, 6);
  DocumentPosition issue = line("A1", 7, 0);
  issue.lot = "R3A  1";
  working(key("WZ", "-", "24/0000001"), {issue});
  const ApprovalOutcome outcome = approveDocument(key("WZ", "-", "24/0000001"));
  EXPECT_EQ(outcome.counts.failed, 1);
  ASSERT_EQ(port.offered.size(), 1u);
  EXPECT_EQ(port.offered[0],
            (std::vector<std::string>{polish("Rozchód wg FIFO"), polish("Rozchód reszty z innej dostawy"),
                                      polish("Rezygnacja")}));
  EXPECT_EQ(positions(DocumentSet::Working).at(0).errorLetter, "U");
}

// No lot is named, so the 7 pieces are taken from the lots in turn: 5 from R3A at 5 and 2 from R3B
// at 6. One working position becomes two approved ones, each with the lot's price in place of the
// 0 on the line.
TEST_F(LotApprovalTest, AnIssueOverTwoLotsWritesAnApprovedPositionPerLot) {
  set.parameter("MKCREZ", xbase::Value("T"));
  product("A1");
  card("  1", "A1", 9, 49, 5.44);
  lot("  1", "A1", "R3A  1", 5, 5);
  lot("  1", "A1", "R3B  1", 4, 6);
  DocumentPosition issue = line("A1", 7, 0);
  issue.reserving = "T";
  working(key("WZ", "-", "24/0000001"), {issue});
  const ApprovalOutcome outcome = approveDocument(key("WZ", "-", "24/0000001"));
  EXPECT_TRUE(outcome.succeeded());
  EXPECT_EQ(outcome.counts.written, 2);
  const auto approved = positions(DocumentSet::Approved);
  ASSERT_EQ(approved.size(), 2u);
  EXPECT_DOUBLE_EQ(approved[0].quantity, 5);
  EXPECT_DOUBLE_EQ(approved[0].price, 5);
  EXPECT_EQ(approved[0].lot, "R3A  1");
  EXPECT_DOUBLE_EQ(approved[1].quantity, 2);
  EXPECT_DOUBLE_EQ(approved[1].price, 6);
  const auto left = lots();
  ASSERT_EQ(left.size(), 1u) << "the emptied lot goes";
  EXPECT_DOUBLE_EQ(left[0].stock, 2);
  const cards::StockCard c = cardOf("  1", "A1");
  EXPECT_DOUBLE_EQ(c.stock, 2);
  // The value falls by what each lot gave: 49 - 25 - 12 leaves 12, which is the 2 remaining pieces
  // at 6.
  EXPECT_DOUBLE_EQ(c.value, 12);
  EXPECT_DOUBLE_EQ(c.price, 6);
}

// A receipt of -2 takes goods back out of a lot with the same price. The one lot costs 5 and the
// line says 7, so nothing matches although the stock would be enough.
TEST_F(LotApprovalTest, ANegativeReceiptWithoutALotOfItsPriceFailsWithK) {
  product("A1");
  card("  1", "A1", 5, 25, 5);
  lot("  1", "A1", "R3A  1", 5, 5);
  working(key("PZ", "+", "24/0000001"), {line("A1", -2, 7)});
  EXPECT_EQ(approveDocument(key("PZ", "+", "24/0000001")).counts.failed, 1);
  EXPECT_EQ(positions(DocumentSet::Working).at(0).errorLetter, "K");
}

// The port asks to stop after one position and the scripted answer 1 confirms it. The question
// comes even though the run was started with ask off. What was posted stays posted: the stock is
// 11 and two positions remain working.
TEST_F(ApprovalTest, EscInAWarehouseRunStopsBeforeTheNextPosition) {
  product("A1");
  card("  1", "A1", 10, 50, 5);
  working(key("PZ", "+", "24/0000001"), {line("A1", 1, 5), line("A1", 1, 5), line("A1", 1, 5)});
  port.stopAfter = 1;
  port.answers = {1};
  const ApprovalOutcome outcome = approveWarehouse("  1", false);
  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(outcome.counts.approved, 1);
  EXPECT_EQ(port.asked, std::vector<std::string>{polish("Czy przerwać blokowanie?")});
  EXPECT_EQ(positions(DocumentSet::Working).size(), 2u);
  EXPECT_DOUBLE_EQ(cardOf("  1", "A1").stock, 11);
}

// Documents are posted in list order on one card: the receipt lifts the stock from 1 to 2, the
// first issue line brings it back to 1, and the line of 9 would take it below zero. That line
// alone is returned; the earlier line of the same document stays approved.
TEST_F(ApprovalTest, AListRunGivesTheFailingPositionsOnly) {
  product("A1");
  card("  1", "A1", 1, 5, 5);
  working(key("PZ", "+", "24/0000001"), {line("A1", 1, 5)});
  working(key("WZ", "-", "24/0000002"), {line("A1", 1, 5), line("A1", 9, 5)});
  const std::vector<ListFailure> failures =
      approveDocumentList(port, {key("PZ", "+", "24/0000001"), key("WZ", "-", "24/0000002")}, set.root());
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].key.text(), key("WZ", "-", "24/0000002").text());
  EXPECT_EQ(failures[0].position, "   2");
  EXPECT_EQ(failures[0].text, polish("Niedopuszczalne stany ujemne"));
  EXPECT_DOUBLE_EQ(cardOf("  1", "A1").stock, 1);
}

}  // namespace
}  // namespace gm::documents

namespace gm::documents {
namespace {

// The old 10 pieces at 4 and the received 10 at 6 give (40 + 60) / 20 = 5 in the first price
// level. The product is built by hand because the product() helper sets no levels.
TEST_F(ApprovalTest, APurchasePriceFollowsReceiptsByTheStockWeightedAverage) {
  set.parameter("MKCCZAK", xbase::Value("S"));
  cards::ProductCard p;
  p.index = "A1";
  p.stock = 10;
  p.levels[0] = 4;
  p.levelFlags = "0000000000";
  set.product(p);
  card("  1", "A1", 10, 40, 4);
  working(key("PZ", "+", "24/0000001"), {line("A1", 10, 6)});
  ASSERT_TRUE(approveDocument(key("PZ", "+", "24/0000001"), false).succeeded());
  EXPECT_DOUBLE_EQ(products().at(0).levels[0], 5);
  EXPECT_DOUBLE_EQ(products().at(0).stock, 20);
}

}  // namespace
}  // namespace gm::documents

namespace gm::documents {
namespace {

// The parameter holds the name of a level, not its place in the array. Level 2 is at place 1, but
// level 6 is at place 4, since the card has no level 5; the second case guards that gap.
TEST_F(ApprovalTest, AReceiptsCurrencyPriceGoesToThePriceLevelItsParameterNames) {
  const struct {
    const char* parameter;
    const char* index;
    const char* number;
    std::size_t level;  // in the card's levels 1, 2, 3, 4, 6
  } cases[] = {{"2", "A1", "24/0000001", 1}, {"6", "B2", "24/0000002", 4}};
  // The passes share one data set, so each case has its own product and document number; the price
  // written by the first cannot satisfy the second.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameter);
    set.parameter("MKCCENW", xbase::Value(c.parameter));
    cards::ProductCard p;
    p.index = c.index;
    p.levelFlags = "0000000000";
    set.product(p);
    card("  1", c.index, 0, 0, 0);
    DocumentPosition bought = line(c.index, 1, 6);
    // Differs from the line's price of 6, so the check shows which of the two prices reached the
    // level.
    bought.currencyPrice = 7.5;
    working(key("PZ", "+", c.number), {bought});
    ASSERT_TRUE(approveDocument(key("PZ", "+", c.number), false).succeeded());
    const auto all = products();
    const auto product = std::find_if(all.begin(), all.end(), [&c](const cards::ProductCard& r) {
      // The stored index may be padded, hence the trimming before it is compared.
      return catalogue::trimmed(r.index) == c.index;
    });
    ASSERT_NE(product, all.end());
    EXPECT_DOUBLE_EQ(product->levels[c.level], 7.5);
  }
}

}  // namespace
}  // namespace gm::documents
