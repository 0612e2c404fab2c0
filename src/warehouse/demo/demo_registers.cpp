/*
 * Turns the fixed lists below into typed records and appends them to the catalogue's tables
 * through appendRows. Names, towns and streets are kept here in UTF-8 and converted to code page
 * 852 on the way. The rates are worked out backwards from the given day by a fixed formula, so the
 * same day gives the same rates.
 */
#include "warehouse/demo/demo_registers.h"

#include "library/currencies/exchange_rates.h"
#include "library/currencies/rate_table.h"
#include "library/customers/customer_record.h"
#include "platform/codepage/unicode.h"
#include "warehouse/demo/demo_rows.h"

namespace gm::warehouse {

namespace {

struct CustomerEntry {
  const char* code;
  const char* name;  // UTF-8
  const char* postalCode;
  const char* town;  // UTF-8
  const char* street;  // UTF-8
  const char* nip;
  bool supplier, receiver;
};

constexpr CustomerEntry kCustomers[] = {
    {"HURTLODZ", "Hurtownia Łódź Sp. z o.o.", "90-001", "Łódź", "ul. Piotrkowska 12", "7250000017", true, false},
    {"STALPOL", "Stal-Pol Kraków S.A.", "30-002", "Kraków", "ul. Długa 5", "6760000024", true, false},
    {"ZURAW", "Żuraw Gdańsk", "80-003", "Gdańsk", "ul. Żurawia 3", "5830000031", true, true},
    {"SWITALA", "Świtała i Syn", "60-004", "Poznań", "ul. Święty Marcin 40", "7780000048", false, true},
    {"BUDMAT", "Bud-Mat Poznań", "61-005", "Poznań", "ul. Głogowska 77", "7790000055", false, true},
    {"ELEKTRO", "Elektro Kęty", "32-650", "Kęty", "ul. Kościuszki 9", "5490000062", true, true}};

struct CurrencyEntry {
  const char* code;
  const char* name;  // UTF-8
  const char* shortName;
  double average;  // the rate of the latest table; older ones drift from it
};

// An average of 0 marks the currency that gets no rates, here the złoty.
constexpr CurrencyEntry kCurrencies[] = {
    {"ZLN", "Złoty polski", "zł", 0}, {"EUR", "Euro", "euro", 4.2715}, {"USD", "Dolar amerykański", "dolar", 3.9420}};

constexpr int kRateWeeks = 8;

// Adds a half and cuts the rest off, so it rounds correctly only for rates that are not negative:
// 4.2757715 becomes 42758.215, then 42758, then 4.2758.
double rounded4(double rate) { return static_cast<double>(static_cast<long long>(rate * 10000 + 0.5)) / 10000; }

}  // namespace

std::optional<std::vector<std::string>> writeDemoCustomers() {
  std::vector<customers::Customer> records;
  std::vector<std::string> codes;
  for (const CustomerEntry& entry : kCustomers) {
    customers::Customer c;
    c.symbol = entry.code;
    c.name1 = codepage::pl852(entry.name);
    c.postalCode = entry.postalCode;
    c.town = codepage::pl852(entry.town);
    c.street = codepage::pl852(entry.street);
    c.nip = entry.nip;
    c.supplier = entry.supplier;
    c.receiver = entry.receiver;
    c.country = "Polska";
    records.push_back(std::move(c));
    codes.emplace_back(entry.code);
  }
  // The codes go back only once every customer has been appended, so the caller never gets a code
  // without its record.
  if (!appendRows(customers::kCustomersTable, records)) return std::nullopt;
  return codes;
}

bool writeDemoRates(xbase::Date today) {
  std::vector<currencies::CurrencyRecord> currencyRows;
  std::vector<currencies::ExchangeRate> rates;
  for (const CurrencyEntry& entry : kCurrencies) {
    currencyRows.push_back({entry.code, codepage::pl852(entry.name), codepage::pl852(entry.shortName)});
    // Skipped only after the currency row was added, so the złoty is still listed among the
    // currencies.
    if (entry.average == 0) continue;
    for (int week = 0; week < kRateWeeks; ++week) {
      // The factor is 1 in week 0, 1.001 in week 1, 1.002 in week 2, 0.997 in week 3 and 0.995 in
      // week 7. For the euro, week 1 gives an average of 4.2758, with 4.2330 for buying and 4.3186
      // for selling.
      const double average = rounded4(entry.average * (1 + 0.002 * (week % 3) - 0.001 * week));
      currencies::ExchangeRate rate;
      rate.currency = entry.code;
      rate.date = xbase::Date::fromJulian(today.julian() - 7 * week);
      // Numbers rise with the date: today's table is 8/A, the one 49 days back 1/A.
      rate.tableNumber = std::to_string(kRateWeeks - week) + "/A";
      rate.average = average;
      rate.buying = rounded4(average * 0.99);
      rate.selling = rounded4(average * 1.01);
      rates.push_back(std::move(rate));
    }
  }
  return appendRows(currencies::kCurrencyTable, currencyRows) && appendRows(currencies::kRateTable, rates);
}

}  // namespace gm::warehouse
