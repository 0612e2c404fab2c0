/*
 * Runs the customer register group for KL_KH, and the customer register with its extra view keys
 * for GMKL. Two key tables are cut down to the functions the program has, and each remaining row
 * becomes a block that calls its function. runCustomerGroup swaps the shared register group for an
 * empty one, fills it and starts it on F3; that key leads to GMKL, which hands the turnover keys
 * to STDEWIKL.
 */
#include "warehouse/cards/customer_group.h"

#include <optional>
#include <span>
#include <utility>

#include "library/catalogue/text_utilities.h"
#include "library/screen/lookup_keys.h"
#include "library/screen/register_group.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/native_block.h"
#include "warehouse/cards/price_pictures.h"

namespace gm::cards {
namespace {

using xbase::Value;
namespace key = console::key;

// The group's registers; those the program does not have are left out
// (so without the bank-list check history Ctrl+P keeps showing the print
// files inside the group).
constexpr GroupKey kRegisters[] = {
    {key::f(8), "Ewidencja rozmów z klientami", "STDEWIRO", 0},
    {key::shiftF(8), "Ewidencja historii kontaktów z klientem", "STDEWIHI", 0},
    {key::ctrlF(8), "Ewidencja projektów klienta", "STDEWIPR", 0},
    {key::f(3), "Ewidencja klientów", "GMKL", 0},
    {key::f(7), "Ewidencja rezerwacji", "EWIREZ", 0},
    {key::altF(8), "Kontakty - osoby", "STDEWIKLOS", 0},
    {key::ctrlF(9), "Historia sprawdzania NIP", "STDEWISN", 0},
    {key::ctrl('p'), "Historia sprawdzania rachunku na BL", "STDEWISBL", 0},
};

constexpr GroupKey kTurnoverKeys[] = {
    {key::altF(3), "Obroty wartościowe", "KLAFUN", -32},
    {key::shiftF(3), "Obroty wartościowe z archiwum", "KLAFUN", -12},
    {key::ctrlF(3), "Obroty wartościowe z dok.roboczych", "KLAFUN", -22},
    {key::altF(6), "Obroty towarowe", "KLAFUN", -35},
    {key::shiftF(6), "Obroty towarowe z archiwum", "KLAFUN", -15},
    {key::ctrlF(6), "Obroty towarowe z dok.roboczych", "KLAFUN", -25},
};

std::vector<GroupKey> inProgram(std::span<const GroupKey> keys) {
  std::vector<GroupKey> present;
  for (const GroupKey& k : keys)
    if (xbase::functions().find(k.function) != nullptr) present.push_back(k);
  return present;
}

Value blockOf(const GroupKey& k) {
  // Function and code are copied into the block, because the row belongs to a temporary list that
  // is gone before a key is pressed. A row with code 0 calls its function with no arguments;
  // otherwise the code goes fourth, so Alt+F3 runs KLAFUN with three nils and -32.
  return Value(xbase::nativeBlock([function = k.function, code = k.code](std::span<Value>) {
    if (code == 0) return xbase::functions().call(function, xbase::ValueList{});
    return xbase::functions().call(function, {Value(), Value(), Value(), Value(code)});
  }));
}

// The group's registers and hot keys as they were, and the lookup keys
// off, for the group's run; the dictionaries emptied at the end.
class GroupScope {
 public:
  explicit GroupScope(console::Console* console) {
    screen::RegisterGroup& group = screen::registerGroup();
    // The saved lists start empty, so one swap both keeps the outer group's bindings and leaves
    // the shared group empty to fill.
    saved_.swap(group.registers);
    savedHotKeys_.swap(group.hotKeys);
    if (console != nullptr) lookupsOff_.emplace(console->keyboard());
  }
  ~GroupScope() {
    screen::RegisterGroup& group = screen::registerGroup();
    // Swapping back hands the run's own bindings to this object, which destroys them with itself.
    group.registers.swap(saved_);
    group.hotKeys.swap(savedHotKeys_);
  }
  GroupScope(const GroupScope&) = delete;
  GroupScope& operator=(const GroupScope&) = delete;

 private:
  std::vector<std::pair<int, screen::GroupEntry>> saved_, savedHotKeys_;
  std::optional<screen::LookupKeysOff> lookupsOff_;
};

void runCustomerGroup(const Value& kind) {
  const xbase::Routine routine("KL_KH");
  xbase::MemvarStore& memvars = xbase::context().memvars;
  // These are private to the routine opened above, so functions called during the run see them and
  // they end with it.
  memvars.declarePrivate("A_ZB", kind);
  memvars.declarePrivate("A_DO", Value("KL"));
  memvars.declarePrivate("MEMNRK", Value("999999999999999"));
  const PricePicturesKept pictures;
  // Has to stand before the first add, or the entries would land in the caller's group.
  const GroupScope scope(console::currentConsole());
  screen::RegisterGroup& group = screen::registerGroup();
  for (const GroupKey& k : customerGroupRegisters()) {
    screen::GroupEntry entry;
    entry.block = blockOf(k);
    entry.label = catalogue::polish(k.label);
    group.add(group.registers, k.key, std::move(entry));
  }
  screen::runGroup(key::f(3));
}

void runCustomerRegisterWithViews() {
  xbase::ValueList keys;
  for (const GroupKey& k : customerTurnoverKeys())
    keys.push_back(Value::makeArray({Value(k.key), blockOf(k), Value(catalogue::polish(k.label))}));
  xbase::functions().call("STDEWIKL", {Value::makeArray(std::move(keys)), Value(), Value(), Value(false)});
}

}  // namespace

std::vector<GroupKey> customerGroupRegisters() { return inProgram(kRegisters); }
std::vector<GroupKey> customerTurnoverKeys() { return inProgram(kTurnoverKeys); }

void registerCustomerGroupFunctions(xbase::FunctionTable& table) {
  table.add("KL_KH", [](xbase::Args& a) {
    // A kind that is not text falls back to "KL".
    runCustomerGroup(a[0].isText() ? a[0] : Value("KL"));
    return Value();
  }, xbase::Reach::Program);
  table.add("GMKL", [](xbase::Args&) {
    runCustomerRegisterWithViews();
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::cards
