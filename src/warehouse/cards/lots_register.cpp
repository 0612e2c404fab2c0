/*
 * Runs the register of a card's delivery lots in a box over the caller's screen. showLots
 * identifies the caller from the current work area, opens the lots table and starts the register
 * engine, which works through the hooks registered at the end. The edited lot travels in private
 * variables: prepareBuffers fills them, readForm edits them, buffersAccepted checks them and
 * writeBuffers stores them. The opening balance mode decides the path: there whole lots are added,
 * changed and removed together with their card, elsewhere only the selling price or the
 * descriptive fields change.
 */
#include "warehouse/cards/lots_register.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/record_reuse.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/colour_roles.h"
#include "library/session/session_user.h"
#include "library/screen/register_engine.h"
#include "library/screen/register_run.h"
#include "library/screen/screen_state.h"
#include "platform/console/keys.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/comma_number.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/rounding.h"
#include "platform/xbase/shown_date.h"
#include "warehouse/cards/caller_keys.h"
#include "warehouse/cards/card_buffers.h"
#include "warehouse/cards/card_form_fields.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/lot_balance_rules.h"
#include "warehouse/cards/lot_code.h"
#include "warehouse/cards/lots_view.h"
#include "warehouse/cards/opening_lots.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/cards/unit_picker.h"

namespace gm::cards {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using xbase::Args;
using xbase::Value;

// The frame takes rows 13 to 23, the titles row 15 and the list rows 16 to 22, so seven lots show
// at a time.
constexpr int kBoxTop = 13, kTitlesRow = 15, kTop = 16, kBottom = 22, kBoxBottom = 23;
constexpr double kLargestValue = 99999999999999.99;

// What the hooks share beyond the buffers: the product of the lots shown
// and whether the register was opened in the middle of a card's write.
struct LotsRegisterState {
  explicit LotsRegisterState(xbase::Context&) {}
  ProductCard product;
  bool startInAdd = false;
};

LotsRegisterState& state() { return xbase::context().extension<LotsRegisterState>(); }
xbase::MemvarStore& memvars() { return xbase::context().memvars; }
table::Table* lotTable() { return catalogue::openedTable(kLotsTable); }

double number(const char* name) { return numberValue(name); }
std::string text(const char* name) { return textValue(name); }
// A missing variable, or one that holds no date, reads as an empty date.
xbase::Date date(const char* name) {
  const Value* v = sessionValue(name);
  return v != nullptr && v->isDate() ? v->date() : xbase::Date();
}

bool unitsInUse() { return switchOn("MKC_JM"); }
int quantityDecimals() { return intValue("A_ROU1", 3); }
// A stored view number outside the range is pulled to the nearest view, so 0 shows view 1.
int view() { return std::clamp(intValue("KMP_F2", 1), 1, kLotViews); }

// The widths are measured on formatted zeros, so rows, titles and form fields share the session's
// number formats. The unit column is never narrower than 4: a DL_JM of 2 still gives 4.
LotViewStyle style() {
  LotViewStyle s;
  s.quantityWidth = static_cast<int>(quantityText(0).size());
  s.priceWidth = static_cast<int>(priceText(0).size());
  s.unitWidth = std::max(intValue("DL_JM", 4), 4);
  s.unitsInUse = unitsInUse();
  s.pricesHidden = pricesHidden();
  s.quantity = quantityText;
  s.price = priceText;
  s.date = xbase::shownDate;
  return s;
}

Lot currentLot() {
  table::Table* t = lotTable();
  // With no row to stand on an empty lot is returned, so painting and filling the buffers need no
  // check of their own.
  if (t == nullptr || !t->valid() || t->eof()) return {};
  return catalogue::RecordMap<Lot>(t->layout()).read(*t);
}

// The product of the card in the buffers, read again when the card changed.
const ProductCard& product() {
  LotsRegisterState& s = state();
  // Compared without padding, because the buffer and the product record may hold the index at
  // different widths.
  if (trimmed(s.product.index) != trimmed(text("R_SWW"))) {
    const table::SavedAreaState kept(workAreas());
    CardStore store(false);
    const auto found = store.findProduct(text("R_SWW"));
    // A product that is not found is replaced by an empty card, so the previous card's unit and
    // margins cannot linger.
    s.product = found ? found->record : ProductCard{};
  }
  return s.product;
}

void paintFrame() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  console::Screen& screen = console->screen();
  const console::Attr attr = screen::roleAttr(screen::role::Normal);
  screen.fill(console::Rect{kBoxTop, 0, kBoxBottom, 79}, ' ', attr);
  screen.box(console::Rect{kBoxTop, 0, kBoxBottom, 79}, console::kSingleFrame, attr);
  screen.write(kBoxTop, 20, polish(" S p e c y f i k a c j a  d o s t a w "), attr);
  // Starting at column 2 and 76 wide, the titles end at column 77, inside the frame's right edge
  // at 79.
  screen.write(kTitlesRow, 2, padded(lotViewTitles(view(), style(), trimmed(product().unitOfMeasure)), 76), attr);
}

