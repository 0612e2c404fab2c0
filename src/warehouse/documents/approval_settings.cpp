/*
 * Copies the session's memory variables into one ApprovalSettings, so that a run works with values
 * that do not change under it. Small readers turn a variable into a text, a switch or a letter and
 * supply a value when it is absent. The card posting settings come first, and without them there
 * is no result.
 */
#include "warehouse/documents/approval_settings.h"

#include "platform/xbase/context.h"

namespace gm::documents {
namespace {

const xbase::Value* variable(std::string_view name) { return xbase::context().memvars.find(name); }

std::string text(std::string_view name) {
  const xbase::Value* v = variable(name);
  return v && v->isText() ? v->str() : std::string();
}

// A logical, or a text "T".
bool on(std::string_view name, bool fallback = false) {
  const xbase::Value* v = variable(name);
  if (!v) return fallback;
  if (v->isLogical()) return v->logical();
  // The fallback covers an absent variable or one of another type. A text other than "T" means off
  // even where the fallback is true: MEMKM absent gives true, MEMKM "N" gives false.
  return v->isText() ? v->str() == "T" : fallback;
}

// An absent variable, one that is not text and an empty text all give the fallback.
char firstLetter(std::string_view name, char fallback) {
  const std::string t = text(name);
  return t.empty() ? fallback : t.front();
}

}  // namespace

std::optional<ApprovalSettings> approvalSettingsFromSession() {
  const std::optional<cards::PostingSettings> posting = cards::postingSettingsFromSession();
  if (!posting) return std::nullopt;
  ApprovalSettings s;
  s.posting = *posting;
  s.report = on("MEMRAP");
  s.askPurchasePrice = on("MEMNCENK");
  s.purchaseKinds = text("MEMCENAZKP");
  s.purchaseMethod = firstLetter("MKCCZAK", 'N');
  s.shopLots = text("MEMKSCENA") == "R";
  s.invoiceOnIssues = on("MEMDBEZFA");
  s.approveReceivingSide = on("MEMMMKS", true);
  s.stockCardsKept = on("MEMKM", true);
  s.zeroReceiptPrice = on("MEMCEN0P");
  s.negativeStock = on("MEMSTUJ");
  s.stocktakingDates = on("MEMINW");
  s.laterMonths = on("MEMNASTM", true);
  s.earlierMonths = on("MEMPOPM", true);
  s.closedMonths = on("MEMDOPMC");
  s.zeroPricedPackaging = on("MKCOPAK0");
  s.returnPriceLevel = text("MEMC0WZK");
  const char* levels[] = {"MKCSC1", "MKCSC2", "MKCSC3", "MKCSC4", "MKCSC6"};
  // The loop runs to the size of levelSymbols, so the names above must be as many as that array
  // has places.
  for (std::size_t i = 0; i < s.levelSymbols.size(); ++i) s.levelSymbols[i] = text(levels[i]);
  s.purchaseCurrency = text("MKCWAL1");
  s.purchaseGross = text("MKCPOBC1") == "T";
  s.currencyPriceLevel = firstLetter("MKCCENW", '0');
  s.pricePicture = text("MEMGR");
  s.quantityPicture = text("MEMIL");
  s.reservationsOnDocuments = on("MEMREZDOK");
  return s;
}

}  // namespace gm::documents
