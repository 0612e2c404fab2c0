/*
 * Offers the currencies for the lot reports, turns the chosen code into a code with its rate, and
 * keeps the result on the current context. The form field edits the code, lotCurrencyOf() resolves
 * it, and the caller hands the result to setLotReportCurrency() before the report asks for its
 * currency or name.
 */
#include "warehouse/cards/lots_report_currency.h"

#include "library/catalogue/text_utilities.h"
#include "library/currencies/currency_service.h"
#include "library/screen/buttons.h"
#include "platform/xbase/context.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

std::string baseCurrency() { return catalogue::trimmed(textValue("MKCWAL0")); }

// Reads MKCWAL0 once, when it is constructed; a later change of that variable does not alter the
// currency held here.
struct HeldCurrency {
  explicit HeldCurrency(xbase::Context&) : currency{baseCurrency(), 1} {}
  LotReportCurrency currency;
};

}  // namespace

std::unique_ptr<screen::FormField> lotCurrencyField(xbase::Value& code, int row) {
  if (!currencies::currencyTableAvailable()) return nullptr;
  const currencies::CurrencyList currencies = currencies::currencyList(baseCurrency(), false);
  screen::DropDownList list;
  list.labels = currencies.items;
  for (const std::string& c : currencies.codes) list.values.emplace_back(c);
  list.defaultPosition = currencies.initial;
  const std::string prompt = "Waluta:";
  auto field = screen::makeDropDown(std::move(list), console::bindTo(code), row, 0);
  field->prompt = prompt;
  return field;
}

std::optional<LotReportCurrency> lotCurrencyOf(const std::string& code) {
  // Trimmed before the test, so a code of blanks from the form also means the base currency.
  const std::string chosen = catalogue::trimmed(code).empty() ? baseCurrency() : catalogue::trimmed(code);
  const std::optional<double> rate = currencies::todaysReportRate(baseCurrency(), chosen);
  // No rate of 1 is assumed here, so the caller has to handle the empty result.
  if (!rate) return std::nullopt;
  return LotReportCurrency{chosen, *rate};
}

const LotReportCurrency& lotReportCurrency() { return xbase::context().extension<HeldCurrency>().currency; }

void setLotReportCurrency(LotReportCurrency currency) {
  xbase::context().extension<HeldCurrency>().currency = std::move(currency);
}

std::string lotCurrencyName() { return currencies::currencyName(lotReportCurrency().code); }

}  // namespace gm::cards
