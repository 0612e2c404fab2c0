/*
 * Prints product history notes or lists them on the screen, and wraps their full text to a given
 * width. startReport asks for a range of indexes, filters the open history table to it and goes to
 * its first note; the hooks then write a heading or the current note on each call. The printing
 * hooks share a HistoryPrint kept in the xbase context, which startReport resets so that nothing
 * carries over from an earlier report. The filter stays on the table until
 * liftProductHistoryFilter is called.
 */
#include "warehouse/cards/product_history_report.h"

#include <memory>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/page_header.h"
#include "library/output/report_driver.h"
#include "library/output/report_state.h"
#include "library/screen/alert.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/shown_date.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/product_history.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using xbase::Args;
using xbase::Value;

constexpr int kPrintWidth = 80;
// Indent and text together take 4 + 75 = 79 columns, which stays within the print width of 80.
constexpr std::size_t kTextWidth = 75, kTextIndent = 4, kBriefWidth = 65;

// What the layout hooks carry from one note to the next.
struct HistoryPrint {
  explicit HistoryPrint(xbase::Context&) {}
  std::string lastIndex;
  bool pageStarted = false;
};

HistoryPrint& print() { return xbase::context().extension<HistoryPrint>(); }
table::Table* notes() { return catalogue::openedTable(kProductHistoryTable); }
std::size_t indexWidth() { return static_cast<std::size_t>(intValue("DL_S", 20)); }

// A missing table or TRESC field gives an empty text, which wraps to no lines at all.
std::string fullText() {
  table::Table* t = notes();
  const int memo = t == nullptr ? -1 : t->layout().find("TRESC");
  return memo < 0 ? std::string() : std::string(t->field(memo).strOr(""));
}

// Uses the table without a check, so callers must first make sure that the history is open.
HistoryNote current() { return catalogue::RecordMap<HistoryNote>(notes()->layout()).read(*notes()); }

// The range dialog; false after Esc.
bool askRange(Value& from, Value& to) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return false;
  const std::string picture = textValue("MKCPICIND");
  // The dialog gets plain pointers, so this vector must own the fields until it returns. The typed
  // text goes straight into the caller's two values.
  std::vector<std::unique_ptr<screen::FormField>> owned;
  const std::pair<Value*, const char*> ends[] = {{&from, "Indeks od: "}, {&to, "       do: "}};
  int row = 0;
  for (const auto& [value, prompt] : ends) {
    owned.push_back(std::make_unique<screen::FormField>(
        std::make_unique<console::Get>(row++, 0, console::bindTo(*value), "R_SWW", picture)));
    owned.back()->prompt = prompt;
  }
  std::vector<screen::FormField*> fields;
  for (const auto& f : owned) fields.push_back(f.get());
  return screen::formDialog(*console, "Zakres wydruku", fields, {}) != 0;
}

// SWHP: the range, then the history filtered to it and on its first note.
void startReport() {
  table::Table* t = notes();
  Value from(std::string(indexWidth(), ' ')), to(std::string(indexWidth(), ' '));
  if (t == nullptr || !askRange(from, to)) {
    // Cancels the report both when the dialog is left and when the history is not open; the suffix
    // is then not set.
    setValue(output::report_variable::kCancel, Value("R"));
    return;
  }
  // For "A1" to "A5" both tests are joined by .AND.. The upper one compares only as many
  // characters as were typed, so "A57" still belongs to the range and "A6" does not. With both
  // ends blank the condition is empty and every note passes.
  std::string condition;
  const std::pair<const Value*, const char*> ends[] = {{&from, "HP_INDOD"}, {&to, "HP_INDDO"}};
  for (const auto& [value, variable] : ends) {
    const std::string typed = trimmed(value->strOr(""));
    // Stored even when blank, so that no earlier range remains. The filter names these variables
    // instead of holding their values, so they must stay unchanged while it is on.
    setValue(variable, Value(typed));
    if (typed.empty()) continue;
    condition += condition.empty() ? "" : ".AND.";
    condition += std::string(variable) == "HP_INDOD" ? "FIELD->SWW>=HP_INDOD" : "LEFT(FIELD->SWW,LEN(HP_INDDO))<=HP_INDDO";
  }
  t->setFilter(condition);
  // Must follow setFilter, so that the report starts on a note within the range.
  t->first();
  print() = HistoryPrint(xbase::context());
  setValue(output::report_variable::kSuffix, Value("HP"));
}

