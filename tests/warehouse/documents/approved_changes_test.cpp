// Changes of approved documents: a position deleted by reversing it, a
// receipt whose goods were issued kept, an issue given back to a lot that
// is gone, a document of an earlier month kept, a document deleted whole or
// not at all, each kind under each valuation method taken back by exactly
// its movement (also where the lots disagree with the card), a position
// added with its lot, the checks of an update, the
// delivery details an update copies into the lot, and the change
// register's rows of what approval and the changes wrote.
#include <algorithm>
#include <string_view>

#include "approval_fixture.h"
#include "library/catalogue/catalogue_table.h"
#include "library/changes/change_register.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/approved_changes.h"

namespace gm::documents {
namespace {

using catalogue::polish;

// Seeds cards, lots and working documents, approves them, then deletes, adds or updates approved
// positions and checks that cards, lots and registers moved by exactly that change. Approval comes
// first in most of the tests, because it fills the approved set and posts the movement that a
// deletion must take back. The scripted port is shared by a test's steps: `answers` holds the
// replies queued for questions, and the last entry of `asked` shows which refusal or question came
// up. The constructor's letter picks the valuation method, "S" by default, "R" where lots matter,
// and the case's own letter in the reversal cases.
class ApprovedChangesTest : public ApprovalTest {
 protected:
  explicit ApprovedChangesTest(const char* method = "S") : ApprovalTest(method) {}

  // The approved position of the document, by its record.
  std::uint32_t approvedRecno(const char* number, const char* position = "1") {
    // Records are numbered from 1 and the vector from 0, so entry i is record i + 1. This needs
    // `records` to return the rows in table order with none left out.
    const auto all = set.records<DocumentPosition>(tablesOf(DocumentSet::Approved).positions);
    // Kind and sign are not compared and the first match wins, so documents within one test need
    // different numbers. The position goes through positionNumber to get the form in which it is
    // stored.
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].key.number == number && all[i].position == positionNumber(std::atoi(position)))
        return static_cast<std::uint32_t>(i + 1);
    // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with 0,
    // which is no record number.
    ADD_FAILURE() << "no approved position " << number;
    return 0;
  }
};

// Under "R" the stock lies in lots beside the card. A test that seeds a card with stock must seed
// lots with the same total as well, or approval and deletion start from figures that disagree.
class LotChangesTest : public ApprovedChangesTest {
 protected:
  LotChangesTest() : ApprovedChangesTest("R") {}
};

// The card goes from 10 to 5 and back to 10, with its value back at 50. A single position is
// deleted here, without a queued answer.
TEST_F(ApprovedChangesTest, DeletingAnApprovedIssueGivesTheStockBack) {
  product("A1");
  card("  1", "A1", 10, 50, 5);
  working(key("WZ", "-", "24/0000001"), {line("A1", 5, 5)});
  ASSERT_TRUE(approveDocument(key("WZ", "-", "24/0000001"), false).succeeded());
  ASSERT_DOUBLE_EQ(cardOf("  1", "A1").stock, 5);
  EXPECT_TRUE(deleteApprovedPosition(port, approvedRecno("24/0000001")));
  const cards::StockCard c = cardOf("  1", "A1");
  EXPECT_DOUBLE_EQ(c.stock, 10);
  EXPECT_DOUBLE_EQ(c.value, 50);
  // The counters are checked apart from the stock: a reversal booked as a receipt of 5 would also
  // bring the stock to 10, but would leave 5 in the issues of the month and the year.
  EXPECT_DOUBLE_EQ(c.month.issueQuantity, 0);
  EXPECT_DOUBLE_EQ(c.year.issueQuantity, 0);
  EXPECT_TRUE(positions(DocumentSet::Approved).empty());
}

// The receipt of 5 less the issue of 3 leaves 2, so taking back 5 would put the card at -3. The
// deletion is refused and both positions stay.
TEST_F(ApprovedChangesTest, AReceiptWhoseGoodsWereIssuedIsKept) {
  product("A1");
  card("  1", "A1", 0, 0, 0);
  working(key("PZ", "+", "24/0000001"), {line("A1", 5, 5)});
  working(key("WZ", "-", "24/0000002"), {line("A1", 3, 5)});
  // The card starts empty, so the issue can be approved only after the receipt has been posted in
  // the same run.
  ASSERT_TRUE(approveWarehouse("  1", false).succeeded());
  EXPECT_FALSE(deleteApprovedPosition(port, approvedRecno("24/0000001")));
  EXPECT_EQ(port.asked.back(), polish("Towar rozchodowany. Kasowanie niemożliwe"));
  EXPECT_DOUBLE_EQ(cardOf("  1", "A1").stock, 2);
  EXPECT_EQ(positions(DocumentSet::Approved).size(), 2u);
}

