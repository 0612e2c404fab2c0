/*
 * Runs the customer register: runCustomerRegister opens the tables, picks the starting record and
 * hands control to the screen kit's engine, which works through the hooks registered by name at
 * the end. The hooks reach the open table through customers() and pass the edited card along in
 * the context buffer: prepare fills it, readTheCard edits it and write stores it. Painting takes
 * its values from the table's current record instead, except for a card being added, which is
 * painted from the buffer.
 */
#include "library/customers/customer_register.h"

#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_card.h"
#include "library/customers/customer_form.h"
#include "library/customers/customer_hot_keys.h"
#include "library/customers/customer_print.h"
#include "library/customers/customer_record.h"
#include "library/customers/customer_references.h"
#include "library/customers/customer_search.h"
#include "library/customers/customer_store.h"
#include "library/customers/customer_tables.h"
#include "library/screen/colour_roles.h"
#include "library/screen/register_group.h"
#include "library/screen/windowed_register.h"
#include "library/session/trace_memory.h"
#include "platform/codepage/unicode.h"
#include "platform/console/keys.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/native_block.h"
#include "platform/xbase/functions.h"

namespace gm::customers {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Args;
using xbase::Value;

constexpr int kRememberedTable = 1, kRememberedCustomer = 3;
constexpr int kCardRow = 5;
constexpr int kDeleteRight = 2;

table::Table* customers() { return catalogue::openedTable(kCustomersTable); }

// Only "D" means adding; another letter, or a value that is not text, counts as updating. The
// letter comes first in the arguments of prepare and write, but second in those of readTheCard.
CardMode modeOf(const Value& letter) { return letter.strOr("") == "D" ? CardMode::Adding : CardMode::Updating; }

// The register's context (the fourth argument), which holds the card's
// buffer; a hook called without one works on a buffer of its own.
class Context {
 public:
  // Holds the address of the caller's argument, so that what one hook puts in the buffer is there
  // for the next. Without a fourth argument it points at its own member, which is why a Context is
  // used where it is made and not copied, and the buffer then ends with the call.
  explicit Context(Args& a) : held_(a.size() > 3 ? &a.ref(3) : &own_) {}
  Value& buffer() { return *held_; }

