// The rates in force and the conversions between currencies, on the rate
// table (opened when it is not open and closed again when this opened it,
// with the caller's area given back), the currency names and choice lists
// of the currency table, and the session's print currency.
//
// A rate missing on the day is asked for with the missing-rate form
// (rate_prompts.h) and stored; a conversion that cannot have both rates
// reports it (none) rather than giving 0. Acts on the current context;
// one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/currencies/exchange_rates.h"

namespace gm::currencies {

// KURSPOBIERZ: the rate of the kind per unit in force on the day (today
// when empty), asking for a missing one; none when it cannot be had.
std::optional<double> fetchRate(std::string_view currency, xbase::Date date, RateKind kind);

// ADDKURS: asks for the missing rate until one is stored or the user gives
// up; true when a rate was stored.
bool askMissingRate(std::string_view currency, xbase::Date date);

// WALPOLICZ: the amount in `to` at the rates in force on the day; the
// amount itself for equal codes (nothing asked, no table opened); none
// when a rate cannot be had.
std::optional<double> convert(std::string_view from, double amount, std::string_view to, xbase::Date date,
                              RateKind kind);

// The reports' rate: what one unit of `from` is worth in `to` at today's
// average rates; 1 for equal codes, none when a rate cannot be had.
std::optional<double> todaysReportRate(std::string_view from, std::string_view to);

// The rate record in force, without asking (FRMKURS, FRMNRTBL, FRMDATETBL);
// none also when the rate table cannot be opened.
std::optional<ExchangeRate> recordInForce(std::string_view currency, xbase::Date date);

// NAZWAWALUTY: the currency's short name, or the code when unknown.
std::string currencyName(std::string_view code);
// The currency's name (NAZWA, trimmed), or the code when unknown.
std::string currencyFullName(std::string_view code);
// GETEUROP: the currency's euro conversion rate, or 0.
double euroRate(std::string_view code);

// True when the currency table opens (a report offers its "Waluta:" then).
bool currencyTableAvailable();

struct CurrencyList {
  std::vector<std::string> items;  // code + " " + name
  std::vector<std::string> codes;
  int initial = 1;                 // 1-based
};

// WALUTYLISTA: every currency of the table (none with `withoutTable`),
// the two home codes when that leaves none, and `current` + " ?" when it is
// a code not in the list; the initial item is the default currency's.
CurrencyList currencyList(const std::optional<std::string>& current, bool withoutTable);

// The session's print currency; WALWYDRUKU sets it and gives the previous.
std::string printCurrency();
std::string setPrintCurrency(std::string code);

// WARTDOKUMENTU: the amount at the document's rate in the print currency
// on the day; `found` false (rate 1) when the print currency has no rate.
double documentValue(double amount, double documentRate, xbase::Date date, bool& found);

}  // namespace gm::currencies
