/*
 * Turns the records of a collector file into new positions of the working document under the
 * register's cursor. collectorPositions sorts each record into taken, refused or passed over,
 * getting units through a callback, for which addFromCollector supplies LineUnits. What is taken
 * must then pass the field-fit check before a PositionEdit is opened, and only there do the
 * positions get their final numbers and go in. The file is marked as read after a successful
 * commit, and the user then hears of skipped and refused lines.
 */
#include "warehouse/documents/exchange_ini/collector_positions.h"

#include <functional>
#include <map>
#include <optional>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_files.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/register_run.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/whole_number.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/entry_limits.h"
#include "warehouse/documents/register_keys_off.h"
#include "warehouse/documents/exchange_ini/import_checks.h"
#include "warehouse/documents/exchange_ini/imported_products.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/tools/position_edit.h"
#include "warehouse/periods/stocktaking/collector_counts.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using xbase::Value;

// A price field: left out or empty reads as 0.
std::optional<double> priceField(const std::vector<std::string>& fields, std::size_t n) {
  // Text that cannot be read as a number gives no value, which keeps it apart from a price of 0
  // and lets the caller refuse the line.
  return n < fields.size() && !fields[n].empty() ? xbase::parseWholeNumber(fields[n]) : std::optional<double>(0);
}

// The unit of each index asked once, when a line of it is first taken:
// the product file's card, or, where it lacks one, the product form
// ("Dopisz indeks" runs it, and the line is written even when the form is
// left); none for an index whose lines are passed over.
class LineUnits {
 public:
  std::optional<std::string> operator()(const std::string& index) {
    // A stored empty optional is an answer too: the user chose to pass the index over, so its
    // later lines are skipped without a second question.
    if (const auto known = units_.find(index); known != units_.end()) return known->second;
    std::optional<std::string> unit = unitOfCard(index);
    if (!unit && catalogue::ask(polish("Brak indeksu ") + index + polish(" w Kartotece"),
                                {polish("Dopisz indeks"), polish("Pomiń pozycję")}) == 1) {
      NewProduct product;
      product.index = index;
      addProductCard(product);
      // The unit is read back from the card, as the form may have been left without saving one. An
      // empty string is still a value here, so the line is taken; only an empty optional makes it
      // skipped.
      unit = unitOfCard(index).value_or(std::string());
    }
    return units_.emplace(index, unit).first->second;
  }

 private:
  static std::optional<std::string> unitOfCard(const std::string& index) {
    cards::CardStore store(false);
    const auto product = store.valid() ? store.findProduct(index) : std::nullopt;
    return product ? std::optional(product->record.unitOfMeasure) : std::nullopt;
  }
  std::map<std::string, std::optional<std::string>> units_;
};

void addFromCollector() {
  table::Table* headers = headerTable(SetSide::Browsed);
  // Without a console, a current header or the working set on show, the command ends without a
  // message.
  if (console::currentConsole() == nullptr || headers == nullptr || headers->eof() ||
      browsedSet() != DocumentSet::Working)
    return;
  const RegisterKeysOff keysOff;
  const DocumentHeader header = currentRecord<DocumentHeader>(*headers);
  const std::optional<stocktaking::CollectorFile> file = stocktaking::chosenCollectorFile();
  if (!file) return;
  const std::vector<std::vector<std::string>> records = stocktaking::collectorRecords(file->text);
  // Every question is answered and every line checked before the
  // document is held; the positions are numbered once it is.
  LineUnits units;
  // std::ref makes the callback use this very object instead of a copy. The numbers counted from 1
  // here are provisional and are replaced below.
  CollectorPositions made = collectorPositions(header, records, 1, std::ref(units));
  std::vector<DocumentPosition> fitting;
  for (std::size_t i = 0; i < made.positions.size(); ++i) {
    // `lines` runs parallel to `positions`, so index i finds the line to quote. These refusals
    // come after those collectorPositions has already listed.
    if (const std::optional<std::string> refusal = positionFitRefusal(made.positions[i]))
      made.refused.push_back(refusedLine(made.lines[i], *refusal));
    else
      fitting.push_back(made.positions[i]);
  }
  PositionEdit edit(DocumentSet::Working);
  if (!edit.valid()) return;
  const auto held = edit.tables().positionsOf(DocumentSet::Working, header.key);
  // Read through the open edit, the last position sets the start: after 12 the new ones go on from
  // 13, and an empty document starts at 1.
  int next = held.empty() ? 1 : static_cast<int>(xbase::parseNumber(held.back().record.position).value) + 1;
  for (DocumentPosition& p : fitting) {
    // Numbering only what fits leaves no gaps: of three positions starting at 13, with the second
    // refused, the others become 13 and 14.
    p.position = positionNumber(next++);
    p.lastUser = userNumber();
    edit.positions().append(p);
  }
  if (!edit.commit()) {
    catalogue::ask(polish("Nie dopisano pozycji"), {});
  } else {
    // Comes only after the commit, so a failed write leaves the file unmarked.
    stocktaking::markCollectorFileRead(*file);
    if (made.skipped > 0) catalogue::ask(polish("Pominięto pozycji: ") + std::to_string(made.skipped), {});
    if (!made.refused.empty()) {
      std::string listed = polish("Nie dopisano wierszy:");
      for (const std::string& line : made.refused) listed += ";" + line;
      catalogue::ask(listed, {});
    }
  }
  // Runs after a failed commit as well, but not after the early returns above.
  if (screen::RegisterRun* run = screen::currentRegister()) run->refresh();
}

}  // namespace