 private:
  Value own_;
  Value* held_;
};

// Sets the symbol order before seeking, because the seek goes by the active order. A blank
// remembered symbol goes to the first customer silently; one that is no longer found does so after
// a message.
void startOnRememberedCustomer(table::Table& table) {
  table.setOrder(order::Symbol);
  const Value remembered = session::TraceMemory::current().get(kRememberedCustomer);
  const std::string symbol = trimmed(remembered.strOr(""));
  if (!symbol.empty()) {
    // The symbol was trimmed above, so it is padded back to the field's width to be compared as a
    // whole key rather than as the beginning of a longer symbol.
    const std::size_t width = static_cast<std::size_t>(table.layout().field(table.layout().find("KLIENT")).width);
    if (table.seek(Value(catalogue::padded(symbol, width)), false, false)) return;
    catalogue::ask(polish("Brak klienta ") + symbol + polish(";Nastąpi przejście do pierwszego klienta."), {});
  }
  table.first();
}

// Swaps the first two characters of each default help code for "KL": a code "XX12" would become
// "KL12". Each code needs at least two characters, as substr throws on a shorter one.
Value helpCodes() {
  xbase::ValueList codes;
  for (const std::string_view code : screen::kDefaultHelpCodes) codes.emplace_back(polish("KL" + std::string(code.substr(2))));
  return Value::makeArray(std::move(codes));
}

void addCallersHotKeys(const Value& hotKeys) {
  if (!hotKeys.isArray()) return;
  screen::RegisterGroup& group = screen::registerGroup();
  for (const Value& item : hotKeys.array()) {
    // An entry needs a numeric key and a block; a malformed one is skipped and the rest are still
    // added. Label and right are optional, so {key, block} alone is enough.
    if (!item.isArray() || item.array().size() < 2 || !item.array()[0].isNumber()) continue;
    const xbase::ValueList& parts = item.array();
    screen::GroupEntry entry;
    entry.block = parts[1];
    if (parts.size() > 2 && parts[2].isText()) entry.label = parts[2].str();
    if (parts.size() > 3 && parts[3].isNumber()) entry.right = parts[3];
    group.add(group.hotKeys, static_cast<int>(parts[0].num()), std::move(entry));
  }
}

// Sets up hot keys, menus, private variables and print routines before the engine starts, since
// the call at the end returns only when the register is left.
void runRegisterProper(console::Console& console, table::Table& table, const CustomerRegisterCall& call) {
  addCustomerHotKeys();
  addCallersHotKeys(call.hotKeys);
  addCustomerContextMenus();
  xbase::MemvarStore& vars = xbase::context().memvars;
  vars.declarePrivate("FUNSPECX", Value(xbase::nativeBlock([](std::span<Value>) { return Value(screen::groupActions()); })));
  vars.declarePrivate("GO_TOP", false);
  declareCustomerPrintRoutines();
  screen::RegisterCall engine;
  // Top and bottom are the same row, so the engine's list is one line high and shows one customer
  // at a time; the rest of the card is painted by paintCustomer.
  engine.top = engine.bottom = kCardRow;
  engine.left = 1;  // inside the frame, which the page's clearing keeps
  engine.right = console::Screen::kCols - 2;
  engine.area = Value(table.area());
  engine.condition = Value(".T.");
  engine.suffix = "KL";
  engine.helpCodes = helpCodes();
  screen::runRegisterAsSet(console, engine);
}

// Hooks.

Value paintFrame(Args&) {
  if (console::Console* console = console::currentConsole()) paintCardFrame(*console);
  return Value();
}

// Paints the current record in the highlighted or normal colour. With "Z" as the second argument
// only the symbol is rewritten, otherwise the whole card. At the end of the table nothing is
// painted.
Value paintCustomer(Args& a) {
  console::Console* console = console::currentConsole();
  table::Table* table = customers();
  if (console == nullptr || table == nullptr || table->eof()) return Value();
  const bool highlighted = a[2].logicalOr(false);
  const console::Attr colour = screen::roleAttr(highlighted ? screen::role::Highlighted : screen::role::Normal);
  const Value buffer = bufferOf(customerMap(*table).read(*table));
  if (a[1].strOr("") == "Z") {
    const CardField& symbol = *cardField(Slot::Symbol);
    console->screen().write(symbol.row, symbol.col, shownValue(symbol, slotValue(buffer, Slot::Symbol)), colour);
  } else {
    paintCard(*console, buffer, colour);
  }
  return Value();
}

Value menuState(Args&) {
  xbase::MemvarStore& vars = xbase::context().memvars;
  // The two variables are created as 0 only when missing, so values set earlier in the session
  // survive another opening of the register.
  for (const char* name : {"R_KREDYTNA", "R_KREDYTZO"})
    if (!vars.exists(name)) {
      vars.declarePublic(name);
      vars.assign(name, 0);
    }
  // An answer that is not logical counts as no right, so deleting is then hidden.
  if (!xbase::functions().call("USER_RIGHT", {kDeleteRight}).logicalOr(false))
    screen::hideRegisterEntry(screen::entry::Delete);
  screen::hideRegisterEntry(screen::entry::Group);
  return Value();
}

// Fills the context buffer that readTheCard and write go on with: the current customer's values
// when updating, a blank card with presets when adding. A new card begins on the bank page,
// whichever page was shown before.
Value prepare(Args& a) {
  table::Table* table = customers();
  if (table == nullptr) return Value();
  const CardMode mode = modeOf(a[0]);
  if (mode == CardMode::Adding) showPage(CardPage::Bank);
  Context(a).buffer() = preparedBuffer(*table, mode);
  return Value();
}

Value readTheCard(Args& a) {
  console::Console* console = console::currentConsole();
  table::Table* table = customers();
  if (console == nullptr || table == nullptr) return Value();
  const CardMode mode = modeOf(a[1]);
  Context context(a);
  Value& buffer = context.buffer();
  // When adding, the screen still shows the customer the register stood on, so frame and card are
  // painted from the buffer before the form is read.
  if (mode == CardMode::Adding) {
    paintCardFrame(*console);
    paintCard(*console, buffer, screen::roleAttr(screen::role::Normal));
  }
  readCustomerForm(*console, *table, buffer, mode);
  return Value();
}

// Stores the buffer through writeCustomerCard. CreditLimit::Given lets a newly added receiver get
// the credit limit set in the parameters; it has no effect on an update.
Value write(Args& a) {
  if (table::Table* table = customers()) writeCustomerCard(*table, Context(a).buffer(), modeOf(a[0]), CreditLimit::Given);
  return Value();
}

// Refuses at the end of the table and when recordsNamingCustomer finds something. Only the first
// kind found is told: a customer with both settlements and reservations is reported for
// "rozrachunki".
Value allowDelete(Args&) {
  table::Table* table = customers();
  if (table == nullptr || table->eof()) return false;
  const std::string symbol = trimmed(table->field(table->layout().find("KLIENT")).strOr(""));
  const std::optional<std::string> named = recordsNamingCustomer(symbol);
  if (!named) return true;
  catalogue::ask(polish("Nie można usunąć klienta, ponieważ istnieją dla niego ") + *named + ".", {});
  return false;
}

Value search(Args& a) {
  console::Console* console = console::currentConsole();
  table::Table* table = customers();
  if (console == nullptr || table == nullptr) return false;
  // Arguments three to five are the preset symbol, head office and team; one that is not text
  // becomes an empty preset.
  const auto text = [&](std::size_t i) { return a[i].isText() ? trimmed(a[i].str()) : std::string(); };
  return searchCustomers(*console, *table, {text(2), text(3), text(4)});
}

Value startRegister(Args& a) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return false;
  return runCustomerRegister(*console, {a[0], a[1], a[2], a[3].logicalOr(false)});
}

}  // namespace

