/*
 * Generates an MM document that issues the parts of a service order from one warehouse to another.
 * Control runs through a chain of dialogs: warehouses, number and date, open order, then parts,
 * and leaving any of them ends the run with no document written. The number is drawn before the
 * second dialog so it can be proposed there, and it is kept only once the commit has succeeded.
 * Header and positions are written through one edit, and the register is refreshed afterwards only
 * if that write took place.
 */
#include "warehouse/documents/tools/service_transfer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/form_reader.h"
#include "library/screen/multiple_choice.h"
#include "library/screen/register_run.h"
#include "platform/console/get.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/generation/target_number_check.h"
#include "warehouse/documents/header_buffers.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/numbering.h"
#include "warehouse/documents/register_keys_off.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/tools/position_edit.h"
#include "warehouse/documents/tools/service_orders.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

double cents(double value) { return std::round(value * 100) / 100; }

// The Get is bound to the caller's Value and edits it in place, so the Value must outlive the
// field. The dialogs below declare their Values before the field vector for this reason.
std::unique_ptr<screen::FormField> field(Value& value, int row, const std::string& prompt, const char* name,
                                         const char* picture) {
  auto made = std::make_unique<screen::FormField>(
      std::make_unique<console::Get>(row, 0, console::bindTo(value), name, picture));
  made->prompt = prompt;
  return made;
}

// False means the form was left with result 0, as after Esc. The form gets plain pointers, and the
// fields stay owned by the caller's vector.
bool read(console::Console& console, const std::string& text, const std::vector<std::unique_ptr<screen::FormField>>& fields) {
  std::vector<screen::FormField*> pointers;
  for (const auto& f : fields) pointers.push_back(f.get());
  return screen::formDialog(console, text, pointers, {}) != 0;
}

// A warehouse field: right-aligned, checked as the header's, Tab opening
// the warehouse list.
void warehouseChecks(screen::FormField& f) {
  // The code is normalised and put back into the field before the check, so the user sees the same
  // form of the number that is tested.
  f.get->setValid([](console::Get& get) {
    const std::string number = cards::warehouseCode(get.value().strOr(""));
    get.setValue(Value(number));
    return checkWarehouse(number);
  });
  // The list is attached only when PODP is registered. PODP is given a variable name, not a value,
  // so the field's content is copied to the session variable of that name before the call and read
  // back afterwards.
  if (xbase::functions().find("PODP") != nullptr)
    f.valueRoutine = [](screen::FormField& self, bool) {
      setValue(self.get->name(), self.get->value());
      xbase::functions().call("PODP", xbase::ValueList{Value(self.get->name()), Value("T")});
      self.get->setValue(Value(textValue(self.get->name())));
    };
}

struct Warehouses {
  std::string issuing, receiving;
};

// Proposes MEMSERWM as the issuing warehouse and the user's warehouse limit as the receiving one.
// Both answers pass through warehouseCode again, so the keys built from them have the normal form.
std::optional<Warehouses> askWarehouses(console::Console& console) {
  Value issuing(cards::warehouseCode(textValue("MEMSERWM"))), receiving(cards::warehouseCode(warehouseLimit().warehouse));
  std::vector<std::unique_ptr<screen::FormField>> fields;
  fields.push_back(field(issuing, 0, "Magazyn wyda    :", "N_MAGAZYN", "@!"));
  fields.push_back(field(receiving, 1, "Magazyn przyjmie:", "N_MAG1", "@!"));
  for (const auto& f : fields) warehouseChecks(*f);
  if (!read(console, "Dokument MM", fields)) return std::nullopt;
  return Warehouses{cards::warehouseCode(issuing.strOr("")), cards::warehouseCode(receiving.strOr(""))};
}

