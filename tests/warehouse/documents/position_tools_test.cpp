// The register tools that rewrite a document's positions: a receipt
// position split into one position per unit by serial numbers (the copies
// and the reduced original written together, nothing while another process
// holds the position), and the operation kind set on every position.
#include <map>

#include "approval_fixture.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "support/child_process.h"
#include "warehouse/documents/tools/document_labels.h"
#include "warehouse/documents/tools/packaging_document.h"
#include "warehouse/documents/tools/position_operation_kinds.h"
#include "warehouse/documents/tools/price_calculation.h"
#include "warehouse/documents/tools/serial_split.h"

namespace gm::documents {
namespace {

using catalogue::trimmed;

// The shared receipt is set up so that position 2 alone can be split: 3 units of A1 with a sale
// price, an operation kind and a batch, which lets a test tell the values a copy keeps from those
// it loses.
class PositionToolsTest : public ApprovalTest {
 protected:
  PositionToolsTest() {
    DocumentPosition split = line("A1", 3, 2.5);
    split.salePrice = 4;
    split.operationKind = "P01";
    split.batch = "B7";
    // B2 comes first and so becomes position 1, which no split may touch; A1 is the position the
    // tests look up as "2".
    working(receipt, {line("B2", 1, 1), split});
  }

  // Position number, quantity and serial of each working position.
  std::vector<std::string> shown() {
    std::vector<std::string> all;
    // Quantities are cut to whole numbers here, and an empty serial leaves a trailing space, so an
    // unsplit position of 3 reads "2 3 ".
    for (const DocumentPosition& p : positions(DocumentSet::Working))
      all.push_back(trimmed(p.position) + " " + std::to_string(static_cast<int>(p.quantity)) + " " + trimmed(p.serial));
    return all;
  }

  // The tool's outcome while another process holds the working position.
  template <class Tool>
  auto whileHeld(std::uint32_t recno, Tool tool) {
    testing::Signal locked, done;
    // The lock is taken in a child process, so the tool in this process meets it as a foreign one;
    // the child posts only once it holds the row.
    testing::ChildProcess holder([&] {
      catalogue::TableUse use(tablesOf(DocumentSet::Working).positions, "");
      catalogue::TableRecords<DocumentPosition> rows(*use);
      if (!rows.lock(recno, false)) return false;
      locked.post();
      return done.wait();
    });
    EXPECT_TRUE(locked.wait());
    // The tool must return before done is posted: the child keeps the row until then, and an
    // earlier post could let the tool find the position free.
    const auto outcome = tool();
    done.post();
    EXPECT_TRUE(holder.wait());
    return outcome;
  }

