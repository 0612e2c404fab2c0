#include "library/output/pdf_emulator.h"

#include <filesystem>

#include "library/catalogue/file_resources.h"
#include "library/catalogue/paths.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/drawn_page_printer.h"
#include "library/output/output_dialogs.h"
#include "library/session/module_identity.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"

namespace gm::output {
namespace {

// Fields 4 and 17 as they were before the document, put back when the
// document's object is gone.
class KeptRecordFields {
 public:
  explicit KeptRecordFields(PrinterRecord& record)
      : record_(record), pageWidth_(record.pageWidth), documentOpen_(record.documentOpen) {}
  ~KeptRecordFields() {
    record_.pageWidth = pageWidth_;
    record_.documentOpen = documentOpen_;
  }
  KeptRecordFields(const KeptRecordFields&) = delete;
  KeptRecordFields& operator=(const KeptRecordFields&) = delete;

 private:
  PrinterRecord& record_;
  int pageWidth_;
  bool documentOpen_;
};

}  // namespace

std::string pdfFileOfDocument(std::string_view documentName) {
  const std::filesystem::path path{std::string(documentName)};
  const std::string folder = path.has_parent_path() ? path.parent_path().string() + "/" : std::string();
  // The name is the system's text; the file system's names are UTF-8.
  std::string file = folder + codepage::utf8FromPl852(catalogue::cleanFileName(path.filename().string()));
  // Another extension stays part of the name: a print file printed here
  // is never written over.
  if (codepage::upper(std::filesystem::path(file).extension().string()) != ".PDF") file += ".pdf";
  return file;
}

std::unique_ptr<PrinterObject> openPdfEmulator(PrinterRecord& record, std::string_view documentName) {
  const std::string folder = catalogue::pathSlash(record.pdfFolder);
  const std::string file =
      documentName.empty()
          ? askWritableFile(pl("Wybór pliku PDF"), folder + session::moduleIdentity().shortName + "_raport.pdf", "pdf")
          : pdfFileOfDocument(documentName);
  if (file.empty()) return nullptr;
  PageSetup setup;
  setup.fonts = {catalogue::trimmed(record.fontName), catalogue::trimmed(record.pdfBoldFont),
                 catalogue::trimmed(record.pdfItalicFont)};
  for (const std::string& font : setup.fonts) {
    if (font.empty()) {
      ask(pl("Brak określenia wszystkich odmian fontów."));
      return nullptr;
    }
  }
  setup.trueType = namesTrueTypeFile(setup.fonts[0]);
  setup.landscape = record.landscape;
  setup.margins = record.margins;
  setup.fontSize = record.fontSize;
  auto kept = std::make_shared<KeptRecordFields>(record);
  record.documentOpen = true;
  setup.deliver = [file, kept](const std::string& document) {
    saveFile(file, document);  // a failure is told there
    return std::string();
  };
  return DrawnPagePrinter::create(record, std::move(setup));
}

}  // namespace gm::output
