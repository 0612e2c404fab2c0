// A data set for the report tests that go through the tables: the small
// documents (report_fixture_records.h) approved into OBRN/OBRP, products
// with Polish names and a VAT rate, the document tables open under DO and
// DOP as the report menu opens them, a headless console, the data set's
// folder current (work tables and print files land there), and the report
// functions registered. `print` runs a report as the driver does after the
// report's start hook: the computation, then the printout into a file,
// closing totals and end hook included.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "library/output/print_target.h"
#include "library/output/printer_list.h"
#include "library/output/report_driver.h"
#include "library/screen/colour_roles.h"
#include "library/session/session_user.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/xbase/functions.h"
#include "report_fixture_records.h"
#include "support/current_directory.h"
#include "support/data_set_builder.h"
#include "support/file_contents.h"
#include "support/print_file_lines.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/reports/report_run.h"
#include "warehouse/reports/report_start.h"

namespace gm::reports::test {

class ReportTables : public ::testing::Test {
 protected:
  ReportTables() {
    hooks.add("KONWYDR", [](xbase::Args&) { return xbase::functions().call("KONWYDR_O", xbase::ValueList{}); });
    hooks.add("ENDWYDR", [](xbase::Args&) { return xbase::functions().call("ENDWYDR_O", xbase::ValueList{}); });
    screen::buildColourRoles(screen::kDefaultColourSlots);
    session::UserSession::current().moduleNumber = 5;
    output::PrinterList::current().loaded = true;
    set.parameter("RODZ_DOK", xbase::Value("O")).parameter("NT", xbase::Value("DN"));
    set.parameter("MEMKMNAZ", xbase::Value("Magazyn"));
    set.product({.index = "AB01", .name = codepage::pl852("Śruba ocynkowana"), .vatCode = "23"});
    set.product({.index = "AB02", .name = codepage::pl852("Nakrętka"), .vatCode = "23"});
    set.product({.index = "CD01", .name = codepage::pl852("Łożysko")});
    set.rateCode("V23", 23);
    set.currency("PLN", codepage::pl852("Złoty polski"), "PLN");
    set.parameter("MKCWAL0", xbase::Value("PLN"));
    for (const char* kind : {"PZ", "WZ", "RW"}) {
      set.parameter(std::string("MEMD") + kind, xbase::Value("T"));
      set.parameter(std::string("MEMND") + kind, xbase::Value(std::string(kind) + " dokument"));
    }
    for (const SmallDocument& d : smallDocuments()) set.document(documents::DocumentSet::Approved, d.header, d.positions);
  }

  // Opens the tables as WYDOBR does (after the documents were written).
  void open() { ASSERT_TRUE(documents::openDocumentTables("**", true)); }

  // Sets a filter value of the form.
  void filter(const char* name, xbase::Value value) { set.parameter(name, std::move(value)); }

  // The report computed and printed into a file; its lines (CR LF split),
  // the first header lines (date, page) left out.
  std::vector<std::string> print(const std::string& report) {
    open();
    const xbase::FunctionOverride startHook("STARTWYDR", [report](xbase::Args&) {
      if (!runReport(report)) xbase::context().memvars.assign("TWYB", xbase::Value("R"));
      return xbase::Value();
    });
    EXPECT_TRUE(output::directOutputToFile("RAPORT.PRN", false));
    output::printReport({"Raport", "DN", {}});
    EXPECT_TRUE(output::endOutputToFile());
    return testing::printFileLines(set.root() + "/RAPORT.PRN");
  }

  testing::DataSetBuilder set;
  xbase::FunctionOverrides hooks;
  testing::CurrentDirectory here{set.root()};
  console::Console console{std::make_unique<console::HeadlessBackend>()};
  console::ConsoleScope consoleScope{console};
};

}  // namespace gm::reports::test
