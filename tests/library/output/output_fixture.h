// A session for the output library's tests: its own context and headless
// console, the program's function table with the test's hooks standing in
// for the report's, a temporary directory that is the current folder (print
// files land there) and the installation directory ("PRINTERS.CFG"), a
// settings store inside it (report bindings), a logged-in user of module 5
// with the right to print, and a dialog port that records messages and
// answers from a queue. Keys go to the console's script; lists and forms
// of the screen kit read them.
//
// Helpers build the report table (KOD, NAZWA, WARTOSC in the order of
// KOD) and make a text printer - a CUPS queue of the fake `lp` - current,
// or two of them, or the PDF emulator; poppler's tools read PDF files back.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/program_functions.h"
#include "library/output/output_path.h"
#include "library/output/printer_list.h"
#include "library/screen/colour_roles.h"
#include "library/session/parameter_store.h"
#include "library/session/session_user.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "support/current_directory.h"
#include "support/file_contents.h"
#include "support/scripted_dialogs.h"
#include "support/settings_dir_scope.h"
#include "support/temp_dir.h"

namespace gm::output::test {

// Whether poppler's tools are at hand for reading PDF files back.
inline bool havePoppler() { return std::system("command -v pdftotext pdftoppm pdfimages >/dev/null 2>&1") == 0; }

// The lines of a command's standard output.
inline std::vector<std::string> outputLines(const std::string& command) {
  std::vector<std::string> lines;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return lines;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) lines.emplace_back(buffer);
  ::pclose(pipe);
  return lines;
}

struct ReportRow {
  std::string code;
  std::string name;
  double value = 0;
};

class OutputTest : public ::testing::Test {
 protected:
  OutputTest() : console_(std::make_unique<console::HeadlessBackend>()) {
    app::registerProgramFunctions();
    context_.setDialogPort(&dialogs);
    screen::buildColourRoles(screen::kDefaultColourSlots);
    screen::selectRole(screen::role::Normal);
    context_.memvars.declarePublic("DIRINST", xbase::Value(dir_.path() + "/"));
    session::UserSession& user = session::UserSession::current();
    user.moduleNumber = 5;
    user.user.name = "Jan Kowalski";
    PrinterList::current().loaded = true;
    static_cast<console::HeadlessBackend&>(console_.backend()).onMarker([this] {
      std::vector<std::string> rows;
      for (int r = 0; r < console::Screen::kRows; ++r) rows.push_back(row(r));
      snapshots.push_back(rows);
    });
  }

  // The script mark that records the screen into `snapshots` when a list,
  // menu or form next reads the keyboard.
  static constexpr int kSnapshot = console::HeadlessBackend::kMarker;
  // The row of a snapshot holding the text, or "".
  std::string rowWith(std::size_t snapshot, const std::string& text) const {
    for (const std::string& line : snapshots.at(snapshot)) {
      if (line.find(text) != std::string::npos) return line;
    }
    return {};
  }

  console::Console& console() { return console_; }
  console::HeadlessBackend& script() { return static_cast<console::HeadlessBackend&>(console_.backend()); }
  void keys(std::initializer_list<int> codes) {
    for (int c : codes) script().push(c);
  }
  void type(const std::string& text) { script().pushText(text); }
  std::string row(int r) const {
    std::string text = console_.screen().rowUtf8(r);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  std::string file(const std::string& name) const { return dir_.file(name); }
  static std::string pl(std::string_view utf8) { return codepage::pl852(utf8); }
  table::WorkAreas& areas() { return context_.extension<table::WorkAreas>(); }
  table::Table& reportTable() { return *areas().currentTable(); }

  // The report table, open in area 1 in the order of KOD.
  static constexpr int kReportArea = 500;
  void makeReportTable(const std::vector<ReportRow>& rows) {
    const std::string path = file("RAPORT.DBF");
    table::WorkAreas::createTable(path, {{"KOD", 'C', 4, 0}, {"NAZWA", 'C', 20, 0}, {"WARTOSC", 'N', 12, 2}});
    // An area of its own: the low areas are the catalogue's, whose help
    // table (area 1) a menu may open while it waits.
    areas().select(kReportArea);
    areas().use({path, "", false, false});
    table::Table& t = reportTable();
    for (const ReportRow& r : rows) {
      t.appendBlank();
      t.setField(0, xbase::Value(r.code));
      t.setField(1, xbase::Value(r.name));
      t.setField(2, xbase::Value::number(r.value, 12, 2));
    }
    t.flush();
    t.createOrder({file("RAPKOD"), "KOD"});
    t.first();
  }

  // A text printer on the queue, the only (so default) configured printer.
  PrinterRecord textPrinter(const std::string& queue = "TESTQ", const std::string& driver = "EPSON") {
    PrinterRecord record;
    record.target = record.listName = queue;
    record.kind = PrinterKind::RawText;
    record.driver = driver;
    record.charset = charset::kCp852;
    record.ejectAtEnd = false;
    PrinterList& list = PrinterList::current();
    list.printers = {record};
    list.installed = {queue};
    list.loaded = true;
    list.dataSet = session::ParameterStore::current().site.dataSet;
    useDefaultPrinter();
    return record;
  }

  // The PDF emulator with the standard Courier fonts, the only (so
  // default) printer.
  PrinterRecord& pdfPrinter() {
    PrinterRecord record;
    record.target = kPdfEmulatorName;
    record.listName = std::string(kPdfEmulatorName) + "-1";
    record.kind = PrinterKind::Pdf;
    record.charset = charset::kCp852;
    record.fontName = "Courier";
    record.pdfBoldFont = "Courier-Bold";
    record.pdfItalicFont = "Courier-Oblique";
    record.fontSize = 10;
    PrinterList& list = PrinterList::current();
    list.printers = {record};
    list.installed = {record.listName};
    list.dataSet = session::ParameterStore::current().site.dataSet;
    useDefaultPrinter();
    return OutputPath::current().printer();
  }

  // Two text printers, TESTQ (the default) and OTHERQ, both installed.
  void twoTextPrinters() {
    textPrinter("TESTQ");
    PrinterRecord other = PrinterList::current().printers.front();
    other.target = other.listName = "OTHERQ";
    other.systemDefault = false;
    PrinterList::current().printers.push_back(other);
    PrinterList::current().installed.push_back("OTHERQ");
  }

  void writeDrivers() {
    testing::writeFile(file("PRINTERS.CFG"),
                       "; drivers\r\n1,2,3,4,5,6,7,8,9\r\nnazwa,opis,init,reset\r\n"
                       "EPSON,Epson LQ,27 64,27 64 18,13 10,12,18,27 77,15,,27 69,27 70\r\n");
  }

  testing::ScriptedDialogs dialogs;
  xbase::FunctionOverrides hooks;
  std::vector<std::vector<std::string>> snapshots;

 private:
  testing::TempDir dir_;
  testing::CurrentDirectory folder_{dir_.path()};
  testing::SettingsDirScope settings_{dir_.file("registry")};
  xbase::Context context_;
  xbase::ContextScope contextScope_{context_};
  console::Console console_;
  console::ConsoleScope consoleScope_{console_};
};

}  // namespace gm::output::test
