// The output path's speed: a 100,000-line report (one line per record of a
// work area, the standard page header on each page of 66 lines) printed
// into a print file through the report driver and hooks called by name;
// the same lines through the output path alone; and paging through the
// print file in the viewer (PgDn on a headless console). Lines per second
// and time per page; the session is a context with a headless console, as
// in the program.
//
// Usage: output_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/program_functions.h"
#include "library/output/column_layout.h"
#include "library/output/output_path.h"
#include "library/output/page_header.h"
#include "library/output/print_target.h"
#include "library/output/report_driver.h"
#include "library/output/report_state.h"
#include "library/output/text_viewer.h"
#include "library/screen/colour_roles.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "support/temp_dir.h"

namespace {

using namespace gm;
using xbase::Value;

constexpr int kLines = 100000;
constexpr int kPages = 1000;

// One session with the report table and its hooks, made once.
class Session {
 public:
  Session() : console_(std::make_unique<console::HeadlessBackend>()) {
    std::filesystem::current_path(dir_.path());
    app::registerProgramFunctions();
    screen::buildColourRoles(screen::kDefaultColourSlots);
    output::OutputPath::current().printer().pageLength = 66;
    makeTable();
    registerHooks();
  }
  console::HeadlessBackend& script() { return static_cast<console::HeadlessBackend&>(console_.backend()); }

 private:
  void makeTable() {
    table::WorkAreas& areas = context_.extension<table::WorkAreas>();
    table::WorkAreas::createTable("RAPORT.DBF", {{"KOD", 'C', 10, 0}, {"NAZWA", 'C', 40, 0}, {"WARTOSC", 'N', 12, 2}});
    areas.use({"RAPORT.DBF", "", true, false});
    table::Table& t = *areas.currentTable();
    for (int i = 0; i < kLines; ++i) {
      t.appendBlank();
      const std::string number = std::to_string(i);
      t.setField(0, Value(std::string("K").append(number)));
      t.setField(1, Value(std::string("Towar numer ").append(number)));
      t.setField(2, Value::number(i * 1.25, 12, 2));
    }
    t.flush();
  }

  void registerHooks() {
    static const output::ColumnLayout layout({{10, false}, {40, false}, {12, true}});
    hooks_.add("WNAGB1", [](xbase::Args&) {
      output::writeStandardHeader(66, {"ZESTAWIENIE", "", ""});
      return Value();
    });
    hooks_.add("WLINB1", [](xbase::Args&) {
      table::Table& t = *xbase::context().extension<table::WorkAreas>().currentTable();
      output::OutputPath& path = output::OutputPath::current();
      const int line = output::ReportVariables::line();
      path.moveTo(line, 0);
      path.write(layout.format({t.field(0), t.field(1), t.field(2)}, "|"));
      output::ReportVariables::setLine(line + 1);
      return Value();
    });
  }

  testing::TempDir dir_;
  xbase::Context context_;
  xbase::ContextScope contextScope_{context_};
  console::Console console_;
  console::ConsoleScope consoleScope_{console_};
  xbase::FunctionOverrides hooks_;
};

Session& session() {
  static Session s;
  return s;
}

void printReportFile() {
  output::directOutputToFile("BENCH.PRN", true);
  output::printReport({"Zestawienie", "B1", {}});
  output::endOutputToFile();
}

void ReportToPrintFile(benchmark::State& state) {
  session();
  for (auto _ : state) {
    std::filesystem::remove("BENCH.PRN");
    printReportFile();
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size("BENCH.PRN"));
}
BENCHMARK(ReportToPrintFile)->Unit(benchmark::kMillisecond);

// The output path alone: the same lines written into a print file without
// the report driver and the table (what the lines cost apart from reading
// the records).
void OutputPathLines(benchmark::State& state) {
  session();
  const output::ColumnLayout layout({{10, false}, {40, false}, {12, true}});
  const xbase::ValueList values{Value("K12345"), Value("Towar numer 12345"), Value::number(1234.5, 12, 2)};
  output::OutputPath& path = output::OutputPath::current();
  for (auto _ : state) {
    std::filesystem::remove("LINES.PRN");
    output::directOutputToFile("LINES.PRN", true);
    path.console().setTarget(output::ConsoleDevice::Target::Printer);
    path.setPosition(0, 0);
    for (int line = 1; line <= kLines; ++line) {
      path.moveTo(line % 66, 0);
      path.write(layout.format(values, "|"));
    }
    path.console().setTarget(output::ConsoleDevice::Target::Screen);
    output::endOutputToFile();
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(OutputPathLines)->Unit(benchmark::kMillisecond);

void ViewerPageDown(benchmark::State& state) {
  Session& s = session();
  if (!std::filesystem::exists("BENCH.PRN")) printReportFile();
  for (auto _ : state) {
    for (int i = 0; i < kPages; ++i) s.script().push(console::key::PgDn);
    s.script().push(console::key::Esc);
    const auto start = std::chrono::steady_clock::now();
    output::viewFile("BENCH.PRN");
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kPages);
  }
  state.SetLabel("time per page");
}
BENCHMARK(ViewerPageDown)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

}  // namespace
