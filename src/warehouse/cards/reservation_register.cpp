#include "warehouse/cards/reservation_register.h"

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/record_reuse.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/register_engine.h"
#include "library/screen/register_group.h"
#include "library/screen/screen_state.h"
#include "library/session/session_user.h"
#include "library/session/trace_memory.h"
#include "platform/console/keys.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/comma_number.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/native_block.h"
#include "platform/xbase/rounding.h"
#include "platform/xbase/shown_date.h"
#include "warehouse/cards/caller_keys.h"
#include "warehouse/cards/card_buffers.h"
#include "warehouse/cards/card_form_fields.h"
#include "warehouse/cards/card_forms.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/maintenance_frame.h"
#include "warehouse/cards/reservation_rules.h"
#include "warehouse/cards/reservations.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/cards/unit_picker.h"
#include "warehouse/cards/warehouse_code_check.h"

namespace gm::cards {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using xbase::Args;
using xbase::Value;

constexpr int kFrameTop = 12, kTitlesRow = 16, kTop = 17, kBottom = 22, kTotalRow = 23;
constexpr int kTitlesLeft = 2, kLastColumn = 77;  // the lines end before kLastColumn
constexpr int kCustomersTable = 33;
constexpr int kByIndex = 1, kByCustomer = 2;  // KMR: SWW + WYR + MAGAZYN + KLIENT; KLIENT + SWW + ...
constexpr int kCustomerWidth = 15;
constexpr int kRememberedCustomer = 3;  // the trace slot of the customer registers
constexpr const char* kBaseQuantityLabel = " Il. w jedn.podst.:";
constexpr std::size_t kBaseQuantityWidth = std::char_traits<char>::length(kBaseQuantityLabel) + 13;

// The card and base quantity the user has accepted passing the limit for.
struct AcceptedOverLimit {
  std::string warehouse, index;
  double quantity = 0;
};

// The register's state that is not a variable of the protocol: the
// reservation being written that the user let pass the limit, so that the
// form's answer is not asked again when the whole form is checked.
struct ReservationRegisterState {
  explicit ReservationRegisterState(xbase::Context&) {}
  std::optional<AcceptedOverLimit> overLimit;
};

ReservationRegisterState& state() { return xbase::context().extension<ReservationRegisterState>(); }
xbase::MemvarStore& memvars() { return xbase::context().memvars; }
table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }
Value buffer(const char* name) { return sessionValue(name) ? *sessionValue(name) : Value(); }
std::string text(const char* name) { return std::string(buffer(name).strOr("")); }
double number(const char* name) { return buffer(name).numOr(0); }
xbase::Date date(const char* name) { return buffer(name).isDate() ? buffer(name).date() : xbase::Date(); }

std::string source() { return textValue("SKAD"); }
bool unitsInUse() { return switchOn("MKC_JM"); }
int quantityDecimals() { return intValue("A_ROU1", 3); }
std::string quantity(double q) { return xbase::formatNumberWithComma(q, 10, quantityDecimals()); }
table::Table* reservations() { return catalogue::openedTable(kReservationsTable); }

Reservation currentReservation() {
  table::Table* t = reservations();
  if (t == nullptr || !t->valid()) return {};
  return catalogue::RecordMap<Reservation>(t->layout()).read(*t);
}

// The quantity in the entry unit: the base quantity over the factor.
double inEntryUnit(const Reservation& r) {
  return r.unitFactor == 0 ? 0 : xbase::xround(r.quantity / r.unitFactor, 4);
}

// `read` over the record of the key in the table's order; the table's
// order and record, and the work area, are put back.
template <class Read>
void atRecord(int tableNumber, int order, const std::string& key, Read read) {
  table::Table* t = catalogue::openedTable(tableNumber);
  if (t == nullptr) return;
  const table::SavedAreaState kept(areas());
  const std::uint32_t recno = t->recno();
  const int previousOrder = t->order();
  t->setOrder(order);
  if (t->seek(Value(key))) read(*t);
  t->setOrder(previousOrder);
  t->goTo(recno);
}

std::string fieldOf(int tableNumber, int order, const std::string& key, const char* field) {
  std::string value;
  atRecord(tableNumber, order, key, [&](table::Table& t) {
    if (const int at = t.layout().find(field); at >= 0) value = std::string(t.field(at).strOr(""));
  });
  return value;
}

