// DOKOPAK: the packaging document of a working document - for each of its
// positions the packages its quantity fills (a product's package OPAK
// holding IL_OPAK units), climbing from package to collective package
// while the package has a package of its own, written as a new working
// document of the packaging warehouse (MAGOP) of the document's warehouse.
//
// The header, its positions and the reservations they make are written as
// one unit of work; a position is marked as reserving only when its stock
// card was raised. The number is drawn only once there is something to
// write, and given back when the write fails.
//
// Acts on the register's document and the current context's tables; the
// dialogs need the console. One thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "warehouse/documents/document_records.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// Full packages, the remainder, and the packages counted (the full ones,
// one more for a remainder above the quantity rounding; 0 without a full
// package).
struct PackageCount {
  double full = 0, remainder = 0, count = 0;
};
PackageCount packageCount(double quantity, double perPackage, int quantityDecimals);

// What the packaging reads of a product card.
struct PackagedProduct {
  std::string index, name, unit, materialAccount, package;  // SWW, NAZWA, JEDNMIARY, KONTOMAT, OPAK
  double perPackage = 0;                                     // IL_OPAK

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index), f("NAZWA", r.name), f("JEDNMIARY", r.unit), f("KONTOMAT", r.materialAccount),
        f("OPAK", r.package), f("IL_OPAK", r.perPackage);
  }
};

// One level of packages of a source position.
struct PackageLevel {
  PackagedProduct packed;   // what the packages hold
  PackagedProduct package;
  double quantity = 0;      // of the packed product at this level
  PackageCount counted;
  bool collective = false;  // above the first level
};

using ProductLookup = std::function<std::optional<PackagedProduct>(const std::string& index)>;
// The count taken for a level that has full packages (0: the level does not count).
using LevelConfirmation = std::function<double(const PackageLevel& level)>;

// The packages of a position, as (package level, count taken) for each
// level that counts, climbing while the current product has a package.
std::vector<std::pair<PackageLevel, double>> packageLevels(const std::string& index, double quantity,
                                                           int quantityDecimals, const ProductLookup& products,
                                                           const LevelConfirmation& confirm);

// The packaging document written: its header (the key without a number)
// and positions, numbered from the counter of its unit, warehouse, kind and
// sign, together with the reservations its issue positions make where
// their cards are there to raise. The key written; none (the number given
// back) when nothing could be written.
std::optional<DocumentKey> writePackagingDocument(DocumentHeader header, std::vector<DocumentPosition> positions);

// DOKOPAK.
void registerPackagingDocument(xbase::FunctionTable& table);

}  // namespace gm::documents