// US_KMP.
void prepareBuffers(bool adding) {
  Lot lot = adding ? Lot{} : currentLot();
  if (adding) {
    // These blanks have the same widths as the padding applied below, so the form gets texts of
    // equal length whether a lot is added or changed.
    lot.supplier = std::string(15, ' ');
    lot.documentKind = "  ";
    lot.documentNumber = std::string(7, ' ');
    lot.position = std::string(4, ' ');
    lot.serial = lot.batch = std::string(10, ' ');
    lot.location = std::string(6, ' ');
    lot.orderInfo = std::string(15, ' ');
    lot.invoice = std::string(14, ' ');
    const ProductUnit unit = defaultEntryUnit(product());
    lot.entryUnit = unit.unit;
    lot.unitFactor = unit.factor;
  }
  // A factor of 0 means no conversion. Otherwise the buffer holds the quantity in the entry unit:
  // a stock of 24 with a factor of 12 is shown as 2.
  const bool inUnit = unitsInUse() && lot.unitFactor != 0;
  setValue("K_NRKOL", Value(adding ? std::string(kLotNumberWidth, ' ') : lot.number));
  // An existing lot's date and sequence are both decoded from its number; a new one starts with
  // today and 0.
  setValue("K_DAY", Value(adding ? xbase::today() : lotDate(lot.number)));
  setValue("K_NRK", Value(adding ? 0.0 : static_cast<double>(lotSequence(lot.number))));
  setValue("K_STANAKT", Value(inUnit ? lot.stock / lot.unitFactor : lot.stock));
  setValue("K_CENAZA", Value(lot.purchasePrice));
  setValue("K_CENAD", Value(lot.salePrice));
  setValue("K_DOSTAWCA", Value(padded(lot.supplier, 15)));
  setValue("K_RODZDOK", Value(lot.documentKind));
  setValue("K_NRDOK", Value(lot.documentNumber));
  setValue("K_POZYCJA", Value(lot.position));
  setValue("K_DATWAZ", Value(lot.validUntil));
  setValue("K_NRSER", Value(padded(lot.serial, 10)));
  setValue("K_PART", Value(padded(lot.batch, 10)));
  setValue("K_LOKALIZ", Value(padded(lot.location, 6)));
  setValue("K_NOWE1", Value(padded(lot.orderInfo, 15)));
  setValue("K_NRFAKTURY", Value(padded(lot.invoice, 14)));
  setValue("R_JEDNW", Value(padded(lot.entryUnit, 6)));
  setValue("R_PRZEL_JM", Value(lot.unitFactor));
}

// The base quantity of the buffers: the quantity times the factor when
// units are in use and the factor is set.
double baseQuantity() {
  // Turns back the division made in prepareBuffers: 2.5 in a unit of 12 is 30 in the base unit,
  // rounded to the session's decimals. Everything that is checked against a limit or stored goes
  // through here.
  const double factor = number("R_PRZEL_JM");
  const double q = number("K_STANAKT");
  return unitsInUse() && factor != 0 ? xbase::xround(q * factor, quantityDecimals()) : q;
}

