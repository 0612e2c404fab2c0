// The service module's orders (SERWIS.dbf, alias SV) and order
// parts lists (SPECYF.dbf, alias SVP) in the directory MEMPSERWIS, used
// in place: opened shared, with their indexes on ROK + KODZL kept up to
// date by every write, their structure left as the service module made it.
// Only the fields named here are read or written; the parts list's
// index and name are held in Windows-1250.
//
// Each table is opened for the scope in a work area of its own and closed
// again when the scope opened it. One thread.
#pragma once

#include <string>

#include "platform/table/table.h"

namespace gm::documents {

inline constexpr int kServiceOrdersArea = 510, kServicePartsArea = 511;

struct ServiceOrder {
  std::string year, code, registration, customer, invoice, blocked;  // ROK, KODZL, ISAM, KLIENT, FAKTURA, BLOK

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("ROK", r.year), f("KODZL", r.code), f("ISAM", r.registration), f("KLIENT", r.customer),
        f("FAKTURA", r.invoice), f("BLOK", r.blocked);
  }
};

struct PartLine {
  std::string code, year, lineType, partType;     // KODZL, ROK, TYPS, TYPP
  std::string index, name;                        // KODUS, NAZUS (Windows-1250)
  double quantity = 0;                            // CZAS
  double grossSalePrice = 0, grossPrice = 0, netPrice = 0, netSalePrice = 0;  // CENA, CENB, CENBN, CENN
  std::string vat, delivery, productCode, unit, user;  // VAT, DOSTAWA, SWW, MIARA, KMAG
  double discount = 0;                            // RABAT

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KODZL", r.code), f("ROK", r.year), f("TYPS", r.lineType), f("TYPP", r.partType), f("KODUS", r.index),
        f("NAZUS", r.name), f("CZAS", r.quantity), f("CENA", r.grossSalePrice), f("CENB", r.grossPrice),
        f("CENBN", r.netPrice), f("CENN", r.netSalePrice), f("VAT", r.vat), f("DOSTAWA", r.delivery),
        f("SWW", r.productCode), f("MIARA", r.unit), f("KMAG", r.user), f("RABAT", r.discount);
  }
};

// A service table open for a scope; `create` makes a missing table (for
// the tests' fixtures only - the service module owns them).
class ServiceTable {
 public:
  enum class Which { Orders, Parts };
  explicit ServiceTable(Which which, bool create = false);
  ~ServiceTable();
  ServiceTable(const ServiceTable&) = delete;
  ServiceTable& operator=(const ServiceTable&) = delete;

  table::Table* get() const { return table_; }
  explicit operator bool() const { return table_ != nullptr; }
  table::Table& operator*() const { return *table_; }

 private:
  int area_;
  table::Table* table_ = nullptr;
  bool openedHere_ = false;
};

// A text of the parts list (Windows-1250) as this system holds it
// (PL852), and back.
std::string fromServiceText(std::string_view text);
std::string toServiceText(std::string_view text);

}  // namespace gm::documents
