/*
 * Builds the header lines at one common width and sends them through OutputPath::current(). The
 * line and page numbers live in ReportVariables, so both must be right before a call, and each
 * written line moves the line number on for whatever prints next. writeStandardHeader() settles
 * the width first because the rules, the title frame and the top line are all measured from it.
 */
#include "library/output/page_header.h"

#include <algorithm>
#include <vector>

#include "library/catalogue/text_utilities.h"
#include "library/output/output_path.h"
#include "library/output/report_options.h"
#include "library/output/report_state.h"
#include "library/session/data_set.h"
#include "library/session/module_identity.h"
#include "platform/xbase/clock.h"

namespace gm::output {
namespace {

constexpr int kNameColumn = 35;
// The name column's 35 plus three "|" characters. At width 80 the title gets 42: 1 + 42 + 1 + 35 +
// 1 = 80.
constexpr int kFrame = 38;
constexpr int kFirstNameLine = 7;  // elements 7 to 9 of the data-set record

void writeLine(const std::string& text) {
  OutputPath& path = OutputPath::current();
  const int line = ReportVariables::line();
  path.moveTo(line, 0);
  path.write(text);
  ReportVariables::setLine(line + 1);
}

// Without a filter, empty titles keep their place beside the names. With one, titles "A", "", "B"
// and a single filter line give "A", "B" and the filter line. Padding to three leaves a row for
// each of the three data-set names.
std::vector<std::string> titleLines(const std::array<std::string, 3>& titles) {
  const std::optional<std::vector<std::string>>& filter = ReportOptions::current().filterDescription;
  if (!filter) return {titles.begin(), titles.end()};
  std::vector<std::string> lines;
  for (const std::string& title : titles) {
    if (!title.empty()) lines.push_back(title);
  }
  lines.insert(lines.end(), filter->begin(), filter->end());
  if (lines.size() < 3) lines.resize(3);
  return lines;
}

}  // namespace

ReportOptions& ReportOptions::current() { return xbase::context().extension<ReportOptions>(); }

std::string centred(std::string_view text, int width) {
  // Must precede the cast, which would turn a negative width into a huge size.
  if (width <= 0) return {};
  const auto w = static_cast<std::size_t>(width);
  if (text.size() >= w) return std::string(text.substr(0, w));
  // An odd space goes to the right: "abc" in 8 gets 2 before and 3 after.
  const std::size_t left = (w - text.size()) / 2;
  return std::string(left, ' ') + std::string(text) + std::string(w - text.size() - left, ' ');
}

int standardHeaderWidth(const std::array<std::string, 3>& titles) {
  std::size_t longest = 0;
  for (const std::string& title : titles) longest = std::max(longest, title.size());
  return static_cast<int>(longest) + kFrame;
}

int writeStandardHeader(int minimumWidth, const std::array<std::string, 3>& titles) {
  // Only the first title widens the header; centred() cuts the others if they are longer. A caller
  // that wants all three whole passes standardHeaderWidth() as the minimum.
  const int width = std::max(minimumWidth, static_cast<int>(titles[0].size()) + kFrame);
  OutputPath& path = OutputPath::current();
  const int page = ReportVariables::page();
  const std::string date = xbase::formatDate(xbase::today(), xbase::context().settings.dateFormat);
  const std::string lead = "DATA " + date + " ";
  const std::string pageText = " Str. " + std::to_string(page);
  // The move comes before the width code, so any new page or new line it causes is done before the
  // code is sent.
  path.moveTo(ReportVariables::line(), 0);
  path.widthCode(width);
  // The title gets what the date and page texts leave: with a ten-character date, page 1 and width
  // 80, that is 80 - 16 - 7 = 57.
  writeLine(lead + centred(session::moduleIdentity().frameTitle,
                           width - static_cast<int>(lead.size() + pageText.size())) + pageText);
  if (page == 1) {
    writeLine(std::string(static_cast<std::size_t>(width), '='));
    const session::DataSetRecord& dataSet = session::DataSetState::current().record();
    const std::vector<std::string> lines = titleLines(titles);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Filter lines can make more than three rows; those past the third have a blank name.
      const std::string name = i < 3 ? catalogue::trimmed(dataSet.text(kFirstNameLine + static_cast<int>(i))) : std::string();
      std::string line(1, '|');
      line += centred(lines[i], width - kFrame);
      line += '|';
      line += centred(name, kNameColumn);
      line += '|';
      writeLine(line);
    }
  }
  writeLine(std::string(static_cast<std::size_t>(width), '-'));
  return width;
}

void writeLines(const std::vector<std::string>& lines) {
  OutputPath& out = OutputPath::current();
  for (const std::string& line : lines) {
    out.moveTo(ReportVariables::line(), 0);
    out.write(line);
    ReportVariables::setLine(ReportVariables::line() + 1);
  }
}

}  // namespace gm::output