// The number and date of the transfer; none after Esc.
std::optional<std::pair<std::string, xbase::Date>> askNumberAndDate(console::Console& console, const Warehouses& w,
                                                                     const std::string& proposed) {
  Value number(proposed), date(xbase::today());
  std::vector<std::unique_ptr<screen::FormField>> fields;
  fields.push_back(field(number, 0, "Nr dokumentu:", "N_NRDOK", "@!"));
  fields.push_back(field(date, 1, "Data:        ", "N_DATA", ""));
  // The number must be free for both warehouses at once, because the issue and its matching
  // receipt carry the same number. The lambda holds `w` by reference, which is sound since the
  // form ends within this function.
  fields[0]->get->setValid(
      [&w](console::Get& get) { return serviceTransferNumberFree(w.issuing, w.receiving, get.value().strOr("")); });
  fields[1]->get->setValid([](console::Get& get) { return get.value().isDate() && !get.value().date().empty(); });
  if (!read(console, " Dokument MM;Magazyn wyda:" + w.issuing + ";Magazyn przyjmie:" + w.receiving, fields))
    return std::nullopt;
  // Padded to the key width, the form in which serviceTransferNumberFree tested it.
  return std::pair{padded(number.strOr(""), kNumberWidth), date.date()};
}

// Applies the same test as the order list's filter, plus the deletion mark, and stops at the first
// hit. It leaves the table on another record.
bool anyOpenOrder(table::Table& orders) {
  catalogue::RecordMap<ServiceOrder> map(orders.layout());
  for (orders.first(); !orders.eof(); orders.next()) {
    const ServiceOrder o = map.read(orders);
    if (!orders.deleted() && trimmed(o.blocked).empty() && trimmed(o.invoice).empty()) return true;
  }
  return false;
}

// The order's lines of type "B" + "C", chosen in a list.
std::vector<PartLine> chooseParts(console::Console& console, const std::string& workOrder) {
  // Expects the work order padded to the full 12-character key. A table that cannot be opened, an
  // order without such lines and a list left unmarked all give an empty result, which the caller
  // treats as a stop.
  ServiceTable partsList(ServiceTable::Which::Parts);
  if (!partsList) return {};
  catalogue::TableRecords<PartLine> records(*partsList);
  std::vector<PartLine> parts;
  std::vector<screen::ChoiceEntry> entries;
  for (const auto& held : records.every(1, workOrder)) {
    const PartLine& l = held.record;
    if (trimmed(l.lineType) != "B" || trimmed(l.partType) != "C") continue;
    // `parts` and `entries` grow together, so a position in the list is also a position in
    // `parts`; the lookup of the marked entries relies on this. Skipped lines enter neither.
    parts.push_back(l);
    // Index and name are converted to PL852 for the screen only; the PartLine itself keeps its
    // Windows-1250 text until the positions are built.
    entries.push_back({padded(fromServiceText(l.index), 15) + " " + padded(fromServiceText(l.name), 30) + " " +
                           xbase::transform(Value(l.quantity), "999.99").value_or("") + " " + l.unit,
                       Value(static_cast<double>(parts.size()))});
  }
  if (parts.empty()) return {};
  screen::DialogOptions options;
  options.title = " Specyfikacja zlecenia " + trimmed(workOrder.substr(2)) + "/" + workOrder.substr(0, 2) + " ";
  options.header = "Indeks          Nazwa                          " + polish("Ilość") + "  Jedn";
  options.row = 5;
  const std::optional<std::vector<std::size_t>> marked = screen::chooseEntries(console, "", entries, "", options);
  std::vector<PartLine> chosen;
  if (marked)
    for (const std::size_t i : *marked) chosen.push_back(parts[i]);
  return chosen;
}