// The product card of the index; a blank one when there is none.
ProductCard productOf(const std::string& index) {
  ProductCard product;
  atRecord(kProductsTable, 1, index,
           [&](table::Table& t) { product = catalogue::RecordMap<ProductCard>(t.layout()).read(t); });
  return product;
}

std::string customerName(const std::string& customer) {
  return fieldOf(kCustomersTable, 1, padded(customer, kCustomerWidth), "NAZWA1");
}
std::string productName(const std::string& index) { return fieldOf(kProductsTable, 1, index, "NAZWA"); }

// The reservation sums of the source: the card's, the index's cards', none
// for a customer.
Reservations sourceSums() {
  Reservations sums;
  if (source() == "L") return sums;
  catalogue::TableUse cards(kStockCardsTable, "");
  if (!cards) return sums;
  catalogue::TableRecords<StockCard> records(*cards);
  const std::string index = padded(text("R_SWW"), records.width("SWW"));
  for (const auto& held : records.every(2, index)) {
    if (source() == "M" && trimmed(held.record.warehouse) != trimmed(text("R_MAGAZYN"))) continue;
    const Reservations& r = held.record.reserved;
    sums.invoices += r.invoices, sums.issues += r.issues, sums.other += r.other, sums.production += r.production;
    sums.contracts += r.contracts, sums.deliveries += r.deliveries, sums.receipts += r.receipts;
  }
  return sums;
}

double reservedTotal(const Reservations& r) {
  return r.issues + r.invoices + r.other + r.production + r.contracts - r.deliveries - r.receipts;
}

int view() { return std::clamp(intValue("WSK_F2R", 1), 1, 3); }

bool everyCustomer() { return switchOn("KR_WSZYSCY"); }

// A column of the register's lines: its title (UTF-8), its width, and its
// text for a reservation (PL852; numbers right-aligned in their width).
struct LineColumn {
  const char* title;
  std::size_t width;
  bool right;
  std::function<std::string(const Reservation&)> text;
};

constexpr std::size_t kQuantityWidth = 10, kNameWidth = 32;

// The columns of the view: the customer's in front in the register of
// every customer; for a customer the warehouse and index, for a card the
// customer (and for a product the warehouse).
std::vector<LineColumn> lineColumns() {
  const bool customer = source() == "L";
  const std::size_t dateWidth = xbase::blankDate().size();
  const LineColumn who{"Klient", kCustomerWidth, false, [](const Reservation& r) { return r.customer; }};
  const LineColumn index{"Indeks", static_cast<std::size_t>(std::max(6, intValue("DL_S", 20))), false,
                         [](const Reservation& r) { return r.index; }};
  const LineColumn warehouse{"Mag.", 4, false, [](const Reservation& r) { return r.warehouse; }};
  const LineColumn unit{"J.m.", 4, false, [](const Reservation& r) { return r.entryUnit; }};
  const LineColumn shown{"Ilość", kQuantityWidth, true,
                         [](const Reservation& r) { return quantity(unitsInUse() ? inEntryUnit(r) : r.quantity); }};
  std::vector<LineColumn> columns;
  if (everyCustomer()) columns.push_back(who);
  if (customer && view() == 1) columns.push_back(warehouse);
  columns.push_back(customer ? index : who);
  if (source() == "P" && view() == 1) columns.push_back(warehouse);
  switch (view()) {
    case 1:
      columns.insert(columns.end(), {unit, shown});
      // the base quantity, but for every customer only when it can differ:
      // its room goes to the dates there
      if (unitsInUse() || !everyCustomer())
        columns.push_back({"Il.jedn.", kQuantityWidth, true, [](const Reservation& r) { return quantity(r.quantity); }});
      columns.insert(columns.end(),
                     {{"Data rez.", dateWidth, false, [](const Reservation& r) { return xbase::shownDate(r.date); }},
                      {"Termin", dateWidth, false, [](const Reservation& r) { return xbase::shownDate(r.term); }},
                      {"Uż.", 3, false, [](const Reservation& r) { return r.user; }}});
      break;
    case 2:
      columns.push_back(customer ? LineColumn{"Nazwa towaru", kNameWidth, false,
                                              [](const Reservation& r) { return productName(r.index); }}
                                 : LineColumn{"Nazwa klienta", kNameWidth, false,
                                              [](const Reservation& r) { return customerName(r.customer); }});
      columns.insert(columns.end(), {unit, shown});
      break;
    default:
      columns.insert(columns.end(),
                     {unit, shown, {"Uwagi", 30, false, [](const Reservation& r) { return trimmed(r.remarks); }}});
  }
  return columns;
}

