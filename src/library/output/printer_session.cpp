/*
 * Turns the current printer record into an open printer object, and later finishes that object and
 * reports its failure. openPrinter makes sure a printer is chosen, closes one still open, builds
 * the new object and hands it to OutputPath, which owns it until closePrinter takes it back. The
 * state is shared through OutputPath::current(), so the document and control code calls act on
 * whichever printer is open there. openPrinterForForms wraps openPrinter with temporary record
 * values.
 */
#include "library/output/printer_session.h"

#include "library/catalogue/file_resources.h"
#include "library/output/output_dialogs.h"
#include "library/output/output_path.h"
#include "library/output/printer_list.h"
#include "library/output/raw_drivers.h"
#include "library/output/raw_text_printer.h"
#include "platform/codepage/unicode.h"

namespace gm::output {
namespace {

std::string openFailure(const std::string& name) {
  return pl("Błąd podczas próby przygotowania do wydruku drukarki:;") + name;
}

void notAvailable(PrinterKind kind, const std::string& name) {
  if (kind == PrinterKind::Pdf) {
    ask(pl("Emulator drukarki PDF nie jest dostępny w tej wersji programu."));
    return;
  }
  ask(pl("Drukarka ") + name + pl(" jest drukarką graficzną.;Wydruk graficzny nie jest dostępny w tej wersji "
                                  "programu -;proszę wybrać drukarkę tekstową (igłową) lub wydruk do zbioru."));
}

// The object of the current record's kind, or none (after the message).
std::unique_ptr<PrinterObject> makePrinterObject(OutputPath& path, std::string_view documentName) {
  PrinterRecord& record = path.printer();
  std::string failure;
  std::unique_ptr<PrinterObject> object;
  if (record.kind == PrinterKind::RawText) {
    // A driver that cannot be loaded does not stop the open: an empty code table takes its place.
    ControlCodes driver = loadRawDriver(record.driver).value_or(ControlCodes::rawDriver({}));
    // The printer is built before the table is moved into the output path on the next line; in the
    // other order it would get a moved-from table.
    object = std::make_unique<RawTextPrinter>(record, driver, codepage::utf8FromPl852(documentName), failure);
    path.usePrinterCodes(std::move(driver));
  } else if (const PrinterFactory& factory = path.backend(record.kind)) {
    // The back end reports through both the result and `failure`, and the checks below need the
    // two together.
    object = factory(record, documentName, failure);
  } else {
    notAvailable(record.kind, path.printerName);
    return nullptr;
  }
  if (!object && failure.empty()) return nullptr;  // the back end has told why
  // An object that came with a failure text is dropped here, so a half-opened printer never
  // reaches the output path.
  if (!object || !failure.empty()) {
    ask(openFailure(path.printerName));
    return nullptr;
  }
  // A page printer's size follows from its font, paper and margins, so the record takes it from
  // the object. The other kinds keep the size in their record.
  if (record.kind == PrinterKind::Page) {
    record.pageLength = object->maxRow();
    record.pageWidth = object->maxCol();
  }
  return object;
}

}  // namespace

bool printerKindAvailable() {
  const OutputPath& path = OutputPath::current();
  // A text printer needs no registered back end because makePrinterObject builds it directly.
  return path.printer().kind == PrinterKind::RawText || path.backend(path.printer().kind) != nullptr;
}

bool openPrinter(std::string_view documentName) {
  OutputPath& path = OutputPath::current();
  if (path.printerName.empty()) choosePrinter(true, false);
  // Tested a second time because the choice just offered may have left the name empty.
  if (path.printerName.empty()) {
    ask(pl("Brak drukarki."));
    return false;
  }
  // The old printer is finished before the new one is made, and its failure, already shown by
  // closePrinter, does not stop the new open.
  if (path.printerObject()) closePrinter();
  std::unique_ptr<PrinterObject> object = makePrinterObject(path, documentName);
  if (!object) return false;
  path.setPrinterObject(std::move(object));
  // Failure state left from earlier output is cleared only once the new printer is in place.
  path.clearFailure();
  return true;
}

bool openPrinterForForms(std::string_view documentName) {
  PrinterRecord& record = OutputPath::current().printer();
  const int savedCharset = record.charset;
  const std::string savedFont = record.fontName;
  const bool rawCharset = record.charset == charset::kCp852 || record.charset == charset::kMazovia ||
                          record.charset == charset::kBackspace || record.charset == charset::kHtml;
  // A record with 238 is opened with 255, while one with 256 keeps 256.
  if (!rawCharset) record.charset = charset::kCp852;
  if (record.kind != PrinterKind::Pdf) record.fontName = record.formFont;
  // A form's document name (a kind and a number such as "WZ26/0000090") is
  // a name, never a path: its PDF file lies beside the others.
  const bool opened =
      openPrinter(record.kind == PrinterKind::Pdf ? catalogue::cleanFileName(documentName) : std::string(documentName));
  PrinterRecord& after = OutputPath::current().printer();
  after.charset = savedCharset;
  after.fontName = savedFont;
  return opened;
}

bool closePrinter() {
  OutputPath& path = OutputPath::current();
  // The object leaves the output path before it is finished, so the path no longer offers it while
  // the message is shown. It is destroyed when this function returns.
  std::unique_ptr<PrinterObject> object = path.releasePrinterObject();
  // With no printer open there is nothing to fail, so closing again is harmless and gives true.
  if (!object) return true;
  const std::string failure = object->finish();
  if (failure.empty()) return true;
  ask(pl("Wydruk na drukarce ") + path.printerName + pl(" nie został wykonany:;") + failure);
  return false;
}

void startPrintDocument(std::string_view name) {
  // Without an open printer the call does nothing, and the back end's own result is not passed on.
  if (PrinterObject* object = OutputPath::current().printerObject()) object->startDocument(name);
}

void endPrintDocument() {
  if (PrinterObject* object = OutputPath::current().printerObject()) object->endDocument();
}

void sendControlCode(int position) {
  OutputPath& path = OutputPath::current();
  ConsoleDevice& device = path.console();
  // The console may be writing elsewhere, so its target is switched to the printer for this one
  // code and then put back. Otherwise later output would follow the code to the printer.
  const ConsoleDevice::Target saved = device.target();
  device.setTarget(ConsoleDevice::Target::Printer);
  path.code(position);
  device.setTarget(saved);
}

}  // namespace gm::output