// The dialogs and the write; true when the transfer was written.
bool writeServiceTransfer(console::Console& console) {
  const std::optional<Warehouses> warehouses = askWarehouses(console);
  if (!warehouses) return false;
  const CounterKey counter{"M", warehouses->issuing, "MM", ' '};
  const std::string drawn = drawNumber(counter);
  if (drawn == kNoNumber) return false;
  // Holds the drawn number from here on. Every return before keep() leaves it unkept, so no path
  // that writes no document may call keep().
  DrawnNumber number(counter, drawn);
  const auto typed = askNumberAndDate(console, *warehouses, drawn);
  if (!typed) return false;
  std::optional<std::string> workOrder;
  {
    // The inner block closes the orders table before chooseServiceOrder opens its own. Checking
    // first gives the user a clear message where the list would have been empty.
    ServiceTable orders(ServiceTable::Which::Orders);
    if (!orders) return false;
    if (!anyOpenOrder(*orders)) {
      catalogue::ask(polish("Brak zleceń"), {});
      return false;
    }
  }
  workOrder = chooseServiceOrder("", polish("Zlecenie zamknięte"));
  if (!workOrder) return false;
  // Padding makes the key exact: "24123" unpadded would also match the lines of order "241234".
  const std::vector<PartLine> parts = chooseParts(console, padded(*workOrder, 12));
  if (parts.empty()) return false;
  DocumentHeader header;
  // The blank sign marks the issue side: the issuing warehouse owns the document and the receiving
  // one is its counterpart.
  header.key = {"M", warehouses->issuing, "MM", " ", typed->first, "M", warehouses->receiving};
  header.date = typed->second;
  header.workOrder = *workOrder;
  header.lastUser = userNumber();
  // The edit begins after the last dialog, so none is pending while the user is still choosing.
  PositionEdit edit(DocumentSet::Working);
  if (!edit.valid()) return false;
  edit.tables().headers(DocumentSet::Working).append(header);
  for (const DocumentPosition& p : serviceTransferPositions(header, parts)) edit.positions().append(p);
  if (!edit.commit()) {
    catalogue::ask(polish("Nie można wygenerować dokumentu"), {});
    return false;
  }
  // Reached only after a successful commit, so an abandoned or failed run does not use up the
  // number.
  number.keep();
  // If 15 was drawn and the user typed 20, the counter is told of both numbers; an accepted
  // proposal needs no move.
  if (typed->first != drawn) moveCounter(counter, drawn, typed->first);
  return true;
}

// The register's own work area is current again before it is redrawn:
// the service tables, the lists and the write select their own.
void serviceTransfer() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  // Lives to the end of the function, so it covers the dialogs as well as the refresh.
  const RegisterKeysOff keysOff;
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  bool written = false;
  {
    const table::AreaSelection kept(areas, areas.current());
    written = writeServiceTransfer(*console);
  }
  if (screen::RegisterRun* run = screen::currentRegister(); run != nullptr && written) run->refresh();
}

}  // namespace

// Three keys must be free: the receipt "+" in the receiving warehouse, and the issues " " and "-"
// in the issuing one. The warehouses change places in the first key because each side names the
// other as its counterpart. The test stops at the first key taken.
bool serviceTransferNumberFree(const std::string& issuing, const std::string& receiving, std::string_view number) {
  if (trimmed(number).empty()) return refuse(polish("Nr dokumentu musi być wypełniony"));
  const std::string typed = padded(number, kNumberWidth);
  return std::ranges::all_of(std::initializer_list<DocumentKey>{{"M", receiving, "MM", "+", typed, "M", issuing},
                                                                {"M", issuing, "MM", " ", typed, "M", receiving},
                                                                {"M", issuing, "MM", "-", typed, "M", receiving}},
                             documentKeyFree);
}

// Makes one position per part, in list order, without touching a table. Key and date come from the
// header, so the header must be complete before the call.
std::vector<DocumentPosition> serviceTransferPositions(const DocumentHeader& header,
                                                       const std::vector<PartLine>& parts) {
  std::vector<DocumentPosition> positions;
  for (const PartLine& part : parts) {
    DocumentPosition p;
    p.key = header.key;
    p.date = header.date;
    // Numbering starts at 1, as the vector is still empty for the first part.
    p.position = positionNumber(static_cast<int>(positions.size()) + 1);
    p.index = fromServiceText(catalogue::rightTrimmed(part.index));
    p.price = part.netPrice;
    // "ZW" means no VAT to remove. atof also gives 0 for a blank rate, and the gross price then
    // passes through unchanged.
    const double rate = trimmed(part.vat) == "ZW" ? 0 : std::atof(trimmed(part.vat).c_str());
    // Reverses the gross calculation of addPart: 12.30 at a rate of 23 gives 12.30 * 100 / 123 =
    // 10.00.
    p.salePrice = cents(part.grossSalePrice * 100 / (100 + rate));
    p.quantity = part.quantity;
    p.entryUnit = part.unit;
    // With factor 1 the quantity in the part's own unit is also the stock quantity.
    p.unitFactor = 1;
    p.lastUser = userNumber();
    positions.push_back(std::move(p));
  }
  return positions;
}

// MMDLASERW returns true whether or not a document was written, so the macro cannot tell an
// abandoned run from a finished one.
void registerServiceTransfer(xbase::FunctionTable& table) {
  table.add("MMDLASERW", [](xbase::Args&) {
    serviceTransfer();
    return Value(true);
  }, xbase::Reach::Program);
}

}  // namespace gm::documents