// A line of the register from `left`: the columns that fit whole inside
// the frame, the titles over them the same way; nothing cut in a word.
std::string shownLine(const std::function<std::string(const LineColumn&)>& cell, int left) {
  const std::size_t room = static_cast<std::size_t>(kLastColumn - left);
  std::string line;
  for (const LineColumn& column : lineColumns()) {
    const std::size_t from = line.empty() ? 0 : line.size() + 1;
    if (from + column.width > room) break;
    std::string text = cell(column).substr(0, column.width);
    if (column.right) text.insert(0, column.width - text.size(), ' ');
    line = (line.empty() ? std::string() : line + " ") + padded(text, column.width);
  }
  return padded(line, room);
}

std::string columnTitles(int left) {
  return shownLine([](const LineColumn& c) { return polish(c.title); }, left);
}

std::string rowLine(const Reservation& r, int left) {
  return shownLine([&r](const LineColumn& c) { return c.text(r); }, left);
}

void paintHeader() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  console::Screen& screen = console->screen();
  const console::Attr attr = screen::roleAttr(screen::role::MenuActive);
  const Reservations sums = sourceSums();
  screen.fill(console::Rect{kFrameTop, 0, kTotalRow, 79}, ' ', attr);
  screen.write(kFrameTop, 2,
               polish(switchOn("KR_WSZYSCY") ? " S p e c y f i k a c j a  r e z e r w a c j i "
                                             : "  SPECYFIKACJA REZERWACJI INNYCH   "),
               attr);
  if (source() != "L") screen.write(kFrameTop, 40, "(Zarezerwowano:" + quantity(reservedTotal(sums)) + ")", attr);
  screen.write(kFrameTop + 1, 1, " FA:" + quantity(sums.invoices) + " WZ:" + quantity(sums.issues) +
                                     " PROD:" + quantity(sums.production) + " UM:" + quantity(sums.contracts), attr);
  screen.write(kFrameTop + 2, 1, " DO:" + quantity(-sums.deliveries) + " PZ:" + quantity(-sums.receipts), attr);
  screen.write(kTitlesRow, kTitlesLeft, columnTitles(kTitlesLeft), attr);
  if (source() != "L") screen.write(kTotalRow, 50, " Razem:" + quantity(sums.other), attr);
}

// US_KMR.
void prepareBuffers(bool adding) {
  Reservation r = adding ? Reservation{} : currentReservation();
  if (adding) {
    r.customer = source() == "L" ? text("R_KLIENT") : std::string(kCustomerWidth, ' ');
    r.warehouse = source() == "M" ? text("R_MAGAZYN") : std::string(static_cast<std::size_t>(intValue("DL_MG", 3)), ' ');
    r.index = source() == "L" ? std::string(static_cast<std::size_t>(intValue("DL_S", 20)), ' ') : text("R_SWW");
    r.date = xbase::today();
    r.term = r.date.plusDays(intValue("MKCDATAREZ", 0));
    r.user = session::UserSession::current().user.number;
    r.remarks = std::string(30, ' ');
    const ProductCard product = productOf(r.index);
    const ProductUnit unit = unitsInUse() ? defaultEntryUnit(product) : ProductUnit{product.unitOfMeasure, 1};
    r.entryUnit = trimmed(unit.unit);
    r.unitFactor = unit.factor;
  } else if (!unitsInUse() || r.unitFactor == 0) {
    r.unitFactor = 1;
  }
  setValue("K_WYR", Value(std::string(kWarehouseUnit)));
  setValue("K_MAGAZYN", Value(r.warehouse));
  setValue("K_SWW", Value(r.index));
  setValue("K_KLIENT", Value(padded(r.customer, kCustomerWidth)));
  setValue("K_DATAREZ", Value(r.date));
  setValue("K_REZDO", Value(r.term));
  setValue("K_IL_REZ", Value(r.quantity));
  setValue("K_IL_REZ1", Value(adding ? 0.0 : inEntryUnit(r)));
  setValue("K_NR_UZYTK", Value(r.user));
  setValue("K_UWAGI", Value(padded(r.remarks, 30)));
  setValue("K_JEDNW", Value(padded(r.entryUnit, 6)));
  setValue("K_PRZEL_JM", Value(r.unitFactor));
  state().overLimit.reset();
}

