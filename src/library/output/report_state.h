// The state of a running report as its hooks see it.
//
// The driver declares private variables for the time of a report - `T`
// ("D" printed output, "E" the screen preview), `LW` (line on the page),
// `LS` (page), `LP` (records so far), `TWYB` (the start hook sets it to "R"
// or "" to cancel), `NZ` and `ZBS` (the report suffix) - so that hooks called
// by name find them as the report code expects. ReportVariables reads and
// writes them with types for hooks written in C++.
//
// The cargo is one value per running report, passed by reference to the
// layout hooks; a hook may replace it. CargoScope saves the previous
// report's cargo and gives it back, so nested reports keep their own.
//
// ReportHooks are the layout hooks of one suffix, looked up once per run:
// `WGLO`, `WNAG`, `WLIN`, `WKON` (printed output), `ENAG`, `ELIN` (preview)
// followed by the suffix; a hook the report does not define is skipped.
//
// All of it lives in the current context; the session's thread.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/xbase/functions.h"
#include "platform/xbase/value.h"

namespace gm::output {

namespace report_variable {
inline constexpr const char* kTarget = "T";
inline constexpr const char* kLine = "LW";
inline constexpr const char* kPage = "LS";
inline constexpr const char* kRecords = "LP";
inline constexpr const char* kCancel = "TWYB";
inline constexpr const char* kSuffix = "NZ";
inline constexpr const char* kSuffixCopy = "ZBS";
}  // namespace report_variable

class ReportVariables {
 public:
  // Declares the printed-output privates of the current routine frame.
  static void declarePrinted(std::string_view suffix);
  // Declares the preview's privates (`T` = "E", `AILL`, `AILR`, `APOCZ`,
  // `DL`, `LW`, `TWYB`, `NZ`, `ZBS`).
  static void declarePreview(std::string_view suffix);

  static int line();
  static void setLine(int line);
  static int page();
  static void setPage(int page);
  static long records();
  static void setRecords(long records);
  static bool onScreen();
  // TWYB is "R" or empty.
  static bool cancelled();

  static int number(const char* name, int fallback);
  static void setNumber(const char* name, double value);
};

// Whether a variable of that name is visible (the caller's switches count
// only by whether they exist), and its value (NIL when there is none).
bool variableDefined(const char* name);
xbase::Value variableValue(const char* name);

// The cargo of the running report.
xbase::Value& reportCargo();
// SETCARGODR: sets the cargo; returns the previous one.
xbase::Value setReportCargo(xbase::Value value);

class CargoScope {
 public:
  CargoScope();
  ~CargoScope();
  CargoScope(const CargoScope&) = delete;
  CargoScope& operator=(const CargoScope&) = delete;

 private:
  xbase::Value saved_;
};

class ReportHooks {
 public:
  explicit ReportHooks(std::string_view suffix);

  // WGLO(cargo), WNAG(records, page, line, cargo), WLIN(cargo), WKON(cargo);
  // the first page header gets NIL for the three numbers.
  void setUp() const;
  void pageHeader(const xbase::Value& records, const xbase::Value& page, const xbase::Value& line) const;
  void line() const;
  void end() const;
  // ENAG(cargo), ELIN(row, cargo).
  void screenHeader() const;
  void screenLine(int row) const;

 private:
  // Calls the hook with the values and the cargo last, by reference.
  void call(const xbase::FunctionTable::Entry* hook, std::span<const xbase::Value> values) const;

  xbase::Value& cargo_;
  const xbase::FunctionTable::Entry* setUp_;
  const xbase::FunctionTable::Entry* pageHeader_;
  const xbase::FunctionTable::Entry* line_;
  const xbase::FunctionTable::Entry* end_;
  const xbase::FunctionTable::Entry* screenHeader_;
  const xbase::FunctionTable::Entry* screenLine_;
};

// Calls a global hook (STARTWYDR, KONWYDR, ENDWYDR, WYDSZUK, STARTGR) or a
// routine named by the report (POCZWYDR, SKIPWYDR) when it is defined;
// false when it is not.
bool callIfDefined(std::string_view name, xbase::ValueList args = {});

// Runs a report's own routine in place of the driver's loop: a routine
// named by text, or a block called with the report name.
void runReportRoutine(const xbase::Value& routine, const std::string& reportName);

// Calls STARTWYDR; true when it cancelled the report (TWYB "R" or empty,
// which is left as "R").
bool startHookCancels();

}  // namespace gm::output