// Receipts of 5 and 4 less an issue of 6 leave 3 in stock, which covers neither receipt position.
// The refusal must leave the card at 3 and all three positions in place.
TEST_F(ApprovedChangesTest, ADocumentIsDeletedWholeOrNotAtAll) {
  product("A1");
  card("  1", "A1", 0, 0, 0);
  working(key("PZ", "+", "24/0000001"), {line("A1", 5, 5), line("A1", 4, 5)});
  working(key("WZ", "-", "24/0000002"), {line("A1", 6, 5)});
  ASSERT_TRUE(approveWarehouse("  1", false).succeeded());
  // Queues the reply to the question whether to delete a document that has positions. It is set
  // again before the second deletion, so each call has its own answer.
  port.answers = {1};
  EXPECT_FALSE(deleteApprovedDocument(port, key("PZ", "+", "24/0000001")));
  EXPECT_EQ(port.asked.back(), polish("Towar rozchodowany. Kasowanie niemożliwe"));
  EXPECT_DOUBLE_EQ(cardOf("  1", "A1").stock, 3) << "the first position was not taken back either";
  EXPECT_EQ(positions(DocumentSet::Approved).size(), 3u);

  port.answers = {1};
  // The issue can go where the receipt could not: it gives 6 back, 3 + 6 = 9, and its header goes
  // with it, leaving the receipt's.
  EXPECT_TRUE(deleteApprovedDocument(port, key("WZ", "-", "24/0000002")));
  EXPECT_EQ(port.asked.back(), polish("Dokument posiada pozycje. Usunąć ? "));
  EXPECT_DOUBLE_EQ(cardOf("  1", "A1").stock, 9);
  EXPECT_EQ(headers(DocumentSet::Approved).size(), 1u);
}

TEST_F(ApprovedChangesTest, APositionOfAnEarlierMonthIsNotDeleted) {
  product("A1");
  card("  1", "A1", 10, 50, 5);
  working(key("WZ", "-", "24/0000001"), {line("A1", 1, 5)});
  ASSERT_TRUE(approveDocument(key("WZ", "-", "24/0000001"), false).succeeded());
  // Changed only after the approval, so the position keeps the month it was posted in while the
  // warehouse month has moved on to 2404. Set earlier, it would apply to the approval too and the
  // months would agree.
  set.parameter("MKCMC", xbase::Value("2404"));
  // Both ways of deleting check the month, each with its own text: the document's message speaks
  // of its positions, the single position's does not. The stock stays at 10 - 1 = 9.
  EXPECT_FALSE(deleteApprovedDocument(port, key("WZ", "-", "24/0000001")));
  EXPECT_EQ(port.asked.back(), polish("Niezgodny miesiąc w pozycjach!"));
  EXPECT_FALSE(deleteApprovedPosition(port, approvedRecno("24/0000001")));
  EXPECT_EQ(port.asked.back(), polish("Niezgodny miesiąc!"));
  EXPECT_DOUBLE_EQ(cardOf("  1", "A1").stock, 9);
}

TEST_F(ApprovedChangesTest, TheRegistersDeleteFunctionsActOnItsCurrentRecord) {
  product("A1");
  card("  1", "A1", 10, 50, 5);
  working(key("WZ", "-", "24/0000001"), {line("A1", 2, 5), line("A1", 3, 5)});
  ASSERT_TRUE(approveDocument(key("WZ", "-", "24/0000001"), false).succeeded());
  // The functions are called by name with no arguments, so the record to delete can reach them
  // only through the current record of the open table.
  auto call = [](const char* name) { return xbase::functions().call(name, xbase::ValueList{}).logical(); };
  catalogue::TableUse approvedPositions(tablesOf(DocumentSet::Approved).positions, "");
  ASSERT_TRUE(approvedPositions);
  // The issues of 2 and 3 left 5 on the card. Deleting position 2 gives back its 3, hence 8;
  // position 1 would have given 7.
  approvedPositions->goTo(approvedRecno("24/0000001", "2"));
  EXPECT_TRUE(call("KASUJ_DP"));
  EXPECT_DOUBLE_EQ(cardOf("  1", "A1").stock, 8);
  // One past the last record is the end of the table, where no row is current.
  approvedPositions->goTo(approvedPositions->recordCount() + 1);
  EXPECT_FALSE(call("KASUJ_DP")) << "no current position";

  catalogue::TableUse approvedHeaders(tablesOf(DocumentSet::Approved).headers, "");
  ASSERT_TRUE(approvedHeaders);
  approvedHeaders->goTo(1);
  EXPECT_FALSE(call("KASUJ_DN")) << "unattended, the question whether to delete gets Esc";
  EXPECT_EQ(headers(DocumentSet::Approved).size(), 1u);
  EXPECT_DOUBLE_EQ(cardOf("  1", "A1").stock, 8);
}

