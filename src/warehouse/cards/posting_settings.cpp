#include "warehouse/cards/posting_settings.h"

#include "library/session/session_user.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

char letterAt(const std::string& text, std::size_t position, char fallback) {
  return position < text.size() ? text[position] : fallback;
}

LevelSettings levelSettings() {
  LevelSettings settings;
  for (std::size_t i = 0; i < settings.levels.size(); ++i) {
    const std::string level = std::to_string(kPriceLevelNumbers[i]);
    const std::string rule = textValue("MKCMAR" + level);
    LevelRule& r = settings.levels[i];
    r.marginKind = letterAt(rule, 0, 'N');
    r.way = letterAt(rule, 1, 'M');
    r.gross = textValue("MKCPOBC" + level) == "T";
    r.name = textValue("MKCCENA" + level);
  }
  settings.receiptKinds = textValue("MEMCEZKP");
  settings.purchaseKinds = textValue("MEMCENAZKP");
  settings.purchaseMethod = letterAt(textValue("MKCCZAK"), 0, 'N');
  return settings;
}

}  // namespace

std::optional<PostingSettings> postingSettingsFromSession() {
  const std::optional<Valuation> valuation = readValuation(textValue("MKCKMCENA"));
  const std::optional<WarehouseMonth> month = readWarehouseMonth(textValue("MKCMC"));
  if (!valuation || !month) return std::nullopt;
  PostingSettings s;
  s.rules.valuation = *valuation;
  s.rules.month = *month;
  s.rules.roundings = {intValue("A_ROU1", 3), intValue("A_ROU2", 2), intValue("A_ROU", 2)};
  s.rules.movementDates = switchOn("MEMWRUCH");
  s.rules.documentReservations = switchOn("MEMREZDOK");
  s.rules.receiptReservations = switchOn("MKCREZPZ");
  s.levels = levelSettings();
  const std::string margins = textValue("MEMRODZM");
  s.lotSalePrice.on = switchOn("MEMNALICZ");
  s.lotSalePrice.marginKind = letterAt(margins, 0, 'D') == 'D' ? 'D' : 'H';
  s.lotSalePrice.markup = letterAt(margins, 1, ' ') == 'N';
  s.lotSalePrice.roundTo = numberValue("MEMZAOK");
  s.newProductFlags = textValue("MEMZMCEN");
  s.user = session::UserSession::current().user.number;
  s.today = xbase::today();
  return s;
}

}  // namespace gm::cards
