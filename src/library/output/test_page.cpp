/*
 * Composes a page that shows what a printer does with its settings, and prints it. PageWriter
 * hands out the rows and line numbers while the writing functions send width and style codes
 * through the same OutputPath, so a code must go out just before the text it is meant for and be
 * undone after it. printTestPage selects and opens the printer, measures it, writes the page and
 * closes it; guard objects put back the printer, the console's target and the side margins on
 * every way out. printTestForm uses the same guard around a form printed by name.
 */
#include "library/output/test_page.h"

#include <unistd.h>

#include <array>
#include <cstdio>

#include "library/output/drawn_page_printer.h"
#include "library/output/output_dialogs.h"
#include "library/output/output_path.h"
#include "library/output/printer_choices.h"
#include "library/output/printer_list.h"
#include "library/output/printer_session.h"
#include "library/session/session_start.h"
#include "library/session/session_user.h"
#include "platform/native/file_names.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"

namespace gm::output {
namespace {

// The table positions of the 10, 12, 17 and 20 CPI codes, and their widths.
constexpr std::array<std::pair<int, int>, 4> kWidthCodes{{{7, 10}, {8, 12}, {9, 17}, {10, 20}}};
constexpr int kBoldOn = 11, kBoldOff = 12, kItalicOn = 17, kItalicOff = 18;

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string charsetName(const PrinterRecord& record) {
  const std::string name = nameOfCode(
      record.kind == PrinterKind::RawText ? textPrinterCharsets() : pagePrinterCharsets(), record.charset);
  const std::size_t end = name.find_last_not_of(' ');
  // A code without a name is shown as its number. For a name of blanks alone, npos + 1 wraps to 0
  // and the result is empty.
  return name.empty() ? std::to_string(record.charset) : name.substr(0, end + 1);
}

// Writes the lines of the page top-down, numbering those of text.
class PageWriter {
 public:
  PageWriter(OutputPath& path, int lastRow) : path_(path), lastRow_(lastRow) {}

  void numbered(const std::string& text) { plain(numberText() + text); }
  void plain(const std::string& text) {
    // Each line takes exactly one row, starting at column 0, so row_ is always the next free row.
    path_.moveTo(row_++, 0);
    path_.write(text);
  }
  // A numbered line whose pieces alternate text and table positions.
  void mixed(const std::string& text, std::initializer_list<std::pair<int, std::string>> coded) {
    path_.moveTo(row_++, 0);
    path_.write(numberText() + text);
    // Each code goes out right before its piece and holds until another code changes it; a last
    // pair with empty text serves only to switch the style off.
    for (const auto& [position, piece] : coded) {
      path_.code(position);
      path_.write(piece);
    }
  }
  // Takes three rows. The tens digit stands only at each tenth column and wraps after 9: column 12
  // shows a blank over 2, column 120 shows 2 over 0.
  void ruler(int width) {
    std::string tens, units;
    for (int col = 1; col <= width; ++col) {
      tens += col % 10 == 0 ? static_cast<char>('0' + col / 10 % 10) : ' ';
      units += static_cast<char>('0' + col % 10);
    }
    plain(std::string(static_cast<std::size_t>(width), '='));
    plain(tens);
    plain(units);
  }
  // Numbered empty lines up to (not including) the row.
  void fillTo(int row) {
    while (row_ < row) numbered("");
  }
  int lastRow() const { return lastRow_; }

 private:
  std::string numberText() {
    char text[16];
    // The count is raised first, so numbering starts at 001; the remainder keeps it to three
    // digits, with 000 after 999.
    std::snprintf(text, sizeof text, "%03d) ", ++count_ % 1000);
    return text;
  }