  // Member initialisers run before the constructor's body, so the key is ready when the
  // constructor passes it to working().
  const DocumentKey receipt = key("PZ", "+", "24/0000001");
};

TEST_F(PositionToolsTest, SplitGivesOnePositionPerUnitWithItsSerial) {
  // Three serials for a quantity of 3: position 2 becomes three rows of quantity 1, all still
  // numbered 2, and position 1 stays as it was.
  const SplitOutcome outcome = splitBySerials(receipt, recnoOf(receipt, "2"), {"A", "B", "C"});
  EXPECT_TRUE(outcome.split) << outcome.message;
  EXPECT_EQ(shown(), (std::vector<std::string>{"1 1 ", "2 1 A", "2 1 B", "2 1 C"}));
  const DocumentPosition copy = positions(DocumentSet::Working).back();
  EXPECT_EQ(trimmed(copy.operationKind), "P01");
  EXPECT_DOUBLE_EQ(copy.salePrice, 4);
  // The fixture gave the original batch B7, so an empty batch here shows that it was left behind
  // while the kind and the sale price were copied.
  EXPECT_TRUE(trimmed(copy.batch).empty()) << "a copy carries only the unit's own values";
}

TEST_F(PositionToolsTest, OnlyWholeQuantitiesAboveOneOfAReceiptSplit) {
  // A receipt of 3 gives 3 units; 1 has nothing to divide, 2.5 is not whole, and a minus sign
  // refuses even a quantity of 3.
  const struct {
    const char* sign;
    double quantity;
    std::optional<int> units;
  } cases[] = {{"+", 3, 3}, {"+", 1, std::nullopt}, {"+", 2.5, std::nullopt}, {"-", 3, std::nullopt}};
  for (const auto& c : cases) {
    DocumentPosition p = line("A1", c.quantity, 1);
    p.key.sign = c.sign;
    EXPECT_EQ(splittableUnits(p), c.units) << c.sign << c.quantity;
  }
  // Two serials for three units refuse the whole split; the count of 2 positions below shows that
  // no copy was written before the refusal.
  EXPECT_FALSE(splitBySerials(receipt, recnoOf(receipt, "2"), {"A", "B"}).split) << "one serial per unit";
  EXPECT_EQ(shown().size(), 2u);
}

TEST_F(PositionToolsTest, APositionHeldElsewhereIsNotSplit) {
  const std::uint32_t recno = recnoOf(receipt, "2");
  const SplitOutcome outcome = whileHeld(recno, [&] { return splitBySerials(receipt, recno, {"A", "B", "C"}); });
  EXPECT_FALSE(outcome.split);
  // Quantity 3 and no added rows: the original is neither reduced nor copied when its lock cannot
  // be had.
  EXPECT_EQ(shown(), (std::vector<std::string>{"1 1 ", "2 3 "}));
}

TEST(OperationKindRuns, EachChangeOfCombinationIsListed) {
  const auto position = [](const char* kind, const char* counter) {
    DocumentPosition p;
    p.operationKind = kind;
    p.counterAccount = counter;
    p.classFourAccount = "4";
    return p;
  };
  // Only neighbours are merged: the two leading P1 positions give one entry, but P1 after P2 is
  // listed again, so four positions give three entries.
  EXPECT_EQ(operationKindRuns({position("P1", "300"), position("P1", "300"), position("P2", "300"),
                               position("P1", "300")}),
            (std::vector<std::string>{"P1 300 4", "P2 300 4", "P1 300 4"}));
  EXPECT_TRUE(operationKindRuns({}).empty());
}

TEST_F(PositionToolsTest, OperationKindOnEveryPositionOfTheDocument) {
  // The three values are the operation kind, the counter account and the class four account, in
  // the order in which the check below joins them.
  const OperationKindsOutcome outcome =
      setOperationKinds(DocumentSet::Working, receipt, {"Z09", "330", "401"});
  EXPECT_TRUE(outcome.changed) << outcome.message;
  EXPECT_EQ(outcome.positions, 2);
  for (const DocumentPosition& p : positions(DocumentSet::Working))
    EXPECT_EQ(trimmed(p.operationKind) + trimmed(p.counterAccount) + trimmed(p.classFourAccount), "Z09330401");
}

TEST_F(PositionToolsTest, OperationKindSkipsAPositionHeldElsewhereAndSetsTheOthers) {
  // Position 1 is the held one. It keeps its empty kind, while position 2 goes from P01 to Z09, so
  // one skipped row does not undo the others.
  const OperationKindsOutcome outcome = whileHeld(
      recnoOf(receipt, "1"), [&] { return setOperationKinds(DocumentSet::Working, receipt, {"Z09", "330", "401"}); });
  EXPECT_TRUE(outcome.changed);
  EXPECT_EQ(outcome.positions, 1);
  EXPECT_TRUE(outcome.message.empty()) << "skipped silently";
  std::vector<std::string> kinds;
  for (const DocumentPosition& p : positions(DocumentSet::Working)) kinds.push_back(trimmed(p.operationKind));
  EXPECT_EQ(kinds, (std::vector<std::string>{"", "Z09"}));
}

TEST(PackageCount, FullPackagesAndOneMoreForTheRest) {
  // A rest adds a package only after a full one: 30 by 24 counts 2, but 20 by 24 counts 0. A
  // package size of 0 gives zeros throughout instead of a division. With 3 as the last argument,
  // the rest of 0.0004 is reported but adds no package.
  const struct {
    double quantity, perPackage;
    double full, remainder, count;
  } cases[] = {{30, 24, 1, 6, 2}, {48, 24, 2, 0, 2}, {20, 24, 0, 20, 0}, {30, 0, 0, 0, 0}, {24.0004, 24, 1, 0.0004, 1}};
  for (const auto& c : cases) {
    const PackageCount counted = packageCount(c.quantity, c.perPackage, 3);
    EXPECT_DOUBLE_EQ(counted.full, c.full) << c.quantity << "/" << c.perPackage;
    // Compared with a tolerance because 24.0004 less 24 is not exactly 0.0004 in binary floating
    // point.
    EXPECT_NEAR(counted.remainder, c.remainder, 1e-9) << c.quantity << "/" << c.perPackage;
    EXPECT_DOUBLE_EQ(counted.count, c.count) << c.quantity << "/" << c.perPackage;
  }
}

TEST(PackageLevels, ClimbFromPackageToCollectivePackage) {
  // Each card names its own package and how many go into it: 24 bottles to a crate, 50 crates to a
  // pallet. The pallet's empty package ends the climb, and LOOP points back to itself.
  const std::map<std::string, PackagedProduct> cards{
      {"BOTTLE", {"BOTTLE", "Butelka", "szt", "330", "CRATE", 24}},
      {"CRATE", {"CRATE", "Skrzynka", "szt", "331", "PALLET", 50}},
      {"PALLET", {"PALLET", "Paleta", "szt", "332", "", 0}},
      {"LOOP", {"LOOP", "", "szt", "", "LOOP", 1}}};
  const ProductLookup lookup = [&](const std::string& index) -> std::optional<PackagedProduct> {
    const auto found = cards.find(index);
    if (found == cards.end()) return std::nullopt;
    return found->second;
  };
  // The confirmation returns the number of packages accepted for a level; this one accepts what
  // was counted.
  const LevelConfirmation asCounted = [](const PackageLevel& level) { return level.counted.count; };
  // 30 bottles fill one crate and leave 6, so 2 crates go up; 2 of the 50 a pallet takes fill
  // none, and no second level appears.
  const auto levels = packageLevels("BOTTLE", 30, 3, lookup, asCounted);
  ASSERT_EQ(levels.size(), 1u) << "2 crates fill no pallet";
  EXPECT_EQ(levels[0].first.package.index, "CRATE");
  EXPECT_DOUBLE_EQ(levels[0].second, 2);
  EXPECT_TRUE(packageLevels("BOTTLE", 20, 3, lookup, asCounted).empty());
  // 1440 bottles make exactly 60 crates, and 60 by 50 gives one full pallet with 10 crates over,
  // hence 2 pallets.
  const auto pallets = packageLevels("BOTTLE", 24 * 60, 3, lookup, asCounted);
  ASSERT_EQ(pallets.size(), 2u);
  EXPECT_TRUE(pallets[1].first.collective);
  EXPECT_DOUBLE_EQ(pallets[1].second, 2) << "60 crates: one full pallet and one more";
  // A level refused in its dialog passes its quantity on.
  const auto refusedFirst = packageLevels("BOTTLE", 24 * 60, 3, lookup, [](const PackageLevel& level) {
    // Zero refuses the crate level, which is not the collective one. The pallet level then
    // receives the 1440 bottles themselves, not 60 crates, and is the only level returned.
    return level.collective ? level.counted.count : 0.0;
  });
  ASSERT_EQ(refusedFirst.size(), 1u);
  EXPECT_DOUBLE_EQ(refusedFirst[0].first.quantity, 24 * 60);
  // With one LOOP to a LOOP the quantity stays 5 at every step and would never run out, so the
  // climb needs a limit on its levels.
  EXPECT_LE(packageLevels("LOOP", 5, 3, lookup, asCounted).size(), 16u) << "a package of itself ends";
}

TEST_F(PositionToolsTest, PackagingIssueReservesOnlyWhereTheCardWasRaised) {
  set.parameter("MKCREZ", xbase::Value("T"));
  product("CRATE");
  product("PALLET");
  // Both products exist, but only CRATE has a stock card, which is the difference the reservation
  // marks depend on.
  card("  1", "CRATE", 10, 0, 0);
  DocumentHeader header;
  // The number is left empty on purpose: the written document must come back with one of its own.
  header.key = key("WZ", "-", "");
  // Hides the fixture's line() within this test and fills in only the index and the quantity.
  const auto line = [](const char* index, double quantity) {
    DocumentPosition p;
    p.index = index;
    p.quantity = quantity;
    return p;
  };
  const std::optional<DocumentKey> written = writePackagingDocument(header, {line("CRATE", 2), line("PALLET", 1)});
  ASSERT_TRUE(written);
  EXPECT_FALSE(trimmed(written->number).empty());
  std::vector<std::string> marks;
  // The fixture's receipt lies in the same working set, so positions are picked by the key the
  // writer returned.
  for (const DocumentPosition& p : positions(DocumentSet::Working))
    if (p.key.text() == written->text()) marks.push_back(trimmed(p.index) + ":" + trimmed(p.reserving));
  EXPECT_EQ(marks, (std::vector<std::string>{"CRATE:T", "PALLET:"})) << "no card, no reservation mark";
  EXPECT_DOUBLE_EQ(cardOf("  1", "CRATE").reserved.issues, 2);
}

TEST(DocumentLabels, TextsOfAPositionAndThoseOfItsCard) {
  DocumentHeader header;
  header.contractor = "KLIENT1";
  header.workOrder = "26Z0001";
  DocumentPosition position;
  position.key = {"M", "  1", "WZ", "-", "WZ/5", "", ""};
  position.position = positionNumber(3);
  position.index = "A1";
  position.entryUnit = "szt";
  // Without a card the label still has its full number of texts; those taken from the card are
  // blank, so fixed places such as 11 can be read either way.
  const DocumentLabel bare = documentLabel(header, position, std::nullopt);
  ASSERT_EQ(bare.size(), static_cast<std::size_t>(kDocumentLabelTexts));
  EXPECT_EQ(trimmed(bare[0]), "3");
  EXPECT_EQ(trimmed(bare[4]), "WZ/5");
  EXPECT_EQ(trimmed(bare[10]), "KLIENT1");
  EXPECT_EQ(trimmed(bare[19]), "26Z0001");
  EXPECT_EQ(trimmed(bare[11]), "") << "no card: no names";
  LabelCard card;
  card.product.name = "Towar";
  card.unit2 = "op";
  card.factor2 = 12;
  card.vatRate = 23;
  const DocumentLabel full = documentLabel(header, position, card);
  EXPECT_EQ(trimmed(full[11]), "Towar");
  EXPECT_EQ(trimmed(full[28]), "op");
  EXPECT_EQ(labelFormName("WZ", 14), "DokWZ14");
}

TEST(DocumentLabels, PagesOfTheCountTheLastCompletedWithBlankLabels) {
  DocumentPosition position;
  position.key = {"M", "  1", "WZ", "-", "WZ/5", "", ""};
  std::vector<DocumentLabel> labels;
  for (int i = 1; i <= 20; ++i) {
    // A different index on each label shows where it lands after paging.
    position.index = "IDX" + std::to_string(i);
    labels.push_back(documentLabel({}, position, std::nullopt));
  }
  const auto pages = documentLabelPages(labels, 14);
  // 20 labels at 14 a page leave 6 for the second page, so IDX20 is at place 5 there and places 6
  // to 13 are blank.
  ASSERT_EQ(pages.size(), 2u);
  ASSERT_EQ(pages[0].size(), 14u);
  ASSERT_EQ(pages[1].size(), 14u);
  EXPECT_EQ(trimmed(pages[1][5][5]), "IDX20");
  // Blank labels hold every text a label form may read.
  for (std::size_t i = 6; i < 14; ++i)
    EXPECT_EQ(pages[1][i], DocumentLabel(kDocumentLabelTexts, std::string(35, ' '))) << i;
}

TEST(PriceCalculation, MarginsProfitsAndThePriceOfAMargin) {
  // The same profit of 2.5 is 25% of the cost 10 but 20% of the price 12.5. A zero divisor gives 0
  // in both functions.
  EXPECT_DOUBLE_EQ(marginOnCost(12.5, 10), 25);
  EXPECT_DOUBLE_EQ(marginOnCost(12.5, 0), 0) << "a document price of 0 shows margins of 0";
  EXPECT_DOUBLE_EQ(marginOnPrice(12.5, 10), 20);
  EXPECT_DOUBLE_EQ(marginOnPrice(0, 10), 0);
  // The inverse of marginOnPrice: 10 / (1 - 0.20) = 12.5. A margin of 100% would divide by zero
  // and gives 0 instead.
  EXPECT_DOUBLE_EQ(priceOfMargin(20, 10), 12.5);
  EXPECT_DOUBLE_EQ(priceOfMargin(100, 10), 0);
}

TEST(PriceCalculation, LevelsProposedByTheirRulesAndTheOthersKept) {
  cards::ProductCard product;
  product.levels = {7, 8, 9, 10, 11};
  cards::LevelSettings settings;
  settings.levels[3] = {'D', 'N', false, "Detal"};  // level 4: retail mark-up
  settings.levels[1] = {'H', 'M', true, "Hurt"};    // level 2: wholesale margin, gross
  cards::ProductRates rates;
  rates.retail = 25;
  rates.wholesale = 20;
  rates.vat = 10;
  // Level 4 adds the 25% mark-up to 10, giving 12.5. Level 2 takes a 20% margin, 10 / 0.8 = 12.5,
  // and being gross adds 10% VAT, giving 13.75. Levels 1 and 5 have no rule here and keep the
  // card's 7 and 11.
  const LevelPrices proposals = proposedLevels(product, 10, settings, rates);
  EXPECT_DOUBLE_EQ(proposals[0], 7);
  EXPECT_NEAR(proposals[1], 13.75, 1e-9);
  EXPECT_DOUBLE_EQ(proposals[3], 12.5);
  EXPECT_DOUBLE_EQ(proposals[4], 11);
}

TEST_F(PositionToolsTest, LevelPricesWrittenIntoTheCardsAndAHeldCardNamed) {
  product("A1");
  product("B2");
  const std::vector<std::string> skipped = writeLevelPrices({{"A1", 10, {1, 2, 3, 4, 5}}});
  EXPECT_TRUE(skipped.empty());
  EXPECT_EQ(products()[0].levels, (LevelPrices{1, 2, 3, 4, 5}));
  testing::Signal locked, done;
  testing::ChildProcess holder([&] {
    catalogue::TableUse use(cards::kProductsTable, "");
    catalogue::TableRecords<cards::ProductCard> rows(*use);
    // Record 2 is B2, the second product added above; the order of the two product() calls matters
    // here and in products()[1].
    if (!rows.lock(2, false)) return false;
    locked.post();
    return done.wait();
  });
  ASSERT_TRUE(locked.wait());
  // A1 is written although B2 is held: the held card is named in the result and its levels stay at
  // zero, with no rollback of the others.
  const auto held = writeLevelPrices({{"A1", 10, {6, 6, 6, 6, 6}}, {"B2", 10, {6, 6, 6, 6, 6}}});
  done.post();
  EXPECT_TRUE(holder.wait());
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(catalogue::trimmed(held[0]), "B2");
  EXPECT_EQ(products()[0].levels, (LevelPrices{6, 6, 6, 6, 6}));
  EXPECT_EQ(products()[1].levels, (LevelPrices{}));
}

}  // namespace
}  // namespace gm::documents
