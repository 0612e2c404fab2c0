/*
 * Turns what a user can read on a printed test page into margins for a page printer.
 * runMarginAssistant prints the page, asks which columns and rows came out whole, has
 * suggestedMargins convert the answers and lets the user edit the four results. The geometry comes
 * from the printout itself, so a failed print ends the run before the first question, and leaving
 * either dialog yields no margins.
 */
#include "library/output/margin_assistant.h"

#include <algorithm>
#include <cmath>

#include "library/output/output_dialogs.h"
#include "library/output/test_page.h"
#include "library/screen/buttons.h"
#include "library/screen/dialog_form.h"

namespace gm::output {
namespace {

constexpr double kMillimetresPerInch = 25.4;

// Units of the page to whole millimetres, rounded up.
double millimetres(double units, const PageMetrics& metrics) {
  if (metrics.unitsPerInch <= 0) return 0;
  // 600 units at 600 per inch are 25.4 mm and become 26. The 1e-9 keeps a product that rounding
  // error puts just above a whole number from going up by one more, and the maximum turns a
  // negative distance, such as from a column answered as 0, into 0.
  return std::max(0.0, std::ceil(units / metrics.unitsPerInch * kMillimetresPerInch - 1e-9));
}

}  // namespace

std::array<double, 4> suggestedMargins(const PageMetrics& metrics, const PrintedArea& area) {
  const double column = metrics.characterWidth;
  const double line = metrics.lineHeight;
  // The added 1 counts a last cell that is one unit short: width 4799 with 60-unit characters
  // gives 4800 / 60 = 80 columns, not 79. A zero cell size gives 0 instead of a division by zero.
  const int columns = column > 0 ? static_cast<int>((metrics.pageWidth + 1) / column) : 0;
  const int rows = line > 0 ? static_cast<int>((metrics.pageHeight + 1) / line) : 0;
  return {millimetres((area.leftColumn - 1) * column, metrics),
          millimetres((columns - area.rightColumn) * column, metrics),
          millimetres((area.topRow - 1) * line, metrics),
          millimetres((rows - area.bottomRow) * line, metrics)};
}

std::optional<std::array<double, 4>> runMarginAssistant(const PrinterRecord& record) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return std::nullopt;
  const TestPrintout printout = printTestPage(record);
  if (!printout.printed || !printout.metrics) return std::nullopt;
  // The printout's last column and row are raised by 1 to match the 1-based numbers the user is
  // asked for.
  xbase::Value left(1.0), right(static_cast<double>(printout.lastCol + 1));
  xbase::Value top(1.0), bottom(static_cast<double>(printout.lastRow + 1));
  screen::DialogForm question;
  question.text(left, 0, " Lewa kolumna: ", "999");
  question.text(right, 1, "Prawa kolumna: ", "999");
  question.text(top, 2, " Górny wiersz: ", "999");
  question.text(bottom, 3, " Dolny wiersz: ", "999");
  question.add(screen::makeOkButton({}, 4, 0));
  if (!question.read(*console, "", pl("Proszę spojrzeć na wydruk strony testowej i podać numery kolumn,;oraz "
                                      "wierszy, które są wyraźnie wydrukowane na stronie."))) {
    return std::nullopt;
  }
  const auto whole = [](const xbase::Value& value) { return static_cast<int>(value.numOr(0)); };
  const std::array<double, 4> suggested =
      suggestedMargins(*printout.metrics, {whole(left), whole(right), whole(top), whole(bottom)});
  std::array<xbase::Value, 4> shown;
  for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = xbase::Value(suggested[i]);
  screen::DialogForm answer;
  answer.text(shown[0], 0, " Lewy margines: ", "9999");
  answer.text(shown[1], 1, "Prawy margines: ", "9999");
  answer.text(shown[2], 2, "Górny margines: ", "9999");
  answer.text(shown[3], 3, "Dolny margines: ", "9999");
  answer.add(screen::makeButton(screen::ButtonKind::Ok, [] { return pl("[Zatwierdź]"); }, {}, 4, 0));
  answer.add(screen::makeCancelButton({}, 4, 14));
  if (!answer.read(*console, "", pl("Sugerowane wartości marginesów,;Po zatwierdzeniu proszę zignorować ewentualne "
                                    "ostrzeżenia."))) {
    return std::nullopt;
  }
  std::array<double, 4> margins{};
  // The values come from the edited fields, so the user's corrections win over the suggestions; a
  // field without a number counts as 0.
  for (std::size_t i = 0; i < margins.size(); ++i) margins[i] = shown[i].numOr(0);
  return margins;
}

}  // namespace gm::output