  OutputPath& path_;
  int lastRow_;
  int row_ = 0;
  int count_ = 0;
};

void writeWidths(PageWriter& page, OutputPath& path, const PrinterRecord& record) {
  const bool text = record.kind == PrinterKind::RawText;
  const std::string unit = record.kind == PrinterKind::Pdf ? " pkt" : " mm";
  if (text) {
    page.numbered(pl("Sterownik: ") + record.driver);
  } else {
    page.numbered(pl("Marginesy: lewy ") + number(record.margins[0]) + unit + ", prawy " + number(record.margins[1]) +
                  unit + pl(", górny ") + number(record.margins[2]) + unit + ", dolny " + number(record.margins[3]) +
                  unit);
  }
  for (const auto& [position, cpi] : kWidthCodes) {
    // Sent before the line, so that each caption is itself printed in the width it names.
    path.code(position);
    const std::string caption = std::to_string(cpi) + pl(" znaków na cal");
    if (text) page.numbered(caption);
    else page.mixed(caption + ": normalny, ", {{kBoldOn, "pogrubiony"}, {kBoldOff, ", "}, {kItalicOn, "pochylony"},
                                               {kItalicOff, ""}});
  }
  // Back to 10 characters per inch, or the lines that follow would stay in the narrowest width.
  path.code(kWidthCodes.front().first);
}

void writeRulers(PageWriter& page, OutputPath& path, const PrinterRecord& record) {
  page.ruler(record.pageWidth);
  // The density pageWidth is counted in: 10 for a text printer or when the record gives none,
  // otherwise the record's own.
  const int basicCpi = record.kind == PrinterKind::RawText || record.cpi <= 0 ? 10 : record.cpi;
  for (const auto& [position, cpi] : kWidthCodes) {
    path.code(position);
    // The same width of paper in another density: 80 columns at 10 per inch become 80, 96, 136 and
    // 160. Division drops the fraction, so 80 columns at 12 per inch give 66 at 10.
    page.ruler(record.pageWidth * cpi / basicCpi);
  }
  path.code(kWidthCodes.front().first);
  page.plain(std::string(static_cast<std::size_t>(record.pageWidth), '='));
}

void writePolishLetters(PageWriter& page) {
  page.numbered(pl(" Polskie czcionki, tabulacja i wyrównanie"));
  const char* const amounts[] = {"1,00", "12,50", "1 234,56"};
  for (const char* amount : amounts) {
    char line[96];
    // The letters are padded on the right and the amounts on the left, so the decimal commas stand
    // under each other when the alignment works.
    std::snprintf(line, sizeof line, "%-12s%-12s%12s", pl("ĄĆĘŁŃÓŚŹŻ").c_str(), pl("ąćęłńóśźż").c_str(), amount);
    page.numbered(line);
  }
}

// The side margins of a drawn page as they were, back when it ends.
class SideMarginsScope {
 public:
  SideMarginsScope(DrawnPagePrinter& printer, double left, double right)
      : printer_(printer), saved_(printer.sideMargins()) {
    printer.setSideMargins(left, right);
  }
  ~SideMarginsScope() { printer_.setSideMargins(saved_[0], saved_[1]); }
  SideMarginsScope(const SideMarginsScope&) = delete;
  SideMarginsScope& operator=(const SideMarginsScope&) = delete;

 private:
  DrawnPagePrinter& printer_;
  std::array<double, 2> saved_;
};

// On a drawn page, a ruler across the whole sheet: no side margins.
void writeSheetRuler(PageWriter& page, OutputPath& path) {
  auto* printer = dynamic_cast<DrawnPagePrinter*>(path.printerObject());
  // A text printer or a print file has no drawn page, and the ruler is left out.
  if (printer == nullptr) return;
  const SideMarginsScope noMargins(*printer, 0, 0);
  // Asked after the side margins became 0, and one more than the last column because columns count
  // from 0.
  page.ruler(printer->maxCol() + 1);
}

// The current printer and the console's target as they were, back when it ends.
class CurrentPrinterScope {
 public:
  CurrentPrinterScope()
      : path_(OutputPath::current()), record_(path_.printer()), name_(path_.printerName),
        target_(path_.console().target()) {}
  ~CurrentPrinterScope() {
    path_.printer() = record_;
    path_.printerName = name_;
    path_.console().setTarget(target_);
  }
  CurrentPrinterScope(const CurrentPrinterScope&) = delete;
  CurrentPrinterScope& operator=(const CurrentPrinterScope&) = delete;

