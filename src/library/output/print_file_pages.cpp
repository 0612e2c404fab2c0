/*
 * Prints a range of pages from a text print file on the current printer. The file is opened and
 * the range and paper are settled before the printer is touched, so giving up early leaves nothing
 * to close. writePages then reads the file from its start, counting page breaks to know the
 * current page, and sends only pieces within the range to the output path. It needs the console
 * target set to the printer and a started document, which printFilePages arranges around it.
 */
#include <memory>
#include <vector>

#include "library/catalogue/status_line.h"
#include "library/output/escape_watch.h"
#include "library/output/output_dialogs.h"
#include "library/output/output_path.h"
#include "library/output/print_file_list.h"
#include "library/output/printer_session.h"
#include "library/output/report_driver.h"
#include "library/output/text_file_lines.h"
#include "library/screen/alert.h"
#include "library/session/error_texts.h"
#include "platform/console/console.h"
#include "platform/console/get.h"

namespace gm::output {
namespace {

using xbase::Value;

// Both characters together make a page break; a form feed alone does not advance the page count
// and stays in the text.
constexpr std::string_view kPageBreak = "\f\r";
constexpr std::size_t kLongestLine = 60 * 1024;
constexpr int kNewLine = 5;
constexpr int kNewPage = 6;

// The page range typed by the user; false for Esc.
bool askRange(const std::string& name, int& from, int& to) {
  console::Console* console = console::currentConsole();
  if (!console) return false;
  // The form edits these copies, so Esc leaves the caller's range unchanged.
  Value first(from);
  Value last(to);
  screen::FormField firstField(std::make_unique<console::Get>(0, 0, console::bindTo(first), "ODSTR", "9999"));
  firstField.prompt = "od strony ";
  screen::FormField lastField(std::make_unique<console::Get>(1, 0, console::bindTo(last), "DOSTR", "9999"));
  lastField.prompt = "do strony ";
  if (screen::formDialog(*console, "Wydruk stron zbioru: " + name, {&firstField, &lastField}, {}) == 0) return false;
  from = static_cast<int>(first.numOr(1));
  to = static_cast<int>(last.numOr(9999));
  return true;
}

// Writes the pages of the range, line by line; false when the user stopped.
bool writePages(TextFileLines& lines, int from, int to) {
  OutputPath& path = OutputPath::current();
  int page = 1;
  bool started = false;     // the first non-blank line was met
  bool printing = false;    // something was written to this document
  int shownPage = 0;
  EscapeWatch escape;
  for (std::uint64_t offset = 0; offset < lines.size();) {
    const TextFileLines::Line line = lines.lineAt(offset, kLongestLine);
    offset = line.next;
    if (escape.escapePressed()) return false;
    // The first line with something other than spaces sets the width for the whole document, even
    // when it lies before the range: a line of 132 bytes gives widthCode(132). Later lines do not
    // change it.
    if (!started && line.text.find_first_not_of(' ') != std::string::npos) {
      started = true;
      path.setPosition(1, 0);
      path.widthCode(static_cast<int>(line.text.size()));
    }
    std::string_view rest = line.text;
    // A line may hold several page breaks. "ab", a break and "cd" on page 1 become "ab" on page 1
    // and "cd" on page 2, and only "cd" gets a new line after it.
    for (bool firstPiece = true;; firstPiece = false) {
      const std::size_t cut = rest.find(kPageBreak);
      const std::string_view piece = rest.substr(0, cut);
      if (!firstPiece) ++page;
      const bool inRange = page >= from && page <= to;
      if (page != shownPage) {
        catalogue::showStatus((inRange ? "Drukowana strona: " : "Przeglądana strona: ") + std::to_string(page) +
                              ", Esc-przerwanie");
        shownPage = page;
      }
      if (inRange) {
        PrinterObject* printer = path.printerObject();
        // A break is passed on only after something was printed. For pages 2 to 3 the break before
        // page 2 sends nothing, which avoids an empty first sheet, while the one before page 3
        // sends a new page.
        if (!firstPiece && printing) {
          // The next branch covers a file page longer than the paper: once the printer's row is
          // beyond its last, a new page is started without changing the file's page count.
          path.code(kNewPage);
        } else if (printer && printer->row() > printer->maxRow()) {
          path.code(kNewPage);
          path.code(kNewLine);
        }
        // Only the last piece of a line ends with the line's CR LF.
        path.write(piece);
        if (cut == std::string_view::npos) path.code(kNewLine);
        printing = true;
      }
      if (cut == std::string_view::npos) break;
      rest.remove_prefix(cut + kPageBreak.size());
    }
    // Page numbers only grow, so nothing further on can be in the range.
    if (page > to) break;
  }
  if (!lines.status().ok()) ask(pl("Błąd odczytu: ") + session::dosErrorText(lines.status().osCode));
  return true;
}

}  // namespace

bool printFilePages(const std::string& path, bool askForRange, int from, int to) {
  TextFileLines lines;
  if (const native::IoStatus status = TextFileLines::open(path, lines); !status.ok()) {
    ask(pl("Brak dostępu do zbioru: ") + path + ";" + session::dosErrorText(status.osCode));
    return false;
  }
  if (askForRange && !askRange(path, from, to)) return false;
  OutputPath& output = OutputPath::current();
  output.console().setTarget(ConsoleDevice::Target::Screen);
  if (!askForPaper()) return false;
  if (!openPrinter(path.empty() ? "Plik wydrukowy" : path)) {
    ask(pl("Błąd podczas przygotowania drukarki do wydruku."));
    return false;
  }
  output.console().setTarget(ConsoleDevice::Target::Printer);
  startPrintDocument(path.empty() ? "Plik wydrukowy" : path);
  // After Esc the steps below still run, so the document is ended, the target returns to the
  // screen and the printer is closed.
  writePages(lines, from, to);
  endPrintDocument();
  output.console().setTarget(ConsoleDevice::Target::Screen);
  catalogue::showStatus("");
  return closePrinter();
}

}  // namespace gm::output
