// Product labels: the 24 texts of one label (the label data that the label
// forms print) built from a product card, its VAT rate and a barcode; and
// labels gathered into pages of a fixed count, the last page completed
// with blank labels.
//
// Elements of a label (1-based): 1 index, 2-3 names, 4 PKWiU, 5 base unit,
// 6 kind of goods, 7-10 second and third units with their factors, 11-15
// the prices of levels 1, 2, 3, 4 and 6, 16 the barcode, 17-21 the same
// prices in the other tax form, 22 the VAT rate, 23 the price per
// reference unit, 24 its unit. Prices are blank when they are hidden from
// the user. Pure functions.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "warehouse/cards/card_records.h"

namespace gm::cards {

inline constexpr int kLabelElements = 24;
inline constexpr int kLabelWidth = 35;

// The product card's fields a label shows.
struct LabelProduct {
  std::string index, name, secondName, pkwiu, unit, kind, unit2, unit3, referenceUnit;
  std::string vatCode;
  double factor2 = 0, factor3 = 0, referencePrice = 0;
  std::array<double, kPriceLevels> prices{};

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index); f("NAZWA", r.name); f("NAZWA1", r.secondName); f("SWW_KU", r.pkwiu);
    f("JEDNMIARY", r.unit); f("RODZT", r.kind); f("JEDNMIARY2", r.unit2); f("PRZEL_JM2", r.factor2);
    f("JEDNMIARY3", r.unit3); f("PRZEL_JM3", r.factor3);
    f("CENAZA", r.prices[0]); f("CENAHB", r.prices[1]); f("CENAH", r.prices[2]); f("CENAD", r.prices[3]);
    f("CENAM", r.prices[4]); f("K_VAT", r.vatCode); f("CENAJP", r.referencePrice); f("SKROTJP", r.referenceUnit);
  }
};

struct LabelSettings {
  std::string pricePicture;                  // MEMGR1
  std::array<bool, kPriceLevels> grossLevels{};  // MKCPOBC n is "T": the stored price holds VAT
  bool pricesHidden = false;
};

using Label = std::vector<std::string>;

Label productLabel(const LabelProduct& product, double vatRate, std::string_view barcode,
                   const LabelSettings& settings);
Label blankLabel();

// The labels in pages of `perPage`, the last completed with `blank`.
std::vector<std::vector<Label>> labelPages(const std::vector<Label>& labels, int perPage,
                                           const Label& blank = blankLabel());

}  // namespace gm::cards
