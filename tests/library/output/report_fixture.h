// A small report for the driver's tests, with hooks registered by name as
// every report of the module registers them (suffix "T1"): the standard
// page header and a column heading, one line per record of the report
// table (code, name, value), page sums written before each page break and
// at the end, and a closing count line. Hooks count their calls; a test
// may set the record at whose line the user presses Esc.
#pragma once

#include <map>
#include <optional>

#include "library/output/page_header.h"
#include "library/output/page_sums.h"
#include "library/output/report_driver.h"
#include "library/output/report_state.h"
#include "library/session/data_set.h"
#include "library/session/module_identity.h"
#include "output_fixture.h"

namespace gm::output::test {

class ReportTest : public OutputTest {
 protected:
  ReportTest() {
    session::moduleIdentity().frameTitle = "MAGAZYN";
    session::DataSetRecord dataSet;
    dataSet.text(7) = "FIRMA TESTOWA";
    dataSet.text(8) = "ul. Prosta 1";
    dataSet.text(9) = "00-001 Warszawa";
    session::DataSetState::current().makeCurrent(dataSet);
    OutputPath::current().printer().pageLength = 14;
    registerHooks();
  }

  static ColumnLayout layout() { return ColumnLayout({{4, false}, {20, false}, {10, true}}); }

  void registerHooks() {
    const auto counted = [this](const char* name, std::function<void(xbase::Args&)> body) {
      return [this, name, body](xbase::Args& args) {
        ++calls[name];
        body(args);
        return xbase::Value();
      };
    };
    hooks.add("WGLOT1", counted("WGLO", [this](xbase::Args& args) {
      sums.emplace(layout(), std::vector<SumColumn>{{2, "9999999.99"}});
      if (cargoOnSetUp) args.ref(0) = xbase::Value(true);
    }));
    hooks.add("WNAGT1", counted("WNAG", [this](xbase::Args& args) {
      headerArguments.push_back({args[0], args[1], args[2]});
      writeStandardHeader(40, {"ZESTAWIENIE TESTOWE", "", ""});
      writeLine(layout().format({xbase::Value("KOD"), xbase::Value("NAZWA"), xbase::Value("WARTOSC")}, "|"));
    }));
    hooks.add("WLINT1", counted("WLIN", [this](xbase::Args&) {
      table::Table& t = reportTable();
      if (PageSums::needsPageBreak(ReportVariables::line(), 1, OutputPath::current().printer().pageLength)) {
        writeSums();
        if (!checkPage(OutputPath::current().printer().pageLength)) return;
      }
      writeLine(layout().format({t.field(0), t.field(1), t.field(2)}, "|"));
      sums->add(0, t.field(2).num());
      if (escAtRecord && ReportVariables::records() == *escAtRecord) console().keyboard().put(console::key::Esc);
    }));
    hooks.add("WKONT1", counted("WKON", [this](xbase::Args&) {
      writeSums();
      OutputPath::current().moveTo(ReportVariables::line(), 0);
      OutputPath::current().write("Pozycji: " + std::to_string(ReportVariables::records()));
      ReportVariables::setLine(ReportVariables::line() + 1);
    }));
    for (const char* hook : {"STARTWYDR", "KONWYDR", "ENDWYDR"}) {
      hooks.add(hook, counted(hook, [this, hook](xbase::Args&) {
        if (std::string(hook) == "STARTWYDR" && cancelAtStart) xbase::context().memvars.assign("TWYB", xbase::Value("R"));
      }));
    }
  }

  void writeLine(const FormattedLine& line) {
    OutputPath::current().moveTo(ReportVariables::line(), 0);
    OutputPath::current().write(line);
    ReportVariables::setLine(ReportVariables::line() + 1);
  }

  void writeSums() {
    for (const FormattedLine& line : sums->lines('|')) writeLine(line);
    sums->closePage();
  }

  std::map<std::string, int> calls;
  std::vector<std::array<xbase::Value, 3>> headerArguments;
  std::optional<PageSums> sums;
  std::optional<long> escAtRecord;
  bool cargoOnSetUp = true;
  bool cancelAtStart = false;
};

}  // namespace gm::output::test
