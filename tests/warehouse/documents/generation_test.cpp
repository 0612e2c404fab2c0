// A document generated from another: what each position carries, which
// positions reserve (only those whose card was raised), a key already in
// use refused, and a write failing at any point of the unit leaving either
// the whole document or, after the next unit on the directory, the whole
// document - never a header without its positions.
#include "approval_fixture.h"
#include "platform/table/table_error.h"
#include "warehouse/documents/generation/generation_run.h"

namespace gm::documents {
namespace {

// Every test starts from an approved receipt with three positions, two of them for products that
// have a card in warehouse 1. Generated documents go to the working set, and the cards' reserved
// quantities show what was reserved.
class GenerationTest : public ApprovalTest {
 protected:
  GenerationTest() {
    set.parameter("MKCREZ", xbase::Value("T"));
    for (const char* index : {"A1", "B2", "C3"}) product(index);
    card("  1", "A1", 10, 50, 5);
    card("  1", "B2", 10, 50, 5);  // C3 has no card in warehouse 1
    DocumentPosition withSale = line("A1", 3, 5);
    withSale.salePrice = 7;
    withSale.position = positionNumber(1);
    DocumentPosition second = line("B2", 2, 4);
    second.position = positionNumber(2);
    DocumentPosition third = line("C3", 1, 9);
    // Number 5 leaves a gap after 2, so the generated positions show whether the source's numbers
    // are kept.
    third.position = positionNumber(5);
    DocumentHeader h;
    h.key = source;
    h.date = kMarch5;
    h.contractor = "DOST1";
    h.invoice = "FV/1";
    set.document(DocumentSet::Approved, h, {withSale, second, third});
  }

  // The switches are left at their defaults, with which a WZ takes neither prices nor lots from
  // its source. Tests that need several documents pass different numbers, because a key can be
  // used once.
  GenerationRequest request(const char* number = "24/0000009") const {
    GenerationRequest r;
    r.target = {key("WZ", "-", number), kMarch5};
    r.source = source;
    r.sourceSet = DocumentSet::Approved;
    return r;
  }

