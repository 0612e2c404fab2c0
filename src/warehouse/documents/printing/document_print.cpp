/*
 * Puts the print menus of the register on the screen and offers them, with two price and quantity
 * helpers, as xbase functions. A call enters through the function table, checks that there is a
 * document, holds the register keys and the default printer for its own scope, and then loops over
 * a menu. A document print gathers margin, printer and form in that order before the job starts,
 * and a refusal at one of these steps goes back to the menu. The number of copies is shared by
 * later prints through the xbase context.
 */
#include "warehouse/documents/printing/document_print.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/file_resources.h"
#include "library/catalogue/status_line.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/printer_list.h"
#include "library/screen/alert.h"
#include "library/screen/form_field.h"
#include "library/screen/register_run.h"
#include "platform/console/console.h"
#include "platform/console/get.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/printing/document_positions.h"
#include "warehouse/documents/printing/production_sheet.h"
#include "warehouse/documents/register_keys_off.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/printing/document_job.h"
#include "warehouse/documents/printing/range_print.h"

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

// Returns a reference into the context's extension, so askCopies changes the kept number by
// assigning to the result. A kept 0 means not yet set: it is then filled from MEMILKOP, and a
// parameter of 0 or less gives 1.
int& copies() {
  int& kept = xbase::context().extension<PrintCopies>().copies;
  if (kept <= 0) kept = std::max(1, static_cast<int>(numberValue("MEMILKOP", 1)));
  return kept;
}

// Whether the kind is among the kinds a parameter lists.
constexpr int kFilesForPrinting = 5;

// A plain substring search, so a parameter "PZ,WZ" contains "WZ". An empty kind would be found in
// any text, hence the first test.
bool kindIn(const std::string& kind, const std::string& kinds) { return !kind.empty() && kinds.find(kind) != std::string::npos; }

// Pads to two places and never cuts: 3 gives " 3", 12 gives "12" and 120 stays "120". The cast
// drops a fraction.
std::string twoDigits(double count) {
  std::string text = std::to_string(static_cast<int>(count));
  return text.size() < 2 ? " " + text : text;
}

// The margin box: "Marża" as a percent or an amount, neither negative; an
// amount above 0 clears the percent. None for Esc; no margin when both are 0.
std::optional<std::optional<Margin>> askMargin(console::Console& console) {
  Value percent = Value::number(0, 5, 2), amount = Value::number(0, 17, 2);
  // both fields in one column, the prompt left of the first
  const auto field = [](Value& value, int row, const std::string& prompt, const std::string& picture,
                                const std::string& after) {
    // The column is 7 less the prompt's length: the empty prompt of the amount puts its field at
    // 7, a longer prompt moves the start left.
    auto made = std::make_unique<screen::FormField>(std::make_unique<console::Get>(
        row, 7 - static_cast<int>(prompt.size()), console::bindTo(value), "MARZA", picture));
    made->prompt = prompt;
    made->description = after;
    made->get->setValid([](console::Get& get) { return get.value().numOr(0) >= 0; });
    return made;
  };
  const auto percentField = field(percent, 0, polish("Marża"), "99.99", polish("% albo"));
  const auto amountField = field(amount, 1, "", textValue("MEMWAR1"), polish("zł"));
  // Two levels of optional: the outer one empty means the box was left, the inner one empty means
  // it was confirmed without a margin. The caller goes back to the menu for the first and prints
  // for the second.
  if (screen::formDialog(console, "", {percentField.get(), amountField.get()}, {}) == 0) return std::nullopt;
  Margin margin{percent.numOr(0), amount.numOr(0)};
  // marginAmount takes the percent whenever it is above 0, so the percent has to go for the amount
  // to count: 5 % with 100.00 becomes 0 % with 100.00.
  if (margin.amount > 0) margin.percent = 0;
  // Returns a filled outer optional holding an empty margin. A bare std::nullopt here would read
  // as Esc.
  if (margin.percent <= 0 && margin.amount <= 0) return std::optional<Margin>();
  return std::optional<Margin>(margin);
}

// "Ilość kopii:", one digit more than 0.
void askCopies(console::Console& console) {
  // The field edits a copy. The kept number changes after the dialog was confirmed with more than
  // 0, so Esc leaves it as it was.
  Value typed(static_cast<double>(copies()));
  const std::string prompt = polish("Ilość kopii:");
  screen::FormField field(std::make_unique<console::Get>(0, 0, console::bindTo(typed),
                                                         "ILKOP", "9"));
  field.prompt = prompt;
  field.get->setValid([](console::Get& get) { return get.value().numOr(0) > 0; });
  if (screen::formDialog(console, "", {&field}, {}) != 0 && typed.numOr(0) > 0)
    copies() = static_cast<int>(typed.numOr(1));
}

