/*
 * Decides whether a document read from outside may be written, handing back a Polish reason for
 * the user or none. The header check goes through warehouse, user right, sign and date in that
 * order; the positions check goes through numbers, indexes, quantities and prices; the fit checks
 * measure values against the fields of the working set's tables. Each stops at its first refusal,
 * so the user gets one reason at a time. Nothing is written to a table here.
 */
#include "warehouse/documents/exchange_ini/import_checks.h"

#include <set>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/numbers.h"
#include "warehouse/cards/card_validators.h"
#include "warehouse/documents/document_dates.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/entry_limits.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::rightTrimmed;
using catalogue::trimmed;

// MM may have '+', '-' or a space, while IN, NK and IW must have one of the two signs. For the
// other kinds the sign is put through counterSign: it fits when it comes back unchanged and is
// refused when it comes back different.
bool signFits(DocumentKind kind, char sign) {
  switch (kind) {
    case DocumentKind::MM: return sign == '+' || sign == '-' || sign == ' ';
    case DocumentKind::IN:
    case DocumentKind::NK:
    case DocumentKind::IW: return sign == '+' || sign == '-';
    default: return counterSign(kind, sign) == sign;
  }
}

// An empty sign reads as a space, so an MM without a sign passes signFits and an IN without one
// does not.
char signOf(const DocumentKey& key) { return key.sign.empty() ? ' ' : key.sign[0]; }

std::string positionLabel(const DocumentPosition& p) { return polish("pozycja ") + trimmed(p.position) + ": "; }

// A text longer than its field would be stored cut: another value.
std::optional<std::string> textTooLong(const table::Table& table, std::string_view field, const std::string& text) {
  // Trailing spaces are not counted: in a field 13 wide, 13 letters followed by spaces fit and 14
  // letters are refused. A field the table lacks refuses nothing.
  const int slot = table.layout().find(field);
  if (slot < 0 || rightTrimmed(text).size() <= static_cast<std::size_t>(table.layout().field(slot).width))
    return std::nullopt;
  return polish("wartość \"") + rightTrimmed(text) + polish("\" nie mieści się w polu ") + std::string(field);
}

// Whether the warehouse table holds any warehouse: an installation that
// keeps no register of its warehouses knows them by their cards alone.
bool anyWarehouseRecorded() {
  // A table that cannot be opened counts as holding no warehouse. The walk ends at the first
  // record not marked deleted, so a table with deleted records alone counts as empty too.
  const catalogue::TableUse use(kWarehousesTable, "");
  if (!use) return false;
  for (std::uint32_t recno = 1; recno <= use->recordCount(); ++recno) {
    use->goTo(recno);
    if (!use->deleted()) return true;
  }
  return false;
}

std::string doesNotFit(std::string_view field) { return polish("wartość nie mieści się w polu ") + std::string(field); }

std::optional<std::string> fitRefusal(const table::Table& lines, const catalogue::RecordMap<DocumentPosition>& map,
                                      const DocumentPosition& p) {
  // The record map is asked first, then index and barcode are measured as text; the first field
  // that fails gives the message.
  if (const auto field = map.overflow(p)) return doesNotFit(*field);
  if (auto refusal = textTooLong(lines, "SWW", p.index)) return refusal;
  return textTooLong(lines, "KODPASKOWY", p.barcode);
}

}  // namespace

std::optional<std::string> importRefusal(const DocumentHeader& header) {
  const DocumentKey& key = header.key;
  // A warehouse the table does not hold is no warehouse, whether or not
  // the register checks entry - unless the table holds none at all.
  if (!findWarehouse(key.warehouse) && (switchOn("MEMJO") || anyWarehouseRecorded()))
    return polish("Brak takiego Magazynu");
  // The right is asked for unit and warehouse code joined, and only with MEMJO on.
  if (switchOn("MEMJO") && !userMayUseWarehouse(key.unit + key.warehouse, false))
    return polish("Brak uprawnień do magazynu ") + trimmed(key.warehouse);
  const std::optional<DocumentKind> kind = kindFromCode(key.kind);
  // An unknown kind code is refused with the same message; testing it first keeps an empty kind
  // from being dereferenced.
  if (!kind || !signFits(*kind, signOf(key)))
    return polish("Niewłaściwy znak \"") + key.sign + polish("\" dla dokumentu ") + key.kind;
  // Tested ahead of dateRefusal so that a missing date gets its own message.
  if (header.date.empty()) return polish("Brak daty dokumentu");
  return dateRefusal({header.date, DateCheckStage::Entry, key.warehouse, std::nullopt},
                     dateCheckSettings(key.warehouse));
}

std::optional<std::string> indexRefusal(std::string_view index) {
  if (trimmed(index).empty()) return polish("Indeks musi być wypełniony");
  return cards::indexCharacterRefusal(index);
}

std::optional<std::string> positionsRefusal(const DocumentHeader& header, const std::vector<DocumentPosition>& positions,
                                            bool checkIndexes) {
  // Depends on the document's kind and sign alone, so one value serves all its positions.
  const bool positiveOnly = positiveQuantityOnly(kindFromCode(header.key.kind), signOf(header.key), false);
  std::set<std::string> numbers;
  for (const DocumentPosition& p : positions) {
    const std::string number = trimmed(p.position);
    if (xbase::parseNumberValue(number) <= 0) return positionLabel(p) + polish("Pozycja musi być większa od 0");
    // insert gives false for a number already in the set: positions 1, 2, 1 are refused at the
    // third.
    if (!numbers.insert(number).second)
      return polish("Powtórzony numer pozycji ") + number;
    // The numbers are looked at only when the index passed or was not checked, so a position is
    // refused for one reason.
    std::optional<std::string> refusal = checkIndexes ? indexRefusal(p.index) : std::nullopt;
    if (!refusal)
      refusal = positionNumbersRefusal({p.quantity, p.price, p.salePrice, positiveOnly, quantityDecimals()});
    if (refusal) return positionLabel(p) + *refusal;
  }
  return std::nullopt;
}

std::optional<std::string> fieldFitRefusal(const DocumentHeader& header, const std::vector<DocumentPosition>& positions) {
  const SetTables set = tablesOf(DocumentSet::Working);
  const catalogue::TableUse headers(set.headers, ""), lines(set.positions, "");
  if (!headers || !lines) return std::nullopt;
  if (const auto field = catalogue::RecordMap<DocumentHeader>(headers->layout()).overflow(header))
    return doesNotFit(*field);
  // The map is built once from the table's layout and used for each position; it needs the table
  // open, as the layout comes from it.
  const catalogue::RecordMap<DocumentPosition> map(lines->layout());
  for (const DocumentPosition& p : positions)
    if (const std::optional<std::string> refusal = fitRefusal(*lines, map, p)) return positionLabel(p) + *refusal;
  return std::nullopt;
}

std::optional<std::string> positionFitRefusal(const DocumentPosition& position) {
  const catalogue::TableUse lines(tablesOf(DocumentSet::Working).positions, "");
  if (!lines) return std::nullopt;
  return fitRefusal(*lines, catalogue::RecordMap<DocumentPosition>(lines->layout()), position);
}

}  // namespace gm::documents
