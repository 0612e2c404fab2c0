/*
 * Keeps two totals per sum column, page and brought forward, and derives the third when needed.
 * Lines must be taken before closePage(): with 100 brought forward and 40 on the page they show
 * 40, 100 and 140, but after closing 0, 140 and 140.
 */
#include "library/output/page_sums.h"

#include <algorithm>

#include "platform/xbase/picture.h"

namespace gm::output {

// The totals are sized from sums_, the member, because the parameter has been moved from; sums_
// must therefore stay declared before them.
PageSums::PageSums(ColumnLayout layout, std::vector<SumColumn> sums)
    : layout_(std::move(layout)), sums_(std::move(sums)), page_(sums_.size(), 0.0), brought_(sums_.size(), 0.0) {}

void PageSums::add(std::size_t sum, double amount) {
  if (sum < page_.size()) page_[sum] += amount;
}

void PageSums::closePage() {
  for (std::size_t i = 0; i < page_.size(); ++i) {
    brought_[i] += page_[i];
    page_[i] = 0.0;
  }
}

std::array<FormattedLine, PageSums::kSumLines> PageSums::lines(char separator) const {
  std::vector<double> carried(page_.size());
  for (std::size_t i = 0; i < page_.size(); ++i) carried[i] = carriedForward(i);
  return {sumLine(labels[0], page_, separator), sumLine(labels[1], brought_, separator),
          sumLine(labels[2], carried, separator)};
}

FormattedLine PageSums::sumLine(const std::string& label, const std::vector<double>& totals, char separator) const {
  FormattedLine line;
  line.separator = separator;
  int merged = -1;  // width of the text column being merged; -1 while none
  bool labelled = false;
  const auto closeMerged = [&] {
    if (merged < 0) return;
    line.cells.push_back(formatCell(xbase::Value(labelled ? std::string() : label), Column{merged, false}, separator));
    labelled = true;
    merged = -1;
  };
  const std::vector<Column>& columns = layout_.columns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // Hidden columns add neither a cell nor a separator, and a sum placed on one is not shown.
    if (columns[i].width <= 0) continue;
    const auto sum = std::find_if(sums_.begin(), sums_.end(), [i](const SumColumn& s) { return s.column == i; });
    if (sum == sums_.end()) {
      // The extra 1 stands for the separator that merging removes: widths 10 and 5 become 16.
      merged = merged < 0 ? columns[i].width : merged + 1 + columns[i].width;
      continue;
    }
    closeMerged();
    // Once a sum has been placed, later merged cells stay blank; if a sum column comes first, the
    // label is not printed.
    labelled = true;
    const double total = totals[static_cast<std::size_t>(sum - sums_.begin())];
    const std::string text = xbase::transform(xbase::Value(total), sum->picture).value_or(std::string());
    line.cells.push_back(formatCell(xbase::Value(text), Column{columns[i].width, true}, separator));
  }
  closeMerged();
  return line;
}

}  // namespace gm::output