// The largest stock a lot's field holds.
double largestQuantity() {
  table::Table* t = lotTable();
  const int at = t == nullptr ? -1 : t->layout().find("STANAKT");
  if (at < 0) return 1e12;
  const auto& field = t->layout().field(at);
  // The field's width includes the decimal point. A field 17 wide with 3 decimals has 17 - 4 = 13
  // whole digits, so the limit is 9999999999999.999. Without the table or the field a limit of
  // 1e12 is used.
  const int whole = field.width - (field.decimals > 0 ? field.decimals + 1 : 0);
  return std::pow(10.0, whole) - std::pow(10.0, -field.decimals);
}

// The quantity checks: above 0, exactly convertible, and fitting its field.
bool quantityAccepted() {
  const double q = number("K_STANAKT");
  // Written as a negated comparison, so a value that is not a number is refused along with zero
  // and negatives.
  if (!(q > 0)) return refuseWith("Ilość ma być większa od 0");
  if (unitsInUse()) {
    if (const std::optional<std::string> refusal =
            exactConversionRefusal(q, number("R_PRZEL_JM"), quantityDecimals(), trimmed(text("R_JEDNW")))) {
      catalogue::ask(*refusal, {});
      return false;
    }
  }
  // The size is checked in the base unit, because that is what the stock field receives; a small
  // entered quantity can exceed it through its factor.
  if (baseQuantity() > largestQuantity()) {
    catalogue::ask(polish("Ilość większa niż ") + xbase::formatNumberWithComma(largestQuantity(), 0, quantityDecimals()), {});
    return false;
  }
  return true;
}

bool valueAccepted() {
  // The product of base quantity and purchase price is limited by magnitude, so neither part can
  // be judged alone.
  if (std::fabs(baseQuantity() * number("K_CENAZA")) <= kLargestValue) return true;
  return refuseWith("Wartość większa niż 99,999,999,999,999.99");
}

// NALICZ: the selling price of the purchase price by the product's margin.
void offerSellingPrice() {
  // The first letter D selects the retail margin and anything else the wholesale one. The second
  // letter N selects a mark-up. An empty or one-letter text therefore means no mark-up.
  const std::string kind = text("MEMRODZM");
  const bool retail = !kind.empty() && kind[0] == 'D';
  const bool markup = kind.size() > 1 && kind[1] == 'N';
  double percent = 0;
  {
    const table::SavedAreaState kept(workAreas());
    RateCodes rates;
    const ProductCard& p = product();
    // A margin code without a known rate counts as 0 percent.
    percent = rates.percent(retail ? 'D' : 'H', retail ? p.retailMargin : p.wholesaleMargin).value_or(0);
  }
  setValue("K_CENAD", Value(offeredSellingPrice(number("K_CENAZA"), percent, markup, numberValue("MEMZAOK"))));
}

// The purchase price a new opening lot starts with: the card's last lot's,
// or the card price when it has none.
double startingPurchasePrice() {
  table::Table* lots = lotTable();
  if (lots == nullptr) return 0;
  // The register is standing on this table, so its position is kept while the store looks through
  // the lots.
  const KeptPosition position(*lots);
  const table::SavedAreaState kept(workAreas());
  CardStore store(true);
  const auto all = store.lotsOf(text("R_MAGAZYN"), text("R_SWW"));
  // The last lot in the store's listing supplies the price; the card is consulted only when the
  // listing is empty, and a missing card gives 0.
  if (!all.empty()) return all.back().record.purchasePrice;
  const auto card = store.findStockCard(text("R_MAGAZYN"), text("R_SWW"));
  return card ? card->record.price : 0;
}

// The columns of view 1 and view 3, where the form's fields stand.
struct Columns {
  int supplier, unit, inUnit, base, purchase, sale;
};

