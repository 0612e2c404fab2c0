/*
 * Turns the conditions set on a report into lines of text. describeFilter takes the conditions in
 * a fixed order and adds a labelled piece for those that are set to a Description, which strings
 * them into a pending line. Before many of the pieces it calls breakAbove with the longest that
 * line may be without being closed first, so lines break only between pieces. finish closes the
 * last line and, except for report 41, puts a rule of dashes below.
 */
#include "warehouse/reports/filter_description.h"

#include "platform/codepage/unicode.h"
#include "platform/xbase/context.h"
#include "platform/xbase/date.h"
#include "warehouse/cards/warehouse_code.h"

namespace gm::reports {

namespace {

using text_rule::trimmed;

std::string dateText(xbase::Date date) { return xbase::formatDate(date, xbase::context().settings.dateFormat); }

// The pieces of a range: equal, from [to], or upper bound only.
std::string rangePiece(const std::string& from, const std::string& to, const std::string& equalLabel,
                       const std::string& fromLabel, const std::string& toOnlyLabel) {
  // An open range gives an empty piece, so the result can be added unasked. From 5 to 9 the
  // document number reads "Nr dok od 5 do 9; ", from 5 to 5 "Nr dok=5; ".
  if (from.empty() && to.empty()) return {};
  if (!from.empty() && from == to) return equalLabel + from + "; ";
  if (!from.empty()) return fromLabel + from + (to.empty() ? "" : " do " + to) + "; ";
  return toOnlyLabel + to + "; ";
}

class Description {
 public:
  explicit Description(int width) : width_(width) {}

  // Writes the text as a line first when it is longer than the limit.
  void breakAbove(int limit) {
    // Compared as signed numbers: callers subtract from the width, and a limit below zero taken as
    // unsigned would be huge and never break the line.
    if (static_cast<int>(text_.size()) > limit) flush();
  }
  void add(const std::string& piece) { text_ += piece; }
  void flush() {
    // A limit below zero lets even an empty line through to here, which would otherwise come out
    // blank.
    if (text_.empty()) return;
    lines_.push_back(text_);
    text_.clear();
  }
  std::vector<std::string> finish(bool rule) {
    flush();
    if (rule && !lines_.empty()) lines_.push_back(std::string(static_cast<std::size_t>(width_), '-'));
    // Moves the member out, so finish must be the last call on the object.
    return std::move(lines_);
  }

