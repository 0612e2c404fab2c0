/*
 * Compares two passes over the files: the products and then the stock cards are gathered in one
 * map by trimmed index, and each entry is checked sum by sum. The seven sums travel as an array
 * whose order is fixed by position, so kSumTexts, setSums(), the field list, sumsOnProduct() and
 * sumsOfStockCards() must change together. The check lists what the walk found; the repair takes
 * only the indexes from it and adds the stock cards up again before writing. runProductSumCheck()
 * joins these steps and stops at the first one that refuses.
 */
#include "warehouse/cards/product_sum_checks.h"

#include <map>
#include <optional>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/maintenance_frame.h"
#include "warehouse/cards/stock_card_duplicates.h"

namespace gm::cards {
namespace {

using catalogue::polish;
using catalogue::trimmed;

constexpr int kByIndex = 1;             // products: SWW
constexpr int kByIndexAndWarehouse = 2;  // stock cards: SWW + MAGAZYN

// The messages of the sums, in the order of ProductSums.
constexpr const char* kSumTexts[kProductSums] = {
    " NIEZGODNE STANY AKTUALNE         ", " NIEZGODNE STANY MIESIĘCZNE       ", " NIEZGODNE PRZYCHODY MIESIĘCZNE",
    " NIEZGODNE ROZCHODY MIESIĘCZNE",     " NIEZGODNE STANY ROCZNE        ",    " NIEZGODNE PRZYCHODY ROCZNE    ",
    " NIEZGODNE ROZCHODY ROCZNE     "};

// The reverse of sumsOnProduct(). The brace lists fill the members by position, so they depend on
// each period declaring opening, receipts and issues in that order.
void setSums(ProductCard& product, const ProductSums& sums) {
  product.stock = sums[0];
  product.month = {sums[1], sums[2], sums[3]};
  product.year = {sums[4], sums[5], sums[6]};
}

// The fields the walk reads of a product card and of a stock card: the
// index, the goods flag and the seven sums, in the order of ProductSums.
struct ProductSumFields {
  std::string index, goods;
  ProductSums sums{};
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index); f("TOWAR", r.goods);
    f("STANAKT", r.sums[0]); f("STANM_IL", r.sums[1]); f("PRZYM_IL", r.sums[2]); f("ROZM_IL", r.sums[3]);
    f("STANR_IL", r.sums[4]); f("PRZYR_IL", r.sums[5]); f("ROZR_IL", r.sums[6]);
  }
};

// One index of the walk: the product's sums (none without a product) and
// those of its stock cards.
struct IndexSums {
  std::string index;
  std::optional<ProductSums> onProduct;
  ProductSums summed{};
};

// Each record of the table in the order, read through the narrow fields.
template <class Visit>
void eachRecord(table::Table& table, int order, Visit&& visit) {
  // The field positions are looked up once per table and reused for each record.
  const catalogue::RecordMap<ProductSumFields> map(table.layout());
  table.setOrder(order);
  for (table.first(); table.valid(); table.next()) visit(map.read(table));
}

// KAKONTR.
void runProductSumCheck(bool repair) {
  if (repair) {
    // The right and the confirmation come before any table is opened, so a refusal leaves nothing
    // to undo.
    if (!repairAllowed()) return;
    if (!repairConfirmed("Funkcja naliczy wielkości w Kartotece Produktów;wg stanu w Kartotekach Magazynowych;"
                         "i wstawi je do odpowiednich pól w bazie.;Są to pola:;stan na początek roku i m-ca;"
                         "przychody roczne i m-czne;rozchody roczne i m-czne;stan aktualny;WYKONAĆ ?"))
      return;
  }
  WorkMessages messages;
  if (!messages.valid()) {
    tell("Nie otwarto zbioru dla komunikatów; funkcja nie zostanie wykonana");
    return;
  }
  // Two stock cards for the same index and warehouse would both be added to the sums, so
  // duplicates are dealt with before anything is compared.
  if (!checkStockCardDuplicates(repair)) return;
  const ProductSumWalk walk = findProductSumDisagreements();
  if (walk.emptyIndex) {
    tell("Jest pusty indeks, należy go skasować; funkcja kontroli/naprawy nie zostanie wykonana");
    return;
  }
  const std::vector<bool> repaired = repair ? repairProductSums(walk.findings) : std::vector<bool>{};
  std::vector<std::string> lines;
  int found = 0, failures = 0;
  // A repair stopped with Esc lists the indexes it came to.
  const std::size_t handled = repair ? repaired.size() : walk.findings.size();
  for (std::size_t i = 0; i < handled; ++i) {
    const ProductSumFinding& finding = walk.findings[i];
    if (finding.productMissing) {
      // " KC " and six blanks make ten characters, the same as the blanks in the lines below, so
      // both kinds of message start in one column.
      lines.push_back(finding.index + " KC " + std::string(6, ' ') + " BRAK INDEKSU ");
      ++found;
    }
    // A missing product was compared with zeros, so its non-zero sums are listed too. An index
    // with a stock of 5 and no product gives two findings, the missing index and the current
    // stock, and in a repair one failure.
    for (int sum : finding.sums) {
      lines.push_back(finding.index + std::string(10, ' ') + polish(kSumTexts[sum]));
      ++found;
      if (!repair) continue;
      lines.push_back(repaired[i] ? "Poprawiono!" : "Nie poprawiono!");
      if (!repaired[i]) ++failures;
    }
  }
  if (found == 0 && failures == 0) {
    tell("KARTOTEKI POPRAWNE");
    return;
  }
  std::string summary = "Wykazano błędów:" + countText(found, 5);
  if (repair) summary += ";Nie udało się poprawić " + countText(failures, 5) + " kartotek";
  tell(summary);
  const std::size_t indexWidth = walk.findings.empty() ? 0 : walk.findings.front().index.size();
  listFindings(messages, lines, {"Kontrola stanów KC wg KM", catalogue::padded("Indeks", indexWidth + 7) + "Rodzaj niezgodności"});
}

}  // namespace