Columns columnsOf(const LotViewStyle& s, int left) {
  // The columns build on one another from the left. With `left` at 2, a supplier 15 wide, a unit
  // of 4 and quantities of 12, the supplier is at 12, the unit at 28, the quantity in that unit at
  // 33 and the base quantity at 46. Without units the base quantity moves to 28, where the unit
  // would stand.
  Columns c{};
  c.supplier = left + 10;
  c.unit = c.supplier + lotSupplierWidth(s) + 1;
  c.inUnit = c.unit + s.unitWidth + 1;
  c.base = s.unitsInUse ? c.inUnit + s.quantityWidth + 1 : c.unit;
  c.purchase = c.base + s.quantityWidth + 1;
  c.sale = c.purchase + s.priceWidth + 1;
  return c;
}

void showBaseQuantity(int row, int col) {
  if (console::Console* console = console::currentConsole())
    console->screen().write(row, col, quantityText(baseQuantity()), screen::roleAttr(screen::role::Normal));
}

// The opening-balance form: date, supplier, unit and quantity, prices.
void readOpeningForm(console::Console& console, int row, bool adding) {
  const LotViewStyle s = style();
  const int left = intValue("X_KP", 1) + 1;
  const Columns c = columnsOf(s, left);
  // Set before the fields are added. It matters with hidden prices too: the price is then not
  // asked for, yet this value is saved with the lot.
  if (adding) setValue("K_CENAZA", Value(startingPurchasePrice()));
  const int w = lotSupplierWidth(s);
  CardForm form;
  form.field(row, left, "K_DAY");
  // Where the column is narrower than the 15-character supplier, the S picture function scrolls
  // the text within it, so the whole name can still be typed.
  form.field(row, c.supplier, "K_DOSTAWCA", w < 15 ? "@!S" + std::to_string(w) : "@!");
  if (s.unitsInUse) {
    form.field(row, c.unit, "R_JEDNW", "", {}, [] {
      // The base quantity is taken before the picker changes the factor, so the goods stay the
      // same and only their expression changes. With 2 units of 12, the base is 24, and picking a
      // unit of 6 shows 4. A factor of 0 leaves the base quantity itself.
      const double base = baseQuantity();
      pickUnit(text("R_SWW"), "R_JEDNW", "R_PRZEL_JM");
      const double factor = number("R_PRZEL_JM");
      setValue("K_STANAKT", Value(factor == 0 ? base : xbase::xround(base / factor, quantityDecimals())));
      return false;
    });
  }
  // With units, this field holds the entered quantity and the converted one is written beside it
  // once accepted. Without them the field stands in the base column itself.
  form.field(row, s.unitsInUse ? c.inUnit : c.base, "K_STANAKT", text("MEMIL"), [row, c, units = s.unitsInUse] {
    if (!quantityAccepted()) return false;
    if (units) showBaseQuantity(row, c.base);
    return true;
  });
  if (!s.pricesHidden) {
    form.field(row, c.purchase, "K_CENAZA", text("MEMGR"), [] {
      // Each run of this check replaces the selling price, so a price typed by hand has to be
      // entered after the purchase price.
      offerSellingPrice();
      return valueAccepted();
    });
    form.field(row, c.sale, "K_CENAD", text("MEMGR"));
  }
  form.read(console);
}

// Outside the opening balance: the selling price (view 1) or the
// descriptive fields of view 3.
void readDescriptionForm(console::Console& console, int row) {
  // The view on show decides what can be edited, and writeDescription makes the same choice when
  // saving. Any other view, or view 1 with hidden prices, returns without opening a form.
  const LotViewStyle s = style();
  const int left = intValue("X_KP", 1) + 1;
  CardForm form;
  if (view() == 1 && !s.pricesHidden) {
    form.field(row, columnsOf(s, left).sale, "K_CENAD", text("MEMGR"));
  } else if (view() == 3) {
    const int validity = left + 26;
    form.field(row, validity, "K_DATWAZ");
    form.field(row, validity + 9, "K_NRSER", "@K@S10");
    form.field(row, validity + 20, "K_PART", "@!");
    form.field(row, validity + 31, "K_LOKALIZ", "@!");
  } else {
    return;
  }
  form.read(console);
}

