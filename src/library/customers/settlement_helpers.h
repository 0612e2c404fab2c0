// Small helpers the suite's settlement side lends the warehouse module:
// seeks in an order that is put back afterwards (SOFTSEEK, HARDSEEK), the
// session's lists of user-defined payment-document kinds read from
// "DEROD.DBF" (INITDRDLIST ... EMPTYDRDLIST; the settlement tables' index
// conditions append them), the number of a document identifier (KONWERTID)
// and the exchange rate of a cash report (SETRKKURS, WALUTAKASY), both used
// as defaults when the settlement tables gain fields.
//
// The seeks act on the current work area's table; the rest open what they
// need and give the caller's area back. One thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/xbase/date.h"

namespace gm::xbase {
class FunctionTable;
class Value;
}

namespace gm::customers {

enum class SeekKind { Soft, Hard };

// The seek in `order` of the current table, the previous order put back
// and the record left where the seek put it: soft - true when not past the
// end; hard - true when found. An order that is not a number or a key that
// is not text seeks nothing (false, order unchanged).
bool seekInOrder(SeekKind kind, const xbase::Value& order, const xbase::Value& key, bool last);

// KONWERTID: the number whose base-128 digits are the characters' codes,
// the first the most significant. Codes above 127 are taken as they are,
// as stored identifiers were numbered so.
double identifierNumber(std::string_view identifier);

// INITDRDLIST: the kinds of "DEROD.DBF" (from `directory`, or its class)
// handed to the session's lists; false when the table could not be had.
bool readPaymentKinds(const std::optional<std::string>& directory = std::nullopt);

// The balances of a cash report (BILANS, WINIEN, MA and the currency's
// BILANSS, WINIENS, MAS).
struct CashReportBalances {
  double opening = 0, debit = 0, credit = 0;
  double currencyOpening = 0, currencyDebit = 0, currencyCredit = 0;
};
// The rate the balances give (currency balance / local balance, to 8
// decimals); none when it is not a usable rate (no local balance, not
// above 0, or above 9 999 999.99999999).
std::optional<double> balanceRate(const CashReportBalances& balances);

// WALUTAKASY: the currency of a cash desk (sought as "K" + code, else
// "B" + code) and its rate on the day (1 for "ZLN", 0 without one); none
// when there is no such desk.
struct DeskCurrency {
  std::string currency;
  double rate = 0;
};
std::optional<DeskCurrency> cashDeskCurrency(std::string_view desk, xbase::Date day);

// SETRKKURS on the current cash report record: the current work area's
// (RKASOWY, or the new table while an upgrade fills KURS_WYPL).
double cashReportRate();

// SOFTSEEK, HARDSEEK, KONWERTID, INITDRDLIST, EMPTYDRDLIST, SETRKKURS,
// WALUTAKASY (GETDRDLIST and its two siblings are the catalogue's).
void registerSettlementHelperFunctions(xbase::FunctionTable& table);

}  // namespace gm::customers
