/*
 * Gathers the parameters of card posting from the session's memory variables into one value. Small
 * typed readers sit between the variables and the settings, so a variable that is missing or of
 * another type gives a default instead of an error. The valuation method and the warehouse month
 * have no default: without both there are no settings.
 */
#include "warehouse/cards/posting_settings.h"

#include "library/session/session_user.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"

namespace gm::cards {
namespace {

const xbase::Value* variable(std::string_view name) { return xbase::context().memvars.find(name); }

// Empty text stands for a missing variable and for one that holds another type, so callers cannot
// tell these cases apart.
std::string text(std::string_view name) {
  const xbase::Value* v = variable(name);
  return v && v->isText() ? v->str() : std::string();
}

// "T" or a true logical.
bool switchOn(std::string_view name) {
  const xbase::Value* v = variable(name);
  if (!v) return false;
  return v->isLogical() ? v->logical() : v->isText() && v->str() == "T";
}

// The cast drops a fraction: 2.9 gives 2.
int decimals(std::string_view name, int fallback) {
  const xbase::Value* v = variable(name);
  return v && v->isNumber() ? static_cast<int>(v->num()) : fallback;
}

// Positions count from 0; text too short for the position gives the fallback.
char letterAt(const std::string& text, std::size_t position, char fallback) {
  return position < text.size() ? text[position] : fallback;
}

LevelSettings levelSettings() {
  LevelSettings settings;
  for (std::size_t i = 0; i < settings.levels.size(); ++i) {
    // The variable's name carries the number from kPriceLevelNumbers, not the array position i.
    const std::string level = std::to_string(kPriceLevelNumbers[i]);
    const std::string rule = text("MKCMAR" + level);
    LevelRule& r = settings.levels[i];
    // An empty rule gives 'N', which leaves the level alone; "D" by itself gives kind 'D' with way
    // 'M'.
    r.marginKind = letterAt(rule, 0, 'N');
    r.way = letterAt(rule, 1, 'M');
    r.gross = text("MKCPOBC" + level) == "T";
    r.name = text("MKCCENA" + level);
  }
  settings.receiptKinds = text("MEMCEZKP");
  settings.purchaseKinds = text("MEMCENAZKP");
  settings.purchaseMethod = letterAt(text("MKCCZAK"), 0, 'N');
  return settings;
}

}  // namespace

std::optional<PostingSettings> postingSettingsFromSession() {
  const std::optional<Valuation> valuation = readValuation(text("MKCKMCENA"));
  const std::optional<WarehouseMonth> month = readWarehouseMonth(text("MKCMC"));
  if (!valuation || !month) return std::nullopt;
  PostingSettings s;
  s.rules.valuation = *valuation;
  s.rules.month = *month;
  s.rules.roundings = {decimals("A_ROU1", 3), decimals("A_ROU2", 2), decimals("A_ROU", 2)};
  s.rules.movementDates = switchOn("MEMWRUCH");
  s.rules.documentReservations = switchOn("MEMREZDOK");
  s.rules.receiptReservations = switchOn("MKCREZPZ");
  s.levels = levelSettings();
  const std::string margins = text("MEMRODZM");
  s.lotSalePrice.on = switchOn("MEMNALICZ");
  // Empty text counts as 'D', but a first letter other than 'D' gives 'H': "" is retail, "X"
  // wholesale.
  s.lotSalePrice.marginKind = letterAt(margins, 0, 'D') == 'D' ? 'D' : 'H';
  s.lotSalePrice.markup = letterAt(margins, 1, ' ') == 'N';
  const xbase::Value* rounding = variable("MEMZAOK");
  s.lotSalePrice.roundTo = rounding ? rounding->numOr(0) : 0;
  s.newProductFlags = text("MEMZMCEN");
  s.user = session::UserSession::current().user.number;
  s.today = xbase::today();
  return s;
}

}  // namespace gm::cards
