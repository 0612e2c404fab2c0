#include "library/output/file_exports.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "library/catalogue/text_utilities.h"
#include "library/output/export_cells.h"
#include "library/output/output_dialogs.h"
#include "library/output/output_path.h"
#include "library/output/report_state.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"

namespace gm::output {

namespace {

using codepage::pl852;

constexpr const char* kLineEnd = "\r\n";

std::string csvCell(const std::string& cell, char separator, bool decimalComma) {
  if (std::optional<std::string> number = cellNumber(cell)) {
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

std::string xmlCell(const std::string& cell) {
  if (const std::optional<std::string> number = cellNumber(cell))
    return "<Data ss:Type=\"Number\">" + *number + "</Data>";
  return "<Data ss:Type=\"String\">" + xmlEscaped(codepage::utf8FromPl852(cell)) + "</Data>";
}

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

bool decimalCommaKept() {
  const xbase::Value kept = variableValue("DODCSVCOMA");
  return kept.isLogical() ? kept.logical() : kept.isText() && kept.str().starts_with("T");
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
    const xbase::Value askEach = variableValue("DODASKFRM");
    if (format.empty() || askEach.logicalOr(askEach.isText() && askEach.str().starts_with("T"))) {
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

void XmlExport::writeValue(const xbase::Value&) {
  bytes_ += std::string(kXmlRow) + kLineEnd + "</Row>" + kLineEnd;
}

std::string XmlExport::bytes() const {
  return bytes_ + "</Table>" + kLineEnd + "</ss:Worksheet>" + kLineEnd + "</Workbook>" + kLineEnd;
}

void runReportInto(const ReportRequest& report, ExportSink& sink) {
  const AttachedExport attached(sink);
  printReport(report);
}

bool exportReportToFile(const ReportRequest& report, FileExport kind) {
  const bool csv = kind == FileExport::Csv;
  const ExportDateFormat dateFormat;
  const std::string proposed = (report.name.empty() ? std::string("GM_raport") : report.name) + (csv ? ".CSV" : ".XML");
  const std::optional<std::string> name =
      askText(pl852(csv ? "Wybór pliku CSV" : "Wybór pliku XML"), proposed, "@S40");
  if (!name) return false;
  if (!csv) {
    XmlExport sink;
    runReportInto(report, sink);
    return saveFile(*name, sink.bytes());
  }
  const std::optional<std::string> separator = askText(pl852("Separator;Wybierz separator: "), ",", "X");
  if (!separator) {
    ask("Rezygnacja");
    return false;
  }
  CsvExport sink(separator->front(), decimalCommaKept());
  runReportInto(report, sink);
  return saveFile(*name, sink.bytes());
}

}  // namespace gm::output