std::string refusedLine(const std::vector<std::string>& fields, const std::string& reason) {
  return catalogue::joinedValues(fields) + " - " + reason;
}

CollectorPositions collectorPositions(const DocumentHeader& header, const std::vector<std::vector<std::string>>& records,
                                      int firstNumber,
                                      const std::function<std::optional<std::string>(const std::string&)>& unitOf) {
  CollectorPositions made;
  // An empty sign counts as a blank, which for MM means that quantities must be above 0. The last
  // argument is false because the positions go to the working set.
  const bool positiveOnly = positiveQuantityOnly(kindFromCode(header.key.kind),
                                                 header.key.sign.empty() ? ' ' : header.key.sign[0], false);
  int number = firstNumber;
  for (const std::vector<std::string>& fields : records) {
    const auto refuse = [&](const std::string& reason) { made.refused.push_back(refusedLine(fields, reason)); };
    if (fields.size() < 2 || fields[0].empty()) {
      refuse(polish("brak indeksu lub ilości"));
      continue;
    }
    const std::optional<double> quantity = xbase::parseWholeNumber(fields[1]);
    const std::optional<double> sale = priceField(fields, 2), purchase = priceField(fields, 3);
    // The first reason found wins, as each later test runs only while there is none. This order
    // also protects the dereferences below, which are reached only when the quantity and both
    // prices hold values.
    std::optional<std::string> refusal = indexRefusal(fields[0]);
    if (!refusal && !quantity) refusal = polish("ilość nie jest liczbą");
    if (!refusal && (!sale || !purchase)) refusal = polish("cena nie jest liczbą");
    // The purchase price goes before the sale price here, the reverse of their order in the line,
    // because PositionNumbers has `price` ahead of `salePrice`.
    if (!refusal) refusal = positionNumbersRefusal({*quantity, *purchase, *sale, positiveOnly, quantityDecimals()});
    if (refusal) {
      refuse(*refusal);
      continue;
    }
    // The callback may put a question to the user, so it comes after the checks: nobody is asked
    // about an index whose line is refused anyway.
    const std::optional<std::string> unit = unitOf(fields[0]);
    if (!unit) {
      ++made.skipped;
      continue;
    }
    DocumentPosition p;
    p.key = header.key;
    p.date = header.date;
    // The number moves on only for a line that is taken: of four records from 1, with the second
    // refused and the third passed over, the first and fourth get 1 and 2.
    p.position = positionNumber(number++);
    p.index = fields[0];
    p.barcode = fields[0];
    p.quantity = *quantity;
    p.salePrice = *sale;
    p.price = *purchase;
    p.entryUnit = *unit;
    // The entry unit is the card's own unit, so the quantity needs no conversion.
    p.unitFactor = 1;
    made.positions.push_back(std::move(p));
    // Must grow together with `positions`, since the caller pairs the two by index.
    made.lines.push_back(fields);
  }
  return made;
}

void registerCollectorPositions(xbase::FunctionTable& table) {
  // The result is an empty value whatever happened; the outcome reaches the user only through the
  // dialogs.
  table.add("DOPPOZTXT", [](xbase::Args&) {
    addFromCollector();
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::documents
