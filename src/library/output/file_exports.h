// The file exports of a report: "Zbiór XML" writes the spreadsheet XML of
// the 2003 workbook form (UTF-8) and "Zbiór CSV" a separated file
// (Windows-1250, the separator asked, the one of SETCSVSEPARATOR proposed
// - "," until it is set), both with lines ending
// CR LF. The report runs through its hooks as for printing while the
// export is attached to the output path: a line formatted into columns
// becomes a row of cells, trimmed; any other output (headers, rules) an
// empty row in the XML file and nothing in the CSV file; pages never
// break. A cell that reads as a number (export_cells.h) is written as one:
// "." as its decimal point, or "," in the CSV file with DODCSVCOMA on. A
// CSV cell holding the separator, a double quote or a line end is quoted
// (its quotes doubled) so that it never splits its row; other cells are
// written as they are.
//
// An export runs under its own date format, DODCALCFRM, asked for first
// ("Format daty dla wybranego wydruku") when DODASKFRM is on or none is
// kept; the session's format is given back however the export ends.
//
// The file is asked for ("Wybór pliku XML" / "Wybór pliku CSV", the
// report's name proposed; an existing file that cannot be written says
// "Brak dostępu do zbioru: " + name + ";" + the system's text and is asked
// for again) and written whole at the end, with the same message when the
// writing fails. With DODXMLOPEN on, the written XML file is handed to the program
// DODXMLEXE with the words of DODXMLPAR ("%F%" the file), started without a
// shell; a program that cannot be started says so with the system's number.
// Called by the output chooser; needs the current console for the
// questions. One thread.
#pragma once

#include <string>
#include <vector>

#include "library/output/export_sink.h"
#include "library/output/report_driver.h"

namespace gm::output {

class CsvExport final : public ExportSink {
 public:
  CsvExport(char separator, bool decimalComma) : separator_(separator), decimalComma_(decimalComma) {}
  CellForm cellForm() const override { return CellForm::Trimmed; }
  void writeCells(const std::vector<std::string>& cells) override;
  void writeValue(const xbase::Value&) override {}
  // The file's bytes so far.
  const std::string& bytes() const { return bytes_; }

 private:
  char separator_;
  bool decimalComma_;
  std::string bytes_;
};

class XmlExport final : public ExportSink {
 public:
  XmlExport();
  CellForm cellForm() const override { return CellForm::Trimmed; }
  void writeCells(const std::vector<std::string>& cells) override;
  void writeValue(const xbase::Value&) override;
  // The whole file: the rows so far and the closing lines.
  std::string bytes() const;

 private:
  std::string bytes_;
};

// Runs the report through its hooks into the export.
void runReportInto(const ReportRequest& report, ExportSink& sink);

enum class FileExport { Xml, Csv };

// Runs the report into the export and writes its file; false when nothing
// was written (no file or separator given, a write failed).
bool exportReportToFile(const ReportRequest& report, FileExport kind);

}  // namespace gm::output