  const DocumentKey source = key("PZ", "+", "24/0000001");
};

TEST_F(GenerationTest, IssueFromApprovedReceiptReservesOnlyWhereTheCardWasRaised) {
  const GenerationOutcome outcome = generateDocument(request());
  ASSERT_EQ(outcome.result, GenerationResult::Written) << outcome.message;
  EXPECT_EQ(outcome.message, catalogue::polish("Wygenerowano dokument: WZ-24/0000009;na podstawie dokumentu: PZ+24/0000001"));
  const auto made = positions(DocumentSet::Working);
  ASSERT_EQ(made.size(), 3u);
  // The third position is written like the others but with a blank reserving mark: C3 has no card
  // whose reservation could be raised.
  const std::vector<std::pair<std::string, std::string>> expected{
      {positionNumber(1), "T"}, {positionNumber(2), "T"}, {positionNumber(5), " "}};
  for (std::size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(made[i].position, expected[i].first);
    EXPECT_EQ(made[i].reserving.substr(0, 1), expected[i].second) << "position " << i;
    EXPECT_EQ(made[i].price, 0);
    EXPECT_EQ(made[i].salePrice, 0);
    EXPECT_EQ(made[i].key.kind, "WZ");
  }
  // Counts positions, not quantity. The cards rise by the quantities themselves, 3 for A1 and 2
  // for B2.
  EXPECT_EQ(outcome.reserved, 2);
  EXPECT_EQ(cardOf("  1", "A1").reserved.issues, 3);
  EXPECT_EQ(cardOf("  1", "B2").reserved.issues, 2);
  const auto header = headers(DocumentSet::Working);
  ASSERT_EQ(header.size(), 1u);
  EXPECT_EQ(catalogue::trimmed(header[0].contractor), "") << "a WZ from a PZ takes no contractor";
  EXPECT_EQ(catalogue::trimmed(header[0].invoice), "");
}

TEST_F(GenerationTest, CarriedPricesAndLotsAreKept) {
  GenerationRequest r = request();
  // The first switch carries the prices, the second the lots.
  r.switches = {true, true};
  ASSERT_EQ(generateDocument(r).result, GenerationResult::Written);
  const auto made = positions(DocumentSet::Working);
  ASSERT_EQ(made.size(), 3u);
  // 5 and 7 are the source's own prices; without the first switch both would be 0.
  EXPECT_EQ(made[0].price, 5);
  EXPECT_EQ(made[0].salePrice, 7);
}

TEST_F(GenerationTest, KeyInUseIsRefusedAndNothingWritten) {
  ASSERT_EQ(generateDocument(request()).result, GenerationResult::Written);
  const GenerationOutcome again = generateDocument(request());
  EXPECT_EQ(again.result, GenerationResult::Refused);
  EXPECT_EQ(again.message, catalogue::polish("Taki nr dokumentu już jest wprowadzony"));
  EXPECT_EQ(headers(DocumentSet::Working).size(), 1u);
  EXPECT_EQ(positions(DocumentSet::Working).size(), 3u);
  // Still the 3 of the first document; a refusal that came after the reservation would leave 6.
  EXPECT_EQ(cardOf("  1", "A1").reserved.issues, 3) << "reserved once";
}

// Writes of the unit: header, three positions, two cards.
TEST_F(GenerationTest, FailedWritesNeverLeaveAHeaderWithoutItsPositions) {
  for (int failing = 1; failing <= 6; ++failing) {
    SCOPED_TRACE(failing);
    // Numbers 24/0000111 to 24/0000116, all different, so no round is refused for a key already in
    // use.
    const std::string number = "24/00001" + std::to_string(10 + failing);
    GenerationRequest r = request(number.c_str());
    int writes = 0;
    r.writeProbe = [&] {
      // Every write from the chosen one on is refused, so the call cannot finish its own unit and
      // has to report it as pending.
      if (++writes >= failing)
        throw xbase::RuntimeError(table::tableError(xbase::GenCode::Write, "write refused", "injected"));
    };
    EXPECT_EQ(generateDocument(r).result, GenerationResult::Pending);
  }
  // The next unit on the directory finishes what the failed ones began.
  ASSERT_EQ(generateDocument(request()).result, GenerationResult::Written);
  // Six interrupted documents and the last one make 7 headers, with 7 * 3 = 21 positions.
  EXPECT_EQ(headers(DocumentSet::Working).size(), 7u);
  EXPECT_EQ(positions(DocumentSet::Working).size(), 21u);
  // Seven documents reserve 3 of A1 each, 7 * 3 = 21. Rounds that fail late have already made some
  // of their writes, so finishing a unit must not add the same reservation again.
  EXPECT_EQ(cardOf("  1", "A1").reserved.issues, 21);
}

// The remarks pass in every row, while the contractor and the invoice depend on the pair of kinds.
// Among these rows the invoice passes only from PZ to PZ, and the contractor is dropped for PZ to
// WZ and RW to IN.
TEST(GenerationRules, HeaderCarriesContractorAndInvoiceByKinds) {
  struct Case {
    const char* source;
    const char* target;
    bool contractor;
    bool invoice;
  };
  const Case cases[] = {{"PZ", "PZ", true, true}, {"PZ", "WD", true, false}, {"WD", "PZ", true, false},
                        {"WZ", "IN", true, false}, {"PZ", "WZ", false, false}, {"MM", "MM", true, false},
                        {"RW", "IN", false, false}};
  for (const Case& c : cases) {
    DocumentHeader source;
    source.key = {"M", "  1", c.source, "+", "1", "", ""};
    source.contractor = "K1";
    source.invoice = "F1";
    source.remarks = "uwagi";
    const DocumentHeader made = generatedHeader(source, {{"M", "  1", c.target, "-", "2", "", ""}, kMarch5});
    // Comparing two booleans checks both directions: a value that should pass and does not, and
    // one that passes when it should not.
    EXPECT_EQ(made.contractor == "K1", c.contractor) << c.source << "->" << c.target;
    EXPECT_EQ(made.invoice == "F1", c.invoice) << c.source << "->" << c.target;
    EXPECT_EQ(made.remarks, "uwagi");
  }
}

TEST(GenerationRules, ApprovedRepricingLineStartsFromItsNewSide) {
  DocumentPosition pc;
  pc.key = {"M", "  1", "PC", "+", "1", "", ""};
  pc.index = "OLD  ";
  pc.materialAccount = "330";
  // The new side packed in one field: the index in the first five characters, padded with spaces,
  // then the material account.
  pc.extra = "NEW  331";
  pc.price = 4;
  pc.salePrice = 6;
  pc.quantity = 2;
  const GenerationTarget target{{"M", "  1", "PC", " ", "2", "", ""}, kMarch5};
  // The second argument says the source is approved. The sides are then swapped: the new index and
  // account become the position's own, and the old ones are packed into the extra field as "OLD
  // 330".
  const DocumentPosition made = generatedPosition(pc, true, target, {}, std::nullopt);
  EXPECT_EQ(made.index, "NEW  ");
  EXPECT_EQ(made.materialAccount, "331");
  // The prices change places too, 4 and 6 becoming 6 and 4, and they are carried although the
  // switches are left at their defaults.
  EXPECT_EQ(made.price, 6);
  EXPECT_EQ(made.salePrice, 4);
  EXPECT_EQ(made.extra, "OLD  330");
  // From a working document there is no swap, and the line keeps its old index.
  const DocumentPosition fromWorking = generatedPosition(pc, false, target, {}, std::nullopt);
  EXPECT_EQ(fromWorking.index, "OLD  ");
  EXPECT_EQ(fromWorking.unitFactor, 1) << "a factor of 0 becomes 1";
}

TEST(GenerationRules, OtherKindTakesTheTargetDefaultOperation) {
  DocumentPosition p;
  p.key = {"M", "  1", "PZ", "+", "1", "", ""};
  p.operationKind = "Z01";
  p.lot = "R1";
  const OperationKindEntry wzDefault{"W02", "300", "401"};
  // The kind changes from PZ to WZ, so Z01 gives way to the default entry, which also supplies the
  // counter account 300.
  const DocumentPosition made = generatedPosition(p, true, {{"M", "  1", "WZ", "-", "2", "", ""}, kMarch5}, {},
                                                  wzDefault);
  EXPECT_EQ(made.operationKind, "W02");
  EXPECT_EQ(made.counterAccount, "300");
  EXPECT_EQ(made.lot, "") << "lots only when carried";
  const DocumentPosition same =
      generatedPosition(p, true, {{"M", "  1", "PZ", "+", "2", "", ""}, kMarch5}, {false, true}, wzDefault);
  // The default entry is passed here as well but is not used, because source and target are both
  // PZ.
  EXPECT_EQ(same.operationKind, "Z01");
  EXPECT_EQ(same.lot, "R1");
}

}  // namespace
}  // namespace gm::documents
