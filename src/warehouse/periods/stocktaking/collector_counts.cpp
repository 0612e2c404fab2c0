#include "warehouse/periods/stocktaking/collector_counts.h"

#include <cstdio>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/register_run.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/numbers.h"
#include "warehouse/cards/card_removal.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/documents/collector_file.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/periods/stocktaking/period_form.h"
#include "warehouse/periods/stocktaking/stocktaking_records.h"

namespace gm::stocktaking {

namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

}  // namespace

namespace {

void loadFromCollector() {
  if (documents::switchOn("PARFIFO")) return;
  table::Table* rows = catalogue::openedTable(kCountRowsTable);
  if (rows == nullptr || !rows->valid()) return;
  const CountRow current = catalogue::RecordMap<CountRow>(rows->layout()).read(*rows);
  const int answer = askUser(polish("Czy sumować stany z pliku inwentaryzacji?"), {"Tak", "Nie"});
  if (answer == 0) return;
  const std::optional<documents::CollectorFile> file = documents::chosenCollectorFile(".txt");
  if (!file) return;
  const CollectorCounts counts =
      loadCollectorCounts(documents::collectorRecords(file->text), current.number + current.unit + current.warehouse, answer == 1);
  documents::markCollectorFileRead(*file);
  char summary[64];
  std::snprintf(summary, sizeof summary, "Odczytano:%5d pozycji;Brak:%5d", counts.read,
                static_cast<int>(counts.missing.size()));
  std::string message = summary;
  if (!counts.missing.empty()) {
    message += ";Nie dopisano:;";
    for (const std::string& barcode : counts.missing) message += barcode + ";";
  }
  if (!counts.skipped.empty()) {
    message += polish(";Nie zapisano (brak pozycji lub zajęta):;");
    for (const std::string& barcode : counts.skipped) message += barcode + ";";
  }
  askUser(message);
  if (screen::RegisterRun* run = screen::currentRegister()) run->refresh();
}

}  // namespace

std::optional<std::string> indexOfBarcode(const std::string& barcode) {
  if (barcode.empty()) return std::nullopt;
  const table::SavedAreaState kept(areas());
  catalogue::TableUse barcodes(cards::kBarcodesTable, "");
  if (!barcodes) return std::nullopt;
  barcodes->setOrder(2);
  if (!barcodes->seek(Value(barcode), false, false) || barcodes->deleted()) return std::nullopt;
  if (trimmed(cards::fieldText(*barcodes, "KODPASKOWY")) != barcode) return std::nullopt;
  return cards::fieldText(*barcodes, "SWW");
}

CollectorCounts loadCollectorCounts(const std::vector<std::vector<std::string>>& records, const std::string& rowsKey,
                                    bool add) {
  CollectorCounts result;
  const table::SavedAreaState kept(areas());
  table::Table* rows = catalogue::openedTable(kCountRowsTable);
  if (rows == nullptr) return result;
  const int order = rows->order();
  const std::uint32_t at = rows->recno();
  rows->setOrder(1);
  const catalogue::RecordMap<CountRow> map(rows->layout());
  for (const std::vector<std::string>& fields : records) {
    ++result.read;
    const std::optional<std::string> index = indexOfBarcode(fields.empty() ? std::string() : fields[0]);
    if (!index) {
      result.missing.push_back(fields.empty() ? std::string() : fields[0]);
      continue;
    }
    areas().select(rows->area());
    if (!rows->seek(Value(rowsKey + *index), false, false) || rows->deleted() ||
        !catalogue::lockCurrentRecord(false, true, true)) {
      result.skipped.push_back(fields[0]);
      continue;
    }
    CountRow row = map.read(*rows);
    const double quantity = fields.size() > 1 ? xbase::parseNumber(fields[1]).value : 0;
    row.counted = add ? row.counted + quantity : quantity;
    map.write(*rows, row);
    rows->flush();
    rows->unlockRecord(rows->recno());
  }
  rows->setOrder(order);
  rows->goTo(at);
  return result;
}

void registerCollectorCounts(xbase::FunctionTable& table) {
  table.add("POBIERZIW", [](xbase::Args&) {
    loadFromCollector();
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::stocktaking