Reservation fromBuffers() {
  Reservation r;
  r.unit = std::string(kWarehouseUnit);
  r.warehouse = alignedWarehouseCode(text("K_MAGAZYN"));
  r.index = text("K_SWW");
  r.customer = text("K_KLIENT");
  r.date = date("K_DATAREZ");
  r.term = date("K_REZDO");
  r.quantity = reservationBaseQuantity(number("K_IL_REZ1"), number("K_PRZEL_JM"), unitsInUse());
  r.user = text("K_NR_UZYTK");
  r.remarks = text("K_UWAGI");
  r.entryUnit = text("K_JEDNW");
  r.unitFactor = number("K_PRZEL_JM");
  return r;
}

bool refuse(std::string_view utf8) {
  catalogue::ask(polish(utf8), {});
  return false;
}

// DUPKMR: another record of the same customer, index and warehouse.
bool duplicate(const Reservation& r, bool adding) {
  table::Table* t = reservations();
  if (t == nullptr) return false;
  catalogue::TableRecords<Reservation> records(*t);
  const table::SavedAreaState kept(areas());
  const std::uint32_t current = t->recno();
  const int order = t->order();
  const std::string key = padded(r.index, records.width("SWW")) + padded(kWarehouseUnit, records.width("WYR")) +
                          padded(r.warehouse, records.width("MAGAZYN")) + padded(r.customer, records.width("KLIENT"));
  bool found = false;
  for (const auto& same : records.every(kByIndex, key)) found = found || adding || same.recno != current;
  t->setOrder(order);
  t->goTo(current);
  return found;
}

// F_SWWREZ: the index of a customer's reservation.
bool indexAccepted(const std::string& index) {
  if (trimmed(index).empty()) return refuse("Indeks musi być wypełniony");
  if (lastKeyWasEsc()) return false;
  const std::string goods = fieldOf(kProductsTable, 1, index, "TOWAR");
  if (trimmed(fieldOf(kProductsTable, 1, index, "SWW")).empty()) return refuse("BRAK INDEKSU W KARTOTECE PRODUKTÓW");
  if (!(goods == "T" || trimmed(goods).empty())) return refuse("Produkt o takim indeksie nie jest towarem");
  if (trimmed(text("K_JEDNW")).empty()) {
    setValue("K_JEDNW", Value(padded(trimmed(fieldOf(kProductsTable, 1, index, "JEDNMIARY")), 6)));
    setValue("K_PRZEL_JM", Value(1.0));
  }
  return true;
}

// REZ_ILK's limit: the question when the reservation passes what the
// card can give; "Tak" goes back to the quantity. An answer "Nie" holds
// while the card and the quantity stay as they were.
bool limitAccepted(const Reservation& r, bool adding) {
  if (const std::optional<AcceptedOverLimit>& accepted = state().overLimit;
      accepted && accepted->warehouse == r.warehouse && accepted->index == r.index && accepted->quantity == r.quantity)
    return true;
  const double previous = adding ? 0 : currentReservation().quantity;
  std::optional<StockCard> card;
  {
    catalogue::TableUse cards(kStockCardsTable, "");
    if (cards) {
      catalogue::TableRecords<StockCard> records(*cards);
      const table::SavedAreaState kept(areas());
      if (auto held = records.seek(1, padded(r.warehouse, records.width("MAGAZYN")) + padded(r.index, records.width("SWW"))))
        card = held->record;
    }
  }
  state().overLimit.reset();
  if (withinReservationLimit(card ? &*card : nullptr, r.quantity, previous)) return true;
  const std::string question = reservationLimitQuestion(card ? &*card : nullptr, trimmed(r.warehouse),
                                                        trimmed(r.index), r.quantity, previous, quantityDecimals());
  if (catalogue::ask(question, {"Tak", "Nie"}) != 2) return false;
  state().overLimit = AcceptedOverLimit{r.warehouse, r.index, r.quantity};
  return true;
}

