/*
 * Switches the amount pictures and widths to the report currency and back, and wraps a document
 * walk so that positions reach the visitor with their prices converted. switchToReportCurrency
 * saves the present values in a context extension before it assigns new ones;
 * switchBackFromReportCurrency assigns them again and empties the store, so the two work as a
 * pair. convertedWalk takes the day from conversionDate and the factor from the UnitRate it was
 * given, and sessionRates supplies one that remembers its answers.
 */
#include "warehouse/reports/report_currency.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "library/currencies/currency_service.h"
#include "platform/xbase/context.h"
#include "platform/xbase/picture.h"
#include "warehouse/reports/report_filter.h"
#include "warehouse/reports/report_session.h"

namespace gm::reports {

namespace {

using xbase::Value;

constexpr const char* kPictures[] = {"MEMGR", "MEMGR1", "MEMWAR", "MEMWAR1"};
constexpr std::pair<const char*, const char*> kWidths[] = {
    {"DL_C", "MEMGR"}, {"DL_C1", "MEMGR1"}, {"DL_W", "MEMWAR"}, {"DL_W1", "MEMWAR1"}};
constexpr int kConversionDay = 28;

// The pictures and widths as they were before the report's start.
struct SavedPictures {
  explicit SavedPictures(xbase::Context&) {}
  std::vector<std::pair<std::string, Value>> values;
};

SavedPictures& saved() { return xbase::context().extension<SavedPictures>(); }

void setPictures(const std::string& suffixOrPrefix, bool prefix) {
  xbase::MemvarStore& memvars = xbase::context().memvars;
  for (const char* picture : kPictures) {
    const std::string source = prefix ? suffixOrPrefix + picture : std::string(picture) + suffixOrPrefix;
    // A source that is missing or is not text leaves the picture as it is.
    if (const Value* value = memvars.find(source); value != nullptr && value->isText()) memvars.assign(picture, *value);
  }
  // The widths come second because they are measured on the pictures just assigned: zero shown
  // through "999.99" takes 6 characters, so the width becomes 6. A width variable that does not
  // exist is not created.
  for (const auto& [width, picture] : kWidths) {
    if (!memvars.exists(width)) continue;
    memvars.assign(width, Value(static_cast<int>(
                              xbase::transform(Value(0), sessionText(picture)).value_or("").size())));
  }
}

// With an epoch of 1980, 79 gives 1979, which lies before it and so becomes 2079, while 80 stays
// 1980.
int fullYear(int twoDigits) {
  const int year = 1900 + twoDigits;
  return year < xbase::context().settings.epoch ? year + 100 : year;
}

}  // namespace

void switchToReportCurrency() {
  const std::string report = text_rule::trimmed(sessionText("WALWYDR"));
  const std::string cards = text_rule::trimmed(sessionText("MKCWAL0"));
  SavedPictures& kept = saved();
  kept.values.clear();
  // The store is already cleared here, so after a start that changes nothing the switch back
  // assigns nothing, not even values left from an earlier report.
  if (report.empty() || report == cards) return;
  xbase::MemvarStore& memvars = xbase::context().memvars;
  for (const char* picture : kPictures)
    if (const Value* value = memvars.find(picture)) kept.values.emplace_back(picture, *value);
  for (const auto& [width, picture] : kWidths)
    if (const Value* value = memvars.find(width)) kept.values.emplace_back(width, *value);
  if (cards == "ZLS" && report == "ZLN") {
    setPictures("N", false);
  } else {
    setPictures("ZAP", true);
  }
}

void switchBackFromReportCurrency() {
  SavedPictures& kept = saved();
  for (const auto& [name, value] : kept.values) xbase::context().memvars.assign(name, value);
  kept.values.clear();
}

xbase::Date conversionDate(const documents::DocumentHeader& header, const documents::DocumentPosition& position,
                           bool approvedSet) {
  if (approvedSet) {
    // Only four digits count as a month, which also keeps std::stoi from throwing; other text
    // falls through to the document dates. "9913" gives month 12 and "9900" month 1, and day 28
    // exists in every month.
    const std::string month = text_rule::trimmed(position.postedMonth);
    if (month.size() == 4 && month.find_first_not_of("0123456789") == std::string::npos) {
      const int yy = std::stoi(month.substr(0, 2));
      const int mm = std::min(std::max(std::stoi(month.substr(2, 2)), 1), 12);
      return xbase::Date::fromYmd(fullYear(yy), mm, kConversionDay);
    }
  }
  return header.date.empty() ? position.date : header.date;
}

DocumentWalk convertedWalk(DocumentWalk walk, std::string currency, bool approvedSet, UnitRate rate) {
  return [walk = std::move(walk), currency = std::move(currency), approvedSet, rate = std::move(rate)](
             const PositionVisitor& visit) {
    walk([&](const documents::DocumentHeader& header, const documents::DocumentPosition& position) {
      const xbase::Date day = conversionDate(header, position, approvedSet);
      const std::string from = currencies::homeCurrency(day);
      if (from == currency) return visit(header, position);
      const std::optional<double> factor = rate(from, currency, day);
      if (!factor) return visit(header, position);
      // The factor goes into a copy because the walk hands out a const position. The copy ends
      // with this call, so a visitor must not keep a reference to it. At a factor of 0.25 a price
      // of 8 becomes 2.
      documents::DocumentPosition converted = position;
      converted.price *= *factor;
      converted.salePrice *= *factor;
      converted.discountAmount *= *factor;
      visit(header, converted);
    });
  };
}

bool convertsCurrency(std::string_view report) {
  for (const char* asStored : {"91", "92", "93", "42", "43", "76", "77"})
    if (report == asStored) return false;
  const std::string currency = text_rule::trimmed(sessionText("WALWYDR"));
  return !currency.empty() && currency != text_rule::trimmed(sessionText("MKCWAL0"));
}

UnitRate sessionRates() {
  // The map is shared by all copies of the returned function and lives as long as the last of
  // them. A rate that could not be had is stored as an empty optional, so it is not asked for
  // again either.
  auto known = std::make_shared<std::map<std::string, std::optional<double>>>();
  return [known](const std::string& from, const std::string& to, xbase::Date day) {
    const std::string key = from + '\x01' + to + '\x01' + xbase::toDtos(day);
    auto found = known->find(key);
    if (found == known->end())
      found = known->emplace(key, currencies::convert(from, 1.0, to, day, currencies::RateKind::Average)).first;
    return found->second;
  };
}

}  // namespace gm::reports