// GT_KMP, with Alt+F6 offering the selling price meanwhile.
void readForm(int row, bool adding) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  // The hint overwrites the frame's bottom line, which the guard keeps for the time the form is
  // open.
  const console::ScreenRegionGuard hint(console->screen(), console::Rect{kBoxBottom, 1, kBoxBottom, 78});
  console->screen().write(kBoxBottom, 2, "Alt+F6" + polish("-obliczanie ceny sprzedaży"),
                          screen::roleAttr(screen::role::Normal));
  // The binding lives as long as this function, so the key has this effect only while the form is
  // being read.
  const console::ScopedKeyBinding altF6(console->keyboard(), console::key::altF(6), [](int) { offerSellingPrice(); });
  if (openingBalanceMode()) readOpeningForm(*console, row, adding);
  else readDescriptionForm(*console, row);
}

// SP_KMP: the opening form's checks once more on the whole buffer.
bool buffersAccepted() {
  // Esc is tested first, so abandoning the form brings up no message about its contents.
  if (lastKeyWasEsc()) return false;
  if (!openingBalanceMode()) return true;
  // A field's own check sees only the values of that moment: raising the quantity after the price
  // was accepted can push the value over its limit. The first refusal stops the second check.
  return quantityAccepted() && valueAccepted();
}

Lot lotOfBuffers() {
  Lot lot;
  lot.unit = text("R_WYR");
  lot.warehouse = text("R_MAGAZYN");
  lot.index = text("R_SWW");
  // The stock is stored in the base unit, while the entry unit and its factor are kept beside it
  // so that the entered quantity can be shown again. The lot's number is not set here;
  // saveOpeningLot gets the date separately.
  lot.stock = baseQuantity();
  lot.purchasePrice = number("K_CENAZA");
  lot.salePrice = number("K_CENAD");
  lot.supplier = text("K_DOSTAWCA");
  lot.documentNumber = text("K_NRDOK");
  lot.position = text("K_POZYCJA");
  lot.entryUnit = text("R_JEDNW");
  lot.unitFactor = number("R_PRZEL_JM");
  lot.validUntil = date("K_DATWAZ");
  lot.serial = text("K_NRSER");
  lot.batch = text("K_PART");
  lot.location = text("K_LOKALIZ");
  lot.orderInfo = text("K_NOWE1");
  lot.invoice = text("K_NRFAKTURY");
  lot.lastUser = session::UserSession::current().user.number;
  lot.changed = xbase::today();
  return lot;
}

// The calling stock card's buffers from its record, found again after the
// lots' writes, and the card painted; the lots' box (when `keepBox`)
// stays as it is.
void repaintCallingCard(bool keepBox) {
  console::Console* console = console::currentConsole();
  table::Table* cards = tableOfAlias("KM");
  // Nothing happens when the lots were opened from something other than a stock card, or when the
  // card table is no longer open.
  if (console == nullptr || textValue("AKC") != "KM" || cards == nullptr) return;
  std::optional<std::uint32_t> recno;
  {
    // The search runs in its own scope, so the store is gone and the work area is restored before
    // the card table is moved.
    const table::SavedAreaState kept(workAreas());
    CardStore store(false);
    if (const auto card = store.findStockCard(text("R_MAGAZYN"), text("R_SWW"))) recno = card->recno;
  }
  if (!recno) return;
  cards->goTo(*recno);
  std::optional<console::ScreenRegionGuard> box;
  // Painting the card covers these rows, and the guard puts the lots' box back when the function
  // ends.
  if (keepBox) box.emplace(console->screen(), console::Rect{kBoxTop, 0, kBoxBottom, 79});
  prepareCardBuffers(false);
  paintCard(*console);
}

// Only the fields the description form edits.
void writeDescription(table::Table& t) {
  const auto set = [&t](const char* field, Value v) {
    // A field missing from the table's layout is passed over.
    const int at = t.layout().find(field);
    if (at >= 0) t.setField(at, std::move(v));
  };
  if (view() == 1) {
    set("CENAD", Value(number("K_CENAD")));
  } else if (view() == 3) {
    set("WAZNYDO", Value(date("K_DATWAZ")));
    set("NRSER", Value(text("K_NRSER")));
    set("PARTIA", Value(text("K_PART")));
    set("LOKALIZ", Value(text("K_LOKALIZ")));
  }
  t.flush();
}

