#include "library/currencies/currency_functions.h"

#include "library/currencies/currency_service.h"
#include "library/currencies/rate_prompts.h"
#include "library/screen/colour_roles.h"
#include "library/screen/screen_state.h"
#include "platform/console/console.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/rounding.h"

namespace gm::currencies {
namespace {

using xbase::Args;
using xbase::Reach;
using xbase::Value;

xbase::Date dateOr(const Value& v) { return v.isDate() ? v.date() : xbase::Date(); }
xbase::Date dateOrToday(const Value& v) { return v.isDate() && !v.date().empty() ? v.date() : xbase::today(); }

// Assigns a by-reference argument when there is one.
void give(Args& a, std::size_t i, Value value) {
  if (i < a.size()) a.ref(i) = std::move(value);
}

Value textArray(const std::vector<std::string>& texts) {
  xbase::ValueList items;
  for (const std::string& t : texts) items.emplace_back(t);
  return Value::makeArray(std::move(items));
}

void showPrintCurrency() {
  console::Console* console = console::currentConsole();
  if (!console) return;
  const std::string text = "Waluta: " + printCurrency();
  const int row = screen::screenState().menuRow + 1;
  const int col = console::Screen::kCols - 2 - static_cast<int>(text.size());
  console->screen().write(row, col, text, screen::roleAttr("C_S"));
}

}  // namespace

void registerCurrencyFunctions(xbase::FunctionTable& table) {
  table.add("WALDOKUMENTU", [](Args& a) { return Value(homeCurrency(dateOrToday(a[0]))); }, Reach::Expressions);
  table.add("KURS_KURS", [](Args& a) {
    return Value(xbase::xround(crossRate(a[0], a[1], a[2], a[3], a[4]), 2));
  }, Reach::Expressions);
  table.add("VALKURSKURS", [](Args& a) { return Value(crossRate(a[0], a[1], a[2], a[3], a[4])); },
            Reach::Expressions);
  table.add("WALWYDRUKU", [](Args& a) {
    return Value(a[0].isText() ? setPrintCurrency(a[0].str()) : printCurrency());
  }, Reach::Program);
  table.add("WALPOLICZ", [](Args& a) {
    const std::optional<double> result =
        convert(a[0].strOr(""), a[1].numOr(0), a[2].strOr(""), dateOr(a[4]), rateKindOf(a[5]));
    give(a, 3, Value(result.value_or(0)));
    return Value(result.has_value());
  }, Reach::Program);
  table.add("KURSPOBIERZ", [](Args& a) {
    const std::optional<double> rate = fetchRate(a[1].strOr(""), dateOr(a[2]), rateKindOf(a[3]));
    give(a, 0, Value(rate.value_or(1.0)));
    return Value(rate.has_value());
  }, Reach::Program);
  table.add("ADDKURS", [](Args& a) { return Value(askMissingRate(a[0].strOr(""), dateOrToday(a[1]))); },
            Reach::Program);
  table.add("NAZWAWALUTY", [](Args& a) { return Value(currencyName(a[0].strOr(""))); }, Reach::Program);
  table.add("GETEUROP", [](Args& a) { return Value(euroRate(a[0].strOr(""))); }, Reach::Program);
  table.add("WALUTYLISTA", [](Args& a) {
    const std::optional<std::string> current =
        a[0].isText() ? std::optional<std::string>(a[0].str()) : std::nullopt;
    const CurrencyList list = currencyList(current, a[1].logicalOr(false));
    return Value::makeArray({textArray(list.items), textArray(list.codes), Value(list.initial)});
  }, Reach::Program);
  table.add("FRMKURS", [](Args& a) {
    const std::optional<ExchangeRate> rate = recordInForce(a[0].strOr(""), dateOr(a[1]));
    return Value(rate ? unitRate(*rate, rateKindOf(a[2])) : 0.0);
  }, Reach::Program);
  table.add("FRMNRTBL", [](Args& a) {
    const std::optional<ExchangeRate> rate = recordInForce(a[0].strOr(""), dateOr(a[1]));
    return rate ? Value(rate->tableNumber) : Value();
  }, Reach::Program);
  table.add("FRMDATETBL", [](Args& a) {
    const std::optional<ExchangeRate> rate = recordInForce(a[0].strOr(""), dateOr(a[1]));
    return rate ? Value(rate->date) : Value();
  }, Reach::Program);
  table.add("WARTDOKUMENTU", [](Args& a) {
    bool found = false;
    const double value = documentValue(a[0].numOr(0), a[1].numOr(1), dateOrToday(a[2]), found);
    give(a, 3, Value(found));
    return Value(value);
  }, Reach::Program);
  table.add("DISPWALWYDRUKU", [](Args&) {
    showPrintCurrency();
    return Value();
  }, Reach::Program);
  table.add("READKURS", [](Args& a) {
    const std::optional<double> rate = ratePrompts().rateDialog({a[1].numOr(0), std::string(a[2].strOr("")), dateOr(a[3])});
    if (!rate) return Value(false);
    give(a, 0, Value(*rate));
    return Value(true);
  }, Reach::Program);
}

}  // namespace gm::currencies
