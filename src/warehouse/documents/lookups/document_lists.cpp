/*
 * Builds the picking lists over document headers and hands the chosen record back to the caller.
 * Each list is described by a TableList whose callbacks read the current header through a record
 * map, and the chosen callback copies the result into a local that is returned once runTableList
 * ends. Two of the lookups first ask which lookup system is on and, when it is not the list
 * system, run the register's header search instead. The work-order list does not ask and is always
 * a list.
 */
#include "warehouse/documents/lookups/document_lists.h"

#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/lookup_system.h"
#include "warehouse/documents/lookups/table_lists.h"
#include "warehouse/documents/register_search.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
namespace {

using catalogue::padded;

// Shared by both key-ordered lists. The callbacks capture locals by reference, which holds because
// the list runs to its end inside this call. An unavailable header table gives the same empty
// result as leaving without a choice.
std::optional<DocumentKey> pick(const DocumentListCall& call, std::string prefix, console::Rect rect,
                                std::string heading) {
  table::Table* headers = headerTable(SetSide::Browsed);
  if (headers == nullptr) return std::nullopt;
  catalogue::RecordMap<DocumentHeader> map(headers->layout());
  std::optional<DocumentKey> chosen;
  TableList list;
  list.opened = headers;
  list.order = kDocumentKeyOrder;
  list.prefix = std::move(prefix);
  list.rect = rect;
  list.heading = std::move(heading);
  // With a blank warehouse the prefix stops at the unit, so each header is tested against the
  // user's warehouses. A given warehouse already narrows the list through the prefix.
  if (catalogue::trimmed(call.warehouse).empty())
    list.filter = [&](table::Table& t) {
      const DocumentKey key = map.read(t).key;
      return userMayUseWarehouse(key.unit + key.warehouse, false);
    };
  list.row = [&](table::Table& t) {
    const DocumentHeader h = map.read(t);
    return padded(h.key.warehouse, kWarehouseWidth) + " " + padded(h.key.kind, kKindWidth) +
           padded(h.key.sign, kSignWidth) + padded(h.key.number, kNumberWidth) + " " + padded(h.contractor, 15) +
           " " + h.remarks.substr(0, 30);
  };
  list.chosen = [&](table::Table& t) { chosen = map.read(t).key; };
  runTableList(list);
  return chosen;
}

// The name-search system: the header search of the register; the key of
// the header found, the headers left on the record and order they had.
std::optional<DocumentKey> searchedDocument() {
  table::Table* headers = headerTable(SetSide::Browsed);
  if (headers == nullptr) return std::nullopt;
  const int order = headers->order();
  // At end of file there is no record to come back to, so 0 marks that goTo must be skipped.
  const std::uint32_t recno = headers->eof() ? 0 : headers->recno();
  std::optional<DocumentKey> found;
  // The key is copied here, before the order and position are put back, because goTo moves the
  // table off the record found.
  if (searchHeaders()) found = currentRecord<DocumentHeader>(*headers).key;
  headers->setOrder(order);
  if (recno != 0) headers->goTo(recno);
  return found;
}

}  // namespace

std::string documentListPrefix(const DocumentListCall& call) {
  std::string prefix = padded(call.unit, kUnitWidth);
  if (catalogue::trimmed(call.warehouse).empty()) return prefix;
  prefix += cards::warehouseCode(call.warehouse);
  // A kind without a sign adds nothing, as the sign follows it in the key. Kind PZ with a blank
  // sign stops after the warehouse, PZ with "+" goes on with both, and MM goes on with a blank
  // sign.
  const bool keyed = !catalogue::trimmed(call.kind).empty() &&
                     (!catalogue::trimmed(call.sign).empty() || call.kind == "MM");
  if (keyed) prefix += padded(call.kind, kKindWidth) + padded(call.sign, kSignWidth);
  return prefix;
}

std::optional<DocumentKey> chooseDocument(const DocumentListCall& call) {
  if (!listLookupSystem()) return searchedDocument();
  std::string prefix = documentListPrefix(call);
  // Only the kind and sign make the prefix longer than unit plus warehouse, so its length tells
  // which heading to use. It must be read before the prefix is moved.
  const bool keyed = prefix.size() > kUnitWidth + kWarehouseWidth;
  return pick(call, std::move(prefix), {6, 8, 22, 75},
              keyed ? "   Mag.Dok.Nrdok      Klient         Uwagi" : "   Mag.Dok.Nrdok      Klient          Uwagi");
}

std::optional<std::string> chooseDocumentNumber(const DocumentListCall& call) {
  if (!listLookupSystem()) {
    const std::optional<DocumentKey> found = searchedDocument();
    return found ? std::optional<std::string>(found->number) : std::nullopt;
  }
  // All four parts go into the key here, blank or not, unlike documentListPrefix, which drops
  // those that are missing.
  const std::optional<DocumentKey> key =
      pick(call, kindKey(call.unit, cards::warehouseCode(call.warehouse), call.kind, call.sign), {16, 0, 23, 60},
           "   Mag.Dok.Nrdok      Klient");
  if (!key) return std::nullopt;
  return key->number;
}

std::optional<DocumentHeader> chooseByWorkOrder(std::string_view kind) {
  if (kind != "RW" && kind != "PW" && kind != "WZ" && kind != "MM") return std::nullopt;
  table::Table* headers = headerTable(SetSide::Browsed);
  if (headers == nullptr) return std::nullopt;
  catalogue::RecordMap<DocumentHeader> map(headers->layout());
  // The whole header is kept, not just its key, since the caller also needs the work order.
  std::optional<DocumentHeader> chosen;
  TableList list;
  list.opened = headers;
  list.rect = {8, 10, 22, 60};
  list.heading = "  Nr zlecenia      Dokument         Mag.";
  list.filterKey = "NRZLEC+MAGAZYN";
  list.filter = [&](table::Table& t) { return map.read(t).key.kind == kind; };
  list.row = [&](table::Table& t) {
    const DocumentHeader h = map.read(t);
    return "  " + padded(h.workOrder, 16) + " " + h.key.kind + h.key.sign + " " + padded(h.key.number, kNumberWidth) +
           "   " + h.key.warehouse;
  };
  list.chosen = [&](table::Table& t) { chosen = map.read(t); };
  runTableList(list);
  return chosen;
}

}  // namespace gm::documents
