/*
 * Lets the user switch the raise and lower flags of a product's price levels and stores them as a
 * string of '1' and '0'. setLevelFlags checks the rights, works out the offered levels from the
 * session's settings, runs the dialog on flags read without a lock, then locks the record and
 * merges the choice into it. The levels are array positions throughout; kPriceLevelNumbers turns a
 * position into the number used in setting names.
 */
#include "warehouse/cards/level_flags.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/buttons.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_forms.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using catalogue::polish;
using xbase::Value;

constexpr std::size_t kLevels = kPriceLevels;

// The flags chosen in the dialog; none on Esc.
std::optional<LevelFlags> askLevelFlags(console::Console& console, const LevelSwitches& offered, LevelFlags flags) {
  // The check boxes are bound to these values, so both arrays must live until the dialog has
  // returned and the flags are read back.
  std::array<Value, kLevels> raise, lower;
  std::vector<std::unique_ptr<screen::FormField>> fields;
  int row = 0;
  for (std::size_t level = 0; level < kLevels; ++level) {
    // Levels not offered take no row: if only positions 1 and 3 are offered, they stand on rows 0
    // and 1.
    if (!offered[level]) continue;
    raise[level] = Value(flags.raise[level]);
    lower[level] = Value(flags.lower[level]);
    fields.push_back(screen::makeCheckBox(console::bindTo(raise[level]), row, 0));
    fields.push_back(screen::makeCheckBox(console::bindTo(lower[level]), row, 10));
    // The price name goes on the "lower" box, the right-hand one, so it ends the line under the
    // title's last column.
    fields.back()->description = "  " + textValue("MKCCENA" + std::to_string(kPriceLevelNumbers[level]));
    ++row;
  }
  std::vector<screen::FormField*> pointers;
  // The dialog gets plain pointers; `fields` keeps ownership and must not change while they are in
  // use.
  for (const auto& f : fields) pointers.push_back(f.get());
  const char* title = "Czy naliczać cenę; przy blokowaniu dokumentów przychodowych; w górę - w dól  Cena";
  if (screen::formDialog(console, polish(title), pointers, {}) == 0) return std::nullopt;
  for (std::size_t level = 0; level < kLevels; ++level) {
    if (!offered[level]) continue;
    flags.raise[level] = raise[level].logicalOr(false);
    flags.lower[level] = lower[level].logicalOr(false);
  }
  return flags;
}

// The dialog for the product the register's product file stands on; the
// flags are written under the record's lock (nothing when it is not had).
void setLevelFlags() {
  console::Console* console = console::currentConsole();
  table::Table* products = tableOfAlias("KC");
  if (console == nullptr || products == nullptr || products->eof()) return;
  if (!userRight(2)) {
    screen::showMessage(*console, polish("Brak uprawnień do wykonania funkcji."));
    return;
  }
  std::array<std::string, kLevels> rules;
  for (std::size_t level = 0; level < kLevels; ++level)
    rules[level] = textValue("MKCMAR" + std::to_string(kPriceLevelNumbers[level]));
  const std::string method = textValue("MKCCZAK");
  // An empty method counts as 'N', which leaves the first level out.
  const LevelSwitches offered = offeredLevels(rules, method.empty() ? 'N' : method[0]);
  if (std::ranges::none_of(offered, [](bool on) { return on; })) {
    catalogue::ask(polish("Nie wybrano żadnej ceny do naliczania;przy blokowaniu dokumentów"), {});
    return;
  }
  catalogue::TableRecords<ProductCard> records(*products);
  const std::uint32_t recno = products->recno();
  // Read without a lock, so the record is not held while the user thinks.
  const ProductCard shown = records.read(recno);
  const std::optional<LevelFlags> chosen = askLevelFlags(*console, offered, readLevelFlags(shown.levelFlags));
  if (!chosen) return;
  std::optional<ProductCard> locked = records.lock(recno);
  if (!locked) return;
  // Merged into the record as locked, not the one shown, so flags of levels not offered keep the
  // value they have at this moment.
  locked->levelFlags = mergeLevelFlags(locked->levelFlags, offered, *chosen);
  records.write(recno, *locked);
  products->unlockRecord(recno);
}

}  // namespace

LevelSwitches offeredLevels(const std::array<std::string, kPriceLevels>& marginRules, char purchaseMethod) {
  LevelSwitches offered{};
  // Only a leading "N" excludes a level; an empty rule leaves it offered.
  for (std::size_t level = 0; level < kLevels; ++level) offered[level] = !marginRules[level].starts_with("N");
  offered[0] = offered[0] && purchaseMethod == 'M';
  return offered;
}

LevelFlags readLevelFlags(std::string_view stored) {
  LevelFlags flags;
  for (std::size_t level = 0; level < kLevels; ++level) {
    // The length tests make a short or empty string read as flags that are off.
    flags.raise[level] = level < stored.size() && stored[level] == '1';
    flags.lower[level] = level + kLevels < stored.size() && stored[level + kLevels] == '1';
  }
  return flags;
}

std::string mergeLevelFlags(std::string_view stored, const LevelSwitches& offered, const LevelFlags& chosen) {
  const LevelFlags old = readLevelFlags(stored);
  // With "1000000001" stored, only position 1 offered, and raise on and lower off chosen, the
  // result is "1100000001": characters 1 and 6 come from the choice, the others from the stored
  // flags. The result has full length even if the stored text was shorter.
  std::string flags(2 * kLevels, '0');
  for (std::size_t level = 0; level < kLevels; ++level) {
    const LevelFlags& from = offered[level] ? chosen : old;
    flags[level] = from.raise[level] ? '1' : '0';
    flags[level + kLevels] = from.lower[level] ? '1' : '0';
  }
  return flags;
}

void registerLevelFlagFunctions(xbase::FunctionTable& table) {
  table.add("USTZMCEN", [](xbase::Args&) {
    setLevelFlags();
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::cards
