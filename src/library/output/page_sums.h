// Page sums of a printed report: for every sum column the total of the
// current page, the total brought forward from the pages before it, and the
// total carried forward (brought forward plus the page), with the three sum
// lines that close a page - "Obroty strony", "Obroty z przeniesienia",
// "Obroty do przeniesienia" unless the report names them otherwise.
//
// In a sum line every sum column shows its total through its picture
// (right-aligned; a total too wide for the column shows as "*", like every
// amount); the columns before the first sum column are merged into one
// column holding the label, and the columns between and after the sums into
// blank ones, so the line is as wide as the report's lines.
//
// A report's hooks keep one (in their cargo or beside it): the line hook
// adds each record's amounts, and before a page break (see
// needsPageBreak) the hook writes the sum lines and closes the page; the end
// hook writes the last page's sums. Plain value; one report's thread.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "library/output/column_layout.h"

namespace gm::output {

struct SumColumn {
  std::size_t column = 0;  // index in the report's column layout
  std::string picture;
};

class PageSums {
 public:
  static constexpr std::size_t kSumLines = 3;

  PageSums(ColumnLayout layout, std::vector<SumColumn> sums);

  // Adds an amount to the page total of the i-th sum column.
  void add(std::size_t sum, double amount);
  // The page ends: its carried-forward totals are brought forward to the
  // next page, whose totals start at 0.
  void closePage();

  double pageTotal(std::size_t sum) const { return page_[sum]; }
  double broughtForward(std::size_t sum) const { return brought_[sum]; }
  double carriedForward(std::size_t sum) const { return brought_[sum] + page_[sum]; }

  // Labels of the three lines (TEXTSUM).
  std::array<std::string, kSumLines> labels = {"Obroty strony", "Obroty z przeniesienia", "Obroty do przeniesienia"};

  // The page's three sum lines.
  std::array<FormattedLine, kSumLines> lines(char separator = ' ') const;
  // Whether `lines` more lines at `line` leave no room for the sum lines on
  // a page of `pageLength` lines.
  static bool needsPageBreak(int line, int lines, int pageLength) {
    return line + lines + static_cast<int>(kSumLines) - 1 > pageLength;
  }

 private:
  FormattedLine sumLine(const std::string& label, const std::vector<double>& totals, char separator) const;

  ColumnLayout layout_;
  std::vector<SumColumn> sums_;
  std::vector<double> page_;
  std::vector<double> brought_;
};

}  // namespace gm::output
