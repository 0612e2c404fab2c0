// The repair menu's utilities: the document-number table emptied only when
// it is had exclusively and only by the administrator or the first level,
// and the start date put into empty movement dates only; what a second
// workstation holds is told, not passed over.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "library/session/session_user.h"
#include "platform/xbase/functions.h"
#include "support/data_set_builder.h"
#include "support/held_elsewhere.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_utilities.h"
#include "warehouse/documents/numbering.h"

namespace gm::cards {
namespace {

constexpr int kDocumentNumbersTable = 80;

// A single record is enough to tell an emptied table from an untouched one.
void oneCounter(testing::DataSetBuilder& set) {
  documents::NumberCounter counter;
  counter.unit = "M";
  counter.warehouse = "  1";
  counter.kind = "PZ";
  counter.number = "7";
  set.append(kDocumentNumbersTable, counter);
}

// The expected text goes through catalogue::polish first, because the shown messages are held in
// that form. The match is on a whole message, leading spaces included, at any place in the list.
bool told(testing::DataSetBuilder& set, std::string_view utf8) {
  const std::vector<std::string>& shown = set.dialogs().shown;
  return std::find(shown.begin(), shown.end(), catalogue::polish(utf8)) != shown.end();
}

// The table open (shared) in the second workstation.
auto tableOpen(int table) {
  // The table number is captured by value because the function runs after tableOpen has returned.
  // The table stays open just as long as keep() runs, since use is closed on return; if opening
  // fails, keep() is not called and false comes back.
  return [table](const testing::HeldElsewhere::Keep& keep) {
    const catalogue::TableUse use(table, "");
    return use && keep();
  };
}

TEST(CardUtilities, DocumentNumbersAreEmptiedOnlyWhenTheTableIsHadExclusively) {
  testing::DataSetBuilder set;
  oneCounter(set);
  {
    // The inner block ends this use before the second attempt. Without it the table would still be
    // open and could not be had exclusively.
    const catalogue::TableUse openElsewhere(kDocumentNumbersTable, "");
    EXPECT_FALSE(emptyDocumentNumbers());
  }
  EXPECT_EQ(set.records<documents::NumberCounter>(kDocumentNumbersTable).size(), 1u);
  EXPECT_TRUE(emptyDocumentNumbers());
  EXPECT_TRUE(set.records<documents::NumberCounter>(kDocumentNumbersTable).empty());
}

TEST(CardUtilities, TheStartDateFillsOnlyEmptyMovementDates) {
  testing::DataSetBuilder set;
  // Two different dates, so a filled field can be told from one that was kept.
  const xbase::Date start = xbase::Date::fromYmd(2024, 1, 2), moved = xbase::Date::fromYmd(2024, 3, 4);
  ProductCard product;
  product.index = "A1";
  product.created = start;
  product.lastReceipt = moved;
  set.product(product);
  StockCard card{"M", "  1", "A1"};
  // For a stock card the start date is openingDate, for a product it is created. Both movement
  // dates of this card are empty and both must take it.
  card.openingDate = start;
  set.stockCard(card);
  StockCard undated = card;  // no start date: nothing to put
  undated.warehouse = "  2";
  undated.openingDate = {};
  set.stockCard(undated);

  // A card without a start date is passed over and does not make the call fail.
  ASSERT_TRUE(fillEmptyMovementDates());
  const ProductCard filled = set.records<ProductCard>(kProductsTable).at(0);
  EXPECT_EQ(filled.lastIssue, start);
  EXPECT_EQ(filled.lastReceipt, moved);
  const std::vector<StockCard> cards = set.records<StockCard>(kStockCardsTable);
  EXPECT_EQ(cards.at(0).lastIssue, start);
  EXPECT_EQ(cards.at(0).lastReceipt, start);
  EXPECT_TRUE(cards.at(1).lastIssue.empty());
}

TEST(CardUtilities, OnlyTheAdministratorOrTheFirstLevelEmptiesTheNumbersAndAHeldTableIsTold) {
  const char* refused = " Próba wejścia do funkcji przez osobę nieupoważnioną!!!";
  const char* held = "Brak wyłączności do zbioru z numerami dokumentów";
  const struct {
    char level;
    bool heldElsewhere;
    const char* told;  // nullptr: nothing after the question
    bool emptied;
  } cases[] = {{'2', false, refused, false}, {'4', false, refused, false}, {'1', true, held, false}, {'1', false, nullptr, true}};
  for (const auto& c : cases) {
    testing::DataSetBuilder set;
    oneCounter(set);
    // The levels are 25 equal characters, so whichever position is read for the module, the level
    // under test is found.
    session::UserSession::current().moduleNumber = 5;
    session::UserSession::current().user.levels = std::string(25, c.level);
    // The refused cases never use this answer: their only message comes before the question.
    set.dialogs().answers = {1};  // "Wykonać"
    {
      // Optional, so the table is held only in the case that asks for it, and let go at the end of
      // the block, before the records are read back.
      std::optional<testing::HeldElsewhere> holder;
      if (c.heldElsewhere) holder.emplace(tableOpen(kDocumentNumbersTable));
      EXPECT_EQ(xbase::functions().call("ZERNUM", xbase::ValueList{}).logicalOr(false), c.emptied) << c.level;
    }
    if (c.told != nullptr) {
      EXPECT_TRUE(told(set, c.told)) << c.level << " " << c.told;
    }
    // This compares pointers, not texts. It works because the cases use the variable refused
    // itself; a literal typed again in the table might not match.
    if (c.told == refused) {
      EXPECT_EQ(set.dialogs().shown.size(), 1u) << "refused before the question";
    }
    EXPECT_EQ(set.records<documents::NumberCounter>(kDocumentNumbersTable).empty(), c.emptied) << c.level;
  }
}

TEST(CardUtilities, MovementDatesHeldByAnotherWorkstationAreToldAndNothingIsWritten) {
  testing::DataSetBuilder set;
  const xbase::Date start = xbase::Date::fromYmd(2024, 1, 2);
  ProductCard product;
  product.index = "A1";
  product.created = start;
  set.product(product);
  set.dialogs().answers = {1};  // "Wykonać"
  {
    // Holding the products alone is enough to stop the whole function, although the message names
    // both tables.
    const testing::HeldElsewhere products(tableOpen(kProductsTable));
    // The fallback is true, so a result that is not a logical fails the check; the function has to
    // return false outright.
    EXPECT_FALSE(xbase::functions().call("DATARUCHU", xbase::ValueList{}).logicalOr(true));
  }
  EXPECT_TRUE(told(set, "Brak wyłączności do Kartoteki Produktów i Kartoteki Magazynowej"));
  EXPECT_FALSE(told(set, "Funkcja wykonana"));
  // The product has a start date and no last issue, so any write would show here.
  EXPECT_TRUE(set.records<ProductCard>(kProductsTable).at(0).lastIssue.empty());
}

}  // namespace
}  // namespace gm::cards
