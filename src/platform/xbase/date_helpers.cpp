/*
 * Finds the first day of a month or quarter by rebuilding the date from its parts, and turns
 * values into date text. The registered functions check their arguments and then call the same
 * helpers that C++ code can use.
 */
#include "platform/xbase/date_helpers.h"

#include "platform/xbase/function_args.h"
#include "platform/xbase/functions.h"

namespace gm::xbase {
namespace {

constexpr int kMonthsInQuarter = 3;

Value dateFunction(Args& args, std::string_view name, Date (*helper)(Date)) {
  return args[0].isDate() ? Value(helper(args[0].date())) : argumentFailure(name, args);
}

}  // namespace

Date beginMonth(Date d) { return d.empty() ? d : Date::fromYmd(d.year(), d.month(), 1); }

Date beginQuarter(Date d) {
  if (d.empty()) return d;
  // Integer division drops the months past the quarter's start: May gives (5 - 1) / 3 * 3 + 1 = 4,
  // so April.
  const int firstMonth = (d.month() - 1) / kMonthsInQuarter * kMonthsInQuarter + 1;
  return Date::fromYmd(d.year(), firstMonth, 1);
}

std::string dateText(const Value& v, std::string_view format) {
  if (v.isDate()) return formatDate(v.date(), format);
  if (v.isText()) return v.str();
  return {};
}

void registerDateHelperFunctions(FunctionTable& table) {
  table.add("BEGINMONTH", [](Args& args) { return dateFunction(args, "BEGINMONTH", beginMonth); },
            Reach::Pure);
  table.add("BEGINKWART", [](Args& args) { return dateFunction(args, "BEGINKWART", beginQuarter); },
            Reach::Pure);
  table.add("DATALL", [](Args& args) {
    // A second argument that is not text selects the default format.
    return Value(dateText(args[0], args[1].isText() ? std::string_view(args[1].str()) : kDatallFormat));
  }, Reach::Pure);
}

}  // namespace gm::xbase
