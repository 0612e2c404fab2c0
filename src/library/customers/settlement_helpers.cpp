/*
 * Finds records in a given order, turns identifiers into numbers, loads payment kinds and works
 * out a cash report's exchange rate, offering all of it by name through the registration at the
 * end. The rate is tried first from the report's own balances, then from the currency of the desk
 * its identifier begins with. Guards declared ahead of each move put back the order or the record
 * on every return path, so a new early exit needs no cleanup of its own.
 */
#include "library/customers/settlement_helpers.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/key_functions.h"
#include "library/catalogue/text_utilities.h"
#include "library/currencies/currency_service.h"
#include "library/screen/kit_support.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/rounding.h"

namespace gm::customers {
namespace {

using catalogue::trimmed;
using xbase::Args;
using xbase::Value;

constexpr int kPaymentKindsTable = 245;
constexpr int kCashDesksTable = 58;
constexpr double kLargestRate = 9999999.99999999;

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

// A missing field and a table past its end both give the empty Value, so callers pick a default
// with strOr or numOr instead of checking first.
Value fieldOf(table::Table& table, std::string_view name) {
  const int index = table.layout().find(name);
  return index < 0 || table.eof() ? Value() : table.field(index);
}

double numberOf(table::Table& table, std::string_view name) { return fieldOf(table, name).numOr(0); }

Value seekFromArgs(Args& a, SeekKind kind) { return seekInOrder(kind, a[0], a[1], a[2].logicalOr(false)); }

Value deskCurrencyFromArgs(Args& a) {
  const std::optional<DeskCurrency> desk =
      cashDeskCurrency(a[0].strOr(""), a[1].isDate() ? a[1].date() : xbase::Date());
  if (!desk) return false;
  // Written only when the desk was found and the caller passed a third and a fourth argument.
  if (a.size() > 2) a.ref(2) = desk->currency;
  if (a.size() > 3) a.ref(3) = desk->rate;
  return true;
}

}  // namespace

bool seekInOrder(SeekKind kind, const Value& order, const Value& key, bool last) {
  table::Table* table = areas().currentTable();
  if (table == nullptr || !order.isNumber() || !key.isText()) return false;
  const screen::OrderGuard previous(*table);
  table->setOrder(static_cast<int>(order.num()));
  const bool found = table->seek(key, kind == SeekKind::Soft, last);
  // A soft seek that misses stops at the next greater key, so the end of the table decides here,
  // not `found`.
  return kind == SeekKind::Soft ? !table->eof() : found;
}

// "AB" gives 65 * 128 + 66 = 8386. Seven characters with codes up to 127 stay below 2^49 and so
// exact in a double; from eight on the low digits may be rounded.
double identifierNumber(std::string_view identifier) {
  double number = 0;
  for (const unsigned char c : identifier) number = number * 128 + c;
  return number;
}

bool readPaymentKinds(const std::optional<std::string>& directory) {
  // Emptied before the table is opened, so after a failed read the session has no kinds rather
  // than those of an earlier read.
  catalogue::setPaymentKinds({});
  catalogue::PrepareOptions options;
  options.path = directory;
  const catalogue::TableUse kinds(kPaymentKindsTable, "APE", options);
  if (!kinds) return false;
  const screen::RecordGuard record(*kinds);
  std::vector<catalogue::PaymentKind> read;
  for (kinds->first(); kinds->valid(); kinds->next()) {
    if (kinds->deleted()) continue;
    read.push_back({std::string(fieldOf(*kinds, "RODZAJ").strOr("")), fieldOf(*kinds, "STRONA").strOr("").starts_with("W")});
  }
  catalogue::setPaymentKinds(std::move(read));
  return true;
}

std::optional<double> balanceRate(const CashReportBalances& b) {
  const double local = b.opening + b.debit - b.credit;
  // Additions that should cancel out may leave a tiny remainder; dividing by it would give a huge,
  // meaningless rate.
  if (xbase::tolerantEqual(local, 0)) return std::nullopt;
  // Opening 100, debit 50 and credit 30 leave 120; a currency balance of 480 then gives the rate
  // 4.
  const double rate = xbase::xround((b.currencyOpening + b.currencyDebit - b.currencyCredit) / local, 8);
  if (rate <= 0 || rate > kLargestRate) return std::nullopt;
  return rate;
}

std::optional<DeskCurrency> cashDeskCurrency(std::string_view desk, xbase::Date day) {
  const catalogue::TableUse desks(kCashDesksTable, "E");
  if (!desks) return std::nullopt;
  // Locals are destroyed in reverse order: the record guard goes first, then the order guard, and
  // the table use ends last.
  const screen::OrderGuard order(*desks);
  const screen::RecordGuard record(*desks);
  desks->setOrder(1);
  const std::string code = catalogue::padded(desk, 3);
  // The key is a letter and three characters: desk "1" is sought as "K1  " and, only when that
  // fails, as "B1  ".
  if (!desks->seek(Value("K" + code), false, false) && !desks->seek(Value("B" + code), false, false))
    return std::nullopt;
  DeskCurrency found{trimmed(fieldOf(*desks, "WALUTA").strOr("")), 0};
  // The rate starts at 0 and stays so when no rate record is in force; the desk is still returned.
  if (found.currency == currencies::kNewZloty) found.rate = 1;
  else if (const auto rate = currencies::recordInForce(found.currency, day))
    found.rate = currencies::unitRate(*rate, currencies::RateKind::Average);
  return found;
}

double cashReportRate() {
  table::Table* reports = areas().currentTable();
  if (reports == nullptr || reports->eof()) return 0;
  const CashReportBalances balances{numberOf(*reports, "BILANS"),  numberOf(*reports, "WINIEN"),
                                    numberOf(*reports, "MA"),      numberOf(*reports, "BILANSS"),
                                    numberOf(*reports, "WINIENS"), numberOf(*reports, "MAS")};
  if (const std::optional<double> rate = balanceRate(balances)) return *rate;
  // The first three characters of IDENT serve as the desk code below.
  const std::string ident(fieldOf(*reports, "IDENT").strOr(""));
  const Value day = fieldOf(*reports, "ODDATY");
  const std::optional<DeskCurrency> desk =
      cashDeskCurrency(ident.substr(0, std::min<std::size_t>(3, ident.size())), day.isDate() ? day.date() : xbase::Date());
  return desk ? desk->rate : 0;
}

void registerSettlementHelperFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("SOFTSEEK", [](Args& a) { return seekFromArgs(a, SeekKind::Soft); }, Reach::Program);
  table.add("HARDSEEK", [](Args& a) { return seekFromArgs(a, SeekKind::Hard); }, Reach::Program);
  table.add("KONWERTID", [](Args& a) { return Value(identifierNumber(a[0].strOr(""))); }, Reach::Expressions);
  table.add("INITDRDLIST", [](Args& a) {
    return Value(readPaymentKinds(a[0].isText() && !trimmed(a[0].str()).empty() ? std::optional(a[0].str()) : std::nullopt));
  }, Reach::Program);
  table.add("EMPTYDRDLIST", [](Args&) {
    catalogue::setPaymentKinds({});
    return Value();
  }, Reach::Program);
  table.add("SETRKKURS", [](Args&) { return Value(cashReportRate()); }, Reach::Program);
  table.add("WALUTAKASY", deskCurrencyFromArgs, Reach::Program);
}

}  // namespace gm::customers
