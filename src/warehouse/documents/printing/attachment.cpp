/*
 * Lays the attachment out in memory as pages of text rows, then writes those rows to the output at
 * matching row numbers. The page breaks are therefore settled before the first sheet of paper is
 * asked for. A guard object holds the printer for the length of the print, and a single flag
 * carries a refused sheet or Esc out of both loops, so the closing steps still run and the output
 * returns to the screen.
 */
#include "warehouse/documents/printing/attachment.h"

#include <algorithm>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/escape_watch.h"
#include "library/output/output_path.h"
#include "library/output/printer_session.h"
#include "library/output/report_driver.h"

namespace gm::documents {
namespace {

using catalogue::polish;

constexpr int kNewLine = 5, kNewPage = 6;

// Half of the spare width goes in front, rounded down: a 31-character text in width 80 gets 24
// spaces. A text wider than the page gets none and starts at column 0.
std::string centred(const std::string& text, int width) {
  return std::string(static_cast<std::size_t>(std::max(0, (width - static_cast<int>(text.size())) / 2)), ' ') + text;
}

// The 10 taken off the width is the 7 characters of "Strona:" plus the 3 of the number, so page 7
// at width 80 has 70 spaces before "Strona:  7".
std::string pageNumberLine(int page, int width) {
  std::string number = std::to_string(page);
  if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
  return std::string(static_cast<std::size_t>(std::max(0, width - 10)), ' ') + "Strona:" + number;
}

// The printer opened for the attachment unless a print file takes it.
class AttachmentPrinter {
 public:
  explicit AttachmentPrinter(const std::string& documentName) {
    output::OutputPath& path = output::OutputPath::current();
    if (!path.console().hasPrintFile()) {
      opened_ = output::openPrinterForForms(documentName);
      failed_ = !opened_;
    }
    if (opened_) output::startPrintDocument(documentName);
  }
  ~AttachmentPrinter() {
    // A print file leaves opened_ false, as does a failed opening, so the destructor ends just the
    // print document that the constructor started.
    if (!opened_) return;
    output::endPrintDocument();
    output::closePrinter();
  }
  AttachmentPrinter(const AttachmentPrinter&) = delete;
  AttachmentPrinter& operator=(const AttachmentPrinter&) = delete;

  bool failed() const { return failed_; }

 private:
  bool opened_ = false;
  bool failed_ = false;
};

// Paper asked with the device on the screen; then the printer from row 0.
bool startSheet(output::OutputPath& path) {
  path.console().setTarget(output::ConsoleDevice::Target::Screen);
  if (!output::askForPaper()) return false;
  path.console().setTarget(output::ConsoleDevice::Target::Printer);
  // Rows count from 0 again on each sheet, because printAttachment uses a row's index within its
  // page as the print row.
  path.setPosition(0, 0);
  return true;
}

}  // namespace

std::vector<std::vector<std::string>> attachmentPages(const AttachmentText& t) {
  const std::string title = polish("ZAŁĄCZNIK DO DOKUMENTU ") + t.kindSymbol + " nr " + t.number;
  std::vector<std::vector<std::string>> pages(1);
  pages[0] = {centred(title, t.width), ""};
  pages[0].insert(pages[0].end(), t.warehouseLines.begin(), t.warehouseLines.end());
  const auto head = [&](std::vector<std::string>& page, int number) {
    page.push_back(pageNumberLine(number, t.width));
    page.push_back(std::string(static_cast<std::size_t>(t.width), '='));
    page.insert(page.end(), t.header.begin(), t.header.end());
    page.push_back(std::string(static_cast<std::size_t>(t.width), '='));
  };
  head(pages[0], 1);
  for (const std::string& line : t.body) {
    // The head counts towards the length: with 66 rows and two header lines it takes 5, which
    // leaves 61 for the body on later pages. The line is added after a new head without a second
    // test, so the loop advances even when the head alone fills the page.
    if (static_cast<int>(pages.back().size()) >= t.pageLength) {
      pages.emplace_back();
      head(pages.back(), static_cast<int>(pages.size()));
    }
    pages.back().push_back(line);
  }
  pages.back().push_back("");
  pages.back().push_back(centred(polish("Koniec załącznika do dokumentu ") + t.kindSymbol + " nr " + t.number, t.width));
  return pages;
}

bool printAttachment(const AttachmentText& text) {
  const AttachmentPrinter printer(text.kindSymbol + text.number + "ZAL");
  if (printer.failed()) return false;
  output::OutputPath& path = output::OutputPath::current();
  output::EscapeWatch escape;
  bool stopped = false;
  const std::vector<std::vector<std::string>> pages = attachmentPages(text);
  for (std::size_t p = 0; p < pages.size() && !stopped; ++p) {
    if (p > 0) path.code(kNewPage);
    if (!startSheet(path)) {
      stopped = true;
      break;
    }
    // The width code waits until startSheet has turned the output to the printer, and is sent for
    // the first page alone.
    if (p == 0) path.widthCode(text.width);
    for (std::size_t row = 0; row < pages[p].size(); ++row) {
      if (escape.escapePressed()) {
        catalogue::ask("Przerwano!!!!", {});
        stopped = true;
        break;
      }
      // Blank rows are not written, yet they keep their place, since the next written row moves to
      // its own row number.
      if (pages[p][row].find_first_not_of(' ') == std::string::npos) continue;
      path.moveTo(static_cast<int>(row), 0);
      path.write(catalogue::rightTrimmed(pages[p][row]));
    }
  }
  path.code(kNewLine);
  path.console().setTarget(output::ConsoleDevice::Target::Screen);
  return !stopped;
}

}  // namespace gm::documents