// A receipt or an issue approved and then deleted, under each valuation
// method; under lots also on a card whose lots hold less than the card.
struct ReversalCase {
  const char* method;
  const char* kind;
  // The first character decides the direction of the expected movement; `quantity` itself is
  // positive for issues too.
  const char* sign;
  double quantity, price;
  double inLots;  // the card's one lot (valuation "R"; the card holds 10)
};

// GetParam() can be read in the constructor because GoogleTest sets the parameter before it builds
// the fixture.
class ReversalTest : public ApprovedChangesTest, public ::testing::WithParamInterface<ReversalCase> {
 protected:
  ReversalTest() : ApprovedChangesTest(GetParam().method) {}

  // Adds up the lots of the whole table without looking at warehouse or index, which is enough
  // while a case seeds one card.
  double lotStock() {
    double sum = 0;
    for (const cards::Lot& l : lots()) sum += l.stock;
    return sum;
  }
};

// With lots at 2 and a receipt of 4, the card goes 10, 14, 10 and the lots 2, 6, 2. A receipt at
// 8.5 on a card priced 5 must leave no trace in the value or the price.
TEST_P(ReversalTest, DeletingAnApprovedDocumentTakesBackExactlyItsMovement) {
  const ReversalCase& c = GetParam();
  const bool lotValuation = std::string_view(c.method) == "R";
  product("A1", 5, 10);
  card("  1", "A1", 10, 50, 5);
  if (lotValuation) lot("  1", "A1", "R3A  1", c.inLots, 5);
  const double lotsBefore = lotValuation ? lotStock() : 0;
  const DocumentKey k = key(c.kind, c.sign, "24/0000001");
  working(k, {line("A1", c.quantity, c.price)});
  ASSERT_TRUE(approveDocument(k, false).succeeded());
  // Signed movement: an issue of 3 gives -3, so the card is expected at 7 and a lot of 25 at 22.
  const double moved = c.sign[0] == '+' ? c.quantity : -c.quantity;
  ASSERT_DOUBLE_EQ(cardOf("  1", "A1").stock, 10 + moved);
  if (lotValuation) {
    ASSERT_DOUBLE_EQ(lotStock(), lotsBefore + moved);
  }

  port.answers = {1};
  EXPECT_TRUE(deleteApprovedDocument(port, k));
  const cards::StockCard after = cardOf("  1", "A1");
  EXPECT_DOUBLE_EQ(after.stock, 10);
  EXPECT_DOUBLE_EQ(after.value, 50);
  EXPECT_DOUBLE_EQ(after.price, 5);
  EXPECT_DOUBLE_EQ(after.month.receiptQuantity + after.month.issueQuantity, 0);
  EXPECT_DOUBLE_EQ(after.year.receiptQuantity + after.year.issueQuantity, 0);
  // The product row holds stock and price of its own, so it has to be restored along with the
  // card.
  ASSERT_EQ(products().size(), 1u);
  EXPECT_DOUBLE_EQ(products()[0].stock, 10);
  EXPECT_DOUBLE_EQ(products()[0].price, 5);
  if (lotValuation) {
    // Lots that held 2 against a card of 10 go back to 2; the deletion must not use the occasion
    // to level them with the card.
    EXPECT_DOUBLE_EQ(lotStock(), lotsBefore) << "the lots move by the document only";
  }
  const bool disagree = lotValuation && c.inLots != 10;
  // The text shows quantities with a decimal comma and three places, so the whole number from the
  // case gets ",000" appended: 2 becomes "2,000".
  const std::string warning = polish("UWAGA! Stan KM niezgodny ze specyfikacją dostaw;Magazyn: 1  Indeks: A1;"
                                     "Stan w KM: 10,000  w specyfikacji: ") +
                              std::to_string(static_cast<int>(c.inLots)) +
                              polish(",000;Kartotekę zmieniono tylko o kasowaną pozycję");
  // The disagreement is reported once and does not stop the deletion. Where lots and card agree,
  // the warning must not appear at all.
  EXPECT_EQ(std::ranges::count(port.asked, warning), disagree ? 1 : 0) << ::testing::PrintToString(port.asked);
  EXPECT_TRUE(positions(DocumentSet::Approved).empty());
}