// RP_KMP: in the opening balance the lot with its card and product as one
// unit (a new record that could not be written is taken back); elsewhere
// the edited fields of the locked lot.
void writeBuffers(bool adding) {
  table::Table* t = lotTable();
  if (t == nullptr) return;
  if (!openingBalanceMode()) {
    // Outside the opening balance no lot is created here, so an add leaves the table untouched.
    if (!adding) writeDescription(*t);
    return;
  }
  // Taken before the save, which works over the lots, cards and products. Going back to it
  // afterwards makes sure that the undo below hits the added record and no other.
  const std::uint32_t recno = t->recno();
  const bool saved = saveOpeningLot(recno, lotOfBuffers(), date("K_DAY"), adding);
  t->goTo(recno);
  if (!saved && adding) {
    catalogue::blankRecord(*t);
    t->deleteRecord();
  }
  repaintCallingCard(true);
}

// KAS_KMP: only in the opening balance, with the card and product
// re-summed without the lot; the record is held again for the register,
// which blanks the deleted row.
bool deleteAllowed() {
  table::Table* t = lotTable();
  if (t == nullptr || !openingBalanceMode()) return false;
  const std::uint32_t recno = t->recno();
  // The record is locked only after the removal succeeded. Whatever the result, the table returns
  // to the record and the card is painted from its current sums.
  const bool removed = removeOpeningLot(recno) && t->lockRecord(recno);
  t->goTo(recno);
  repaintCallingCard(true);
  return removed;
}

Value rowHook(Args& a) {
  console::Console* console = console::currentConsole();
  table::Table* t = lotTable();
  if (console == nullptr || t == nullptr || !t->valid()) return Value();
  // Without a row argument the first list row is used. The text fills 78 - left columns: with
  // `left` at 2 it is 76 wide and ends at column 77.
  const int row = static_cast<int>(a[0].numOr(kTop));
  const int left = intValue("X_KP", 1) + 1;
  const console::Attr attr =
      screen::roleAttr(switchOn("WS_WYS") ? screen::role::Highlighted : screen::role::Normal);
  console->screen().write(row, left, padded(lotViewRow(view(), currentLot(), style()), static_cast<std::size_t>(78 - left)),
                          attr);
  return Value();
}

// DS_KMP_S(row): the current lot's two rows in the lot choice
// (lot_choice.h), its validity shown with the century.
Value pickRowsHook(Args& a) {
  console::Console* console = console::currentConsole();
  table::Table* t = lotTable();
  if (console == nullptr || t == nullptr || !t->valid() || t->eof()) return Value();
  LotViewStyle s = style();
  std::string format = xbase::context().settings.dateFormat;
  // Only a two-digit year is widened: dd.mm.yy becomes dd.mm.yyyy, while a format that already has
  // four digits is left as it is. The change is made on a copy, so the session's own format stays.
  if (format.find("yyyy") == std::string::npos) {
    if (const std::size_t yy = format.find("yy"); yy != std::string::npos) format.replace(yy, 2, "yyyy");
  }
  s.date = [format](xbase::Date d) { return xbase::formatDate(d, format); };
  const int row = static_cast<int>(a[0].numOr(0));
  const int left = intValue("X_KP", 1) + 1;
  const console::Attr attr =
      screen::roleAttr(switchOn("WS_WYS") ? screen::role::Highlighted : screen::role::Normal);
  const auto rows = lotPickRows(currentLot(), s, number("R_PRZEL_JM"), quantityDecimals(), xbase::today());
  for (std::size_t i = 0; i < rows.size(); ++i)
    console->screen().write(row + static_cast<int>(i), left, padded(rows[i], static_cast<std::size_t>(78 - left)), attr);
  return Value();
}

// The stock card, stocktaking line or repricing line the lots are of.
struct Caller {
  std::string unit, warehouse, index;
  bool stockCard = false;
};