// The stock card of the reservation's warehouse and index, made when
// missing before the reservation is written to it; false when it cannot be.
bool cardReady(const Reservation& r) {
  catalogue::TableUse cards(kStockCardsTable, "");
  if (!cards) return false;
  catalogue::TableRecords<StockCard> records(*cards);
  const table::SavedAreaState kept(areas());
  StockCard made;
  made.unit = padded(kWarehouseUnit, records.width("WYR"));
  made.warehouse = padded(r.warehouse, records.width("MAGAZYN"));
  made.index = padded(r.index, records.width("SWW"));
  if (records.seek(1, made.warehouse + made.index)) return true;
  made.openingDate = xbase::today();
  const std::optional<std::uint32_t> recno = records.append(made, false);
  if (recno) cards->unlockRecord(*recno);
  return recno.has_value();
}

// SP_KMR: what the form checked, checked again on the whole buffer; the
// stock card made when missing.
bool buffersAccepted(bool adding) {
  const Reservation r = fromBuffers();
  if (trimmed(r.warehouse).empty()) return refuse("Brak w zbiorze magazynów");
  if (const std::optional<std::string> refusal = reservationQuantityRefusal(r.quantity)) {
    catalogue::ask(*refusal, {});
    return false;
  }
  if (!r.term.empty() && !r.date.empty() && r.term < r.date)
    return refuse("Termin rezerwacji wcześniejszy niż data rezerwacji");
  if (duplicate(r, adding)) return refuse("Taka rezerwacja już jest!");
  return limitAccepted(r, adding) && (cardReady(r) || refuse("Nie można utworzyć Kartoteki Magazynowej!"));
}

// GT_KMR.
void readForm(bool adding) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  std::vector<std::pair<const char*, Value>> values{
      {"K_KLIENT", buffer("K_KLIENT")},   {"K_MAGAZYN", buffer("K_MAGAZYN")}, {"K_SWW", buffer("K_SWW")},
      {"K_JEDNW", buffer("K_JEDNW")},     {"K_IL_REZ1", buffer("K_IL_REZ1")}, {"K_DATAREZ", buffer("K_DATAREZ")},
      {"K_REZDO", buffer("K_REZDO")},     {"K_UWAGI", buffer("K_UWAGI")},     {"K_NR_UZYTK", buffer("K_NR_UZYTK")}};
  const char* prompts[] = {"Symbol klienta    ", "Magazyn           ", "Indeks            ",
                           "Jedn. miary       ", "Ilość             ", "Data rezerwacji   ",
                           "Termin rezerwacji ", "Uwagi             ", "Użytkownik        "};
  const std::string s = source();
  const bool editable[] = {s != "L" || everyCustomer(), s != "M", s == "L", unitsInUse(), true, true, true, true, false};
  const std::string pictures[] = {"@!", "@K " + std::string(static_cast<std::size_t>(intValue("DL_MG", 3)), '9'),
                                  textValue("MKCPICIND"), "", "@E", "", "", "", ""};
  std::vector<std::unique_ptr<screen::FormField>> owned;
  for (std::size_t i = 0; i < values.size(); ++i) {
    owned.push_back(std::make_unique<screen::FormField>(std::make_unique<console::Get>(
        static_cast<int>(i), 1, console::bindTo(values[i].second), values[i].first, pictures[i])));
    owned.back()->prompt = polish(prompts[i]);
    if (!editable[i]) owned.back()->when = [](screen::FormField&) { return false; };
  }
  owned[0]->get->setValid([&](console::Get& get) {
    setValue("K_KLIENT", get.value());
    Reservation r = fromBuffers();
    r.customer = std::string(get.value().strOr(""));
    return !duplicate(r, adding) || refuse("Taka rezerwacja już jest!");
  });
  owned[1]->get->setValid([](console::Get& get) {
    const std::string aligned = alignedWarehouseCode(get.value().strOr(""));
    if (trimmed(aligned).empty() || lastKeyWasEsc()) return false;
    get.setValue(Value(aligned));
    return warehouseKnown(aligned);
  });
  owned[2]->get->setValid([](console::Get& get) { return indexAccepted(std::string(get.value().strOr(""))); });
  // The unit is chosen from the product's units, which sets the factor;
  // the quantity is shown again in the unit chosen.
  if (unitsInUse()) owned[3]->when = [&values](screen::FormField&) {
    Value& unit = values[3].second;
    Value& quantity = values[4].second;
    const double base = reservationBaseQuantity(quantity.numOr(0), number("K_PRZEL_JM"), true);
    setValue("K_JEDNW", unit);
    unit = Value(pickUnit(std::string(values[2].second.strOr("")), "K_JEDNW", "K_PRZEL_JM"));
    const double factor = number("K_PRZEL_JM");
    quantity = Value(factor == 0 ? base : xbase::xround(base / factor, 4));
    return false;
  };
  // On leaving the quantity (not upwards) the limit is checked for the
  // warehouse and index the form holds; a quantity in another unit shows
  // what it makes in the base unit.
  if (unitsInUse()) owned[4]->description = std::string(kBaseQuantityWidth, ' ');
  owned[4]->get->setValid([&values, adding, console](console::Get& get) {
    const double base = reservationBaseQuantity(get.value().numOr(0), number("K_PRZEL_JM"), unitsInUse());
    if (unitsInUse() && number("K_PRZEL_JM") != 0)
      console->window().write(get.row(), get.col() + get.width(),
                              padded(polish(kBaseQuantityLabel) + quantity(base), kBaseQuantityWidth),
                              console->colors().standard);
    if (const std::optional<std::string> refusal = reservationQuantityRefusal(base)) {
      catalogue::ask(*refusal, {});
      return false;
    }
    if (lastKeyWasUp()) return true;
    Reservation r = fromBuffers();
    r.warehouse = alignedWarehouseCode(values[1].second.strOr(""));
    r.index = std::string(values[2].second.strOr(""));
    r.quantity = base;
    return limitAccepted(r, adding);
  });
  owned[5]->get->setValid([&values](console::Get& get) {
    if (values[6].second.isDate() && values[6].second.date().empty() && get.value().isDate())
      values[6].second = Value(get.value().date().plusDays(intValue("MKCDATAREZ", 0)));
    return true;
  });
  owned[6]->get->setValid([&values](console::Get& get) {
    const bool early = get.value().isDate() && !get.value().date().empty() && values[5].second.isDate() &&
                       get.value().date() < values[5].second.date();
    return !early || refuse("Termin rezerwacji wcześniejszy niż data rezerwacji");
  });
  std::vector<screen::FormField*> fields;
  for (const auto& f : owned) fields.push_back(f.get());
  if (screen::formDialog(*console, polish("WPROWADZANIE  REZERWACJI"), fields, {}) == 0) return;
  for (const auto& [name, value] : values) setValue(name, value);
  setValue("K_MAGAZYN", Value(alignedWarehouseCode(text("K_MAGAZYN"))));
}