// The last three cases have lots that differ from the card's 10. With 2 in the lot the issue is 2,
// which empties it; with 25 the lot holds more than the card.
INSTANTIATE_TEST_SUITE_P(
    EachKindAndMethod, ReversalTest,
    ::testing::Values(ReversalCase{"S", "PZ", "+", 4, 8.5, 0}, ReversalCase{"S", "WZ", "-", 3, 5, 0},
                      ReversalCase{"E", "PZ", "+", 4, 5, 0}, ReversalCase{"E", "WZ", "-", 3, 5, 0},
                      ReversalCase{"R", "PZ", "+", 4, 6, 10}, ReversalCase{"R", "WZ", "-", 3, 5, 10},
                      ReversalCase{"R", "PZ", "+", 4, 6, 2}, ReversalCase{"R", "WZ", "-", 2, 5, 2},
                      ReversalCase{"R", "WZ", "-", 3, 5, 25}));

// The lots are worth 5 × 5 + 4 × 6 = 49. The issue of 7 uses up R3A and takes 2 from R3B, so one
// lot is left; the deletion must give back 5 and 2 separately.
TEST_F(LotChangesTest, AnIssueWhoseLotIsGoneComesBackAsANewLot) {
  product("A1");
  card("  1", "A1", 9, 49, 5.44);
  lot("  1", "A1", "R3A  1", 5, 5);
  lot("  1", "A1", "R3B  1", 4, 6);
  // Entered at price 0, so the value of 49 expected at the end cannot come from the line's own
  // price.
  working(key("WZ", "-", "24/0000001"), {line("A1", 7, 0)});
  ASSERT_TRUE(approveDocument(key("WZ", "-", "24/0000001"), false).succeeded());
  ASSERT_EQ(lots().size(), 1u);
  port.answers = {1};
  EXPECT_TRUE(deleteApprovedDocument(port, key("WZ", "-", "24/0000001")));
  const auto all = lots();
  double inLots = 0;
  for (const cards::Lot& l : all) inLots += l.stock;
  EXPECT_DOUBLE_EQ(inLots, 9);
  EXPECT_EQ(all.size(), 2u) << "R3B topped up, R3A made again";
  const cards::StockCard c = cardOf("  1", "A1");
  EXPECT_DOUBLE_EQ(c.stock, 9);
  EXPECT_DOUBLE_EQ(c.value, 49);
}

TEST_F(LotChangesTest, AnAddedIssueMustNameALotThatCoversIt) {
  product("A1");
  card("  1", "A1", 5, 25, 5);
  lot("  1", "A1", "R3A  1", 5, 5);
  DocumentHeader h;
  h.key = key("WZ", "-", "24/0000009");
  h.date = kMarch5;
  // The header is put straight into the approved set, so the position is the only thing added and
  // no approval has touched the card.
  set.document(DocumentSet::Approved, h);
  DocumentPosition added = line("A1", 2, 5);
  added.key = h.key;
  added.position = positionNumber(1);
  added.date = kMarch5;
  // No such lot exists. The refusal must leave no row behind: after the second attempt there is
  // exactly one approved position.
  added.lot = "R3X  1";
  EXPECT_FALSE(addApprovedPosition(port, added));
  EXPECT_EQ(port.asked.back(), polish("Brak takiej dostawy.Dopisanie pozycji niemożliwe"));
  added.lot = "R3A  1";
  // Card and lot both go from 5 to 3, as the added position posts its movement at once.
  EXPECT_TRUE(addApprovedPosition(port, added));
  EXPECT_DOUBLE_EQ(cardOf("  1", "A1").stock, 3);
  ASSERT_EQ(lots().size(), 1u);
  EXPECT_DOUBLE_EQ(lots()[0].stock, 3);
  const auto approved = positions(DocumentSet::Approved);
  ASSERT_EQ(approved.size(), 1u);
  // The test never sets the posting month; adding the position fills it in, as year and month.
  EXPECT_EQ(approved[0].postedMonth, "2403");
}

