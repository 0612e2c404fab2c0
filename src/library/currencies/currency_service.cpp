/*
 * Answers requests for rates, conversions, currency names and the print currency by opening the
 * rate or currency table for the length of a call and reading the record found there. Conversions
 * go through fetchRate, which tries the fixed home rates, then the stored rate, then
 * askMissingRate, and after a successful entry searches the table again. Failure travels up as an
 * empty optional, so convert and todaysReportRate do not compute with half a pair. What is kept
 * between calls is the print currency, held as an extension of the current context.
 */
#include "library/currencies/currency_service.h"

#include <utility>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/currencies/rate_prompts.h"
#include "library/currencies/rate_table.h"
#include "library/session/data_set.h"
#include "platform/xbase/clock.h"

namespace gm::currencies {
namespace {

using catalogue::polish;

// Read-only, no questions, shared: the rate and currency tables are looked
// up, not kept.
constexpr const char* kLookupMode = "OHP";
constexpr int kDefaultCurrencyElement = 21;

xbase::Date dayOr(xbase::Date date) { return date.empty() ? xbase::today() : date; }

std::string shownDate(xbase::Date date) { return xbase::formatDate(date, xbase::context().settings.dateFormat); }

std::string missingRateText(std::string_view currency, xbase::Date date) {
  return polish("UWAGA - brak kursu waluty: ") + catalogue::trimmed(currency) + polish(";na dzień: ") +
         shownDate(date) + polish(";;Podaj kursy tej waluty;w stosunku do nowego złotego!");
}

// The print currency of the session, until WALWYDRUKU sets one.
struct PrintCurrency {
  explicit PrintCurrency(xbase::Context&) {}
  std::optional<std::string> code;
};

// Element 21 of the session record is counted from 1, so it sits at index 20 of the array. When it
// is blank, the home currency of today steps in.
std::string defaultCurrency() {
  const xbase::Value record = session::toValue(session::DataSetState::current().record());
  const xbase::Value& element = record.array()[kDefaultCurrencyElement - 1];
  const std::string code = catalogue::trimmed(element.strOr(""));
  return code.empty() ? homeCurrency(xbase::today()) : code;
}

// A field of the currency's record in the currency table.
xbase::Value currencyField(std::string_view code, std::string_view field) {
  catalogue::TableUse currencies(kCurrencyTable, kLookupMode);
  // An empty Value stands for three cases alike: the table did not open, it has no such field, or
  // the code was not found. Callers test isText or use numOr, so each case ends in their own
  // fallback.
  if (!currencies) return {};
  const int index = currencies->layout().find(field);
  currencies->setOrder(1);
  // The code is padded to three characters so that the seek uses a full-width key: a two-letter
  // code is sought with one trailing blank.
  if (index < 0 || !currencies->seek(xbase::Value(catalogue::padded(code, 3)), false, false)) return {};
  return currencies->field(index);
}

}  // namespace

bool currencyTableAvailable() { return static_cast<bool>(catalogue::TableUse(kCurrencyTable, kLookupMode)); }

// Goes straight to the table without trying homeRate, so a home code is looked up here like any
// other. Callers that want the fixed rates must ask for them first, as documentValue does.
std::optional<ExchangeRate> recordInForce(std::string_view currency, xbase::Date date) {
  catalogue::TableUse rates(kRateTable, kLookupMode);
  if (!rates) return std::nullopt;
  return rateInForce(*rates, currency, dayOr(date));
}

bool askMissingRate(std::string_view currency, xbase::Date date) {
  catalogue::TableUse rates(kRateTable, kLookupMode);
  if (!rates) return false;
  RateRequest request{missingRateText(currency, date), std::string(currency), date, {}};
  request.proposal.currency = std::string(currency);
  request.proposal.date = date;
  // The oldest stored rate only prefills the amounts and the unit. The proposal keeps the
  // requested day, and the day of the hint is shown in the text. Without a hint the rates stay 0,
  // which the form's checks refuse, so the user has to type them.
  if (const std::optional<ExchangeRate> hint = oldestRate(*rates, currency)) {
    request.text += polish(";(podpowiedz kursów z dnia: ") + shownDate(hint->date) + ")";
    request.proposal.buying = hint->buying;
    request.proposal.selling = hint->selling;
    request.proposal.average = hint->average;
    request.proposal.unit = hint->unit;
  }
  // Unavailable must leave the loop at once, since a session that cannot be asked would otherwise
  // come round again. Escaped and a failed store both fall through to the question below, and any
  // choice but the second shows the form again with the same proposal, not with the values typed
  // before.
  for (;;) {
    const RateAnswer answer = ratePrompts().missingRate(request);
    if (answer.kind == RateAnswer::Kind::Unavailable) return false;
    if (answer.kind == RateAnswer::Kind::Entered) {
      ExchangeRate rate = answer.rate;
      // The requested code replaces whatever the answer carries, so installed prompts need not
      // fill it in and the record is stored under the code that will be searched for.
      rate.currency = std::string(currency);
      if (storeRate(*rates, rate)) return true;
    }
    const int choice = catalogue::ask(
        polish("UWAGA - brak kursu spowoduje;przeliczenie na nowe złote;może spowodować to niepoprawność "
               "obliczeń!;;Zaleca się powtórzenie dopisywania!"),
        {polish("Powtórz"), polish("Zaniechaj")});
    if (choice == 2) return false;
  }
}

std::optional<double> fetchRate(std::string_view currency, xbase::Date date, RateKind kind) {
  // Home and blank codes are answered before any table is opened, so they never lead to a
  // question.
  if (const std::optional<double> home = homeRate(currency)) return home;
  // The day is resolved once, so both searches and the question in between use the same date even
  // when the caller passed an empty one.
  const xbase::Date day = dayOr(date);
  catalogue::TableUse rates(kRateTable, kLookupMode);
  if (!rates) return std::nullopt;
  std::optional<ExchangeRate> found = rateInForce(*rates, currency, day);
  // The typed rate is not returned directly. Searching again applies the same in-force rule to it
  // as to any stored rate, and it also puts the cursor back on the right record after
  // askMissingRate has moved it.
  if (!found && askMissingRate(currency, day)) found = rateInForce(*rates, currency, day);
  if (!found) return std::nullopt;
  return unitRate(*found, kind);
}

namespace {

// The rates of both currencies on the day; none when either cannot be had
// or the second is 0.
std::optional<std::pair<double, double>> ratesOfBoth(std::string_view from, std::string_view to, xbase::Date date,
                                                     RateKind kind) {
  // The rates are fetched one after the other, so when the user gives up on the first currency,
  // the second is not asked for.
  const std::optional<double> fromRate = fetchRate(from, date, kind);
  if (!fromRate) return std::nullopt;
  const std::optional<double> toRate = fetchRate(to, date, kind);
  if (!toRate || *toRate == 0) return std::nullopt;
  return std::pair{*fromRate, *toRate};
}

}  // namespace

std::optional<double> convert(std::string_view from, double amount, std::string_view to, xbase::Date date,
                              RateKind kind) {
  // Equal codes return the amount exactly as given, while the path below rounds to 2 decimals.
  if (from == to) return amount;
  const auto rates = ratesOfBoth(from, to, date, kind);
  if (!rates) return std::nullopt;
  // For example, 100 at a rate of 4.5 into a currency at 0.9 gives 100 x 4.5 / 0.9 = 500.
  return converted(amount, rates->first, rates->second);
}

std::optional<double> todaysReportRate(std::string_view from, std::string_view to) {
  if (from == to) return 1.0;
  // unrounded: a rate well below a grosz still converts
  const auto rates = ratesOfBoth(from, to, xbase::today(), RateKind::Average);
  if (!rates) return std::nullopt;
  // From ZLS to ZLN this gives 0.0001 / 1 = 0.0001, which converted would round to 0.
  return rates->first / rates->second;
}

std::string currencyName(std::string_view code) {
  const xbase::Value name = currencyField(code, "SKROT");
  return name.isText() ? catalogue::rightTrimmed(name.str()) : std::string(code);
}

std::string currencyFullName(std::string_view code) {
  const xbase::Value name = currencyField(code, "NAZWA");
  return name.isText() ? catalogue::trimmed(name.str()) : std::string(code);
}

double euroRate(std::string_view code) { return currencyField(code, "P_EURO").numOr(0); }

CurrencyList currencyList(const std::optional<std::string>& current, bool withoutTable) {
  CurrencyList list;
  if (!withoutTable) {
    catalogue::TableUse currencies(kCurrencyTable, kLookupMode);
    if (currencies) {
      const int code = currencies->layout().find("WALUTA");
      const int name = currencies->layout().find("NAZWA");
      currencies->setOrder(1);
      // A table without the WALUTA field skips the loop, so the list stays empty and gets the home
      // codes below. Codes and items are always added in pairs, because a position in one must
      // mean the same entry in the other.
      for (currencies->first(); code >= 0 && currencies->valid(); currencies->next()) {
        const std::string c = catalogue::trimmed(currencies->field(code).strOr(""));
        list.codes.push_back(c);
        list.items.push_back(c + " " + catalogue::rightTrimmed(name >= 0 ? currencies->field(name).strOr("") : ""));
      }
    }
  }
  if (list.codes.empty()) {
    list.codes = {std::string(kOldZloty), std::string(kNewZloty)};
    list.items = {polish("ZLS Stary złoty"), polish("ZLN Nowy złoty")};
  }
  // This comes after the fallback, so an unknown current code is appended to the home codes too
  // instead of suppressing them.
  if (current && std::ranges::find(list.codes, *current) == list.codes.end()) {
    list.codes.push_back(*current);
    list.items.push_back(*current + " ?");
  }
  const auto initial = std::ranges::find(list.codes, defaultCurrency());
  // The position is 1-based: a default currency at index 2 gives 3, and one that is not listed
  // gives 1. The current code does not affect it.
  list.initial = initial == list.codes.end() ? 1 : static_cast<int>(initial - list.codes.begin()) + 1;
  return list;
}

std::string printCurrency() {
  PrintCurrency& print = xbase::context().extension<PrintCurrency>();
  // The default is worked out on first use and then kept, so a later change of the session record
  // does not alter the print currency.
  if (!print.code) print.code = defaultCurrency();
  return *print.code;
}

std::string setPrintCurrency(std::string code) {
  // Reading through printCurrency first fills in the default, so even the first call has a
  // previous code to return.
  std::string previous = printCurrency();
  xbase::context().extension<PrintCurrency>().code = std::move(code);
  return previous;
}

double documentValue(double amount, double documentRate, xbase::Date date, bool& found) {
  const std::string print = printCurrency();
  std::optional<double> rate = homeRate(print);
  if (!rate)
    if (const std::optional<ExchangeRate> record = recordInForce(print, date))
      rate = unitRate(*record, RateKind::Average);
  // A rate of 0 counts as not found, because it is the divisor below. With 200 at a document rate
  // of 4.25, a print rate of 0.5 gives 1700, and no rate gives 850.
  found = rate.has_value() && *rate != 0;
  return converted(amount, documentRate, found ? *rate : 1);
}

}  // namespace gm::currencies
