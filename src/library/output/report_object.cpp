/*
 * Lays out a report page by page and sends it to the current output path. run() takes items from
 * execute() or executeArea(), and collect() lets the line block fill pending_, which joins
 * pageLines_ when it fits; if it does not, breakPage() prints the collected page first.
 * printPage() puts heading, body, sums and footers together. writePage() sends the result out and,
 * for a report in strips, stores the further strips for writeStrips(). goOn is the shared stop
 * flag. Page 1 fixes width and strip starts, so dividers must be set before it is printed.
 */
#include "library/output/report_object.h"

#include <algorithm>

#include "library/catalogue/status_line.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/output_dialogs.h"
#include "library/output/output_path.h"
#include "library/output/page_header.h"
#include "library/output/print_fault.h"
#include "library/output/printer_session.h"
#include "library/session/data_set.h"
#include "library/session/module_identity.h"
#include "library/session/session_user.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"

namespace gm::output {
namespace {

constexpr int kNewLine = 5;
constexpr int kNewPage = 6;
// The fixed part of a title line: the 35-column name field plus three "|". With a page width of 80
// the title gets 42 columns, and 42 + 35 + 3 is 80 again.
constexpr int kFrame = 38;
constexpr int kNameColumn = 35;
constexpr int kFirstNameLine = 7;  // elements 7 to 9 of the data-set record
constexpr int kSumLines = static_cast<int>(PageSums::kSumLines);

int size(const std::vector<std::string>& lines) { return static_cast<int>(lines.size()); }

// The console device set to the printer while a page is written.
class PrinterTarget {
 public:
  PrinterTarget() : saved_(OutputPath::current().console().target()) {
    OutputPath::current().console().setTarget(ConsoleDevice::Target::Printer);
  }
  // Restoring in the destructor covers the early returns of writePage() and writeStrips() too.
  ~PrinterTarget() { OutputPath::current().console().setTarget(saved_); }
  PrinterTarget(const PrinterTarget&) = delete;
  PrinterTarget& operator=(const PrinterTarget&) = delete;