// The tables are checked before the two guards are made, so a refusal touches neither keys nor
// printer. The guards live until the function returns, across all rounds of the menu.
void printDocumentDialog() {
  console::Console* console = console::currentConsole();
  const RegisterTables tables;
  if (console == nullptr || !tables.documentOrRefused()) return;
  const RegisterKeysOff keysOff;
  const DefaultPrinterBack printerBack;
  enum { kFull = 1, kData, kBlank, kCopies, kPrinters, kNone };
  for (;;) {
    std::string copiesText = std::to_string(copies());
    // Right-aligns the number in three places, 5 as "  5". The min keeps the unsigned subtraction
    // from wrapping when the text is longer than three.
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
    // Read again in each round, since a print made in the previous round may have changed the
    // printed mark and the count that the message below shows.
    const DocumentHeader header = currentRecord<DocumentHeader>(*tables.headers);
    if (switchOn("MEMDRUK") && header.printed)
      catalogue::ask(polish("Dokument był już drukowany!!! ") + twoDigits(header.copies) + " razy", {});
    if (chosen != kFull && chosen != kData && chosen != kBlank) continue;
    std::optional<Margin> margin;
    // A blank form is printed without asking for a margin. For the other two modes an empty outer
    // result returns to the menu, while an empty inner one goes on with no margin.
    if (chosen != kBlank && kindIn(documentKind(header), textValue("MEMMARZA"))) {
      const auto asked = askMargin(*console);
      if (!asked) continue;
      margin = *asked;
    }
    // The form, its field list and the printer need files of their own.
    if (!catalogue::canOpen(kFilesForPrinting)) {
      catalogue::ask(polish("Nie można otworzyć zbioru formularza;;Zbyt dużo otwartych zbiorów;"
                            "Zwiększ dopuszczalną liczbę otwartych zbiorów w systemie"),
                     {polish("     Naciśnij ENTER     ")});
      break;
    }
    // The printer comes before the form, and a result of 0 from its list drops this print and
    // shows the menu again.
    if (switchOn("MEMPRZED") && output::choosePrinter(true, false) == 0) continue;
    const std::optional<std::string> form = chooseDocumentForm(documentKind(header));
    if (!form) continue;
    const FormMode mode = chosen == kFull ? FormMode::Full : chosen == kData ? FormMode::DataOnly : FormMode::Blank;
    // copies() is read here, at the moment of the job, so a number changed earlier in the same
    // menu already applies.
    printDocumentJob(*tables.headers, *tables.positions, {*form, mode, margin, copies()});
  }
  // Runs after every way out of the loop, so the register is redrawn with what the prints changed
  // in the header.
  if (screen::RegisterRun* run = screen::currentRegister()) run->refresh();
}

// Unlike the document menu this one ends after one print. It comes round again just when no width
// is found for the kind's attachment form.
void printAttachmentDialog() {
  console::Console* console = console::currentConsole();
  const RegisterTables tables;
  if (console == nullptr || !tables.documentOrRefused()) return;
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
    const std::optional<int> width = attachmentWidth(documentKind(header));
    if (!width) continue;
    // The values declared next go into the current routine's frame, so the routine must be opened
    // first. The frame lasts until the return, past the printing.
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
  registerRangePrint(table);
  table.add("DRUK_DOK", [](xbase::Args&) {
    printDocumentDialog();
    return Value();
  }, xbase::Reach::Program);
  table.add("DRUK_WZ", [](xbase::Args&) {
    // The short WZ: no prices, whatever the kind's columns say.
    const xbase::Routine routine("DRUK_WZ");
    declarePrivate("MEMFWZC1", Value(""));
    printDocumentDialog();
    return Value();
  }, xbase::Reach::Program);
  // Read only, so that a form's expressions may call them.
  table.add("WYBCEN", [](xbase::Args& args) {
    table::Table* positions = positionTable(SetSide::Browsed);
    const std::string code = args[0].isText() ? args[0].str() : std::string();
    // Without a table, past its end or with an empty or non-text code the result is a numeric 0,
    // so a form's expression still gets a number. Further characters of the code are ignored.
    if (positions == nullptr || positions->eof() || code.empty()) return Value::number(0, 17, 2);
    return Value::number(documentPositionPrice(code[0], currentRecord<DocumentPosition>(*positions)), 17, 2);
  }, xbase::Reach::Pure);
  table.add("WDOL", [](xbase::Args& args) {
    // With a conversion of 4 a quantity of 10 gives 2.5; a conversion of 0 gives the quantity
    // back.
    return Value::number(alternativeQuantity(args[0].numOr(0), args[1].numOr(0), quantityDecimals()), 17, quantityDecimals());
  }, xbase::Reach::Pure);
  table.add("DRUK_PW", [](xbase::Args&) {
    const RegisterTables tables;
    if (!tables.documentOrRefused()) return Value();
    const RegisterKeysOff keysOff;
    const DefaultPrinterBack printerBack;
    catalogue::showStatus(polish("Trwa emisja dokumentu"));
    printProductionSheet(*tables.headers, *tables.positions);
    catalogue::showStatus("");
    return Value();
  }, xbase::Reach::Program);
  table.add("DRUK_ZAL", [](xbase::Args&) {
    printAttachmentDialog();
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::documents
