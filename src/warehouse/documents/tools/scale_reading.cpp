/*
 * Turns the scale's weight file into the quantity and remark of the position being entered.
 * readScale leads the way: the raw bytes are cleaned and summed to the gross weight, chooseTare
 * adds up the packaging of a chosen receipt, and netQuantity subtracts one from the other. The
 * entry buffers are filled and the file renamed after all of this has succeeded, so each earlier
 * exit leaves both as they were and the reading can be taken again. The cleaning, summing, remark
 * and subtraction use neither tables nor console.
 */
#include "warehouse/documents/tools/scale_reading.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/host_path.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/form_reader.h"
#include "platform/native/file.h"
#include "platform/native/file_names.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/entry_form.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

constexpr std::size_t kReadingBytes = 128;
constexpr int kByKey = 1;

// Rounded to a whole number for display, without the padding of the format: 1250.4 gives "1250".
std::string wholeNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%10.0f", value);
  return trimmed(text);
}

std::string scaleDirectory() {
  const std::string configured = trimmedValue("WAGAKAT");
  std::string directory = catalogue::hostPath(configured.empty() ? "o:\\home\\waga\\" : configured);
  // Checked after the conversion to a host path; without the closing slash the file name would run
  // into the directory's name.
  if (!directory.empty() && directory.back() != '/') directory += '/';
  return directory;
}

// The first bytes of the weight file; none when it cannot be read.
std::optional<std::string> readWeightFile(const std::string& path) {
  native::File file;
  if (!native::File::open(path, native::File::Access::ReadOnly, native::File::Share::Shared, file).ok())
    return std::nullopt;
  std::string bytes(kReadingBytes, '\0');
  std::size_t got = 0;
  if (!file.readAt(0, bytes.data(), bytes.size(), got).ok()) return std::nullopt;
  // Cut to the bytes actually read, otherwise a short file would carry the zero filling into the
  // text.
  bytes.resize(got);
  return bytes;
}

// A backup name of the reading no earlier reading holds: MMDDHHMM.bak,
// then MMDDHHMM_1.bak ...
std::string backupName(const std::string& directory) {
  const xbase::LocalNow now = xbase::localNow();
  char stem[16];
  // Two digits each keep the stem at eight characters: 5 March, 14:07 gives "03051407".
  std::snprintf(stem, sizeof stem, "%02d%02d%02d%02d", now.date.month() % 100, now.date.day() % 100, now.hour % 100,
                now.minute % 100);
  const std::string base(stem);
  std::string name = directory + base + ".bak";
  // The plain name is tried first; a second reading in the same minute gets _1, a third _2.
  for (int n = 1; native::fileExists(name); ++n) name = directory + base + "_" + std::to_string(n) + ".bak";
  return name;
}

// The packaging warehouse of the document's warehouse (MAGOP).
std::string packagingWarehouse(const std::string& warehouse) {
  const std::optional<FoundWarehouse> found = findWarehouse(warehouse);
  return found ? found->record.packaging : std::string();
}

// WAGA of the product card.
double productWeight(const std::string& index) {
  catalogue::TableUse use(cards::kProductsTable, "");
  if (!use || use->layout().find("WAGA") < 0) return 0;
  // The seek below searches by the selected order, so the order has to be set first.
  use->setOrder(1);
  if (!use->seek(Value(index), false, false)) return 0;
  return use->field(use->layout().find("WAGA")).numOr(0);
}

struct Tare {
  double weight = 0;
  std::string receipt;  // the document's number, "" for none
};

// The tare from a packaging receipt of the supplier; none when abandoned.
std::optional<Tare> chooseTare(console::Console& console, const std::string& warehouse, const std::string& supplier) {
  const SetTables working = tablesOf(DocumentSet::Working);
  catalogue::TableUse headers(working.headers, ""), positions(working.positions, "");
  if (!headers || !positions) return std::nullopt;
  catalogue::TableRecords<DocumentHeader> headerRows(*headers);
  std::vector<DocumentHeader> receipts;
  // Working packaging receipts of kind PZ with sign "+" in the given warehouse; the supplier is
  // compared exactly, without trimming either side.
  for (const auto& held : headerRows.every(kByKey, kindKey("M", warehouse, "PZ", "+")))
    if (held.record.contractor == supplier) receipts.push_back(held.record);
  // Without a receipt the user may go on: the tare is then 0 with an empty receipt number, which
  // makes readingRemark leave out the document part.
  if (receipts.empty()) {
    const int answer = screen::buttonDialog(console, polish("Brak PZ z opakowaniami"),
                                            {{"Dalej", true, 1}, {"Rezygnacja", true, 2}}, 1, {});
    if (answer != 1) return std::nullopt;
    return Tare{};
  }
  std::vector<screen::DialogItem> items;
  // Items are numbered from 1 in the order of the receipts, so the answer less one is the index
  // into them; 0 or less means nothing was chosen.
  for (const DocumentHeader& h : receipts)
    items.push_back({h.key.kind + h.key.sign + " " + h.key.number, true, static_cast<int>(items.size() + 1)});
  const int chosen = screen::listDialog(console,
                                        polish("Dokumenty z opakowaniami; z magazynu ") + warehouse +
                                            polish(" dla klienta ") + trimmed(supplier),
                                        items, 1, {});
  if (chosen <= 0) return std::nullopt;
  const DocumentHeader& receipt = receipts[static_cast<std::size_t>(chosen - 1)];
  catalogue::TableRecords<DocumentPosition> positionRows(*positions);
  Tare tare{0, trimmed(receipt.key.number)};
  // Unit weight times quantity for each position: 3 pieces of 500 add 1500. The weights on the
  // cards must be in the scale's unit, since nothing is converted before the subtraction.
  for (const auto& held : positionRows.every(kByKey, receipt.key.text()))
    tare.weight += productWeight(held.record.index) * held.record.quantity;
  return tare;
}

