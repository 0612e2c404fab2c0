// The typed records of the warehouse documents: the document key shared by
// headers and positions of the working, approved and archive sets, the
// header and the position, each naming its fields once for the field maps
// (library/catalogue/record_map.h). Texts are kept as stored, padded to
// their field's width.
//
// A position record carries the fields of both sets: the error letter of
// the working set (BLEDY) and the posting month, approval date, approving
// user and accounting mark of the approved set; a table without one of
// them leaves it blank on reading and ignores it on writing.
#pragma once

#include <string>
#include <string_view>

#include "platform/xbase/date.h"
#include "warehouse/cards/warehouse_code.h"

namespace gm::documents {

// Widths of the key fields: WYR, MAGAZYN, RODZDOK, PRZYROZ, NRDOK, WYR1,
// MAG1 and a position's POZYCJA.
inline constexpr std::size_t kUnitWidth = 1, kWarehouseWidth = cards::kWarehouseCodeWidth, kKindWidth = 2, kSignWidth = 1;
inline constexpr std::size_t kNumberWidth = 10, kPositionWidth = 4;

// Unit, warehouse, kind and sign padded to their widths: how the document
// key, the counters' key and the lookups of a number begin.
std::string kindKey(std::string_view unit, std::string_view warehouse, std::string_view kind, std::string_view sign);

struct DocumentKey {
  std::string unit = "M";
  std::string warehouse;
  std::string kind;
  std::string sign;
  std::string number;
  std::string counterUnit;       // WYR1: of a transfer's other side, blank otherwise
  std::string counterWarehouse;  // MAG1

  // The key as the headers' first order holds it: every part padded to its width.
  std::string text() const;
  friend bool operator==(const DocumentKey&, const DocumentKey&) = default;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("WYR", r.unit);
    f("MAGAZYN", r.warehouse);
    f("RODZDOK", r.kind);
    f("PRZYROZ", r.sign);
    f("NRDOK", r.number);
    f("WYR1", r.counterUnit);
    f("MAG1", r.counterWarehouse);
  }
};

// A position number as POZYCJA holds it: right-aligned in four places.
std::string positionNumber(int position);

struct DocumentHeader {
  DocumentKey key;
  xbase::Date date;  // DATAD
  std::string contractor, receiver;  // OPIS, ODBIORCA
  std::string invoice;               // NRFAKTURY
  double invoiceValue = 0;           // WARTFAKT
  std::string order, workOrder, proForma, remarks;  // NRZAM, NRZLEC, NRPROF, UWAGI
  std::string operationKind, counterAccount, classFourAccount;  // RODZOPN, KONTOPRZEN, KONTO4N
  std::string otherSideNumber;  // NRDOKMM
  bool printed = false;         // DRUK
  double copies = 0;            // DRUKIL
  std::string reportNumber, supplierInvoice, exportMark, procedures;  // NRRAP, NRFAKDOS, APSIONIE, P4JPK
  xbase::Date exported;         // DATEX
  std::string consignment;      // NRPRZEWOZ
  std::string currency;         // WALUTA
  std::string lastUser;
  xbase::Date changed;
  friend bool operator==(const DocumentHeader&, const DocumentHeader&) = default;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    DocumentKey::fields(r.key, f);
    f("DATAD", r.date);
    f("OPIS", r.contractor);
    f("ODBIORCA", r.receiver);
    f("NRFAKTURY", r.invoice);
    f("WARTFAKT", r.invoiceValue);
    f("NRZAM", r.order);
    f("NRZLEC", r.workOrder);
    f("NRPROF", r.proForma);
    f("UWAGI", r.remarks);
    f("RODZOPN", r.operationKind);
    f("KONTOPRZEN", r.counterAccount);
    f("KONTO4N", r.classFourAccount);
    f("NRDOKMM", r.otherSideNumber);
    f("DRUK", r.printed);
    f("DRUKIL", r.copies);
    f("NRRAP", r.reportNumber);
    f("NRFAKDOS", r.supplierInvoice);
    f("APSIONIE", r.exportMark);
    f("P4JPK", r.procedures);
    f("DATEX", r.exported);
    f("NRPRZEWOZ", r.consignment);
    f("WALUTA", r.currency);
    f("LASTUZ", r.lastUser);
    f("DATZMIA", r.changed);
  }
};

