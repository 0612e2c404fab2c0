#include "warehouse/documents/printing/document_print.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/host_path.h"
#include "library/catalogue/status_line.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/forms/form_choice.h"
#include "library/output/forms/form_files.h"
#include "library/output/output_path.h"
#include "library/output/printer_list.h"
#include "library/screen/alert.h"
#include "library/screen/form_reader.h"
#include "library/screen/register_run.h"
#include "platform/console/console.h"
#include "platform/console/get.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/documents/customer_checks.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/record_change.h"
#include "warehouse/documents/register_keys_off.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"
#include "warehouse/documents/printing/attachment.h"
#include "warehouse/documents/printing/document_form.h"
#include "warehouse/documents/printing/document_values.h"
#include "warehouse/documents/printing/price_columns.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using output::forms::FormMode;
using xbase::Value;

// The number of copies, kept for the session.
struct PrintCopies {
  explicit PrintCopies(xbase::Context&) {}
  int copies = 0;
};

int& copies() {
  int& kept = xbase::context().extension<PrintCopies>().copies;
  if (kept <= 0) kept = std::max(1, static_cast<int>(numberValue("MEMILKOP", 1)));
  return kept;
}

// The printer list loaded for the print, the default printer current again
// when it ends.
struct DefaultPrinterBack {
  DefaultPrinterBack() { output::ensurePrinterList(); }
  ~DefaultPrinterBack() { output::useDefaultPrinter(); }
  DefaultPrinterBack(const DefaultPrinterBack&) = delete;
  DefaultPrinterBack& operator=(const DefaultPrinterBack&) = delete;
};

std::string formsFolder() {
  return xbase::context().extension<catalogue::CatalogueState>().classDirectories.directoryOf("ZR_FMG");
}

std::string kindOf(const DocumentHeader& header) { return trimmed(header.key.kind); }

std::string kindSymbol(const std::string& kind) {
  return trimmed(xbase::functions().call("KONWER_DK", xbase::ValueList{Value(kind)}).strOr(kind));
}

std::string twoDigits(double count) {
  std::string text = std::to_string(static_cast<int>(count));
  return text.size() < 2 ? " " + text : text;
}

SpecificationLayout layoutOf(const DocumentHeader& header, int formWidth) {
  SpecificationLayout l;
  l.formWidth = formWidth;
  l.indexWidth = static_cast<int>(numberValue("DL_S", 20));
  l.quantityWidth = static_cast<int>(numberValue("DL_I", 13));
  l.unitWidth = static_cast<int>(numberValue("DL_JM", 3));
  l.priceWidth = static_cast<int>(numberValue("DL_C1", numberValue("DL_C", 13)));
  l.quantityPicture = textValue("MEMIL");
  l.pricePicture = textValue("MEMGR");
  l.valuePicture = textValue("MEMWAR1");
  l.kind = kindOf(header);
  l.heading1 = textValue("MEMNAZC1");
  l.heading2 = textValue("MEMNAZC2");
  l.quantityTotal = switchOn("MEMDOKIL");
  return l;
}

PriceColumns columnsOf(const DocumentHeader& header) {
  const std::string kind = kindOf(header);
  const std::optional<Customer> customer =
      kind == "WZ" ? findCustomer(header.contractor, customerCodeWidth()) : std::optional<Customer>();
  return priceColumns(kind, textValue(priceColumnParameter(kind)), !customer || customer->pricesOnIssues,
                      switchOn("MEMBEZCEN") && !userHasRight(2));
}

std::vector<SpecificationPosition> positionsOf(const DocumentHeader& header, table::Table& positions,
                                               const PriceColumns& columns) {
  cards::CardStore store(false);
  cards::RateCodes rates;
  std::vector<SpecificationPosition> lines;
  for (const StoredPosition& stored : documentPositions(positions, header.key)) {
    const DocumentPosition& p = stored.position;
    SpecificationPosition line;
    line.number = p.position;
    line.index = trimmed(p.index);
    line.quantity = p.quantity;
    double vat = 0;
    if (const auto product = store.findProduct(p.index)) {
      line.name = trimmed(product->record.name) + " " + trimmed(product->record.secondName);
      line.unit = product->record.unitOfMeasure;
      vat = rates.percent('V', product->record.vatCode).value_or(0);
    }
    line.price1 = positionPrice(columns.code1, p, vat);
    line.price2 = positionPrice(columns.code2, p, vat);
    if (switchOn("MEMKODYPAW")) line.barcode = trimmed(p.barcode);
    if (switchOn("MEMUWAGI")) line.remarks = trimmed(p.remark);
    lines.push_back(std::move(line));
  }
  return lines;
}

