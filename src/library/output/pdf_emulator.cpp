#include "library/output/pdf_emulator.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "library/catalogue/file_resources.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/drawn_page_printer.h"
#include "library/output/output_dialogs.h"
#include "library/session/error_texts.h"
#include "library/session/module_identity.h"
#include "platform/native/os_error.h"

namespace gm::output {
namespace {

constexpr std::size_t kFileNameWidth = 128;

std::string withPdfExtension(std::string name) {
  if (std::filesystem::path(name).extension().empty()) name += ".pdf";
  return name;
}

// The file the user names; empty when the question was left.
std::string askPdfFile(const PrinterRecord& record) {
  std::string folder = catalogue::trimmed(record.pdfFolder);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::string proposed = folder + session::moduleIdentity().shortName + "_raport.pdf";
  for (;;) {
    proposed.resize(std::max(proposed.size(), kFileNameWidth), ' ');
    const std::optional<std::string> answer = askText(pl("Wybór pliku PDF"), proposed, "@S60");
    if (!answer) return {};
    const std::string name = withPdfExtension(*answer);
    if (::access(name.c_str(), F_OK) != 0 || ::access(name.c_str(), W_OK) == 0) return name;
    ask(pl("Brak dostępu do zbioru: ") + name + ";" + session::dosErrorText(native::osCodeFromErrno(errno)));
    proposed = name;
  }
}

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
  return withPdfExtension(folder + catalogue::cleanFileName(path.filename().string()));
}

std::unique_ptr<PrinterObject> openPdfEmulator(PrinterRecord& record, std::string_view documentName) {
  const std::string file = documentName.empty() ? askPdfFile(record) : pdfFileOfDocument(documentName);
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