// RP_KMR: the reservation and its cards as one unit; a new record that
// could not be written is taken back.
void writeBuffers(bool adding) {
  table::Table* t = reservations();
  if (t == nullptr) return;
  const std::uint32_t recno = t->recno();
  if (saveReservation(recno, fromBuffers(), ReservationWrite{adding, state().overLimit.has_value()})) return;
  if (adding) {
    t->goTo(recno);
    catalogue::blankRecord(*t);
    t->deleteRecord();
  }
}

Value rowHook(Args& a) {
  console::Console* console = console::currentConsole();
  table::Table* t = reservations();
  if (console == nullptr || t == nullptr || !t->valid()) return Value();
  const int row = static_cast<int>(a[0].numOr(kTop));
  const int left = intValue("X_KP", 1) + 1;
  const console::Attr attr =
      screen::roleAttr(switchOn("WS_WYS") ? screen::role::Highlighted : screen::role::MenuActive);
  console->screen().write(row, left, rowLine(currentReservation(), left), attr);
  return Value();
}

// The calling record: its table's alias tells the source.
struct Caller {
  std::string source, index, warehouse, customer;
  bool everyCustomer = false;  // EWIREZ: the reservations of all customers
};

std::optional<Caller> callerOfCurrentArea() {
  table::Table* t = areas().currentTable();
  if (t == nullptr || t->eof()) return std::nullopt;
  const auto isArea = [](const char* alias) { return areas().areaOf(alias) == areas().current(); };
  const auto field = [t](const char* name) {
    const int at = t->layout().find(name);
    return at < 0 ? std::string() : std::string(t->field(at).strOr(""));
  };
  if (isArea("KM")) return Caller{"M", field("SWW"), field("MAGAZYN"), ""};
  if (isArea("KC")) return Caller{"P", field("SWW"), "", ""};
  if (isArea("KL")) return Caller{"L", "", "", field("KLIENT")};
  return std::nullopt;
}