// WEKAS: the quantity and the remark of the position being entered.
void readScale(std::string_view remarkVariable, std::string_view quantityVariable) {
  console::Console* console = console::currentConsole();
  if (!console) return;
  const std::string directory = scaleDirectory();
  const std::string file = directory + "waga.txt";
  const std::optional<std::string> raw = readWeightFile(file);
  // A missing or unreadable file ends the call without a message and leaves the entered values
  // alone.
  if (!raw) return;
  const double gross = readingSum(cleanedReading(*raw));
  const std::string warehouse = packagingWarehouse(textValue("R_MAGAZYN"));
  const std::optional<Tare> tare = chooseTare(*console, warehouseNumberOf("M" + warehouse), textValue("R_OPIS"));
  if (!tare) return;
  const std::optional<double> net = netQuantity(gross, tare->weight);
  // A refused reading changes neither buffer and keeps its file name, so it can be tried with
  // another receipt.
  if (!net) {
    catalogue::ask(polish("Waga brutto mniejsza od wagi opakowań"), {});
    return;
  }
  putBuffer(remarkVariable, Value(readingRemark(gross, tare->weight, warehouse, tare->receipt)));
  putBuffer(quantityVariable, Value(*net));
  // Comes last, because from here on the reading is no longer found under waga.txt.
  native::renameEntry(file, backupName(directory));
}

}  // namespace

// Carriage return and line feed each become a blank: "1250g\r\n730g\r\n" gives "1250  730" with
// two blanks. Every lower-case g goes, wherever it stands.
std::string cleanedReading(std::string_view raw) {
  std::string text;
  for (const char c : raw) {
    if (c == 'g') continue;
    text += (c == '\r' || c == '\n') ? ' ' : c;
  }
  return trimmed(text);
}

double readingSum(std::string_view cleaned) {
  double sum = 0;
  const std::string text(cleaned);
  // The copy supplies the closing zero that strtod and the loop rely on; a string_view does not
  // guarantee one.
  const char* at = text.c_str();
  while (*at != '\0') {
    char* end = nullptr;
    const double value = std::strtod(at, &end);
    // No number starts here, so one character is skipped; this keeps the loop moving over stray
    // text and trailing blanks. "1250  730" sums to 1980, and so does "1250 x 730".
    if (end == at) {
      ++at;
      continue;
    }
    sum += value;
    at = end;
  }
  return sum;
}

// Gross 1980 and tare 150 with warehouse "OP" and receipt "12" give "Brutto:1980 Opak:150
// OPPZ+12". The weights are rounded here, while the quantity is not.
std::string readingRemark(double gross, double tare, std::string_view packagingWarehouse, std::string_view receipt) {
  std::string remark = "Brutto:" + wholeNumber(gross) + " Opak:" + wholeNumber(tare);
  if (!receipt.empty()) remark += " " + std::string(packagingWarehouse) + "PZ+" + std::string(receipt);
  return remark;
}

std::optional<double> netQuantity(double gross, double tare) {
  // Equal weights are accepted and give 0; 1980 and 150 give 1830, 100 and 150 give none.
  if (gross - tare < 0) return std::nullopt;
  return gross - tare;
}

void registerScaleFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  table.add("WEKAS", [](Args& a) {
    const auto name = [&a](std::size_t i, const char* otherwise) {
      // An argument that is missing, empty or not text falls back to the default variable name.
      return a[i].isText() && !a[i].str().empty() ? std::string(a[i].str()) : std::string(otherwise);
    };
    // The names are temporaries that last until the call returns; readScale must not keep its
    // views of them.
    readScale(name(0, "R_UWAGIP"), name(1, "R_ILOSC"));
    return Value();
  }, xbase::Reach::Program);
  // An argument that is not text is read as empty, giving "" here and 0 from WAGSUM.
  table.add("CZYSC", [](Args& a) { return Value(cleanedReading(a[0].strOr(""))); }, xbase::Reach::Expressions);
  table.add("WAGSUM", [](Args& a) { return Value(readingSum(a[0].strOr(""))); }, xbase::Reach::Expressions);
}

}  // namespace gm::documents
