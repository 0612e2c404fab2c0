/*
 * Compares the warehouse month with the calendar to build a warning, and aligns the warehouse code
 * typed in report forms. U_KONMC takes the month from the session values and shows the warning if
 * there is one; F_MAGW hands the aligned code back through its argument, the screen and a session
 * value.
 */
#include "warehouse/admin/month_warning.h"

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/colour_roles.h"
#include "platform/console/console.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/cards/warehouse_code_check.h"

namespace gm::admin {

std::optional<std::string> warehouseMonthWarning(const std::string& month, xbase::Date today) {
  if (month.size() != 4) return std::nullopt;
  // The day as "YYYYMMDD" cut to "YYMM": 15 March 2024 gives "20240315" and then "2403".
  const std::string calendar = xbase::toDtos(today).substr(2, 4);
  if (month.substr(2) == "00") return catalogue::polish("OSTRZEŻENIE!;NIE ZAMKNIĘTO BILANSU OTWARCIA");
  if (month == calendar) return std::nullopt;
  return catalogue::polish(
      "OSTRZEŻENIE!;MIESIĄC MAGAZYNOWY NIEZGODNY Z MIESIĄCEM KALENDARZOWYM!;NALEŻY ZAMKNĄĆ MIESIĄC OBLICZENIOWY");
}

void registerMonthWarningFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  using xbase::Value;
  table.add("U_KONMC", [](Args&) {
    if (cards::textValue("MEMKMC") != "T") return Value();
    if (const auto warning = warehouseMonthWarning(cards::textValue("MKCMC"), xbase::today()))
      catalogue::ask(*warning, {});
    return Value();
  }, Reach::Program);
  table.add("F_MAGW", [](Args& a) {
    const std::string code = cards::alignedWarehouseCode(a[0].strOr(""));
    if (a.size() > 0) a.ref(0) = Value(code);
    if (console::Console* console = console::currentConsole())
      console->screen().write(static_cast<int>(a[1].numOr(0)), static_cast<int>(a[2].numOr(0)), code,
                              screen::roleAttr(screen::role::Input));
    // A fourth argument without text counts as "o"; a text other than "o" sets F_MAG_D.
    cards::setValue(a[3].strOr("o") == "o" ? "F_MAG_O" : "F_MAG_D", Value(code));
    return Value(true);
  }, Reach::Program);
}

}  // namespace gm::admin
