/*
 * Brings counted quantities from a text file into the count rows of one stocktaking and warehouse.
 * The row the register stands on supplies the key prefix; the chosen file is split into records,
 * and each barcode is turned into an index that completes the key. A row is locked, read, checked
 * and written one line at a time, so a bad line does not stop the others. What could not be loaded
 * is gathered by reason and shown in one message, after the file has been renamed. The register's
 * order and record are put back at the end.
 */
#include "warehouse/periods/stocktaking/collector_counts.h"

#include <cstdio>
#include <filesystem>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/host_path.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/paths.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_files.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/register_run.h"
#include "platform/native/file_names.h"
#include "platform/native/os_error.h"
#include "platform/native/posix_file.h"
#include "platform/native/print_file.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/whole_number.h"
#include "warehouse/cards/card_removal.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/periods/stocktaking/count_rules.h"
#include "warehouse/periods/stocktaking/period_form.h"
#include "warehouse/periods/stocktaking/stocktaking_records.h"

namespace gm::stocktaking {

namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

// The places of the counted stock.
int countedDecimals(const table::Table& rows) {
  // Three places are assumed when the layout has no such field.
  const int field = rows.layout().find("STANFAKT");
  return field < 0 ? 3 : rows.layout().field(field).decimals;
}

}  // namespace

std::optional<CollectorFile> chosenCollectorFile() {
  console::Console* console = console::currentConsole();
  const std::string typed = documents::textValue("MEMTXTWE");
  if (console == nullptr || !catalogue::directoryExistsOrSay(typed)) return std::nullopt;
  // An empty import directory means the current one.
  const std::string directory = catalogue::hostPath(trimmed(typed).empty() ? "." : catalogue::pathSlash(typed));
  const std::vector<native::DirectoryFile> files = native::listFiles(directory, "*.txt");
  if (files.empty()) return std::nullopt;
  std::vector<screen::DialogItem> items;
  // The items are numbered from 1 in the order of the files, which is why the choice less one
  // finds the file again below.
  for (const native::DirectoryFile& f : files) items.push_back({f.name, true, static_cast<int>(items.size()) + 1});
  const int chosen = screen::listDialog(*console, polish("Wybierz zbiór z kolektora"), items, 1, {});
  if (chosen <= 0) return std::nullopt;
  const std::filesystem::path path = std::filesystem::path(directory) / files[static_cast<std::size_t>(chosen - 1)].name;
  CollectorFile file{path.string(), {}};
  // A file that cannot be read ends like a choice that was left: nothing is loaded and nothing is
  // renamed.
  if (native::readWholeFile(path, file.text) != native::kOsOk) return std::nullopt;
  return file;
}

void markCollectorFileRead(const CollectorFile& file) {
  // For example "stan.txt" becomes "stan.tx1", which the "*.txt" listing no longer matches.
  native::renameEntry(file.path, std::filesystem::path(file.path).replace_extension(".tx1").string());
}

