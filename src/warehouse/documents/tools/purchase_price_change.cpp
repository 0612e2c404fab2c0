#include "warehouse/documents/tools/purchase_price_change.h"

#include <cmath>
#include <optional>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/change_set.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/form_reader.h"
#include "platform/console/get.h"
#include "platform/table/table_error.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"
#include "warehouse/documents/approval_settings.h"
#include "warehouse/documents/approval_tables.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/register_keys_off.h"
#include "warehouse/documents/tools/price_change_report.h"
#include "warehouse/documents/tools/scale_reading.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using xbase::Value;

double cents(double value) { return std::round(value * 100) / 100; }

PriceChangeOutcome refused(const char* utf8) {
  PriceChangeOutcome outcome;
  outcome.message = polish(utf8);
  return outcome;
}

// The working set's current header (the register's DO), if any.
std::optional<DocumentHeader> currentHeader() {
  table::Table* headers = catalogue::openedTable(tablesOf(DocumentSet::Working).headers);
  if (!headers || headers->eof() || headers->deleted()) return std::nullopt;
  return catalogue::RecordMap<DocumentHeader>(headers->layout()).read(*headers);
}

// "Podaj procent zmiany:" and the confirmation; none when given up.
std::optional<double> askPercent(console::Console& console) {
  Value percent(0.0);
  const std::string prompt = polish("Podaj procent zmiany:");
  screen::FormField field(std::make_unique<console::Get>(0, static_cast<int>(prompt.size()) + 1,
                                                         console::bindTo(percent), "PROC", "@E 999.99"));
  field.prompt = prompt;
  screen::DialogOptions options;
  options.title = polish("Procentowa zmiana ceny zakupu na pozycjach dokumentu");
  if (screen::formDialog(console, "", {&field}, options) == 0) return std::nullopt;
  const std::string shown = catalogue::trimmed(xbase::transform(percent, "@E 999.99").value_or(""));
  const std::vector<screen::DialogItem> buttons{{"Wykonanie", true, 1}, {"Rezygnacja", true, 2}};
  if (screen::buttonDialog(console, polish("Program doda do każdej ceny ") + shown + " procent", buttons, 2, {}) != 1)
    return std::nullopt;
  return percent.numOr(0);
}

}  // namespace

PriceChangeOutcome changePurchasePrices(const DocumentKey& document, double percent) {
  const std::optional<ApprovalSettings> settings = approvalSettingsFromSession();
  if (!settings) return refused("Nie można otworzyć zbiorów");
  ApprovalTables tables(*settings);
  if (!tables.valid()) return refused("Nie można otworzyć zbiorów");
  catalogue::TableChanges<DocumentPosition>& positions = tables.positions(DocumentSet::Working);
  PriceChangeOutcome outcome;
  for (const auto& held : tables.positionsOf(DocumentSet::Working, document)) {
    std::optional<DocumentPosition> locked = positions.lock(held.recno, false);
    if (!locked) {
      tables.releaseLocks();
      return refused("Pozycje dokumentu są używane na innym stanowisku;Ceny nie zostały zmienione");
    }
    locked->price = cents(locked->price + locked->price * percent / 100);
    positions.update(held.recno, *locked);
    ++outcome.positions;
  }
  try {
    if (catalogue::commitChanges(tables.changes(), tables.journal()) != catalogue::CommitOutcome::Written)
      tables.journal().abandon();
  } catch (const xbase::RuntimeError&) {
    tables.releaseLocks();
    return refused("Ceny nie zostały zmienione");
  }
  tables.releaseLocks();
  outcome.changed = true;
  return outcome;
}

void registerPriceToolFunctions(xbase::FunctionTable& table) {
  registerScaleFunctions(table);
  registerPriceChangeReport(table);
  table.add("PROCCENY", [](xbase::Args&) {
    console::Console* console = console::currentConsole();
    const std::optional<DocumentHeader> header = currentHeader();
    if (!console || !header || header->key.kind != "PZ") return Value(false);
    const RegisterKeysOff keysOff;
    const std::optional<double> percent = askPercent(*console);
    if (!percent) return Value(false);
    const PriceChangeOutcome outcome = changePurchasePrices(header->key, *percent);
    if (!outcome.message.empty()) catalogue::ask(outcome.message, {});
    return Value(outcome.changed);
  }, xbase::Reach::Program);
}

}  // namespace gm::documents
