/*
 * Changes a stock card's location, clears a position's accounting mark and lists what is left in
 * stock of a PZ document. Both changes start from the highlighted position, test that the action
 * applies and that the user has the right, and write through changeRecord only at the end; a step
 * that fails ends them with false. The list starts from the header under the cursor instead and
 * matches the document's positions with their lots.
 */
#include "warehouse/documents/position_tools.h"

#include <memory>
#include <optional>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/register_run.h"
#include "platform/console/console.h"
#include "platform/xbase/comma_number.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/menu_state.h"
#include "warehouse/documents/position_register.h"
#include "warehouse/documents/record_change.h"
#include "warehouse/documents/register_screen.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

// Returns false like refuse(), so a caller can hand the result straight on.
bool refusedForRights() {
  catalogue::ask(polish("Próba wejścia do funkcji przez osobę nieupoważnioną!!!"), {});
  return false;
}

// The highlighted position of the positions register.
std::optional<DocumentPosition> highlightedPosition() {
  // The record is read only after these tests, since at the end of the table or with IL_REK at 0
  // there is no position to read.
  table::Table* positions = positionTable(SetSide::Browsed);
  if (!inPositionRegister() || positions == nullptr || positions->eof() || numberValue("IL_REK") <= 0)
    return std::nullopt;
  return currentRecord<DocumentPosition>(*positions);
}

}  // namespace

bool changeCardLocation() {
  const std::optional<DocumentPosition> position = highlightedPosition();
  console::Console* console = console::currentConsole();
  // Only positions with the sign "+" qualify; for the others the function ends without a message.
  if (!position || console == nullptr || trimmed(position->key.sign) != "+") return false;
  if (!userHasRight(4)) return refusedForRights();
  cards::CardStore store(false);
  const auto card = store.valid() ? store.findStockCard(position->key.warehouse, position->index) : std::nullopt;
  if (!card) return false;
  // The form edits this value and not the card, so leaving the dialog with 0 changes nothing. It
  // is bound to the field and must outlive it.
  Value location(card->record.location);
  screen::FormField field(std::make_unique<console::Get>(-1, -1, console::bindTo(location), "R_LOKALIZ", ""));
  const std::string text = polish("Zmiana lokalizacji w Kartotece Magazynowej; indeks:") + trimmed(position->index) +
                           " magazyn:" + trimmed(position->key.warehouse);
  if (screen::formDialog(*console, text, {&field}, screen::DialogOptions{}) == 0) return false;
  // The record number comes from the store's own card table, so the change must go to that same
  // table. Only the location is set; the other fields stay as changeRecord hands them over.
  return changeRecord<cards::StockCard>(store.stockCards().records().table(), card->recno,
                                        [&](cards::StockCard& c) { c.location = location.strOr(""); });
}

bool clearAccountingMark() {
  const std::optional<DocumentPosition> position = highlightedPosition();
  // The mark can be cleared only in the approved set, and this is tested before the user's right.
  if (!position || browsedSet() != DocumentSet::Approved) return false;
  if (!userHasRight(0)) return refusedForRights();
  // An empty mark is refused here, so the record is not written without need.
  if (trimmed(position->accounted).empty()) return refuse(polish("Znacznik FK pusty!"));
  table::Table& positions = *positionTable(SetSide::Browsed);
  // The mark is replaced by as many blanks as it had characters, which keeps the field's length.
  if (!changeRecord<DocumentPosition>(positions, positions.recno(),
                                      [](DocumentPosition& p) { p.accounted = std::string(p.accounted.size(), ' '); }))
    return false;
  catalogue::ask(polish("Znacznik FK usunięto"), {});
  if (screen::RegisterRun* run = screen::currentRegister()) run->refresh();
  return true;
}

std::vector<UndeliveredLine> undeliveredPositions() {
  std::vector<UndeliveredLine> lines;
  table::Table* headers = headerTable(SetSide::Browsed);
  table::Table* positions = positionTable(SetSide::Browsed);
  if (headers == nullptr || positions == nullptr || headers->eof() || numberValue("IL_REK") <= 0) return lines;
  // The key comes from the header record under the cursor, not from the buffers, so the list does
  // not need the positions register to be open.
  const DocumentKey key = currentRecord<DocumentHeader>(*headers).key;
  if (kindFromCode(trimmed(key.kind)) != DocumentKind::PZ) return lines;
  cards::CardStore store(true);
  // Without lots nothing ties the stock to a delivery, so the list stays empty.
  if (!store.valid() || !store.hasLots()) return lines;
  for (const StoredPosition& p : documentPositions(*positions, key)) {
    // The lots are first narrowed to the warehouse and index, then matched by kind, document
    // number and position. The texts are trimmed on both sides, so "  3" and "3" are the same
    // position. A position with two lots still in stock gives two lines.
    for (const auto& lot : store.lotsOf(key.warehouse, p.position.index)) {
      const bool ofThisPosition = trimmed(lot.record.documentKind) == "PZ" &&
                                  trimmed(lot.record.documentNumber) == trimmed(key.number) &&
                                  trimmed(lot.record.position) == trimmed(p.position.position);
      if (ofThisPosition && lot.record.stock > 0)
        lines.push_back({trimmed(p.position.position), trimmed(p.position.index), lot.record.stock});
    }
  }
  // The lines hold their own texts and numbers, so the locks can go now and are not held while the
  // user reads the list.
  store.releaseLocks();
  return lines;
}

void registerPositionTools(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("LOKALAKTU", [](Args&) { return Value(changeCardLocation()); }, Reach::Program);
  table.add("AKT_KSIEFK", [](Args&) { return Value(clearAccountingMark()); }, Reach::Program);
  table.add("F11_PZ", [](Args&) {
    console::Console* console = console::currentConsole();
    // These conditions come before the search, so outside the approved set or another valuation
    // than 'R' the key does nothing and shows no message.
    if (browsedSet() != DocumentSet::Approved || valuationMethod() != 'R' || console == nullptr) return Value(false);
    const std::vector<UndeliveredLine> lines = undeliveredPositions();
    if (lines.empty()) return Value(refuse(polish("Wszystkie dostawy zostały rozchodowane")));
    std::vector<screen::DialogItem> items;
    // Items are numbered from 1, as the size is read before the new item is added.
    for (const UndeliveredLine& line : lines)
      items.push_back({fit(line.position, 5) + fit(line.index, 20) +
                           xbase::formatNumberWithComma(line.left, 14, quantityDecimals()),
                       true, static_cast<int>(items.size()) + 1});
    // The heading follows the column widths above: "Poz. " takes 5 places and "Sww" with 17 blanks
    // takes 20, so "Pozostało" begins where the quantity column does.
    screen::listDialog(*console, polish("Poz. Sww") + std::string(17, ' ') + polish("Pozostało"), items, 1, {});
    return Value(true);
  }, Reach::Program);
}

}  // namespace gm::documents
