/*
 * Shows and edits the lot rows that lie behind one card's count row and keeps that row's sums in
 * step with them. runLotCountRegister declares the session variables, puts the card's key into
 * IW_KLUCZ and gives control to the register engine, which works through the hooks registered at
 * the end. An edit passes through the K_ and R_ variables: one hook fills them, the form changes
 * them, a check may refuse them, and another writes them to the lot row and resums the card. The
 * lot table's record position is shared state, so writing and deleting put it back after the
 * resumming.
 */
#include "warehouse/periods/stocktaking/lot_count_register.h"

#include <cstdio>
#include <functional>
#include <span>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/colour_roles.h"
#include "library/screen/register_engine.h"
#include "library/screen/register_run.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/native_block.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/lot_code.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/periods/stocktaking/count_lots.h"
#include "warehouse/periods/stocktaking/count_rules.h"
#include "warehouse/periods/stocktaking/period_form.h"

namespace gm::stocktaking {

namespace {

using catalogue::polish;
using xbase::Args;
using xbase::Value;

// Rows 17 to 22 give six lot lines; the title on 15 and the column heading on 16 stand above them.
constexpr int kTop = 17, kBottom = 22, kTitleRow = 15;

xbase::MemvarStore& memvars() { return xbase::context().memvars; }
// The variable must already be declared, since the pointer found is dereferenced at once.
// runLotCountRegister declares the names used here before it starts the engine.
Value& buffer(const char* name) { return *memvars().find(name); }
table::Table* lotTable() { return catalogue::openedTable(kLotCountRowsTable); }
table::Table* countTable() { return catalogue::openedTable(kCountRowsTable); }

// With no open table or no row in hand the result is a row of default values, so callers need not
// test for it.
LotCountRow currentLotRow() {
  table::Table* t = lotTable();
  if (t == nullptr || !t->valid()) return {};
  return catalogue::RecordMap<LotCountRow>(t->layout()).read(*t);
}

CountRow readRow(table::Table& rows) { return catalogue::RecordMap<CountRow>(rows.layout()).read(rows); }

bool threeUnits() { return documents::textValue("MKC_JM") == "T"; }

// One line of the page: date and sequence, supplier, unit, quantities, price.
std::string lotLine(const LotCountRow& row) {
  // Columns are kept by cutting and padding: the lot label takes 0 to 9, the supplier starts at 10
  // with at most 15 characters, the unit at 26 with at most 4, and the quantities follow from 31.
  // A blank lot still fills its place, so the later columns do not shift.
  std::string line = catalogue::trimmed(row.lot).empty() ? std::string(9, ' ') : cards::lotLabel(row.lot);
  line.resize(10, ' ');
  line += row.supplier.substr(0, std::min<std::size_t>(row.supplier.size(), 15));
  line.resize(26, ' ');
  line += row.entryUnit.substr(0, std::min<std::size_t>(row.entryUnit.size(), 4));
  line.resize(31, ' ');
  line += cards::quantityText(row.book);
  // A book quantity of 24 with a factor of 12 shows 24 and then 2. A factor of 0 repeats the book
  // quantity instead of dividing by zero.
  if (threeUnits()) line += " " + cards::quantityText(row.unitFactor == 0 ? row.book : row.book / row.unitFactor);
  line += " " + cards::quantityText(row.counted);
  if (!cards::pricesHidden()) line += " " + cards::priceText(row.price);
  return line;
}

void paintFrame(console::Console& console) {
  const console::Attr normal = screen::roleAttr(screen::role::Normal);
  // The fill reaches down to row 22, so it wipes the lot lines as well; rows of the card shown
  // before cannot remain when the next card has fewer.
  console.screen().fill(console::Rect{kTitleRow, 1, kBottom, 78}, ' ', normal);
  console.screen().write(kTitleRow, 20, polish(" Specyfikacja dostaw - stan faktyczny "), normal);
  std::string heading = "Data      Dostawca        J.M. Ilość akt.";
  // The two optional headings depend on the same conditions as the columns in lotLine; change them
  // together or the headings no longer match the figures.
  if (threeUnits()) heading += "  Ilość jedn.";
  heading += "  Ilość fakt.";
  if (!cards::pricesHidden()) heading += "  Cena";
  console.screen().write(kTitleRow + 1, 2, polish(heading), normal);
}

// The buffers of the lot row in hand, or of a new one, and the card
// (R_MAGAZYN, R_SWW) whose lots the form's lookup offers.
void prepareBuffers(bool adding) {
  // Without a count row in hand these two variables keep their former values.
  if (table::Table* rows = countTable(); rows != nullptr && rows->valid()) {
    const CountRow card = readRow(*rows);
    memvars().assign("R_MAGAZYN", Value(card.warehouse));
    memvars().assign("R_SWW", Value(card.index));
  }
  LotCountRow row = adding ? LotCountRow{} : currentLotRow();
  if (adding) {
    // A lot found in the warehouse has no delivery of its own, so it gets the supplier "IW", a
    // factor of 1 and a blank lot number of full width. Its book quantity stays at the row's
    // default.
    row.supplier = catalogue::padded("IW", 15);
    row.unitFactor = 1;
    row.lot = std::string(cards::kLotNumberWidth, ' ');
  }
  memvars().assign("K_STANFAKT", Value(row.counted));
  memvars().assign("K_CENAAKT", Value(row.price));
  memvars().assign("K_NRKOL", Value(row.lot));
  memvars().assign("K_DATWAZ", Value(row.validUntil));
  // Padding gives the text fields their full width for typing, even when the stored value is short
  // or empty.
  memvars().assign("K_NRSER", Value(catalogue::padded(row.serial, 10)));
  memvars().assign("K_PART", Value(catalogue::padded(row.batch, 10)));
  memvars().assign("K_LOKALIZ", Value(catalogue::padded(row.location, 6)));
  memvars().assign("K_STANAKT", Value(row.book));
  memvars().assign("K_DOSTAWCA", Value(row.supplier));
  memvars().assign("R_PRZEL_JM", Value(row.unitFactor));
  memvars().assign("R_JEDNW", Value(row.entryUnit));
}

void readForm(bool adding) {
  const double book = buffer("K_STANAKT").numOr(0);
  std::string text = polish(adding ? "Dopisanie" : "Aktualizacja") + " pozycji;;";
  if (!adding) text += "Stan aktualny:" + cards::quantityText(book);
  // Tab on the quantity or the price chooses from the card's lots.
  std::vector<PromptedField> fields{{0, 0, "Stan faktyczny:", &buffer("K_STANFAKT"), "@E",
                                     [](const Value& v) -> std::optional<std::string> {
                                       // Zero passes, as a lot may turn out to be gone; only a
                                       // quantity below 0 is refused here.
                                       if (v.numOr(0) < 0) return polish("Stan faktyczny nie może być ujemny");
                                       return std::nullopt;
                                     },
                                     nullptr, "K_STANFAKT"}};
  // The price can be typed for a new lot or one whose book quantity is 0. A lot with 5 in the
  // books keeps its price, and users from whom prices are hidden do not get the field.
  if (!cards::pricesHidden() && (adding || book == 0))
    fields.push_back({0, 0, "          Cena:", &buffer("K_CENAAKT"), "", nullptr, nullptr, "K_CENAAKT"});
  fields.push_back({0, 0, "   Lokalizacja:", &buffer("K_LOKALIZ"), "@!", nullptr});
  fields.push_back({0, 0, polish("    Data ważn.:"), &buffer("K_DATWAZ"), "", nullptr});
  fields.push_back({0, 0, "        Partia:", &buffer("K_PART"), "", nullptr});
  fields.push_back({0, 0, "         Seria:", &buffer("K_NRSER"), "@K@S10", nullptr});
  // The fields point at the session variables themselves, so checkBuffers and writeLotRow find the
  // typed values there.
  readPromptedDialog(text, fields);
}

// The card's count row under the lot rows.
std::uint32_t countRecno() {
  table::Table* rows = countTable();
  return rows == nullptr ? 0 : rows->recno();
}

// Tests the quantity first and the value of quantity and price only if that passed, so the user
// sees one message at a time. The result tells the engine whether the entry may stand.
bool checkBuffers() {
  table::Table* lots = lotTable();
  const int field = lots == nullptr ? -1 : lots->layout().find("STANFAKT");
  // The decimals allowed come from the table's own STANFAKT field; 3 is used when the table or the
  // field is not found.
  const int decimals = field < 0 ? 3 : lots->layout().field(field).decimals;
  std::optional<std::string> refusal = countedQuantityProblem(buffer("K_STANFAKT").numOr(0), decimals);
  if (!refusal)
    refusal = countedValueProblem(buffer("K_STANFAKT").numOr(0), buffer("K_CENAAKT").numOr(0),
                                  static_cast<int>(documents::numberValue("A_ROU", 2)));
  if (refusal) askUser(*refusal);
  return !refusal;
}

// RP_IWKMP: the buffers into the locked lot row, then the card's sums.
void writeLotRow(bool adding) {
  table::Table* lots = lotTable();
  table::Table* rows = countTable();
  if (lots == nullptr || rows == nullptr) return;
  catalogue::RecordMap<LotCountRow> map(lots->layout());
  // An existing row is read first so that what the form does not offer, such as the book quantity
  // and the supplier, is written back unchanged.
  LotCountRow row = adding ? LotCountRow{} : map.read(*lots);
  if (adding) {
    // Unit, warehouse, index and number come from the count row because lotKey joins these four;
    // with other values the new lot would not appear under this card.
    const CountRow card = readRow(*rows);
    row.unit = card.unit;
    row.warehouse = card.warehouse;
    row.index = card.index;
    row.number = card.number;
    row.name = card.name;
    row.kind = card.kind;
    row.lot = buffer("K_NRKOL").strOr("");
    row.supplier = buffer("K_DOSTAWCA").strOr("");
    row.entryUnit = buffer("R_JEDNW").strOr("");
    row.unitFactor = buffer("R_PRZEL_JM").numOr(1);
  }
  row.price = buffer("K_CENAAKT").numOr(0);
  row.counted = buffer("K_STANFAKT").numOr(0);
  // A variable that holds no date is stored as an empty date.
  row.validUntil = buffer("K_DATWAZ").isDate() ? buffer("K_DATWAZ").date() : xbase::Date();
  row.serial = buffer("K_NRSER").strOr("");
  row.batch = buffer("K_PART").strOr("");
  row.location = buffer("K_LOKALIZ").strOr("");
  map.write(*lots, row);
  lots->flush();
  // The row is flushed before the sums are taken, and its record number is kept so that the
  // register goes on from this row after the resumming.
  const std::uint32_t at = lots->recno();
  resumCountRow(countRecno());
  lots->goTo(at);
}

// KAS_IWKMP: a lot row with book stock stays; another leaves the card's sums.
bool mayDelete() {
  table::Table* lots = lotTable();
  if (lots == nullptr) return false;
  // The refusal is judged on the stored row, not on the edit variables.
  if (const std::optional<std::string> refusal = lotDeletionProblem(currentLotRow())) {
    askUser(*refusal);
    return false;
  }
  // The row still exists at this point, so its record number is passed along for the sums to leave
  // it out. If the resumming fails the answer is false and the row stays.
  const std::uint32_t at = lots->recno();
  const bool resummed = resumCountRow(countRecno(), at);
  lots->goTo(at);
  return resummed;
}

// The key of a count row's lot rows.
std::string lotKey(const CountRow& row) { return row.unit + row.warehouse + row.index + row.number; }

// Następny / Poprzedni: the next or previous count row of the stocktaking
// with its lot rows; past either end the step is undone.
void stepCountRow(console::Console& console, bool forward, const std::function<void()>& rowChanged) {
  table::Table* rows = countTable();
  if (rows == nullptr || !rows->valid()) return;
  // The starting record and its stocktaking number are noted before the move, because the step may
  // land outside this stocktaking.
  const std::uint32_t from = rows->recno();
  const std::string number = readRow(*rows).number;
  forward ? rows->next() : rows->previous();
  // The position is tested before the row is read. A step from the last row of number "    1" onto
  // a row of "    2" counts as past the end, just like the end of the table.
  if (rows->eof() || rows->bof() || !rows->valid() || readRow(*rows).number != number) {
    rows->goTo(from);
    return;
  }
  // The caller repaints the count row above first, then the lot rows below are shown for the same
  // card.
  rowChanged();
  showLotRowsOfCountRow(console);
}

}  // namespace

void showLotRowsOfCountRow(console::Console& console) {
  table::Table* rows = countTable();
  if (rows == nullptr || !rows->valid()) return;
  // The engine was given the variable's name as its scope, so a new value is enough to change the
  // rows; home() then starts from the first of them.
  memvars().assign("IW_KLUCZ", Value(lotKey(readRow(*rows))));
  paintFrame(console);
  if (screen::RegisterRun* run = screen::currentRegister()) run->home();
}

// Both `scopeVariable` and `condition` are handed over as text for the engine to evaluate, so the
// variable must exist while the register runs.
screen::RegisterCall periodRowsCall(int top, int bottom, const char* area, const char* scopeVariable,
                                   const char* condition, const char* suffix) {
  screen::RegisterCall call;
  call.top = top;
  call.bottom = bottom;
  call.left = 1;
  call.right = 78;
  call.area = Value(area);
  call.scopeKey = Value(scopeVariable);
  call.condition = Value(condition);
  call.suffix = suffix;
  call.reuseDeleted = Value(false);
  call.linesPerRecord = Value(1);
  return call;
}

void runLotCountRegister(console::Console& console, const std::function<void()>& rowChanged) {
  table::Table* rows = countTable();
  table::Table* lots = lotTable();
  if (rows == nullptr || lots == nullptr || !rows->valid()) return;
  const xbase::Routine routine("SPECIWKM");
  // Declared as private under the routine opened above, so that the hooks share them and nested
  // registers do not overwrite variables of the same names outside.
  for (const char* name : {"K_STANFAKT", "K_CENAAKT", "K_NRKOL", "K_DATWAZ", "K_NRSER", "K_PART", "K_LOKALIZ",
                           "K_STANAKT", "K_DOSTAWCA", "R_JEDNW", "R_PRZEL_JM", "R_MAGAZYN", "R_SWW"})
    memvars().declarePrivate(name, Value());
  memvars().declarePrivate("A_ZB", Value("IWKMP"));
  memvars().declarePrivate("IW_KLUCZ", Value(lotKey(readRow(*rows))));
  // The block holds references to the console and to `rowChanged`; both outlive it because
  // runRegister returns before this function does. An argument of "N" steps forward, another text
  // or no argument steps back.
  memvars().declarePrivate("PGDNUP", Value(xbase::nativeBlock([&console, &rowChanged](std::span<Value> a) {
    stepCountRow(console, !a.empty() && a[0].strOr("N") == "N", rowChanged);
    return Value();
  })));
  // Keeps the caller's work area selection, which the select below changes, and restores it on
  // leaving.
  const table::SavedAreaState kept(xbase::context().extension<table::WorkAreas>());
  xbase::context().extension<table::WorkAreas>().select(lots->area());
  lots->setOrder(1);
  paintFrame(console);
  screen::runRegister(console, periodRowsCall(kTop, kBottom, "IWKMP", "IW_KLUCZ",
                                             "WYR+MAGAZYN+SWW+NR_REMAN==IW_KLUCZ", "IWKMP"));
}

void registerLotCountFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  const auto nothing = [](Args&) { return Value(); };
  table.add("NAGIWKMP", [](Args&) {
    if (console::Console* console = console::currentConsole()) paintFrame(*console);
    return Value();
  }, Reach::Program);
  table.add("DS_IWKMP", [](Args& a) {
    console::Console* console = console::currentConsole();
    table::Table* lots = lotTable();
    if (console == nullptr || lots == nullptr || !lots->valid()) return Value();
    // The engine passes the screen row; without a number the first lot row is used. The line
    // starts one column right of X_KP, so at the default of 1 it stands in column 2, under the
    // heading.
    const int row = static_cast<int>(a[0].numOr(kTop));
    const int left = static_cast<int>(memvars().find("X_KP") ? memvars().find("X_KP")->numOr(1) : 1);
    console->screen().write(row, left + 1, lotLine(currentLotRow()),
                           screen::roleAttr(documents::switchOn("WS_WYS") ? screen::role::Highlighted : screen::role::Normal));
    return Value();
  }, Reach::Program);
  table.add("US_IWKMP", [](Args& a) {
    // "D" means a new row and anything else a change of the current one. The mode is the first
    // argument here and in RP_IWKMP, but the second in GT_IWKMP.
    prepareBuffers(a[0].strOr("A") == "D");
    return Value();
  }, Reach::Program);
  table.add("GT_IWKMP", [](Args& a) {
    readForm(a[1].strOr("A") == "D");
    return Value();
  }, Reach::Program);
  table.add("SP_IWKMP", [](Args&) { return Value(checkBuffers()); }, Reach::Program);
  table.add("RP_IWKMP", [](Args& a) {
    writeLotRow(a[0].strOr("A") == "D");
    return Value();
  }, Reach::Program);
  table.add("KAS_IWKMP", [](Args&) { return Value(mayDelete()); }, Reach::Program);
  // These hooks have nothing to do for this register, but their names are still registered so that
  // a call to them finds a function.
  for (const char* name : {"STR_IWKMP", "GRUPIWKMP"}) table.add(name, nothing, Reach::Program);
}

}  // namespace gm::stocktaking