Value printedHeader(Args&) {
  output::writeStandardHeader(kPrintWidth, {polish("HISTORIA PRODUKTOW PEŁNA TREŚĆ"), "", ""});
  output::writeLines({padded("Indeks", indexWidth()) + " " + padded("Data", 8) + " " + padded(polish("Treść skrócona"), kBriefWidth) +
                          " Smb",
                      std::string(kTextIndent, ' ') + polish("TREŚĆ")});
  // Makes the next note draw a rule under the heading, even if it continues the product of the
  // page before.
  print().pageStarted = true;
  return Value();
}

Value printedRow(Args&) {
  table::Table* t = notes();
  if (t == nullptr || t->eof()) return Value();
  const HistoryNote note = current();
  std::vector<std::string> lines{padded(note.index, indexWidth()) + " " + xbase::shownDate(note.date) + " " +
                                 padded(note.brief, kBriefWidth) + " " + note.symbol};
  for (const std::string& line : wrappedLines(fullText(), kTextWidth)) lines.push_back(std::string(kTextIndent, ' ') + line);
  // The note's lines are counted before anything is written; the extra one is for the rule. A note
  // with three lines of text asks for 1 + 3 + 1 = 5.
  if (!output::checkPage(static_cast<int>(lines.size()) + 1)) return Value();
  HistoryPrint& p = print();
  // Read only after checkPage, so a heading printed during that call is taken into account.
  // Further notes of the same product on a page follow without a rule.
  if (p.pageStarted || note.index != p.lastIndex) lines.insert(lines.begin(), std::string(kPrintWidth, '-'));
  p.pageStarted = false;
  p.lastIndex = note.index;
  output::writeLines(lines);
  return Value();
}

Value screenHeader(Args&) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return Value();
  // The heading goes just above the first list row: row 4 when APOCZ is missing and counts as 5.
  const int row = output::ReportVariables::number("APOCZ", 5) - 1;
  console->screen().write(row, 0, padded("Indeks", 15) + " " + padded("Data", 8) + " " + padded("Opis", 49) + " Smb",
                          console->colors().standard);
  return Value();
}

Value screenRow(Args& a) {
  console::Console* console = console::currentConsole();
  table::Table* t = notes();
  if (console == nullptr || t == nullptr || t->eof()) return Value();
  const HistoryNote note = current();
  // The list has one row per note, so only the first wrapped line of the full text is shown.
  const std::vector<std::string> text = wrappedLines(fullText(), 80);
  const std::string line = padded(note.index, 15) + " " + xbase::shownDate(note.date) + " " +
                           padded(text.empty() ? std::string() : text.front(), 49) + " " + note.symbol;
  console->screen().write(static_cast<int>(a[0].numOr(0)), 0, padded(line, 79), console->colors().standard);
  return Value();
}

}  // namespace

// Splits at line ends, then at the last blank that fits: "ab cde f" at width 5 gives "ab" and "cde
// f". A word longer than the width is cut: "abcdefgh" gives "abcde" and "fgh". The width must be
// at least 1, or the inner loop would not advance.
std::vector<std::string> wrappedLines(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    // The body runs at least once, so an empty line in the text is kept as an empty line.
    do {
      std::size_t cut = std::min(width, line.size());
      if (cut < line.size()) {
        // Looks one character past the width, so a word ending exactly there stays whole. A blank
        // at position 0 is not used, since cutting there would remove nothing.
        const std::size_t blank = line.substr(0, cut + 1).find_last_of(' ');
        if (blank != std::string_view::npos && blank > 0) cut = blank;
      }
      std::string piece(line.substr(0, cut));
      // For a piece of blanks only, the search gives npos, and npos + 1 is 0, so the whole piece
      // is erased.
      piece.erase(piece.find_last_not_of(' ') + 1);
      lines.push_back(piece);
      line.remove_prefix(cut);
      // Drops only the blank at the break; further blanks open the next line.
      if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    } while (!line.empty());
  }
  return lines;
}

// Does nothing when the history is not open.
void liftProductHistoryFilter() {
  if (table::Table* t = notes()) t->setFilter("");
}

void registerProductHistoryReportFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("SWHP", [](Args&) {
    startReport();
    return Value();
  }, Reach::Program);
  // The names end in the suffix "HP" that startReport sets: the W hooks write the printout, the E
  // hooks the screen list.
  table.add("WNAGHP", printedHeader, Reach::Program);
  table.add("WLINHP", printedRow, Reach::Program);
  table.add("ENAGHP", screenHeader, Reach::Program);
  table.add("ELINHP", screenRow, Reach::Program);
}

}  // namespace gm::cards