DocumentForm documentFormOf(const DocumentHeader& header, table::Table& positions, int formWidth) {
  DocumentForm document;
  const PriceColumns columns = columnsOf(header);
  document.layout = layoutOf(header, formWidth);
  document.layout.column1 = columns.column1();
  document.layout.column2 = columns.column2();
  document.positions = positionsOf(header, positions, columns);
  document.kindSymbol = kindSymbol(kindOf(header));
  document.number = trimmed(header.key.number);
  document.date = header.date;
  document.totalPicture = textValue("MEMWAR");
  return document;
}

AttachmentText attachmentOf(const DocumentHeader& header, const DocumentForm& document) {
  AttachmentText text;
  text.kindSymbol = document.kindSymbol;
  text.number = document.number;
  text.width = document.layout.formWidth;
  text.pageLength = output::OutputPath::current().printer().pageLength;
  text.header = headerLines(document.layout);
  text.body = bodyLines(document.layout, document.positions, amountWordsLine(document, totalsOf(document.positions).value1));
  if (kindOf(header) == "MM") {
    text.warehouseLines = {polish("Magazyn wydał:") + std::string(18, ' ') + "Magazyn" + polish(" przyjął:"),
                           catalogue::padded(warehouseName(header.key.warehouse), 30) +
                               catalogue::padded(warehouseName(header.key.counterWarehouse), 30)};
  } else {
    text.warehouseLines = {"Magazyn:" + trimmed(header.key.warehouse) + " " + warehouseName(header.key.warehouse)};
  }
  return text;
}

// The form of the document's kind chosen in the forms folder.
std::optional<std::string> chooseDocumentForm(const std::string& kind) {
  const std::string code = kind == "WZ" ? "W1" : kind;
  const std::vector<std::string> names = output::forms::formFileNames(formsFolder(), "{" + code + "*.dbf");
  if (names.empty()) {
    catalogue::ask("Brak formularzy", {});
    return std::nullopt;
  }
  const std::optional<std::string> chosen = output::forms::chooseName(names, "FORMULARZE ");
  if (!chosen) return std::nullopt;
  return chosen->substr(1);
}

// The attachment form's width; none after the message.
std::optional<int> attachmentWidth(const std::string& kind) {
  const std::string name = kind == "WZ" ? "{w1form.dbf" : "{" + kind + "form.dbf";
  if (const auto width = output::forms::formWidth(catalogue::hostFile(formsFolder(), name)))
    return static_cast<int>(*width);
  catalogue::ask(polish("Brak zbioru ") + name + polish(". Emisja nie jest możliwa."), {});
  return std::nullopt;
}

class DocumentPrint {
 public:
  DocumentPrint(table::Table& headers, table::Table& positions) : headers_(headers), positions_(positions) {}

  void print(FormMode mode) {
    if (switchOn("MEMPRZED") && output::choosePrinter(true, false) == 0) return;
    const std::optional<std::string> form = chooseDocumentForm(kindOf(header()));
    if (!form) return;
    catalogue::showStatus(polish("Trwa emisja dokumentu"));
    const std::string folder = formsFolder();
    const int width = static_cast<int>(
        output::forms::formWidth(catalogue::hostFile(folder, "{" + *form + ".DBF")).value_or(80));
    const xbase::Routine routine("DRUK_DOK");
    const DocumentHeader current = header();
    declareDocumentValues(current);
    const DocumentForm document = documentFormOf(current, positions_, width);
    const DocumentFormResult result = printDocumentForm(folder, *form, document, copies(), mode);
    catalogue::showStatus("");
    if (result.copiesPrinted > 0) {
      changeRecord<DocumentHeader>(headers_, headers_.recno(), [&](DocumentHeader& h) {
        h.printed = true;
        h.copies += result.copiesPrinted;
      });
    }
    if (result.inAttachment &&
        catalogue::ask(polish("Specyfikacja dokumentu w załączniku.;   Czy wydrukować załącznik ?"), {"T", "N"}) == 1)
      printAttachment(attachmentOf(current, document));
  }

  DocumentHeader header() const { return currentRecord<DocumentHeader>(headers_); }

 private:
  table::Table& headers_;
  table::Table& positions_;
};

