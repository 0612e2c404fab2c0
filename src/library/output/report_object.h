// A report object: a report that gives one line block and lets the object
// do the page work (NPRINT, and with page sums SPRINTSUM). For each item
// the block adds the item's lines; the object collects them, starts a new
// page when the next group of lines does not fit, and builds every page:
//   the heading (unless isHead is 0): "DATA " + date + " " + the module's
//   frame title centred + " Str. " + page, a line of "-" (marked at each
//   strip start), then - on page 1, or on every page with isHead above 1 -
//   the three title lines "|" + title centred + "|" + a name line of the
//   data set centred in 35 + "|" and a line of "-";
//   the page headers, the lines, with page sums the three sum lines, on
//   the last page the report footers, and the page footers at the page
//   end; the last page ends with an empty line and "KONIEC WYDRUKU, DATA "
//   + date + " GODZ:" + time + "  WYKONAŁ: " + the user's name.
// Every page is exactly the page length of the current printer record.
//
// Pages leave through the output path, already prepared by the caller (a
// printer, a print file or an export): during an export only the lines
// given as column lines are handed over, as cells. A report wider than the
// printer's widest line is printed in vertical strips (asked, or at the
// strip starts the report gave): the first strip with every page, each
// further strip after the last page, each of its pages on a new page.
//
// Esc asks name + ". Wciśnięto klawisz ESC.;Przerwać wydruk ?"; without
// automatic paper feed each page asks for paper. A write the device
// refuses is met at the page that made it and put to the user
// (print_fault.h). A stop ends the report: pages already printed stay.
//
// The session's thread, with the console current for the questions.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "library/output/column_layout.h"
#include "library/output/escape_watch.h"
#include "library/output/page_sums.h"

namespace gm::output {

// A line of the report: its text, its cells when it is a column line (the
// only lines an export receives), and its amounts for the page sums (one
// per sum column, in the order of the page sums).
struct ObjectLine {
  std::string text;
  std::optional<FormattedLine> cells;
  std::vector<double> amounts;
};

class ReportObject {
 public:
  // Called with the object and the item to lay out; with no item in the
  // closing pass (beforeLastPage() true), where it may add totals.
  using LineBlock = std::function<void(ReportObject&, std::optional<std::size_t> item)>;

  explicit ReportObject(LineBlock block);

  // --- What the report sets ---
  std::string name;         // NAME: in messages and as the printer document's name
  int isHead = 1;           // ISHEAD: 0 no heading; 1 heading, titles on page 1; 2 titles on every page
  int isEmpty = 1;          // ISEMPTY: no item: 0 nothing; 1 the empty report; above 127 also "Brak danych do wydruku."
  bool divideBlock = false; // DIVIDEBLOCK: a group longer than a page goes on over pages (else it is cut)
  bool goOn = true;         // CONTINUE: false stops the report

  // ADDLINE: a line of the current item.
  void addLine(std::string text);
  void addLine(const FormattedLine& line, std::vector<double> amounts = {});
  // RHEADER: title line n (1 to 3; another n means 1).
  void setTitle(int n, std::string text);
  void addPageHeader(std::string text);  // ADDPHEADER
  void addPageFooter(std::string text);  // ADDPFOOTER
  void addReportFooter(std::string text);  // ADDRFOOTER
  void clearPageHeaders() { pageHeaders_.clear(); }
  void clearPageFooters() { pageFooters_.clear(); }
  void pageBefore() { pageBefore_ = true; }  // a new page before the current item's lines
  void pageAfter() { pageAfter_ = true; }    // a new page after them
  void stayOn() { stayOn_ = true; }          // the same item comes again
  // RESERVE: lines kept free at each page end (0 <= lines < page length).
  void reserve(int lines);
  // ADDDIVIDER: a strip starts at the column (1-based; only beyond the last one).
  void addDivider(int column);
  void clearDividers() { dividers_.clear(); }
  // ISPAGESUM: every page ends with the three sum lines.
  void usePageSums(PageSums sums);

  // AREXECUTE: the items first .. first + count - 1 of `size` (count cut to
  // the end). False when the report was stopped.
  bool execute(std::size_t size, std::size_t first = 0, std::optional<std::size_t> count = std::nullopt);
  // DBEXECUTE: the records of the current work area, each item being the
  // record number - with a key and an order in force, from a soft seek of
  // the key while the order's key begins with it, else from the first
  // record to the end; a record the condition refuses is passed over. The
  // area, its order and its record are as they were afterwards. False when
  // the report was stopped.
  bool executeArea(const std::string& key = {}, const std::function<bool()>& condition = {});

  // --- What the report reads ---
  int pageLeft() const;  // lines still free on the page
  long count() const { return count_; }        // items laid out so far
  long recCount() const { return recCount_; }  // items of the finished report
  int page() const { return page_; }
  int line() const { return static_cast<int>(pageLines_.size()) + 1; }
  bool lastPage() const { return lastPage_; }
  bool beforeLastPage() const { return beforeLastPage_; }
  int pageLength() const { return pageLength_; }
  int pageWidth() const { return pageWidth_; }
  int pageWidthMax() const { return pageWidthMax_; }
  const std::vector<int>& dividers() const { return dividers_; }

 private:
  // The items one by one: `current` gives the item in hand (none at the
  // end), `wanted` whether it is laid out, `next` moves on.
  struct Items {
    std::function<std::optional<std::size_t>()> current;
    std::function<bool()> wanted;
    std::function<void()> next;
  };
  bool run(const Items& items);
  void prologue();
  void epilogue();
  void collect(std::optional<std::size_t> item);
  bool goingOn();
  void breakPage();
  void printPage(std::vector<ObjectLine> body);
  void fixWidth(const std::vector<ObjectLine>& body);
  std::vector<std::string> heading() const;
  int headingLines() const;
  void writePage(const std::vector<const ObjectLine*>& lines);
  void writeStrips();

  LineBlock block_;
  EscapeWatch escape_;
  std::array<std::string, 3> titles_{};
  std::vector<std::string> pageHeaders_, pageFooters_, reportFooters_, footerCopy_;
  std::vector<ObjectLine> pending_, pageLines_;
  std::optional<PageSums> sums_;
  std::vector<int> dividers_;
  // Pages of the strips after the first, printed after the last page.
  std::vector<std::vector<std::vector<std::string>>> strips_;
  long count_ = 0, recCount_ = 0;
  int page_ = 1, reserve_ = 0;
  int pageLength_ = 66, pageWidth_ = 0, pageWidthMax_ = 80;
  bool autoFeed_ = true;
  bool lastPage_ = false, beforeLastPage_ = false;
  bool pageBefore_ = false, pageAfter_ = false, stayOn_ = false;
};

}  // namespace gm::output
