// Date functions: today's date and time, the parts of a date, and dates as
// text (DTOS/STOD for keys, DTOC/CTOD in the session's SET DATE format with
// its SET EPOCH century window).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "platform/xbase/function_args.h"
#include "platform/xbase/standard.h"

namespace gm::xbase {
namespace {


Value date(Args&) { return localNow().date; }

Value time(Args&) {
  const LocalNow now = localNow();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", now.hour, now.minute, now.second);
  return buf;
}

Value seconds(Args&) {
  const LocalNow now = localNow();
  const double value = now.hour * 3600 + now.minute * 60 + now.second + now.hundredths / 100.0;
  return Value::number(value, 0, 2);
}

// YEAR, MONTH, DAY, DOW: a part of a date, 0 for the empty date, with the
// display width classic xBase gives each.
struct DatePart {
  const char* name;
  int (Date::*part)() const;
  int width;
  int subCode;
};
constexpr DatePart kYear{"YEAR", &Date::year, 5, 1112};
constexpr DatePart kMonth{"MONTH", &Date::month, 3, 1113};
constexpr DatePart kDay{"DAY", &Date::day, 3, 1114};
constexpr DatePart kDayOfWeek{"DOW", &Date::dayOfWeek, 3, 1115};

Value datePart(Args& a, const DatePart& p) {
  if (!a[0].isDate()) return argumentFailure(p.name, a, p.subCode);
  const Date d = a[0].date();
  return Value::number(d.empty() ? 0 : (d.*p.part)(), p.width, 0);
}

Value dtos(Args& a) { return a[0].isDate() ? Value(toDtos(a[0].date())) : argumentFailure("DTOS", a, 1120); }

Value stod(Args& a) { return a[0].isText() ? fromDtos(a[0].str()) : Date(); }

Value dtoc(Args& a) {
  if (!a[0].isDate()) return argumentFailure("DTOC", a, 1118);
  return formatDate(a[0].date(), context().settings.dateFormat);
}

Value ctod(Args& a) {
  if (!a[0].isText()) return argumentFailure("CTOD", a, 1119);
  const Settings& s = context().settings;
  return parseDate(a[0].str(), s.dateFormat, s.epoch);
}

}  // namespace

void registerDateFunctions(FunctionTable& table) {
  table.add("DATE", date, Reach::Pure);
  table.add("TIME", time, Reach::Pure);
  table.add("SECONDS", seconds, Reach::Pure);
  table.add("YEAR", [](Args& a) { return datePart(a, kYear); }, Reach::Pure);
  table.add("MONTH", [](Args& a) { return datePart(a, kMonth); }, Reach::Pure);
  table.add("DAY", [](Args& a) { return datePart(a, kDay); }, Reach::Pure);
  table.add("DOW", [](Args& a) { return datePart(a, kDayOfWeek); }, Reach::Pure);
  table.add("DTOS", dtos, Reach::Pure);
  table.add("STOD", stod, Reach::Pure);
  table.add("DTOC", dtoc, Reach::Pure);
  table.add("CTOD", ctod, Reach::Pure);
}

}  // namespace gm::xbase