// "Ilość kopii:", one digit more than 0.
void askCopies(console::Console& console) {
  Value typed(static_cast<double>(copies()));
  const std::string prompt = polish("Ilość kopii:");
  screen::FormField field(std::make_unique<console::Get>(0, static_cast<int>(prompt.size()) + 1, console::bindTo(typed),
                                                         "ILKOP", "9"));
  field.prompt = prompt;
  field.get->setValid([](console::Get& get) { return get.value().numOr(0) > 0; });
  if (screen::formDialog(console, "", {&field}, {}) != 0 && typed.numOr(0) > 0)
    copies() = static_cast<int>(typed.numOr(1));
}

struct RegisterTables {
  table::Table* headers = headerTable(SetSide::Browsed);
  table::Table* positions = positionTable(SetSide::Browsed);
  bool hasDocument() const { return headers && positions && !headers->eof() && numberValue("IL_REK") > 0; }
};

void printDocumentDialog() {
  console::Console* console = console::currentConsole();
  const RegisterTables tables;
  if (console == nullptr) return;
  if (!tables.hasDocument()) {
    refuse(polish("Brak dokumentu do emisji"));
    return;
  }
  const RegisterKeysOff keysOff;
  const DefaultPrinterBack printerBack;
  DocumentPrint print(*tables.headers, *tables.positions);
  enum { kFull = 1, kData, kBlank, kCopies, kPrinters, kNone };
  for (;;) {
    std::string copiesText = std::to_string(copies());
    copiesText.insert(0, 3 - std::min<std::size_t>(3, copiesText.size()), ' ');
    const std::vector<screen::DialogItem> items = {
        {"0 Rezygnacja z emisji", true, kNone},    {polish("1 Pełny dokument     "), true, kFull},
        {"2 Dane               ", true, kData},    {"3 Pusty formularz    ", true, kBlank},
        {polish("4 Ilość kopii (") + copiesText + ")", true, kCopies}, {"Drukarki...", true, kPrinters}};
    screen::DialogOptions options;
    options.row = 2;
    options.col = 55;
    const int chosen = screen::listDialog(*console, "", items, kFull, options);
    if (chosen <= 0 || chosen == kNone) break;
    if (chosen == kCopies) askCopies(*console);
    if (chosen == kPrinters) output::choosePrinter(true, false);
    const DocumentHeader header = print.header();
    if (switchOn("MEMDRUK") && header.printed)
      catalogue::ask(polish("Dokument był już drukowany!!! ") + twoDigits(header.copies) + " razy", {});
    if (chosen == kFull || chosen == kData || chosen == kBlank)
      print.print(chosen == kFull ? FormMode::Full : chosen == kData ? FormMode::DataOnly : FormMode::Blank);
  }
  if (screen::RegisterRun* run = screen::currentRegister()) run->refresh();
}

void printAttachmentDialog() {
  console::Console* console = console::currentConsole();
  const RegisterTables tables;
  if (console == nullptr) return;
  if (!tables.hasDocument()) {
    refuse(polish("Brak dokumentu do emisji"));
    return;
  }
  const RegisterKeysOff keysOff;
  const DefaultPrinterBack printerBack;
  screen::DialogOptions options;
  options.row = 2;
  options.col = 55;
  for (;;) {
    if (screen::listDialog(*console, "", {{"0 Rezygnacja z emisji", true, 1}, {polish("1 Emisja załącznika"), true, 2}}, 2,
                           options) != 2)
      return;
    if (output::choosePrinter(true, false) == 0) return;
    const DocumentHeader header = currentRecord<DocumentHeader>(*tables.headers);
    const std::optional<int> width = attachmentWidth(kindOf(header));
    if (!width) continue;
    const xbase::Routine routine("DRUK_ZAL");
    declareDocumentValues(header);
    const DocumentForm document = documentFormOf(header, *tables.positions, *width);
    catalogue::showStatus(polish("Trwa emisja załącznika"));
    printAttachment(attachmentOf(header, document));
    catalogue::showStatus("");
    return;
  }
}

}  // namespace

void registerDocumentPrinting(xbase::FunctionTable& table) {
  table.add("DRUK_DOK", [](xbase::Args&) {
    printDocumentDialog();
    return Value();
  }, xbase::Reach::Program);
  table.add("DRUK_ZAL", [](xbase::Args&) {
    printAttachmentDialog();
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::documents
