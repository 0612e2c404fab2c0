#include "warehouse/cards/label_layout.h"

#include "library/catalogue/text_utilities.h"
#include "platform/xbase/picture.h"
#include "warehouse/cards/card_display_rules.h"

namespace gm::cards {
namespace {

constexpr int kLabelsPerRow = 2;
constexpr const char* kLabelGap = "     ";

std::string formatted(double amount, std::string_view picture) {
  return xbase::transform(xbase::Value(amount), picture).value_or("");
}

std::string element(const Label& label, int number) { return label[static_cast<std::size_t>(number - 1)]; }

// The six lines of one label, each cut or padded to the label's width.
std::vector<std::string> labelLines(const Label& l) {
  using catalogue::rightTrimmed;
  using catalogue::trimmed;
  const std::vector<std::string> lines = {
      rightTrimmed(element(l, 1)) + "  " + trimmed(element(l, 5)),
      element(l, 2),
      element(l, 3),
      trimmed(element(l, 16)),
      trimmed(element(l, 14)).empty() ? std::string() : trimmed(element(l, 14)) + " / " + trimmed(element(l, 20)),
      trimmed(element(l, 24)).empty() ? std::string() : trimmed(element(l, 23)) + " " + trimmed(element(l, 24))};
  std::vector<std::string> out;
  for (const std::string& line : lines) out.push_back(catalogue::padded(line, kLabelWidth));
  return out;
}

}  // namespace

Label productLabel(const LabelProduct& p, double vatRate, std::string_view barcode, const LabelSettings& settings) {
  using catalogue::trimmed;
  Label label = {trimmed(p.index), p.name.substr(0, 40), p.secondName.substr(0, 40), p.pkwiu, p.unit, p.kind,
                 p.unit2, formatted(p.factor2, "9999.9999"), p.unit3, formatted(p.factor3, "9999.9999")};
  label.resize(kLabelElements);
  const auto price = [&](double amount) { return settings.pricesHidden ? std::string() : formatted(amount, settings.pricePicture); };
  for (std::size_t i = 0; i < p.prices.size(); ++i) {
    label[10 + i] = price(p.prices[i]);
    const double other = settings.grossLevels[i] ? netPrice(p.prices[i], vatRate) : grossPrice(p.prices[i], vatRate);
    label[16 + i] = price(other);
  }
  label[15] = std::string(barcode);
  label[21] = formatted(vatRate, "99");
  label[22] = price(p.referencePrice);
  label[23] = p.referenceUnit;
  return label;
}

Label blankLabel() { return Label(kLabelElements, std::string(kLabelWidth, ' ')); }

std::vector<std::vector<Label>> labelPages(const std::vector<Label>& labels, int perPage) {
  std::vector<std::vector<Label>> pages;
  if (perPage <= 0) return pages;
  for (const Label& label : labels) {
    if (pages.empty() || static_cast<int>(pages.back().size()) == perPage) pages.emplace_back();
    pages.back().push_back(label);
  }
  if (!pages.empty())
    while (static_cast<int>(pages.back().size()) < perPage) pages.back().push_back(blankLabel());
  return pages;
}

std::vector<std::string> labelPageLines(const std::vector<Label>& page) {
  std::vector<std::string> out;
  for (std::size_t first = 0; first < page.size(); first += kLabelsPerRow) {
    std::vector<std::string> rows = labelLines(page[first]);
    for (std::size_t next = first + 1; next < first + kLabelsPerRow && next < page.size(); ++next) {
      const std::vector<std::string> right = labelLines(page[next]);
      for (std::size_t i = 0; i < rows.size(); ++i) rows[i] += kLabelGap + right[i];
    }
    for (std::string& row : rows) out.push_back(catalogue::rightTrimmed(row));
    out.emplace_back();
  }
  return out;
}

}  // namespace gm::cards
