/*
 * Runs a report into a CSV or XML document held in memory, then writes it to the file the user
 * names. exportReportToFile settles the date format, the name and, for CSV, the separator, and
 * gives the sink to runReportInto, which attaches it to the output path while the report prints.
 * The sink gathers the rows in its own byte string, which is saved once the report has ended.
 * Guard objects hold the changed date format and output path settings, and their destructors
 * restore them on early returns and exceptions too.
 */
#include "library/output/file_exports.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "library/catalogue/text_utilities.h"
#include "library/output/export_cells.h"
#include "library/output/output_dialogs.h"
#include "library/output/report_options.h"
#include "library/output/output_path.h"
#include "library/output/report_state.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/native/desktop_open.h"
#include "platform/native/directories.h"

namespace gm::output {

namespace {

using codepage::pl852;

constexpr const char* kLineEnd = "\r\n";

// A number returns before the recoding and quoting, which are for texts. With ";" as separator the
// text a;"b" comes out as "a;""b""".
std::string csvCell(const std::string& cell, char separator, bool decimalComma) {
  if (std::optional<std::string> number = cellNumber(cell)) {
    // cellNumber leaves at most one point and no thousands separators, so "1.234,50" arrives as
    // "1234.50" and leaves as "1234,50".
    if (decimalComma)
      for (char& c : *number)
        if (c == '.') c = ',';
    return *number;
  }
  const std::string text = codepage::recode(cell, codepage::CodePage::Pl852, codepage::CodePage::Windows1250);
  if (text.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// A number needs no escaping, since cellNumber yields only digits, a minus and a point. A text is
// turned into UTF-8 to match the encoding declared in the opening lines.
std::string xmlCell(const std::string& cell) {
  if (const std::optional<std::string> number = cellNumber(cell))
    return "<Data ss:Type=\"Number\">" + *number + "</Data>";
  return "<Data ss:Type=\"String\">" + xmlEscaped(codepage::utf8FromPl852(cell)) + "</Data>";
}

// The Workbook tag runs over several entries and closes with the last xmlns one. Workbook,
// Worksheet and Table are left open here and closed in reverse order by XmlExport::bytes, so an
// element opened here needs its end there.
constexpr const char* kXmlOpening[] = {
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
    "<?mso-application progId=\"Excel.Sheet\" ?>",
    "<Workbook",
    "xmlns:c=\"urn:schemas-microsoft-com:office:component:spreadsheet\"",
    "xmlns:html=\"http://www.w3.org/TR/REC-html40\"",
    "xmlns:o=\"urn:schemas-microsoft-com:office:office\"",
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
    "xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"",
    "xmlns:x2=\"http://schemas.microsoft.com/office/excel/2003/xml\"",
    "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"",
    "xmlns:x=\"urn:schemas-microsoft-com:office:excel\">",
    "<OfficeDocumentSettings xmlns=\"urn:schemas-microsoft-com:office:office\" />",
    "<ExcelWorkbook xmlns=\"urn:schemas-microsoft-com:office:excel\" />",
    "<ss:Worksheet ss:Name=\"Arkusz1\">",
    "<Table ss:StyleID=\"ta1\">"};
constexpr const char* kXmlRow = "<Row ss:AutoFitHeight=\"0\" ss:Height=\"12.8409\">";

// A switch of the export settings, kept as a logical or as "T".
bool settingOn(const char* name) {
  // A value that is neither logical nor text counts as off, as does a text that starts with a
  // blank or a small "t".
  const xbase::Value kept = variableValue(name);
  return kept.isLogical() ? kept.logical() : kept.isText() && kept.str().starts_with("T");
}

// The words of the viewer's parameters: separated by blanks, a stretch in
// double quotes kept whole without its quotes; "%F%" stands for the file.
std::vector<std::string> parameterWords(std::string_view parameters, const std::string& file) {
  std::vector<std::string> words;
  std::string word;
  // `started` tells an empty quoted word from no word at all: a pair of quotes gives an empty
  // argument, while a run of blanks gives none.
  bool quoted = false, started = false;
  for (const char c : parameters) {
    if (c == '"') {
      quoted = !quoted;
      started = true;
    } else if (c == ' ' && !quoted) {
      if (started) words.push_back(std::move(word));
      word.clear();
      started = false;
    } else {
      word += c;
      started = true;
    }
  }
  if (started) words.push_back(std::move(word));
  // The file is put in after the splitting, so a path with blanks stays one argument. The search
  // resumes behind the inserted path; otherwise a path that itself holds "%F%" would be expanded
  // without end.
  for (std::string& each : words)
    for (std::size_t at = each.find("%F%"); at != std::string::npos; at = each.find("%F%", at + file.size()))
      each.replace(at, 3, file);
  return words;
}

// DODXMLOPEN: the written file handed to the program of DODXMLEXE.
void openWrittenXml(const std::string& name) {
  if (!settingOn("DODXMLOPEN")) return;
  const std::string program = catalogue::trimmed(variableValue("DODXMLEXE").strOr(""));
  const std::string parameters = catalogue::trimmed(variableValue("DODXMLPAR").strOr(""));
  std::vector<std::string> arguments{program};
  for (std::string& word : parameterWords(parameters, native::absolutePath(name))) arguments.push_back(std::move(word));
  // A failed start only shows the message: the file is already saved, and the export still reports
  // success.
  if (const int error = native::startDetached(arguments); error != 0) {
    char number[16];
    std::snprintf(number, sizeof number, "%3d", error);
    ask(pl852("Wywołanie programu:;") + program + pl852(";z parametrami:;") + parameters +
        pl852(";zakończyło sie błędem o numerze: ") + number);
  }
}

// The date format of an export (SETCALCDATE) for its time: DODCALCFRM,
// asked for ("Format daty dla wybranego wydruku") when DODASKFRM is on or
// no format is kept; the session's own format comes back however the
// export ends. A question left with Esc keeps the session's format.
class ExportDateFormat {
 public:
  static constexpr std::size_t kFormatWidth = 20;

  ExportDateFormat() : previous_(xbase::context().settings.dateFormat) {
    const xbase::Value kept = variableValue("DODCALCFRM");
    std::string format = kept.isText() ? catalogue::trimmed(kept.str()) : std::string();
    if (format.empty() || settingOn("DODASKFRM")) {
      // The proposal is padded to 20 characters, but a longer kept format is not cut.
      format.resize(std::max<std::size_t>(format.size(), kFormatWidth), ' ');
      format = askText(pl852("Format daty dla wybranego wydruku;Format daty: "), format, "@S20").value_or("");
    }
    if (!format.empty()) xbase::context().settings.dateFormat = format;
  }
  ~ExportDateFormat() { xbase::context().settings.dateFormat = previous_; }
  ExportDateFormat(const ExportDateFormat&) = delete;
  ExportDateFormat& operator=(const ExportDateFormat&) = delete;

 private:
  std::string previous_;
};

// The export attached to the output path for the report's time; the paper
// question of printers does not apply to a file.
class AttachedExport {
 public:
  // The members are initialised in the order of their declaration, so path_ must stay declared
  // before the two that read through it. Both old values are taken before the body replaces them.
  explicit AttachedExport(ExportSink& sink)
      : path_(OutputPath::current()), autoFeed_(path_.printer().autoFeed), previous_(path_.exportSink()) {
    path_.setExportSink(&sink);
    path_.printer().autoFeed = true;
  }
  ~AttachedExport() {
    path_.setExportSink(previous_);
    path_.printer().autoFeed = autoFeed_;
  }
  AttachedExport(const AttachedExport&) = delete;
  AttachedExport& operator=(const AttachedExport&) = delete;

 private:
  OutputPath& path_;
  bool autoFeed_;
  ExportSink* previous_;
};

}  // namespace

void CsvExport::writeCells(const std::vector<std::string>& cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) bytes_ += separator_;
    bytes_ += csvCell(cells[i], separator_, decimalComma_);
  }
  bytes_ += kLineEnd;
}

XmlExport::XmlExport() {
  for (const char* line : kXmlOpening) bytes_ += std::string(line) + kLineEnd;
}

void XmlExport::writeCells(const std::vector<std::string>& cells) {
  bytes_ += std::string(kXmlRow) + kLineEnd;
  for (const std::string& cell : cells) bytes_ += "<Cell>" + std::string(kLineEnd) + xmlCell(cell) + kLineEnd + "</Cell>" + kLineEnd;
  bytes_ += std::string("</Row>") + kLineEnd;
}

// The value itself is dropped, but the empty row keeps its place, so the rows below do not move
// up.
void XmlExport::writeValue(const xbase::Value&) {
  bytes_ += std::string(kXmlRow) + kLineEnd + "</Row>" + kLineEnd;
}

// The closing lines go onto a copy; bytes_ stays open, and more rows can still follow after a
// call.
std::string XmlExport::bytes() const {
  return bytes_ + "</Table>" + kLineEnd + "</ss:Worksheet>" + kLineEnd + "</Workbook>" + kLineEnd;
}

void runReportInto(const ReportRequest& report, ExportSink& sink) {
  // The guard must live until printReport returns, as its destructor detaches the sink.
  const AttachedExport attached(sink);
  printReport(report);
}

bool exportReportToFile(const ReportRequest& report, FileExport kind) {
  const bool csv = kind == FileExport::Csv;
  // Made before the other questions, so its own question comes first, and kept to the end of the
  // function so that the whole report runs under the chosen format.
  const ExportDateFormat dateFormat;
  const std::string proposed = (report.name.empty() ? std::string("GM_raport") : report.name) + (csv ? ".CSV" : ".XML");
  const std::string name = askWritableFile(pl852(csv ? "Wybór pliku CSV" : "Wybór pliku XML"), proposed, csv ? "CSV" : "XML");
  if (name.empty()) return false;
  if (!csv) {
    XmlExport sink;
    runReportInto(report, sink);
    if (!saveFile(name, sink.bytes())) return false;
    openWrittenXml(name);
    return true;
  }
  // Asked before the report runs, so giving up here costs no report run and saves nothing.
  const std::optional<std::string> separator =
      askText(pl852("Separator;Wybierz separator: "), std::string(1, ReportOptions::current().csvSeparator), "X");
  if (!separator) {
    ask("Rezygnacja");
    return false;
  }
  CsvExport sink(separator->front(), settingOn("DODCSVCOMA"));
  runReportInto(report, sink);
  return saveFile(name, sink.bytes());
}

}  // namespace gm::output
