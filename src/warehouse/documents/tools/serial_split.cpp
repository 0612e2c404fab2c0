#include "warehouse/documents/tools/serial_split.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/form_reader.h"
#include "library/screen/register_run.h"
#include "platform/console/get.h"
#include "platform/console/keys.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/register_keys_off.h"
#include "warehouse/documents/tools/position_edit.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

SplitOutcome refused(const char* utf8) { return {false, polish(utf8)}; }

std::string unitLabel(int unit) {
  char text[16];
  std::snprintf(text, sizeof text, "%2d:", unit);
  return text;
}

// One serial typed in the box under its unit's label; none after Esc.
std::optional<std::string> askSerial(console::Console& console, const std::string& index, int unit, std::string serial,
                                     std::size_t width) {
  Value typed(catalogue::padded(serial, width));
  const std::string label = unitLabel(unit);
  screen::FormField field(std::make_unique<console::Get>(0, 0, console::bindTo(typed),
                                                         "NRSER", "@X"));
  field.prompt = label;
  screen::DialogOptions options;
  options.row = 8;
  options.col = 21;
  if (screen::formDialog(console, "Dla indeksu " + trimmed(index) + ";podaj nr seryjne", {&field}, options) == 0)
    return std::nullopt;
  return trimmed(typed.strOr(""));
}

// The list of the serials: Enter edits one, End confirms (true), Esc
// abandons (false).
bool reviewSerials(console::Console& console, const std::string& index, std::vector<std::string>& serials,
                   std::size_t width) {
  bool confirmed = false;
  const console::ScopedKeyBinding end(console.keyboard(), console::key::End, [&](int) {
    confirmed = true;
    console.keyboard().put(console::key::Esc);
  });
  int current = 1;
  for (;;) {
    std::vector<screen::DialogItem> items;
    for (std::size_t i = 0; i < serials.size(); ++i) {
      char number[24];
      std::snprintf(number, sizeof number, "%3zu", i + 1);
      items.push_back({std::string("   ") + number + ":     " + serials[i], true, static_cast<int>(i + 1)});
    }
    screen::DialogOptions options;
    options.title = " Nr seryjne dla indeksu: " + trimmed(index);
    options.header = "   Numer     Nr seryjny";
    const int chosen = screen::listDialog(console, " Enter - aktualizacja, END - zatwierdzenie ", items, current, options);
    if (chosen <= 0) return confirmed;
    current = chosen;
    std::string& serial = serials[static_cast<std::size_t>(chosen - 1)];
    if (const auto edited = askSerial(console, index, chosen, serial, width)) serial = *edited;
  }
}

void splitCurrentPosition() {
  console::Console* console = console::currentConsole();
  table::Table* positions = positionTable(SetSide::Browsed);
  if (console == nullptr || positions == nullptr || browsedSet() != DocumentSet::Working || positions->eof()) return;
  const DocumentPosition position = currentRecord<DocumentPosition>(*positions);
  const std::optional<int> units = splittableUnits(position);
  if (!units) return;
  const std::uint32_t recno = positions->recno();
  const int serialField = positions->layout().find("NRSER");
  if (serialField < 0) return;
  const std::size_t width = static_cast<std::size_t>(positions->layout().field(serialField).width);
  const RegisterKeysOff keysOff;
  std::vector<std::string> serials;
  for (int unit = 1; unit <= *units; ++unit) {
    const auto serial = askSerial(*console, position.index, unit, "", width);
    if (!serial) return;
    serials.push_back(*serial);
  }
  if (!reviewSerials(*console, position.index, serials, width)) return;
  const SplitOutcome outcome = splitBySerials(position.key, recno, serials);
  if (!outcome.message.empty()) catalogue::ask(outcome.message, {});
  if (screen::RegisterRun* run = screen::currentRegister()) run->refresh();
}

}  // namespace

std::optional<int> splittableUnits(const DocumentPosition& position) {
  if (position.key.sign != "+" || position.quantity <= 1 || position.quantity != std::floor(position.quantity))
    return std::nullopt;
  return static_cast<int>(position.quantity);
}

DocumentPosition unitCopy(const DocumentPosition& position, const std::string& serial) {
  DocumentPosition copy;
  copy.key = position.key;
  copy.key.unit = "M";
  copy.date = position.date;
  copy.position = position.position;
  copy.index = position.index;
  copy.quantity = 1;
  copy.price = position.price;
  copy.salePrice = position.salePrice;
  copy.entryUnit = position.entryUnit;
  copy.unitFactor = position.unitFactor;
  copy.materialAccount = position.materialAccount;
  copy.operationKind = position.operationKind;
  copy.counterAccount = position.counterAccount;
  copy.classFourAccount = position.classFourAccount;
  copy.serial = serial;
  return copy;
}

SplitOutcome splitBySerials(const DocumentKey& document, std::uint32_t recno, const std::vector<std::string>& serials) {
  PositionEdit edit(DocumentSet::Working);
  if (!edit.valid()) return refused("Nie można otworzyć zbiorów");
  std::optional<DocumentPosition> position = edit.positions().lock(recno, false);
  if (!position || position->key.text() != document.text()) return refused("Pozycja jest używana na innym stanowisku");
  const std::optional<int> units = splittableUnits(*position);
  if (!units || static_cast<std::size_t>(*units) != serials.size()) return refused("Ilość pozycji uległa zmianie");
  for (std::size_t i = 1; i < serials.size(); ++i) edit.positions().append(unitCopy(*position, serials[i]));
  position->quantity = 1;
  position->serial = serials.front();
  edit.positions().update(recno, *position);
  if (!edit.commit()) return refused("Nie udało się zapisać pozycji");
  return {true, ""};
}

void registerSerialSplit(xbase::FunctionTable& table) {
  table.add("WPISNRS", [](xbase::Args&) {
    splitCurrentPosition();
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::documents