// F2: the next of the three views.
void nextView() {
  setValue("WSK_F2R", Value(view() % 3 + 1));
  paintHeader();
  xbase::functions().call("ODTW_STR", xbase::ValueList{});
}

// F-spec: the other views and the documents reserving the product.
Value specialFunctions(const std::function<void()>& reservingDocuments) {
  const auto entry = [](const char* label, std::function<void()> action) {
    return Value::makeArray({Value(polish(label)), Value(xbase::nativeBlock([action](std::span<Value>) {
                               action();
                               return Value();
                             }))});
  };
  return Value::makeArray({entry("Pozostałe informacje................F2", nextView),
                           entry("Lista rezerwacji(dokumenty)........F7", reservingDocuments)});
}

// The register of every customer's reservations starts at the customer the
// customer registers used last, or at the first one.
void startAtRememberedCustomer(table::Table& kmr) {
  kmr.setOrder(kByCustomer);
  memvars().declarePrivate("GO_TOP", Value(false));
  const std::string customer = trimmed(session::TraceMemory::current().get(kRememberedCustomer).strOr(""));
  if (customer.empty() || !kmr.seek(Value(padded(customer, kCustomerWidth)), false, false)) kmr.first();
}

// F-spec of the register of every customer's reservations: the actions of
// the customer register group, with F2 among them.
void offerGroupActions() {
  memvars().declarePrivate("FUNSPECX", Value(xbase::nativeBlock([](std::span<Value>) {
    return Value(screen::groupActions());
  })));
  screen::RegisterGroup& group = screen::registerGroup();
  if (!group.running()) return;
  screen::GroupEntry views;
  views.block = Value(xbase::nativeBlock([](std::span<Value>) {
    nextView();
    return Value();
  }));
  views.label = polish("Reszta informacji o rezerwacji");
  group.add(group.hotKeys, console::key::f(2), std::move(views));
}

// The register over KMR for the source; the caller's areas, menu row and
// lower screen as before.
void runReservationRegister(console::Console* console, const Caller& caller) {
  const table::SavedAreaState kept(areas());
  catalogue::TableUse products(kProductsTable, ""), cards(kStockCardsTable, ""), customers(kCustomersTable, "");
  catalogue::TableUse kmr(kReservationsTable, "");
  if (!products || !cards || !kmr) return;
  // The caller's keys are given back once the register's variables are gone.
  const CallerKeysOff callerKeys(console->keyboard());
  const xbase::Routine routine("SPEC_KR");
  memvars().declarePrivate("A_ZB", Value("KMR"));
  for (const char* name : {"K_WYR", "K_MAGAZYN", "K_SWW", "K_KLIENT", "K_DATAREZ", "K_REZDO", "K_IL_REZ", "K_IL_REZ1",
                           "K_NR_UZYTK", "K_UWAGI", "K_JEDNW", "K_PRZEL_JM"})
    memvars().declarePrivate(name, Value());
  memvars().declarePrivate("SKAD", Value(caller.source));
  memvars().declarePrivate("WSK_F2R", Value(1));
  memvars().declarePrivate("R_SWW", Value(caller.index));
  memvars().declarePrivate("R_WYR", Value(std::string(kWarehouseUnit)));
  memvars().declarePrivate("R_MAGAZYN", Value(caller.warehouse));
  memvars().declarePrivate("R_KLIENT", Value(caller.customer));
  memvars().declarePrivate("KR_WSZYSCY", Value(caller.everyCustomer));
  const int menuRow = screen::screenState().menuRow;
  const console::ScreenRegionGuard callersMenu(console->screen(), console::Rect{menuRow, 0, menuRow, 79});
  const console::ScreenRegionGuard screen(console->screen(), console::Rect{kFrameTop, 0, kTotalRow, 79});
  const console::ScopedKeyBinding views(console->keyboard(), console::key::f(2), [](int) { nextView(); });
  // The documents reserving the caller's product; for a customer, the
  // product of the reservation in hand.
  const int listedFrom = caller.source == "L" ? kmr->area() : areas().current();
  const auto reservingDocuments = [listedFrom] {
    const table::AreaSelection selected(areas(), listedFrom);
    xbase::functions().call("REZALL", xbase::ValueList{});
  };
  const console::ScopedKeyBinding documents(console->keyboard(), console::key::f(7),
                                            [reservingDocuments](int) { reservingDocuments(); });
  if (caller.everyCustomer) offerGroupActions();
  else memvars().declarePrivate("FUNSPECX", specialFunctions(reservingDocuments));
  areas().select(kmr->area());
  paintHeader();
  screen::RegisterCall call;
  call.top = kTop;
  call.bottom = kBottom;
  call.left = 1;
  call.right = 78;
  call.area = Value(static_cast<double>(kmr->area()));
  call.suffix = "KMR";
  call.linesPerRecord = Value(1);
  // a deleted reservation (blanked) is no row of the list of every customer
  std::optional<LiveRecordsOnly> liveOnly;
  if (caller.everyCustomer) {
    liveOnly.emplace();
    startAtRememberedCustomer(*kmr);
    call.reuseDeleted = Value(false);
  } else if (caller.source == "L") {
    kmr->setOrder(kByCustomer);
    call.scopeKey = Value("R_KLIENT");
    call.condition = Value("FIELD->KLIENT=R_KLIENT");
    call.reuseDeleted = Value(false);
  } else if (caller.source == "P") {
    kmr->setOrder(kByIndex);
    call.scopeKey = Value("R_SWW");
    call.condition = Value("FIELD->SWW=R_SWW");
    call.reuseDeleted = Value(true);
  } else {
    kmr->setOrder(kByIndex);
    call.scopeKey = Value("R_SWW+R_WYR+R_MAGAZYN");
    call.condition = Value("FIELD->SWW=R_SWW.AND.R_WYR=FIELD->WYR.AND.R_MAGAZYN=FIELD->MAGAZYN");
    call.reuseDeleted = Value(true);
  }
  screen::runRegister(*console, call);
}