// The tables must be open before customers() is dereferenced, and they stay in use until this
// function returns, so the symbol to remember can still be read after the engine has ended.
bool runCustomerRegister(console::Console& console, const CustomerRegisterCall& call) {
  const xbase::Routine routine("STDEWIKL");
  CustomerTablesInUse tables;
  if (!tables.open()) return false;
  table::Table& table = *customers();
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  areas.select(table.area());
  startOnRememberedCustomer(table);
  showPage(CardPage::Bank);
  if (screen::registerGroup().running()) runRegisterProper(console, table, call);
  else screen::runAsOwnGroup(console::key::f(3), [&] { runRegisterProper(console, table, call); });
  session::TraceMemory& remembered = session::TraceMemory::current();
  remembered.set(kRememberedTable, kCustomersTable);
  // At the end of the table an empty symbol is remembered, which the next start takes as "go to
  // the first customer".
  remembered.set(kRememberedCustomer, table.eof() ? Value("") : table.field(table.layout().find("KLIENT")));
  return true;
}

// The names ending in KL match the suffix given to the engine in runRegisterProper, so the two
// must be changed together.
void registerCustomerRegisterFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("STDEWIKL", startRegister, Reach::Program);
  table.add("NAGKL", paintFrame, Reach::Program);
  table.add("DS_KL", paintCustomer, Reach::Program);
  table.add("STR_KL", menuState, Reach::Program);
  table.add("US_KL", prepare, Reach::Program);
  table.add("GT_KL", readTheCard, Reach::Program);
  table.add("SP_KL", [](Args&) { return Value(true); }, Reach::Program);
  table.add("RP_KL", write, Reach::Program);
  table.add("KAS_KL", allowDelete, Reach::Program);
  table.add("SZUKKL", search, Reach::Program);
}

}  // namespace gm::customers