ProductSums sumsOnProduct(const ProductCard& p) {
  return {p.stock, p.month.opening, p.month.receipts, p.month.issues, p.year.opening, p.year.receipts, p.year.issues};
}

// No cards give seven zeros, so repairing a product without stock cards sets its sums to 0.
ProductSums sumsOfStockCards(std::span<const StockCard> cards) {
  ProductSums sums{};
  for (const StockCard& c : cards) {
    const ProductSums one{c.stock,           c.month.openingQuantity, c.month.receiptQuantity, c.month.issueQuantity,
                          c.year.openingQuantity, c.year.receiptQuantity, c.year.issueQuantity};
    for (int i = 0; i < kProductSums; ++i) sums[i] += one[i];
  }
  return sums;
}

std::vector<int> differingSums(const ProductSums& onProduct, const ProductSums& summed) {
  std::vector<int> differing;
  for (int i = 0; i < kProductSums; ++i)
    if (xbase::xround(onProduct[i], 3) != xbase::xround(summed[i], 3)) differing.push_back(i);
  return differing;
}

ProductSumWalk findProductSumDisagreements() {
  const LiveRecordsOnly live;
  ProductSumWalk walk;
  catalogue::TableUse productsUse(kProductsTable, ""), cardsUse(kStockCardsTable, "");
  if (!productsUse || !cardsUse) return walk;
  // Sums per trimmed index (both tables' widths may differ); the cards are
  // summed as they are read, so memory grows with the products only.
  std::map<std::string, IndexSums> byIndex;
  WalkProgress progress("Proszę czekać - trwa kontrola kartotek  ");
  // Blank indexes sort first in this order, so testing the first goods record is enough to find
  // one.
  bool first = true;
  eachRecord(*productsUse, kByIndex, [&](const ProductSumFields& product) {
    // eachRecord() cannot be stopped from inside, so once a blank index is met the remaining
    // products are read but passed over.
    if (walk.emptyIndex || !(product.goods == "T" || trimmed(product.goods).empty())) return;
    if (first && trimmed(product.index).empty()) {
      walk.emptyIndex = true;
      return;
    }
    first = false;
    progress.show("Indeks:" + product.index);
    IndexSums& entry = byIndex[trimmed(product.index)];
    entry.index = product.index;
    entry.onProduct = product.sums;
  });
  if (walk.emptyIndex) return walk;
  eachRecord(*cardsUse, kByIndexAndWarehouse, [&](const ProductSumFields& card) {
    // The lookup creates an entry when no product had this index; its onProduct stays empty, which
    // is how the loop below recognises a missing product.
    IndexSums& entry = byIndex[trimmed(card.index)];
    entry.index = card.index;
    for (int i = 0; i < kProductSums; ++i) entry.summed[i] += card.sums[i];
  });
  // The map is sorted by trimmed index, so the findings come out in that order, not in the order
  // of the files.
  for (auto& [key, entry] : byIndex) {
    std::vector<int> differing = differingSums(entry.onProduct.value_or(ProductSums{}), entry.summed);
    // The first condition reports a missing product even when its stock cards add up to zeros and
    // no sum differs.
    if (!entry.onProduct || !differing.empty())
      walk.findings.push_back({entry.index, !entry.onProduct, std::move(differing)});
    // Stopping keeps the findings made so far, and the caller goes on with them.
    if (stopRequested()) break;
  }
  return walk;
}

std::vector<bool> repairProductSums(std::span<const ProductSumFinding> findings) {
  std::vector<bool> repaired;
  for (const ProductSumFinding& finding : findings) {
    // The stop key is asked about only after the first finding, so a list that is not empty gives
    // at least one result. A stop makes the result shorter than the findings, and the caller takes
    // its length as the number handled.
    if (!repaired.empty() && stopRequested()) break;
    const std::string index = trimmed(finding.index);
    // The stock cards are added up inside the unit, so postings made since the walk are included.
    // The seven sums are all written, not just those the finding names; a missing product gives
    // false without opening a unit.
    repaired.push_back(!finding.productMissing && changeProductInUnit(index, [&](ProductCard& product, CardStore& store) {
      setSums(product, sumsOfStockCards(store.stockCardsOf(index)));
      return true;
    }));
  }
  return repaired;
}

void registerProductSumCheckFunctions(xbase::FunctionTable& table) {
  table.add("KAKONTR", [](xbase::Args& a) {
    runProductSumCheck(repairMode(a[0]));
    return xbase::Value(true);
  }, xbase::Reach::Program);
}

}  // namespace gm::cards