 private:
  ConsoleDevice::Target saved_;
};

// Asks with the printer as target, the same state in which writePage() asks; the answer is taken
// before the old target comes back.
bool exporting() {
  const PrinterTarget target;
  return OutputPath::current().exporting();
}

// The columns [from, to) of a line (1-based columns; to 0: the line end).
std::string columns(const std::string& text, int from, int to) {
  // "ABCDEF" with from 3 and to 5 gives "CD": start 2, length 2.
  const auto start = static_cast<std::size_t>(from - 1);
  // A line that ends before the strip begins gives an empty piece; substr() would throw for a
  // start beyond the end.
  if (start >= text.size()) return {};
  return to == 0 ? text.substr(start) : text.substr(start, static_cast<std::size_t>(to - from));
}

}  // namespace

// Without a block each item gives one numbered line. run() raises the count before the block is
// called, so the first is "Linia 1"; the closing pass has no item and adds nothing.
ReportObject::ReportObject(LineBlock block)
    : block_(block ? std::move(block) : LineBlock([](ReportObject& self, std::optional<std::size_t> item) {
        if (item) self.addLine("Linia " + std::to_string(self.count()));
      })) {}

void ReportObject::addLine(std::string text) { pending_.push_back({std::move(text), std::nullopt, {}}); }

// Keeps the line twice: the joined text for printing and measuring, the cells for an export. It
// waits in pending_ until collect() knows on which page the whole group goes.
void ReportObject::addLine(const FormattedLine& line, std::vector<double> amounts) {
  pending_.push_back({line.joined(), line, std::move(amounts)});
}

void ReportObject::setTitle(int n, std::string text) {
  if (exporting()) return;
  titles_[static_cast<std::size_t>(n >= 1 && n <= 3 ? n - 1 : 0)] = std::move(text);
}

void ReportObject::addPageHeader(std::string text) {
  if (!exporting()) pageHeaders_.push_back(std::move(text));
}
void ReportObject::addPageFooter(std::string text) { pageFooters_.push_back(std::move(text)); }
void ReportObject::addReportFooter(std::string text) { reportFooters_.push_back(std::move(text)); }

void ReportObject::reserve(int lines) {
  // A value out of range is ignored and the earlier reserve stays.
  if (lines >= 0 && lines < pageLength_) reserve_ = lines;
}

void ReportObject::addDivider(int column) {
  // Keeps the starts strictly rising, which fixWidth() relies on when it compares a start with the
  // next one.
  if (column > 0 && (dividers_.empty() || column > dividers_.back())) dividers_.push_back(column);
}

void ReportObject::usePageSums(PageSums sums) { sums_.emplace(std::move(sums)); }

// Has to agree with the lines heading() builds for print: date line and rule, then three title
// lines and a rule. If they differ, pageLeft() promises room that printPage() does not have.
int ReportObject::headingLines() const {
  if (isHead <= 0) return 0;
  return 2 + (page_ == 1 || isHead > 1 ? 4 : 0);
}

// With 66 lines, isHead 1 and nothing else set, an empty page 1 has 60 lines free and page 2 has
// 64. The closing 2 are the end-of-report lines printPage() adds. The result is negative when the
// collected lines exceed the page.
int ReportObject::pageLeft() const {
  const int closing = isHead > 0 && beforeLastPage_ ? 2 : 0;
  const int used = headingLines() + size(pageHeaders_) + static_cast<int>(pageLines_.size()) + size(footerCopy_) +
                   closing + (lastPage_ ? size(reportFooters_) : 0) + reserve_ + (sums_ ? kSumLines : 0);
  return pageLength_ - used;
}

bool ReportObject::execute(std::size_t size, std::size_t first, std::optional<std::size_t> count) {
  // The end is cut to the size: size 10, first 8 and count 5 give items 8 and 9. A first at or
  // beyond the end gives no item.
  const std::size_t end = std::min(size, count ? first + *count : size);
  std::size_t item = first;
  return run({[&]() -> std::optional<std::size_t> {
                if (item < end) return item;
                return std::nullopt;
              },
              [] { return true; }, [&] { ++item; }});
}

bool ReportObject::executeArea(const std::string& key, const std::function<bool()>& condition) {
  auto* areas = xbase::context().findExtension<table::WorkAreas>();
  table::Table* records = areas != nullptr ? areas->currentTable() : nullptr;
  // No table in use counts as a report without items, so isEmpty still decides what is printed.
  if (records == nullptr) return execute(0);
  const table::SavedAreaState kept(*areas);
  const bool scoped = !key.empty() && records->order() > 0;
  if (scoped) {
    records->seek(xbase::Value(key), true, false);
  } else {
    records->first();
  }
  // The soft seek may stop on a later key: seeking "AB" among "AA" and "AC" lands on "AC", which
  // fails the prefix test, and the report has no items. A key that is not text ends the scope as
  // well.
  const auto inScope = [&] {
    if (records->eof()) return false;
    if (!scoped) return true;
    const xbase::Value current = records->keyValue();
    return current.isText() && current.str().starts_with(key);
  };
  return run({[&]() -> std::optional<std::size_t> {
                if (!inScope()) return std::nullopt;
                return records->recno();
              },
              [&] { return !condition || condition(); }, [&] { records->next(); }});
}

// The common loop of both execute forms. startPrintDocument() in prologue() is matched by
// endPrintDocument() here, also after a stop or with no items.
bool ReportObject::run(const Items& items) {
  prologue();
  for (std::optional<std::size_t> item = items.current(); item && goingOn(); item = items.current()) {
    catalogue::showStatus("Trwa wydruk - klawisz Esc przerywa drukowanie,  strona: " + std::to_string(page_) + " (" +
                          std::to_string(count_) + ")");
    if (items.wanted()) {
      ++count_;
      collect(*item);
    }
    // The block asked for the same item again: the source is not moved on and the count is taken
    // back, so a repeated item counts once in the end.
    if (stayOn_) {
      stayOn_ = false;
      --count_;
    } else {
      items.next();
    }
  }
  // Taken before epilogue(), which sets count_ back to 0.
  const bool empty = count_ == 0;
  if (!empty || isEmpty != 0) epilogue();
  endPrintDocument();
  catalogue::showStatus("");
  if (empty && isEmpty > 127) ask(pl("Brak danych do wydruku."));
  return goOn;
}

// Resets the state of one run and reads the page size from the current printer. Titles, headers,
// footers and dividers stay as the report set them.
void ReportObject::prologue() {
  OutputPath& path = OutputPath::current();
  count_ = recCount_ = 0;
  page_ = 1;
  lastPage_ = beforeLastPage_ = pageBefore_ = pageAfter_ = stayOn_ = false;
  pending_.clear();
  pageLines_.clear();
  strips_.clear();
  pageLength_ = path.printer().pageLength;
  autoFeed_ = path.printer().autoFeed;
  pageWidthMax_ = path.maxWidth();
  // A write refused earlier must not be charged to this report by recoverRefusedWrite().
  path.clearFailure();
  catalogue::showStatus("Trwa wydruk - klawisz Esc przerywa drukowanie");
  startPrintDocument(name);
}

bool ReportObject::goingOn() {
  if (goOn && !recoverRefusedWrite()) goOn = false;
  // Only answer 2, "Tak", stops the report; any other result goes on.
  if (goOn && escape_.escapePressed() &&
      ask(name + pl(". Wciśnięto klawisz ESC.;Przerwać wydruk ?"), {"Nie", "Tak"}) == 2)
    goOn = false;
  return goOn;
}

// Lays out one group and decides where it goes. The footers are copied before the block runs, so a
// block that changes them does not alter the page still to be closed ahead of its own lines.
void ReportObject::collect(std::optional<std::size_t> item) {
  footerCopy_ = pageFooters_;
  if (!lastPage_) block_(*this, item);
  // On a 66-line page 1 with 6 heading lines and 50 collected lines, 10 are left: a group of 10
  // fits, one of 12 starts a new page.
  if (goOn && (pageBefore_ || lastPage_ || pageLeft() < static_cast<int>(pending_.size()))) {
    pageBefore_ = false;
    // An empty page is not broken, so a group too long for any page is still taken over whole and
    // breakPage() deals with it later. The last page is printed even when empty.
    if (!pageLines_.empty() || lastPage_) breakPage();
  }
  if (goOn) {
    std::move(pending_.begin(), pending_.end(), std::back_inserter(pageLines_));
  }
  pending_.clear();
  if (goOn && pageAfter_) {
    pageAfter_ = false;
    // This page holds the block's own lines, so it takes the footers as the block left them.
    footerCopy_ = pageFooters_;
    breakPage();
  }
}

// Two closing passes: the first calls the block without an item so it can add totals, with count()
// at 0 and the total in recCount(); the second skips the block and prints the last page.
void ReportObject::epilogue() {
  if (goOn) {
    recCount_ = count_;
    count_ = 0;
    beforeLastPage_ = true;
    collect(std::nullopt);
  }
  if (goOn) {
    lastPage_ = true;
    collect(std::nullopt);
  }
  writeStrips();
  // goingOn() is no longer called here, so a write refused on the last page is met now.
  if (goOn && !recoverRefusedWrite()) goOn = false;
}

void ReportObject::breakPage() {
  // Emptied first, so that pageLeft() below measures a page without body lines.
  std::vector<ObjectLine> body = std::move(pageLines_);
  pageLines_.clear();
  if (divideBlock && static_cast<int>(body.size()) > std::max(1, pageLeft())) {
    // A group longer than a page goes on over as many pages as it needs.
    const bool last = lastPage_;
    // The pages in between must not get the report footers and the closing lines.
    lastPage_ = false;
    auto from = body.begin();
    // pageLeft() is asked anew for each page because page_ moves on. With 60 lines free on page 1
    // and 64 on page 2, a body of 150 prints 60, then 64, and leaves 26 for the final printPage().
    // At least one line is taken each time, so the loop ends.
    while (goOn && body.end() - from > std::max(1, pageLeft())) {
      const auto to = from + std::max(1, pageLeft());
      printPage({std::make_move_iterator(from), std::make_move_iterator(to)});
      from = to;
    }
    lastPage_ = last;
    body.erase(body.begin(), from);
  }
  if (goOn) printPage(std::move(body));
}

void ReportObject::printPage(std::vector<ObjectLine> body) {
  if (!autoFeed_ && ask(name + pl("Proszę założyć papier na drukarkę."), {"Kontynuacja", "Przerwanie"}) != 1) {
    goOn = false;
    return;
  }
  // Comes before heading(), which needs the page width and the strip starts.
  if (page_ == 1) fixWidth(body);
  if (lastPage_ && isHead > 0) {
    const xbase::LocalNow now = xbase::localNow();
    footerCopy_.push_back("");
    footerCopy_.push_back("KONIEC WYDRUKU, DATA " + xbase::formatDate(now.date, xbase::context().settings.dateFormat) +
                          " GODZ:" + now.clockText() + pl("  WYKONAŁ: ") + session::UserSession::current().user.name);
  }
  std::vector<ObjectLine> top;
  for (std::string& text : heading()) top.push_back({std::move(text), std::nullopt, {}});
  for (const std::string& text : pageHeaders_) top.push_back({text, std::nullopt, {}});
  // With 66 lines, 2 heading lines, 1 footer and no sums, 63 are left for the body. Longer bodies
  // are cut here, before the sums are added up, so cut lines do not count in them.
  const int bodyRoom = pageLength_ - size(footerCopy_) - (lastPage_ ? size(reportFooters_) : 0) -
                       static_cast<int>(top.size()) - (sums_ ? kSumLines : 0);
  if (static_cast<int>(body.size()) > std::max(0, bodyRoom)) body.resize(static_cast<std::size_t>(std::max(0, bodyRoom)));
  // Holds pointers into top, body, sumLines and bottom; each of these must be complete before its
  // lines are entered, since growing a vector moves its elements.
  std::vector<const ObjectLine*> page;
  for (const ObjectLine& line : top) page.push_back(&line);
  for (const ObjectLine& line : body) page.push_back(&line);
  std::vector<ObjectLine> sumLines;
  if (sums_) {
    for (const ObjectLine& line : body) {
      for (std::size_t i = 0; i < line.amounts.size(); ++i) sums_->add(i, line.amounts[i]);
    }
    for (const FormattedLine& line : sums_->lines()) sumLines.push_back({line.joined(), line, {}});
    sums_->closePage();
  }
  for (const ObjectLine& line : sumLines) page.push_back(&line);
  const ObjectLine blank;
  // Fills up after the sums, so the footers end exactly on the last line of the page.
  while (static_cast<int>(page.size()) < bodyRoom + static_cast<int>(top.size()) + (sums_ ? kSumLines : 0))
    page.push_back(&blank);
  std::vector<ObjectLine> bottom;
  if (lastPage_) {
    for (const std::string& text : reportFooters_) bottom.push_back({text, std::nullopt, {}});
  }
  for (const std::string& text : footerCopy_) bottom.push_back({text, std::nullopt, {}});
  for (const ObjectLine& line : bottom) page.push_back(&line);
  writePage(page);
  // Only after writePage(), which uses page_ to leave out the new-page code before page 1.
  ++page_;
}

// Page 1 fixes the report's width and, when it is wider than the printer's
// widest line, where its strips start.
void ReportObject::fixWidth(const std::vector<ObjectLine>& body) {
  for (const std::string& text : pageHeaders_) pageWidth_ = std::max(pageWidth_, static_cast<int>(text.size()));
  for (const std::string& text : pageFooters_) pageWidth_ = std::max(pageWidth_, static_cast<int>(text.size()));
  for (const ObjectLine& line : body) pageWidth_ = std::max(pageWidth_, static_cast<int>(line.text.size()));
  if (pageWidth_ <= pageWidthMax_ || pageWidthMax_ <= 0 || exporting()) {
    dividers_.clear();
    return;
  }
  std::vector<int> starts;
  if (dividers_.empty()) {
    if (ask(pl("Długość linii wydruku jest większa od szerokości papieru!;Podzielić wydruk?"), {"Tak", "Nie"}) == 1) {
      // A width of 200 on 80 columns gives starts 81 and 161. Answering "Nie" leaves no starts,
      // and lines are written whole.
      for (int column = 1 + pageWidthMax_; column <= pageWidth_; column += pageWidthMax_) starts.push_back(column);
    }
  } else {
    // Keep the starts that let no strip be wider than the widest line.
    int reach = 1 + pageWidthMax_;
    // Each strip reaches as far as the next start allows. With 80 columns, width 220 and starts
    // 50, 70, 150, 200: 50 is dropped since 70 is also in reach, 70 and 150 stay, and 200 is
    // dropped since the strip from 150 reaches the end.
    for (std::size_t i = 0; i < dividers_.size(); ++i) {
      const bool nextBeyond = i + 1 == dividers_.size() ? pageWidth_ >= reach : dividers_[i + 1] > reach;
      if (dividers_[i] <= reach && nextBeyond) {
        starts.push_back(dividers_[i]);
        reach = dividers_[i] + pageWidthMax_;
      }
    }
  }
  dividers_ = std::move(starts);
  // One list of pages per further strip; writePage() uses the same index for dividers_ and
  // strips_.
  strips_.assign(dividers_.size(), {});
}

std::vector<std::string> ReportObject::heading() const {
  if (isHead <= 0 || exporting()) return {};
  const auto width = static_cast<std::size_t>(std::max(pageWidth_, 0));
  const std::string date = xbase::formatDate(xbase::today(), xbase::context().settings.dateFormat);
  const std::string lead = "DATA " + date + " ";
  const std::string pageText = " Str. " + std::to_string(page_);
  std::vector<std::string> lines{
      lead + centred(session::moduleIdentity().frameTitle, pageWidth_ - static_cast<int>(lead.size() + pageText.size())) +
      pageText};
  std::string rule(width, '-');
  const std::string mark = "<" + std::to_string(page_) + "><" + std::to_string(page_) + ">";
  for (int column : dividers_) {
    // Centres the mark on the cut. For page 1 and a start at 81, "<1><1>" covers columns 78 to 83,
    // so each strip shows one "<1>" at the joint. Parts beyond the rule are dropped.
    const int at = column - 1 - static_cast<int>(mark.size()) / 2;
    for (std::size_t i = 0; i < mark.size(); ++i) {
      const int position = at + static_cast<int>(i);
      if (position >= 0 && position < static_cast<int>(rule.size())) rule[static_cast<std::size_t>(position)] = mark[i];
    }
  }
  lines.push_back(rule);
  if (page_ == 1 || isHead > 1) {
    const session::DataSetRecord& dataSet = session::DataSetState::current().record();
    for (int i = 0; i < 3; ++i) {
      const std::string nameLine = catalogue::trimmed(dataSet.text(kFirstNameLine + i));
      lines.push_back("|" + centred(titles_[static_cast<std::size_t>(i)], pageWidth_ - kFrame) + "|" +
                      centred(nameLine, kNameColumn) + "|");
    }
    lines.emplace_back(width, '-');
  }
  return lines;
}

void ReportObject::writePage(const std::vector<const ObjectLine*>& lines) {
  const PrinterTarget target;
  OutputPath& path = OutputPath::current();
  if (path.exporting()) {
    for (const ObjectLine* line : lines) {
      if (line->cells) path.write(*line->cells);
    }
    return;
  }
  if (page_ > 1) path.code(kNewPage);
  // The first strip ends one column before the first start: start 81 means 80 columns.
  path.widthCode(dividers_.empty() ? pageWidth_ : dividers_.front() - 1);
  for (const ObjectLine* line : lines) {
    path.write(dividers_.empty() ? line->text : columns(line->text, 1, dividers_.front()));
    path.code(kNewLine);
  }
  path.flush();
  // Only the first strip goes out now; the others are cut to text here because the page's lines do
  // not outlive printPage().
  for (std::size_t strip = 0; strip < dividers_.size(); ++strip) {
    const int to = strip + 1 < dividers_.size() ? dividers_[strip + 1] : 0;
    std::vector<std::string>& page = strips_[strip].emplace_back();
    for (const ObjectLine* line : lines) page.push_back(columns(line->text, dividers_[strip], to));
  }
}

// The strips after the first, each page of them on a new page.
void ReportObject::writeStrips() {
  const PrinterTarget target;
  OutputPath& path = OutputPath::current();
  // Strip by strip, not page by page: two further strips of a three-page report give six pages,
  // the first three all from the same strip.
  for (std::size_t strip = 0; strip < strips_.size(); ++strip) {
    catalogue::showStatus(pl("Trwa wydruk - przetwarzanie zbiorów roboczych. (") + std::to_string(strip + 1) + ")");
    for (const std::vector<std::string>& page : strips_[strip]) {
      path.code(kNewPage);
      path.widthCode(pageWidthMax_);
      for (const std::string& text : page) {
        path.write(text);
        path.code(kNewLine);
      }
      path.flush();
      if (!recoverRefusedWrite()) {
        goOn = false;
        strips_.clear();
        return;
      }
    }
  }
  strips_.clear();
}

}  // namespace gm::output
