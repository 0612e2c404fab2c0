#include "warehouse/documents/exchange_ini/collector_positions.h"

#include <map>
#include <optional>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/register_run.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/numbers.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/collector_file.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/register_keys_off.h"
#include "warehouse/documents/exchange_ini/imported_products.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/tools/position_edit.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using xbase::Value;

double numberField(const std::vector<std::string>& fields, std::size_t n) {
  return n < fields.size() ? xbase::parseNumber(fields[n]).value : 0;
}

// The unit of each index the lines name, the product file's card asked
// for where it lacks one ("Dopisz indeks" runs the product form, and the
// line is written even when the form is left); none for an index whose
// lines are passed over. Asked before the document is held.
std::map<std::string, std::optional<std::string>> unitsOfLines(const std::vector<std::vector<std::string>>& records) {
  std::map<std::string, std::optional<std::string>> units;
  for (const std::vector<std::string>& fields : records) {
    if (fields.size() < 2 || units.contains(fields[0])) continue;
    const auto unitOfCard = [&] {
      cards::CardStore store(false);
      const auto product = store.valid() ? store.findProduct(fields[0]) : std::nullopt;
      return product ? std::optional(product->record.unitOfMeasure) : std::nullopt;
    };
    std::optional<std::string> unit = unitOfCard();
    if (!unit && catalogue::ask(polish("Brak indeksu ") + fields[0] + polish(" w Kartotece"),
                                {polish("Dopisz indeks"), polish("Pomiń pozycję")}) == 1) {
      NewProduct product;
      product.index = fields[0];
      addProductCard(product);
      unit = unitOfCard().value_or(std::string());
    }
    units.emplace(fields[0], unit);
  }
  return units;
}

void addFromCollector() {
  table::Table* headers = headerTable(SetSide::Browsed);
  if (console::currentConsole() == nullptr || headers == nullptr || headers->eof() ||
      browsedSet() != DocumentSet::Working)
    return;
  const RegisterKeysOff keysOff;
  const DocumentHeader header = currentRecord<DocumentHeader>(*headers);
  const std::optional<CollectorFile> file = chosenCollectorFile(".txt");
  if (!file) return;
  const std::vector<std::vector<std::string>> records = collectorRecords(file->text);
  const std::map<std::string, std::optional<std::string>> units = unitsOfLines(records);
  PositionEdit edit(DocumentSet::Working);
  if (!edit.valid()) return;
  const auto held = edit.tables().positionsOf(DocumentSet::Working, header.key);
  const int last = held.empty() ? 0 : static_cast<int>(xbase::parseNumber(held.back().record.position).value);
  const auto unitOf = [&units](const std::string& index) -> std::optional<std::string> {
    const auto found = units.find(index);
    return found == units.end() ? std::nullopt : found->second;
  };
  const CollectorPositions made = collectorPositions(header, records, last + 1, unitOf);
  for (DocumentPosition p : made.positions) {
    p.lastUser = userNumber();
    edit.positions().append(p);
  }
  if (!edit.commit()) {
    catalogue::ask(polish("Nie dopisano pozycji"), {});
  } else {
    markCollectorFileRead(*file);
    if (made.skipped > 0) catalogue::ask(polish("Pominięto pozycji: ") + std::to_string(made.skipped), {});
  }
  if (screen::RegisterRun* run = screen::currentRegister()) run->refresh();
}

}  // namespace

CollectorPositions collectorPositions(const DocumentHeader& header, const std::vector<std::vector<std::string>>& records,
                                      int firstNumber,
                                      const std::function<std::optional<std::string>(const std::string&)>& unitOf) {
  CollectorPositions made;
  int number = firstNumber;
  for (const std::vector<std::string>& fields : records) {
    const std::optional<std::string> unit = fields.size() < 2 ? std::nullopt : unitOf(fields[0]);
    if (!unit) {
      ++made.skipped;
      continue;
    }
    DocumentPosition p;
    p.key = header.key;
    p.date = header.date;
    p.position = positionNumber(number++);
    p.index = fields[0];
    p.barcode = fields[0];
    p.quantity = numberField(fields, 1);
    p.salePrice = numberField(fields, 2);
    p.price = numberField(fields, 3);
    p.entryUnit = *unit;
    p.unitFactor = 1;
    made.positions.push_back(std::move(p));
  }
  return made;
}

void registerCollectorPositions(xbase::FunctionTable& table) {
  table.add("DOPPOZTXT", [](xbase::Args&) {
    addFromCollector();
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::documents