 private:
  int width_;
  std::string text_;
  std::vector<std::string> lines_;
};

// Code page 852 has one byte per letter, so the sizes that breakAbove compares count printed
// characters.
std::string pl(const char* text) { return codepage::pl852(text); }

}  // namespace

std::vector<std::string> describeFilter(const ReportFilter& f, const DescriptionContext& c, int width) {
  Description d(width);
  d.add("Waluta:" + c.currencyName + " ");
  const std::string from = trimmed(cards::warehouseLimit(f.warehouse.from));
  const std::string to = trimmed(cards::warehouseLimit(f.warehouse.to));
  if (!from.empty() && from == to) {
    d.add(" Magazyn=" + from + " ");
  } else if (!from.empty()) {
    d.add(" Magazyn od " + from + (to.empty() ? "" : " do " + to) + "; ");
  } else if (!to.empty()) {
    d.add(" Magazyn do" + to + "; ");
  }
  if (!trimmed(f.counterWarehouse).empty()) d.add(" Mag.przec." + trimmed(f.counterWarehouse) + "; ");
  d.breakAbove(width);
  if (!trimmed(f.kind).empty()) {
    // For these kinds the sign is left out of the text even when the filter sets one.
    static const std::string kOwnSign = "PZ WZ ZW RW WD PW";
    const bool signSet = !trimmed(f.sign).empty();
    d.add(" Rodzaj dokumentu=" + c.kindSymbol +
          (signSet ? (kOwnSign.find(f.kind) != std::string::npos ? "; " : f.sign + "; ") : ""));
  }
  d.breakAbove(width - 14);
  d.add(rangePiece(trimmed(f.number.from), trimmed(f.number.to), "Nr dok=", "Nr dok od ", " Nr dok do "));
  d.breakAbove(width - 28);
  // An empty date becomes an empty string without being formatted, so rangePiece sees that end as
  // open.
  const auto dates = [](const DateRange& r) {
    return std::pair{r.from.empty() ? std::string() : dateText(r.from), r.to.empty() ? std::string() : dateText(r.to)};
  };
  const auto [dateFrom, dateTo] = dates(f.date);
  d.add(rangePiece(dateFrom, dateTo, "Data=", "Data od ", "Data do "));
  const auto [validFrom, validTo] = dates(f.validUntil);
  d.add(rangePiece(validFrom, validTo, "Dat.w.=", "Dat.w.od ", "Dat.w.do "));
  // Leaves room for two indexes of full width and their labels: with width 80 and indexes of 15, a
  // line longer than 31 is closed first. The check runs even when no index is set.
  d.breakAbove(width - 19 - 2 * c.indexWidth);
  d.add(rangePiece(trimmed(f.index.from), trimmed(f.index.to), " Indeks=", " Indeks od ", " Indeks do "));
  if (!trimmed(f.indexContains).empty()) d.add(" Indeks zawiera:" + trimmed(f.indexContains) + "; ");
  d.breakAbove(width - 17);
  if (!trimmed(f.operationKind).empty()) d.add(" Rodzaj oper.=" + trimmed(f.operationKind) + "; ");
  d.breakAbove(width - 15 - static_cast<int>(trimmed(f.remarksContain).size()));
  if (!trimmed(f.remarksContain).empty()) d.add(" Uwaga zawiera " + trimmed(f.remarksContain) + "; ");
  d.breakAbove(width - 13 - static_cast<int>(trimmed(f.counterAccount).size()));
  if (!trimmed(f.counterAccount).empty()) d.add(" Konto przec=" + trimmed(f.counterAccount) + "; ");
  if (!trimmed(f.classFourAccount).empty()) d.add(" Konto4=" + trimmed(f.classFourAccount) + "; ");
  d.breakAbove(width - 12 - static_cast<int>(trimmed(f.contractor.from).size()));
  if (!f.contractor.empty()) {
    d.add(" Kontrahent" + (trimmed(f.contractor.from).empty() ? "" : " od:" + trimmed(f.contractor.from)) +
          (trimmed(f.contractor.to).empty() ? "" : " do:" + trimmed(f.contractor.to)) + "; ");
  }
  if (!trimmed(f.contractorContains).empty()) d.add(" Kontr.zawiera:" + trimmed(f.contractorContains) + "; ");
  if (!trimmed(f.contractorStarts).empty()) d.add(" Pocz.Kontr.:" + trimmed(f.contractorStarts) + "; ");
  if (!trimmed(c.team).empty()) d.add(pl(" Zespół:") + trimmed(c.team) + "; ");
  d.breakAbove(width - 21);
  if (!trimmed(f.receiver.from).empty()) d.add(" Odbiorca>=" + trimmed(f.receiver.from));
  if (!trimmed(f.receiver.to).empty()) d.add(" Odbiorca<=" + trimmed(f.receiver.to));
  if (!trimmed(f.receiverContains).empty()) d.add(" Odbiorca zawiera:" + trimmed(f.receiverContains));
  if (!trimmed(f.postedMonth).empty()) d.add(" Mies.magazynowy=" + trimmed(f.postedMonth) + "; ");
  // From here the limits lie above the width. With width 80, a pending line of 100 characters
  // stays open here (limit 109) and is closed at the next check (limit 95).
  d.breakAbove(width + 29);
  if (!trimmed(f.saleKind).empty()) d.add(pl(" Rodzaj Zakupu/Sprzedaży:") + trimmed(f.saleKind));
  d.breakAbove(width + 15);
  if (c.report.starts_with("5")) d.add(c.sellingPrice ? pl(" Cena:Sprzedaży") : " Cena:Zakupu   ");
  d.breakAbove(width + 15);
  if (!trimmed(f.entryUnit).empty()) d.add(" Jedn=" + trimmed(f.entryUnit));
  d.breakAbove(width + 15);
  if (!trimmed(f.invoice.from).empty()) d.add("Nr fakt. od:" + trimmed(f.invoice.from));
  // The upper end brings its own label only when there is no lower one: "Nr fakt. od:3 do:7", but
  // "Nr fakt. do:7".
  if (!trimmed(f.invoice.to).empty())
    d.add((trimmed(f.invoice.from).empty() ? "Nr fakt." : "") + std::string(" do:") + trimmed(f.invoice.to));
  d.breakAbove(width + 15);
  if (!trimmed(f.workOrder.from).empty()) d.add("Nr zlec od:" + trimmed(f.workOrder.from));
  if (!trimmed(f.workOrder.to).empty())
    d.add((trimmed(f.workOrder.from).empty() ? "Nr zlec" : "") + std::string(" do:") + trimmed(f.workOrder.to));
  if (!trimmed(c.town).empty()) d.add("Miasto klienta:" + trimmed(c.town));
  return d.finish(c.report != "41");
}

}  // namespace gm::reports
