#include "warehouse/documents/exchange_ini/collector_positions.h"

#include <optional>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/register_run.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/numbers.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/register_keys_off.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/tools/position_edit.h"
#include "warehouse/periods/stocktaking/collector_counts.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using xbase::Value;

double numberField(const std::vector<std::string>& fields, std::size_t n) {
  return n < fields.size() ? xbase::parseNumber(fields[n]).value : 0;
}

void addFromCollector() {
  table::Table* headers = headerTable(SetSide::Browsed);
  if (console::currentConsole() == nullptr || headers == nullptr || headers->eof() ||
      browsedSet() != DocumentSet::Working)
    return;
  const RegisterKeysOff keysOff;
  const DocumentHeader header = currentRecord<DocumentHeader>(*headers);
  const std::optional<std::string> text = stocktaking::chosenCollectorText();
  if (!text) return;
  PositionEdit edit(DocumentSet::Working);
  if (!edit.valid()) return;
  const auto held = edit.tables().positionsOf(DocumentSet::Working, header.key);
  const int last = held.empty() ? 0 : static_cast<int>(xbase::parseNumber(held.back().record.position).value);
  const auto unitOf = [&edit](const std::string& index) -> std::optional<std::string> {
    if (const auto product = edit.tables().cards().findProduct(index)) return product->record.unitOfMeasure;
    const int answer = catalogue::ask(polish("Brak indeksu ") + index + polish(" w Kartotece"),
                                      {polish("Dopisz indeks"), polish("Pomiń pozycję")});
    if (answer == 1) return std::string();
    return std::nullopt;
  };
  const CollectorPositions made =
      collectorPositions(header, stocktaking::collectorRecords(*text), last + 1, unitOf);
  for (DocumentPosition p : made.positions) {
    p.lastUser = userNumber();
    edit.positions().append(p);
  }
  if (!edit.commit()) catalogue::ask(polish("Nie dopisano pozycji"), {});
  else if (made.skipped > 0)
    catalogue::ask(polish("Pominięto pozycji: ") + std::to_string(made.skipped), {});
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