std::optional<Caller> callerOfCurrentArea() {
  // Lots are shown only under valuation "R"; any other setting gives no caller and the register
  // does not open.
  if (textValue("MKCKMCENA") != "R") return std::nullopt;
  table::Table* t = workAreas().currentTable();
  if (t == nullptr || t->eof()) return std::nullopt;
  const std::string kind = textValue("A_ZB");
  // The kind alone is not enough for a stock card: the current area must also be the one under the
  // alias KM, since the card is later repainted through it.
  const bool stockCard = kind == "KA" && workAreas().areaOf("KM") == workAreas().current();
  if (!stockCard && kind != "IW" && kind != "PC") return std::nullopt;
  const std::string unit = fieldText(*t, "WYR");
  // A row without a unit falls back to the warehouse's own.
  return Caller{unit.empty() ? std::string(kWarehouseUnit) : unit, fieldText(*t, "MAGAZYN"), fieldText(*t, "SWW"),
                stockCard};
}

Value helpTopics() {
  xbase::ValueList topics;
  for (int i = 1; i <= 10; ++i) topics.push_back(Value("EW_KMP" + std::to_string(i)));
  return Value::makeArray(std::move(topics));
}

void runRegisterOver(console::Console& console, table::Table& lots, const Caller& caller, bool startInAdd) {
  // Private variables belong to the running routine and vanish with it, so this has to come before
  // the declarations. They hide the caller's variables of the same names, which are visible again
  // unchanged after the register closes.
  const xbase::Routine routine("SPEC_KM");
  for (const char* name : {"K_NRKOL", "K_DAY", "K_NRK", "K_STANAKT", "K_CENAZA", "K_CENAD", "K_DOSTAWCA", "K_RODZDOK",
                           "K_NRDOK", "K_POZYCJA", "K_DATWAZ", "K_NRSER", "K_PART", "K_LOKALIZ", "K_NOWE1",
                           "K_NRFAKTURY", "R_JEDNW", "R_PRZEL_JM"})
    memvars().declarePrivate(name, Value());
  // The view is private to the run as well, so each opening starts with view 1.
  memvars().declarePrivate("KMP_F2", Value(1));
  memvars().declarePrivate("A_ZB", Value("KMP"));
  memvars().declarePrivate("NZ", Value("KMP"));
  memvars().declarePrivate("R_WYR", Value(caller.unit));
  memvars().declarePrivate("R_MAGAZYN", Value(caller.warehouse));
  memvars().declarePrivate("R_SWW", Value(caller.index));
  if (caller.stockCard) {
    memvars().declarePrivate("PGDN", Value(true));
    memvars().declarePrivate("PGUP", Value(true));
  }
  // Set before the register runs, because the STR_KMP hook reads it at the start.
  state().startInAdd = startInAdd;
  state().product = ProductCard{};  // read again for this register
  workAreas().select(lots.area());
  lots.setOrder(1);
  // The titles depend on the view and on the index in R_SWW, so the frame can be painted only
  // after the variables above exist.
  paintFrame();
  screen::RegisterCall call;
  call.top = kTop;
  call.bottom = kBottom;
  call.left = 1;
  call.right = 78;
  call.area = Value(static_cast<double>(lots.area()));
  call.suffix = "KMP";
  // The key and the condition are texts that name the private variables instead of carrying their
  // values, so they must be evaluated while those variables are in place. Together they hold the
  // register to the lots of one unit, warehouse and index.
  call.scopeKey = Value("R_WYR+R_MAGAZYN+R_SWW");
  call.condition = Value("FIELD->WYR=R_WYR.AND.FIELD->MAGAZYN=R_MAGAZYN.AND.FIELD->SWW=R_SWW");
  call.reuseDeleted = Value(true);
  call.linesPerRecord = Value(1);
  call.helpCodes = helpTopics();
  screen::runRegister(console, call);
}