TEST_F(LotChangesTest, AnUpdatedReceiptCopiesItsDeliveryDetailsIntoItsLot) {
  product("A1");
  card("  1", "A1", 0, 0, 0);
  working(key("PZ", "+", "24/0000001"), {line("A1", 5, 5)});
  ASSERT_TRUE(approveDocument(key("PZ", "+", "24/0000001"), false).succeeded());
  // A copy in memory that is not written back to the register: copyDetailsToLot takes the new
  // details from its argument. The lot itself was made by approving the receipt, as none is
  // seeded.
  DocumentPosition updated = positions(DocumentSet::Approved).at(0);
  updated.serial = "SN-7";
  updated.batch = "P2";
  updated.validUntil = kMarch5;
  EXPECT_TRUE(copyDetailsToLot(port, updated));
  ASSERT_EQ(lots().size(), 1u);
  EXPECT_EQ(catalogue::trimmed(lots()[0].serial), "SN-7");
  EXPECT_EQ(catalogue::trimmed(lots()[0].batch), "P2");
  EXPECT_EQ(lots()[0].validUntil, kMarch5);
  EXPECT_DOUBLE_EQ(lots()[0].stock, 5) << "nothing else of the lot changes";
}

TEST_F(LotChangesTest, TheChangeRegisterRecordsWhatApprovalAndTheChangesWrote) {
  // The register is made ready before the approval, so that the approval's own writes are among
  // the recorded rows.
  ASSERT_TRUE(changes::createChangeTable());
  ASSERT_TRUE(changes::changeRegister().initialise());
  product("A1");
  card("  1", "A1", 0, 0, 0);
  working(key("PZ", "+", "24/0000001"), {line("A1", 5, 5)});
  // An issue of 10 against a receipt of 5 cannot be covered, so the run fails as a whole while the
  // receipt stays approved and can be deleted below.
  working(key("WZ", "-", "24/0000002"), {line("A1", 10, 5)});
  ASSERT_FALSE(approveWarehouse("  1", false).succeeded()) << "the issue fails: nothing recorded for it";
  port.answers = {1};
  ASSERT_TRUE(deleteApprovedDocument(port, key("PZ", "+", "24/0000001")));
  std::vector<std::string> rows;
  {
    table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
    const table::AreaSelection in(areas, 300);
    ASSERT_TRUE(areas.use({changes::changeTablePath(), "READ", false, true}));
    table::Table& t = *areas.currentTable();
    const auto text = [&](const char* name) { return catalogue::trimmed(t.field(t.layout().find(name)).str()); };
    for (t.first(); !t.eof(); t.skip())
      rows.push_back(text("NAZWAZB") + "|" + text("SYMBOL") + "|" + text("MAG") + "|" + text("POZYCJA") + "|" +
                     text("POLE") + "|" + text("PRZED"));
    areas.close(300);
  }
  // Order matters here: approval records the card, the header, then the position, and deletion the
  // position before its header. Header rows have no position number, and the failed issue
  // 24/0000002 appears nowhere.
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "kmp|A1|1|1|DOPISANO-Bl|PZ+ 24/0000001",
                      "obrn|PZ+ 24/0000001|1||DOPISANO-Bl|PZ+ 24/0000001",
                      "obrp|PZ+ 24/0000001|1|1|DOPISANO-Bl|PZ+ 24/0000001",
                      "obrp|PZ+ 24/0000001|1|1|SKASOWANO|PZ+ 24/0000001",
                      "obrn|PZ+ 24/0000001|1||SKASOWANO|PZ+ 24/0000001",
                  }));
}

// Going from 3 to -3 turns a receipt into an issue or the reverse and is refused. A new remark
// alone counts as a change but is no ground for refusal.
TEST(ApprovedUpdates, ASignChangeIsRefusedAndOnlyRealChangesCount) {
  DocumentPosition before;
  before.quantity = 3;
  DocumentPosition after = before;
  EXPECT_FALSE(positionChanged(before, after));
  EXPECT_FALSE(signChangeRefusal(before, after));
  after.remark = "uwaga";
  EXPECT_TRUE(positionChanged(before, after));
  after.quantity = -3;
  EXPECT_EQ(signChangeRefusal(before, after).value_or(""),
            polish("Zmiana rozchodu na przychód lub odwrotnie !!;Aktualizacja niemożliwa !!;"
                   "Spróbuj skasować dokument i dopisać nowy"));
  DocumentHeader h;
  DocumentHeader changed = h;
  changed.exportMark = "T";
  EXPECT_FALSE(headerChanged(h, changed)) << "not a field the user changes";
  // The export mark is still set from the step before, so it is the remark alone that turns the
  // result.
  changed.remarks = "x";
  EXPECT_TRUE(headerChanged(h, changed));
}

}  // namespace
}  // namespace gm::documents
