/*
 * Changes the prices of a working receipt by one percentage and registers the price tools of the
 * documents. PROCCENY takes the current header, asks for the percentage and a confirmation, and
 * passes the header's key to changePurchasePrices, which locks, recalculates and commits through
 * one PositionEdit. Failures come back as a message in the outcome, and the registered function
 * shows it, so changePurchasePrices itself opens no dialog.
 */
#include "warehouse/documents/tools/purchase_price_change.h"

#include <cmath>
#include <optional>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/form_reader.h"
#include "platform/console/get.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/register_keys_off.h"
#include "warehouse/documents/tools/document_labels.h"
#include "warehouse/documents/tools/packaging_document.h"
#include "warehouse/documents/tools/position_edit.h"
#include "warehouse/documents/tools/position_operation_kinds.h"
#include "warehouse/documents/tools/price_calculation.h"
#include "warehouse/documents/tools/price_change_report.h"
#include "warehouse/documents/tools/scale_reading.h"
#include "warehouse/documents/tools/serial_split.h"
#include "warehouse/documents/tools/service_orders.h"
#include "warehouse/documents/tools/service_transfer.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using xbase::Value;

// Rounds to two decimals with halves away from zero: 10.5105 becomes 10.51.
double cents(double value) { return std::round(value * 100) / 100; }

// A fresh outcome, so changed stays false and the count 0 even when positions had already been
// recalculated before the failure.
PriceChangeOutcome refused(const char* utf8) {
  PriceChangeOutcome outcome;
  outcome.message = polish(utf8);
  return outcome;
}

// The working set's current header (the register's DO), if any.
std::optional<DocumentHeader> currentHeader() {
  // Looks at the table already open and its present record; a header marked as deleted counts as
  // no header.
  table::Table* headers = catalogue::openedTable(tablesOf(DocumentSet::Working).headers);
  if (!headers || headers->eof() || headers->deleted()) return std::nullopt;
  return catalogue::RecordMap<DocumentHeader>(headers->layout()).read(*headers);
}

// "Podaj procent zmiany:" and the confirmation; none when given up.
std::optional<double> askPercent(console::Console& console) {
  Value percent(0.0);
  const std::string prompt = polish("Podaj procent zmiany:");
  screen::FormField field(std::make_unique<console::Get>(0, 0, console::bindTo(percent), "PROC", "@E 999.99"));
  field.prompt = prompt;
  screen::DialogOptions options;
  options.title = polish("Procentowa zmiana ceny zakupu na pozycjach dokumentu");
  if (screen::formDialog(console, "", {&field}, options) == 0) return std::nullopt;
  // Formatted with the picture of the entry field, so the confirmation shows the percentage as it
  // was typed.
  const std::string shown = catalogue::trimmed(xbase::transform(percent, "@E 999.99").value_or(""));
  const std::vector<screen::DialogItem> buttons{{"Wykonanie", true, 1}, {"Rezygnacja", true, 2}};
  // Any answer except "Wykonanie" counts as giving up, including leaving the dialog without a
  // button.
  if (screen::buttonDialog(console, polish("Program doda do każdej ceny ") + shown + " procent", buttons, 2, {}) != 1)
    return std::nullopt;
  return percent.numOr(0);
}

}  // namespace

PriceChangeOutcome changePurchasePrices(const DocumentKey& document, double percent) {
  PositionEdit edit(DocumentSet::Working);
  if (!edit.valid()) return refused("Nie można otworzyć zbiorów");
  PriceChangeOutcome outcome;
  // Covers the positions that could be locked, so the count may be lower than the number of
  // positions in the document.
  for (auto [recno, position] : edit.lockAvailable(document)) {
    // A negative percentage lowers the price: 20.00 at -5 gives 20 + 20 x -5 / 100 = 19.00. The
    // rounded price is the base of a later change, so raising by 5 and then lowering by 5 does not
    // restore it: 20.00, 21.00, 19.95.
    position.price = cents(position.price + position.price * percent / 100);
    edit.positions().update(recno, position);
    ++outcome.positions;
  }
  // The new prices count as made after the commit alone; until then no success is reported.
  if (!edit.commit()) return refused("Ceny nie zostały zmienione");
  outcome.changed = true;
  return outcome;
}

void registerPriceToolFunctions(xbase::FunctionTable& table) {
  registerScaleFunctions(table);
  registerPriceChangeReport(table);
  registerSerialSplit(table);
  registerOperationKindsTool(table);
  registerPackagingDocument(table);
  registerServiceOrders(table);
  registerServiceTransfer(table);
  registerPriceCalculation(table);
  registerDocumentLabels(table);
  table.add("PROCCENY", [](xbase::Args&) {
    console::Console* console = console::currentConsole();
    const std::optional<DocumentHeader> header = currentHeader();
    // Limited to documents of kind PZ; the false returned here is the same as for a change given
    // up or refused.
    if (!console || !header || header->key.kind != "PZ") return Value(false);
    // Held until the function returns, so it spans both dialogs, the change and the message.
    const RegisterKeysOff keysOff;
    const std::optional<double> percent = askPercent(*console);
    if (!percent) return Value(false);
    const PriceChangeOutcome outcome = changePurchasePrices(header->key, *percent);
    if (!outcome.message.empty()) catalogue::ask(outcome.message, {});
    return Value(outcome.changed);
  }, xbase::Reach::Program);
}

}  // namespace gm::documents