// SPEC_KM: the register, then the caller's keys, legend and card again.
void showLots() {
  const std::optional<Caller> caller = callerOfCurrentArea();
  console::Console* console = console::currentConsole();
  if (!caller || console == nullptr) return;
  const bool startInAdd = textValue("F") == "D" || textValue("F") == "A";
  {
    // The guards in this block are released in reverse order: the caller's keys, the box, the menu
    // row, the lots table and last the work area. All of that must be over before the card is
    // painted below.
    const table::SavedAreaState kept(workAreas());
    catalogue::TableUse lots(kLotsTable, "");
    if (!lots) return;
    const int menuRow = screen::screenState().menuRow;  // the card's menu, under the register's own
    const console::ScreenRegionGuard callersMenu(console->screen(), console::Rect{menuRow, 0, menuRow, 79});
    const console::ScreenRegionGuard box(console->screen(), console::Rect{kBoxTop, 0, kBoxBottom, 79});
    const CallerKeysOff callerKeys(console->keyboard());
    runRegisterOver(*console, *lots, *caller, startInAdd);
  }
  // The legend function is called only when the running program has registered it.
  if (xbase::functions().find("PODPKFUN") != nullptr) xbase::functions().call("PODPKFUN", {Value("k")});
  // The lots' box is already closed here, so the card is painted over its whole area.
  if (caller->stockCard) repaintCallingCard(false);
}

}  // namespace

void registerLotsRegisterFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("SPEC_KM", [](Args&) {
    showLots();
    return Value();
  }, Reach::Program);
  table.add("KMPF2", [](Args&) {
    // Steps to the next view; from the last one the remainder is 0 and view 1 follows.
    setValue("KMP_F2", Value(view() % kLotViews + 1));
    // Painting the frame clears the list area, so the rows are refreshed after it and not before.
    paintFrame();
    if (screen::RegisterRun* run = screen::currentRegister()) run->refresh();
    return Value();
  }, Reach::Program);
  table.add("NALICZ", [](Args&) {
    offerSellingPrice();
    return Value(true);
  }, Reach::Program);
  table.add("NAGKMP", [](Args&) {
    paintFrame();
    return Value();
  }, Reach::Program);
  table.add("DS_KMP", rowHook, Reach::Program);
  table.add("DS_KMP_S", pickRowsHook, Reach::Program);
  table.add("US_KMP", [](Args& a) {
    // "D" stands for adding here and in the two hooks below that take the mode; any other value or
    // none means changing the current lot.
    prepareBuffers(a[0].strOr("A") == "D");
    return Value();
  }, Reach::Program);
  table.add("GT_KMP", [](Args& a) {
    readForm(static_cast<int>(a[0].numOr(kTop)), a[1].strOr("A") == "D");
    return Value();
  }, Reach::Program);
  table.add("SP_KMP", [](Args&) { return Value(buffersAccepted()); }, Reach::Program);
  table.add("RP_KMP", [](Args& a) {
    writeBuffers(a[0].strOr("A") == "D");
    return Value();
  }, Reach::Program);
  table.add("KAS_KMP", [](Args&) { return Value(deleteAllowed()); }, Reach::Program);
  // At the start a register opened during a card's write offers Dopisz;
  // on a refresh (the next card, another view) the box is painted again.
  table.add("STR_KMP", [](Args& a) {
    if (a[0].strOr("M") == "M") {
      // The menu labels are checked before the choice is preset: a missing array, a short one or
      // an entry that is not text means that adding is not offered. The entry numbers count from
      // 1, hence the label at Add - 1.
      const Value* labels = memvars().find("AM_K");
      const bool addOffered = labels != nullptr && labels->isArray() &&
                              labels->array().size() >= static_cast<std::size_t>(screen::entry::Add) &&
                              labels->array()[screen::entry::Add - 1].isText();
      if (state().startInAdd && addOffered) setValue("MW_K", Value(screen::entry::Add));
    } else {
      paintFrame();
    }
    return Value();
  }, Reach::Program);
  // Registered to do nothing, so that a call by either name finds a function and gets an empty
  // value.
  for (const char* name : {"SZUKKMP", "GRUPKMP"}) table.add(name, [](Args&) { return Value(); }, Reach::Program);
}

}  // namespace gm::cards