struct DocumentPosition {
  DocumentKey key;
  std::string position;  // POZYCJA
  xbase::Date date;      // DATAD, the header's date
  std::string index;     // SWW
  double quantity = 0;   // ILOSC: a negative quantity reverses the sign's direction
  double price = 0;      // CENA: purchase or card price; on PC the old price
  double salePrice = 0;  // CENA1: on PC the new price
  std::string extra;     // DODAT: on PC the new index and an account
  double currencyPrice = 0;  // CENAW
  std::string entryUnit;     // JEDNW
  double unitFactor = 0;     // PRZEL_JM
  std::string barcode;       // KODPASKOWY
  std::string operationKind, counterAccount, classFourAccount, productClassFourAccount;  // RODZOP, KONTOPRZEC, KONTO4, KCKONTO4
  std::string materialAccount, composite, technicalCode;  // KONTOMAT, ZLOZONY, NRTECH
  std::string lot;          // NRKOL
  std::string reserving;    // WSK_REZ: "T" when it holds a reservation
  xbase::Date validUntil;   // WAZNYDO
  std::string serial, batch, location, orderInfo;  // NRSER, PARTIA, LOKALIZ, NOWE1
  double discountPercent = 0, discountAmount = 0;  // UPPOS, UPPOSKW
  std::string remark;       // UWAGIP
  std::string invoice;      // NRFAKTURY
  double weight = 0;        // WAGA
  std::string lastUser;
  xbase::Date changed;
  std::string errorLetter;     // BLEDY (working set)
  std::string postedMonth;     // DATAKS (approved set)
  xbase::Date approved;        // DATA_AKT
  std::string approver;        // NR_UZYTK
  std::string accounted;       // FK
  friend bool operator==(const DocumentPosition&, const DocumentPosition&) = default;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    DocumentKey::fields(r.key, f);
    f("POZYCJA", r.position);
    f("DATAD", r.date);
    f("SWW", r.index);
    f("ILOSC", r.quantity);
    f("CENA", r.price);
    f("CENA1", r.salePrice);
    f("DODAT", r.extra);
    f("CENAW", r.currencyPrice);
    f("JEDNW", r.entryUnit);
    f("PRZEL_JM", r.unitFactor);
    f("KODPASKOWY", r.barcode);
    f("RODZOP", r.operationKind);
    f("KONTOPRZEC", r.counterAccount);
    f("KONTO4", r.classFourAccount);
    f("KCKONTO4", r.productClassFourAccount);
    f("KONTOMAT", r.materialAccount);
    f("ZLOZONY", r.composite);
    f("NRTECH", r.technicalCode);
    f("NRKOL", r.lot);
    f("WSK_REZ", r.reserving);
    f("WAZNYDO", r.validUntil);
    f("NRSER", r.serial);
    f("PARTIA", r.batch);
    f("LOKALIZ", r.location);
    f("NOWE1", r.orderInfo);
    f("UPPOS", r.discountPercent);
    f("UPPOSKW", r.discountAmount);
    f("UWAGIP", r.remark);
    f("NRFAKTURY", r.invoice);
    f("WAGA", r.weight);
    f("LASTUZ", r.lastUser);
    f("DATZMIA", r.changed);
    f("BLEDY", r.errorLetter);
    f("DATAKS", r.postedMonth);
    f("DATA_AKT", r.approved);
    f("NR_UZYTK", r.approver);
    f("FK", r.accounted);
  }
};

}  // namespace gm::documents