namespace {

void loadFromCollector() {
  if (documents::switchOn("PARFIFO")) return;
  table::Table* rows = catalogue::openedTable(kCountRowsTable);
  if (rows == nullptr || !rows->valid()) return;
  // The current row decides which stocktaking, unit and warehouse the whole file is loaded into.
  const CountRow current = catalogue::RecordMap<CountRow>(rows->layout()).read(*rows);
  // Answer 1 adds the quantities to the counts, 2 replaces the counts, and 0 leaves before a file
  // is chosen.
  const int answer = askUser(polish("Czy sumować stany z pliku inwentaryzacji?"), {"Tak", "Nie"});
  if (answer == 0) return;
  const std::optional<CollectorFile> file = chosenCollectorFile();
  if (!file) return;
  const CollectorCounts counts =
      loadCollectorCounts(collectorRecords(file->text), current.number + current.unit + current.warehouse, answer == 1);
  markCollectorFileRead(*file);
  // The fixed text takes 24 characters and each number at most 11, so 46 and the closing zero fit.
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
  if (!counts.refused.empty()) {
    message += polish(";Błędne wiersze (pominięte):;");
    for (const std::string& line : counts.refused) message += line + ";";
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
  // A seek may stop at a longer barcode that merely begins with the one sought, such as "5901" for
  // "590", so the whole field is compared.
  if (trimmed(cards::fieldText(*barcodes, "KODPASKOWY")) != barcode) return std::nullopt;
  // Returned without trimming, because the caller appends it to the row key.
  return cards::fieldText(*barcodes, "SWW");
}

std::vector<std::vector<std::string>> collectorRecords(std::string_view text) {
  std::vector<std::vector<std::string>> records;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    // The last line may lack a line feed; it then runs to the end of the text, and the next start
    // lies past it, which ends the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(from, end - from));
    from = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string whole = trimmed(line);
    if (whole.empty()) continue;
    std::vector<std::string> fields;
    std::size_t start = 0;
    // The way out is the break after the last field, so a line without a comma still gives one
    // field and a closing comma gives an empty one: "123,4," becomes "123", "4" and "".
    for (std::size_t comma = whole.find(','); ; comma = whole.find(',', start)) {
      fields.push_back(trimmed(whole.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    if (whole.back() == '\t') fields.emplace_back();
    records.push_back(std::move(fields));
  }
  return records;
}

CollectorCounts loadCollectorCounts(const std::vector<std::vector<std::string>>& records, const std::string& rowsKey,
                                    bool add) {
  CollectorCounts result;
  const table::SavedAreaState kept(areas());
  table::Table* rows = catalogue::openedTable(kCountRowsTable);
  if (rows == nullptr) return result;
  // The register browses this same table, so its order and record are kept here and restored after
  // the loop.
  const int order = rows->order();
  const std::uint32_t at = rows->recno();
  rows->setOrder(1);
  const catalogue::RecordMap<CountRow> map(rows->layout());
  const int decimals = countedDecimals(*rows);
  const int amountDecimals = static_cast<int>(documents::numberValue("A_ROU", 2));
  for (const std::vector<std::string>& fields : records) {
    ++result.read;
    const auto refuse = [&](const std::string& reason) { result.refused.push_back(catalogue::joinedValues(fields) + " - " + reason); };
    // A record needs a barcode and a second field that parses as a number; fields after the second
    // are ignored, so "123,4,9" counts 4.
    const std::optional<double> quantity =
        fields.size() < 2 || fields[0].empty() ? std::nullopt : xbase::parseWholeNumber(fields[1]);
    if (!quantity) {
      refuse(polish("wiersz nie jest kodem i ilością"));
      continue;
    }
    const std::optional<std::string> index = indexOfBarcode(fields[0]);
    if (!index) {
      result.missing.push_back(fields[0]);
      continue;
    }
    // The lock works on the current work area, so the count rows are selected again for each line.
    areas().select(rows->area());
    // The row is locked before it is read below, so the count being added to cannot be changed by
    // another user in between.
    if (!rows->seek(Value(rowsKey + *index), false, false) || rows->deleted() ||
        !catalogue::lockCurrentRecord(false, true, true)) {
      result.skipped.push_back(fields[0]);
      continue;
    }
    CountRow row = map.read(*rows);
    // With a count of 5 and two lines of 3 and 4 for the same barcode, adding ends at 12 and
    // replacing at 4, the last line.
    row.counted = add ? row.counted + *quantity : *quantity;
    // The checks apply to the resulting count, not to the line's quantity, so a small quantity can
    // be refused when the sum is too large. The first problem found is the one reported.
    std::optional<std::string> problem = countedQuantityProblem(row.counted, decimals);
    if (!problem) problem = countedValueProblem(row.counted, row.price, amountDecimals);
    if (!problem && map.overflow(row)) problem = polish("Zbyt duża ilość");
    if (!problem) {
      map.write(*rows, row);
      rows->flush();
    }
    // Reached whether or not the row was written, so a refused line leaves no lock behind; a
    // written row has been flushed by then.
    rows->unlockRecord(rows->recno());
    if (problem) refuse(*problem);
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
