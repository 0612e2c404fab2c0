/*
 * Turns a product card into the fixed list of texts a label form reads, and splits labels into
 * full pages. productLabel fills its elements by position, so the indexes here, counted from 0,
 * must agree with the forms, which count from 1.
 */
#include "warehouse/cards/label_layout.h"

#include "library/catalogue/text_utilities.h"
#include "platform/xbase/picture.h"
#include "warehouse/cards/card_display_rules.h"

namespace gm::cards {
namespace {

std::string formatted(double amount, std::string_view picture) {
  return xbase::transform(xbase::Value(amount), picture).value_or("");
}

}  // namespace

Label productLabel(const LabelProduct& p, double vatRate, std::string_view barcode, const LabelSettings& settings) {
  using catalogue::trimmed;
  Label label = {trimmed(p.index), p.name.substr(0, 40), p.secondName.substr(0, 40), p.pkwiu, p.unit, p.kind,
                 p.unit2, formatted(p.factor2, "9999.9999"), p.unit3, formatted(p.factor3, "9999.9999")};
  // The ten texts above fill indexes 0 to 9; this adds empty ones up to 23, so the assignments
  // below stay in range.
  label.resize(kLabelElements);
  const auto price = [&](double amount) { return settings.pricesHidden ? std::string() : formatted(amount, settings.pricePicture); };
  for (std::size_t i = 0; i < p.prices.size(); ++i) {
    label[10 + i] = price(p.prices[i]);
    // Stored gross prices are turned into net and stored net prices into gross.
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

std::vector<std::vector<Label>> labelPages(const std::vector<Label>& labels, int perPage, const Label& blank) {
  std::vector<std::vector<Label>> pages;
  if (perPage <= 0) return pages;
  for (const Label& label : labels) {
    if (pages.empty() || static_cast<int>(pages.back().size()) == perPage) pages.emplace_back();
    pages.back().push_back(label);
  }
  // Seven labels at three per page give pages of 3, 3 and 1, the last filled with two blanks. No
  // labels give no pages, not a blank one.
  if (!pages.empty())
    while (static_cast<int>(pages.back().size()) < perPage) pages.back().push_back(blank);
  return pages;
}

}  // namespace gm::cards
