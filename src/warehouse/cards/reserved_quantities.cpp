/*
 * Shows what a stock card holds reserved and lets the user correct six of the seven amounts. One
 * table, kLines, ties each label to its member of Reservations and drives the message, the form
 * and the copying back. The card is read without a lock for display, and only after an accepted
 * change is it locked, updated, written and unlocked. The register's total, in its session
 * variable and on the screen, is refreshed last from the written record.
 */
#include "warehouse/cards/reserved_quantities.h"

#include <array>
#include <memory>
#include <vector>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "platform/xbase/comma_number.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/cards/stock_formulas.h"

namespace gm::cards {
namespace {

using catalogue::polish;
using xbase::Value;

int quantityDecimals() { return intValue("A_ROU1", 3); }

// The labels and fields in the order shown; the last is REZIN.
struct Line {
  // The member pointer lets one loop read or write whichever amount the line stands for.
  const char* label;
  double Reservations::*field;
};
// The order is binding: the first kEditable lines can be edited, so `other` has to stay last. A
// new editable amount goes before it, with kEditable raised by one.
constexpr std::array<Line, 7> kLines{{{"na rozpisane faktury    :", &Reservations::invoices},
                                      {"na dokumenty rozchodowe :", &Reservations::issues},
                                      {"na produkcję            :", &Reservations::production},
                                      {"na zamówienia           :", &Reservations::contracts},
                                      {"na dostawy              :", &Reservations::deliveries},
                                      {"na dokumenty przychodowe:", &Reservations::receipts},
                                      {"na inne cele            :", &Reservations::other}}};
constexpr std::size_t kEditable = 6;

std::string quantity(double q, int decimals) { return xbase::formatNumberWithComma(q, 13, decimals); }

// The six edited in the dialog; none after Esc.
std::optional<Reservations> askReserved(console::Console& console, Reservations reserved) {
  const int decimals = quantityDecimals();
  std::array<Value, kEditable> values;
  std::vector<std::unique_ptr<screen::FormField>> owned;
  // The decimals follow the setting: 3 give "@E 9999999999.999".
  const std::string picture = "@E 9999999999." + std::string(static_cast<std::size_t>(decimals), '9');
  for (std::size_t i = 0; i < kEditable; ++i) {
    // The form edits values[i] in place through the binding, so the array must keep its address
    // and outlive the dialog.
    values[i] = Value(reserved.*kLines[i].field);
    owned.push_back(std::make_unique<screen::FormField>(std::make_unique<console::Get>(
        static_cast<int>(i), 0, console::bindTo(values[i]), "R_REZ" + std::to_string(i + 1), picture)));
    owned.back()->prompt = polish(kLines[i].label);
    // Zero is allowed and a negative amount is not; a value that is not a number counts as 0.
    owned.back()->get->setValid([](console::Get& get) { return get.value().numOr(0) >= 0; });
  }
  // Plain pointers for the dialog; `owned` keeps the fields alive until it returns.
  std::vector<screen::FormField*> fields;
  for (const auto& f : owned) fields.push_back(f.get());
  if (screen::formDialog(console, "Stany zarezerwowane", fields, {}) == 0) return std::nullopt;
  // `reserved` is this function's own copy, so the amount that is not edited comes back as it was
  // passed in.
  for (std::size_t i = 0; i < kEditable; ++i) reserved.*kLines[i].field = values[i].numOr(0);
  return reserved;
}

void showReserved() {
  console::Console* console = console::currentConsole();
  table::Table* cards = tableOfAlias("KM");
  if (console == nullptr || cards == nullptr || cards->eof()) return;
  catalogue::TableRecords<StockCard> records(*cards);
  const std::uint32_t recno = cards->recno();
  // Read without a lock, so other workstations are not held up while the message and the form are
  // open.
  const StockCard shown = records.read(recno);
  const std::string text = reservedQuantitiesText(shown.reserved, quantityDecimals());
  if (catalogue::ask(text, {polish("Powrót"), "Aktualizacja"}) != 2) return;
  const std::optional<Reservations> edited = askReserved(*console, shown.reserved);
  // Esc or an unchanged form ends here, before any lock is taken.
  if (!edited || *edited == shown.reserved) return;
  std::optional<StockCard> locked = records.lock(recno);
  if (!locked) return;
  // Only the six edited amounts go onto the freshly locked record. Writing back the whole card
  // read earlier would undo changes made meanwhile, such as a new reservation for other purposes.
  for (std::size_t i = 0; i < kEditable; ++i) locked->reserved.*kLines[i].field = (*edited).*kLines[i].field;
  records.write(recno, *locked);
  cards->unlockRecord(recno);
  // The total is worked out from the locked record, so it includes the current `other` amount,
  // which may differ from the one shown in the message.
  setValue("R_STANREZ", Value(reservedForDisplay(locked->reserved)));
  console->screen().write(13, 61, quantity(reservedForDisplay(locked->reserved), quantityDecimals()),
                          screen::roleAttr(screen::role::Normal));
}

}  // namespace

std::string reservedQuantitiesText(const Reservations& reserved, int quantityDecimals) {
  // The title ends with ";" and each line begins with one, which leaves an empty line between the
  // title and the amounts.
  std::string text = polish("Stany zarezerwowane;");
  for (const Line& line : kLines) text += ";" + polish(line.label) + quantity(reserved.*line.field, quantityDecimals);
  return text;
}

void registerReservedQuantityFunctions(xbase::FunctionTable& table) {
  table.add("REZERWA", [](xbase::Args&) {
    showReserved();
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::cards
