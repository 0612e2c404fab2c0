/*
 * Finds and stores rate records through order 1, using keys padded to the same code width. The
 * lookups move the cursor and copy the record there into an ExchangeRate, while storeRate obtains
 * a record, fills it and releases it. Each function selects the order itself, so callers need not,
 * but must not expect their own order or position to survive.
 */
#include "library/currencies/rate_table.h"

#include "library/catalogue/record_reuse.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/utility.h"

namespace gm::currencies {
namespace {

constexpr int kByCurrencyAndNewestDay = 1;
constexpr std::size_t kCodeWidth = 3;

std::string codeKey(std::string_view currency) { return catalogue::padded(currency, kCodeWidth); }

// The index's descending key of a day, made by the same function the key
// expression calls.
std::string descendingDay(xbase::Date date) {
  return std::string(xbase::descending(xbase::Value(xbase::toDtos(date))).strOr(""));
}

}  // namespace

std::optional<ExchangeRate> rateInForce(table::Table& rates, std::string_view currency, xbase::Date date) {
  const std::string code = codeKey(currency);
  rates.setOrder(kByCurrencyAndNewestDay);
  // With rates of 1 and 10 March, a search for 5 March passes 10 March, whose descending key sorts
  // earlier, and stops on 1 March.
  rates.seek(xbase::Value(code + descendingDay(date)), true, false);
  if (!rates.valid()) return std::nullopt;
  catalogue::RecordMap<ExchangeRate> map(rates.layout());
  ExchangeRate found = map.read(rates);
  // When the currency has no rate that early, the soft seek can stop on another currency's record,
  // which must not be returned.
  if (found.currency != code) return std::nullopt;
  return found;
}

std::optional<ExchangeRate> oldestRate(table::Table& rates, std::string_view currency) {
  rates.setOrder(kByCurrencyAndNewestDay);
  // Only the code is sought, and the last match is taken; as days descend within a code, that is
  // the oldest.
  if (!rates.seek(xbase::Value(codeKey(currency)), false, true)) return std::nullopt;
  return catalogue::RecordMap<ExchangeRate>(rates.layout()).read(rates);
}

bool storeRate(table::Table& rates, const ExchangeRate& rate) {
  // reuseOrAppendRecord is given no table, so the rate table's area has to be the selected one.
  table::AreaSelection in(xbase::context().extension<table::WorkAreas>(), rates.area());
  rates.setOrder(kByCurrencyAndNewestDay);
  if (!catalogue::reuseOrAppendRecord(true, true)) return false;
  catalogue::RecordMap<ExchangeRate>(rates.layout()).write(rates, rate);
  // Committing before the unlock keeps others from locking the record while its new contents are
  // still pending.
  rates.commit();
  rates.unlockRecord(rates.recno());
  return true;
}

}  // namespace gm::currencies