// The register; a calling card then shows what is reserved now.
void runReservations(const Caller& caller) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  runReservationRegister(console, caller);
  if (caller.source == "L") return;
  refreshReservedBuffers();
  paintReserved(*console);
}

}  // namespace

void registerReservationRegisterFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  const auto run = [](Args&) {
    if (const std::optional<Caller> caller = callerOfCurrentArea()) runReservations(*caller);
    return Value();
  };
  table.add("SPEC_KR", run, Reach::Program);
  table.add("SPEC_KR_0", run, Reach::Program);
  table.add("EWIREZ", [](Args&) {
    runReservations(Caller{"L", "", "", "", true});
    return Value();
  }, Reach::Program);
  table.add("NAGKMR", [](Args&) {
    paintHeader();
    return Value();
  }, Reach::Program);
  table.add("DS_KMR", rowHook, Reach::Program);
  table.add("US_KMR", [](Args& a) {
    prepareBuffers(a[0].strOr("A") == "D");
    return Value();
  }, Reach::Program);
  table.add("GT_KMR", [](Args& a) {
    readForm(a[1].strOr("A") == "D");
    return Value();
  }, Reach::Program);
  table.add("SP_KMR", [](Args& a) { return Value(buffersAccepted(a[0].strOr("A") == "D")); }, Reach::Program);
  table.add("RP_KMR", [](Args& a) {
    writeBuffers(a[0].strOr("A") == "D");
    paintHeader();
    return Value();
  }, Reach::Program);
  // The reservation and its card's REZIN go together as one unit; the
  // record is held again for the register, which blanks the deleted row.
  table.add("KAS_KMR", [](Args&) {
    table::Table* t = reservations();
    const std::uint32_t recno = t == nullptr ? 0 : t->recno();
    const bool removed = t != nullptr && removeReservation(recno) && t->lockRecord(recno);
    if (removed) t->goTo(recno);
    paintHeader();
    return Value(removed);
  }, Reach::Program);
  table.add("STR_KMR", [](Args&) {
    Value* labels = memvars().find("AM_K");
    if (labels == nullptr || !labels->isArray() || labels->array().size() < 10) return Value();
    std::vector<int> hidden{screen::entry::Search, screen::entry::Next, screen::entry::Previous, screen::entry::Group};
    if (!userRight(4)) hidden.insert(hidden.end(), {screen::entry::Add, screen::entry::Update, screen::entry::Delete});
    for (int entry : hidden) labels->array()[static_cast<std::size_t>(entry - 1)] = Value(0);
    return Value();
  }, Reach::Program);
  for (const char* name : {"SZUKKMR", "GRUPKMR"}) table.add(name, [](Args&) { return Value(); }, Reach::Program);
}

}  // namespace gm::cards