 private:
  // Declared first because the members below are initialised from it, and members are built in the
  // order of declaration.
  OutputPath& path_;
  PrinterRecord record_;
  std::string name_;
  ConsoleDevice::Target target_;
};

// The row the top margin ends at on a page printer (its margin in
// millimetres, the PDF emulator's in points).
int topMarginRow(const PrinterRecord& record, const PageMetrics& metrics) {
  // Without usable metrics the division below has no meaning, and the margin is taken to end at
  // row 0.
  if (metrics.lineHeight <= 0 || metrics.unitsPerInch <= 0) return 0;
  const double perInch = record.kind == PrinterKind::Pdf ? 72.0 : 25.4;
  // Margin to inches, to device units, to whole lines: 12.7 mm, or 36 points for the PDF emulator,
  // is half an inch; at 600 units per inch and a line of 100 units that is row 3.
  return static_cast<int>(record.margins[2] / perInch * metrics.unitsPerInch / metrics.lineHeight);
}

}  // namespace

TestPageStamp TestPageStamp::now() {
  const xbase::LocalNow now = xbase::localNow();
  // Zeroed and offered one byte short, so the name is terminated even when cut; if the call fails
  // the host is left empty.
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  return {xbase::formatDate(now.date, "dd.mm.yyyy") + " " + now.clockText(),
          session::UserSession::current().user.identifier, host};
}

void writeTestPage(const PrinterRecord& record, const TestPageStamp& stamp, int lastRow, int topMarginRow) {
  OutputPath& path = OutputPath::current();
  PageWriter page(path, lastRow);
  page.fillTo(topMarginRow);
  page.plain(pl(">>>Ustawiony górny margines"));
  page.numbered(pl("Początek testu"));
  page.numbered("Data i godzina: " + stamp.dateTime);
  const std::string name = record.listName.empty() ? record.target : record.listName;
  page.numbered("Drukarka: " + name + pl(", użytkownik: ") + stamp.user + ", stanowisko: " + stamp.host);
  page.numbered(pl("Zestaw znaków: ") + charsetName(record) + ", czcionka: " + record.fontName + ", " +
                std::to_string(record.fontSize) + " pkt, " + std::to_string(record.cpi) + pl(" znaków na cal"));
  writeWidths(page, path, record);
  page.numbered(pl("Wyliczona maksymalna szerokość strony: ") + std::to_string(path.maxWidth()));
  // lastRow counts from 0, so the height in lines is one more.
  page.numbered(pl(" Wyliczona maksymalna wysokość strony: ") + std::to_string(lastRow + 1));
  writeRulers(page, path, record);
  writePolishLetters(page);
  writeSheetRuler(page, path);
  // Leaves two rows for the closing lines: with lastRow 65 the filling ends at row 63, "Koniec
  // testu" is on 64 and the bottom marker on 65.
  page.fillTo(lastRow - 1);
  page.numbered("Koniec testu");
  page.plain(pl(">>>Ustawiony dolny margines"));
}

TestPrintout printTestPage(const PrinterRecord& record) {
  const CurrentPrinterScope scope;
  PrinterRecord tested = record;
  // The page is printed from the sheet's very top, and the margin asked for is drawn as a marked
  // row instead.
  tested.margins[2] = 0;
  useRecord(tested);
  TestPrintout printout;
  // Leaves with printed false; the guard still puts the former printer back.
  if (!openPrinter(pl("Strona testowa"))) return printout;
  OutputPath& path = OutputPath::current();
  path.console().setTarget(ConsoleDevice::Target::Printer);
  PrinterObject& object = *path.printerObject();
  printout.lastRow = object.maxRow();
  printout.lastCol = object.maxCol();
  int topRow = 0;
  if (const auto* pages = dynamic_cast<const PagePrinter*>(&object)) {
    printout.metrics = pages->metrics();
    // Worked out from the caller's record, as the one in use has had its top margin set to 0.
    topRow = topMarginRow(record, *printout.metrics);
  }
  PrinterRecord shown = path.printer();
  // The page has to name the margin that was asked for, not the 0 it is printed with.
  shown.margins[2] = record.margins[2];
  startPrintDocument(pl("Strona testowa"));
  writeTestPage(shown, TestPageStamp::now(), printout.lastRow, topRow);
  endPrintDocument();
  // The printer's own answer on closing decides whether the page counts as printed.
  printout.printed = closePrinter();
  return printout;
}

void printTestForm(const PrinterRecord& record) {
  const std::string folder = session::installDirectory();
  const std::string table = folder + "{frmtest.DBF";
  // Looked for before the current printer is touched, so a missing form changes nothing.
  if (!native::fileExists(native::resolveCaseInsensitive(table))) {
    ask(pl("Brak testowego formularza ") + table);
    return;
  }
  // The forms are printed by a library above this one, reached by name.
  const CurrentPrinterScope scope;
  useRecord(record);
  xbase::functions().call("W_FORM", xbase::ValueList{xbase::Value(folder + "frmtest"), xbase::Value(),
                                                     xbase::Value(true), xbase::Value(pl("Test formularza"))});
}

}  // namespace gm::output
