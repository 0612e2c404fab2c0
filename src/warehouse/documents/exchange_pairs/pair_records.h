// The records of an external document: the header file "<name>.NAG" (one
// record) and the positions file "<name>.POZ" (one record per position),
// their field lists as they are created, and the check of a pair's name.
// Texts are kept as stored, padded to their field's width.
//
// Pure data and functions; safe from any thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/table/dbf_structure.h"
#include "platform/xbase/date.h"

namespace gm::documents {

struct ExternalHeader {
  std::string contractor;  // DOSTAWCA
  xbase::Date date;        // DATADOK
  std::string kind, sign, operation, number;  // RODZDOK, PRZYROZ, OPERACJA, NRDOK
  std::string name1, name2, name3;            // NAZWA1 .. NAZWA3
  std::string postalCode, town, street;       // KOD_POCZ, MIASTO, ULICA
  std::string phone, email, fax;              // TELEFON, TELEX, FAX
  std::string nip, regon, pesel;              // NIP, REGON, PESEL
  std::string receiver, receiverNip;          // ODBIORCA, NIP_ODB
  double value = 0, vat = 0;                  // WART_DOK, VAT_DOK
  std::string remarks, workOrder;             // UWAGI, NRZLEC
  std::string marker;                         // ZNACZNIK: "1" once imported

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("DOSTAWCA", r.contractor); f("DATADOK", r.date); f("RODZDOK", r.kind); f("PRZYROZ", r.sign);
    f("OPERACJA", r.operation); f("NRDOK", r.number);
    f("NAZWA1", r.name1); f("NAZWA2", r.name2); f("NAZWA3", r.name3);
    f("KOD_POCZ", r.postalCode); f("MIASTO", r.town); f("ULICA", r.street);
    f("TELEFON", r.phone); f("TELEX", r.email); f("FAX", r.fax);
    f("NIP", r.nip); f("REGON", r.regon); f("PESEL", r.pesel);
    f("ODBIORCA", r.receiver); f("NIP_ODB", r.receiverNip);
    f("WART_DOK", r.value); f("VAT_DOK", r.vat);
    f("UWAGI", r.remarks); f("NRZLEC", r.workOrder); f("ZNACZNIK", r.marker);
  }
};

struct ExternalPosition {
  std::string contractor;  // DOSTAWCA
  xbase::Date date;        // DATADOK
  std::string kind, sign, operation, number, position;  // RODZDOK, PRZYROZ, OPERACJA, NRDOK, POZYCJA
  std::string index;                                    // TOWAR_DO
  double quantity = 0;                                  // ILOSC
  double purchasePrice = 0, salePrice = 0;              // CENAZA, CENASP
  double value = 0, vat = 0;                            // WARTOSC, WART_VAT
  std::string name, secondName, goodsKind;              // NAZWA, NAZWA1, RODZT
  std::string remarks, positionRemarks, shortName;      // UWAGI, UWAGIP, NAZWA_SKR
  std::string pkwiu;                                    // SWW_KU
  xbase::Date useBy;                                    // TWOG
  std::string unit, taxCode;                            // JEDNMIARY, KOD_VAT
  double taxRate = 0;                                   // PR_VAT
  std::string user, barcode, marker, group;             // NR_UZYTK, KODPASKOWY, ZNACZNIK, SIGP

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("DOSTAWCA", r.contractor); f("DATADOK", r.date); f("RODZDOK", r.kind); f("PRZYROZ", r.sign);
    f("OPERACJA", r.operation); f("NRDOK", r.number); f("POZYCJA", r.position); f("TOWAR_DO", r.index);
    f("ILOSC", r.quantity); f("CENAZA", r.purchasePrice); f("CENASP", r.salePrice);
    f("WARTOSC", r.value); f("WART_VAT", r.vat);
    f("NAZWA", r.name); f("NAZWA1", r.secondName); f("RODZT", r.goodsKind);
    f("UWAGI", r.remarks); f("UWAGIP", r.positionRemarks); f("NAZWA_SKR", r.shortName);
    f("SWW_KU", r.pkwiu); f("TWOG", r.useBy); f("JEDNMIARY", r.unit); f("KOD_VAT", r.taxCode);
    f("PR_VAT", r.taxRate); f("NR_UZYTK", r.user); f("KODPASKOWY", r.barcode);
    f("ZNACZNIK", r.marker); f("SIGP", r.group);
  }
};

// The widths the positions file takes from this installation: the product
// name lines and the position remarks.
struct PairWidths {
  int productName = 40;
  int positionRemarks = 20;
};

table::FieldList externalHeaderFields();
table::FieldList externalPositionFields(const PairWidths& widths);

// A pair's name as typed: 1 to 8 letters, digits, "_" or "-", upper-cased;
// empty when the text is no such name (a path, "..", a blank), so a name
// never leads out of its directory.
std::string pairName(std::string_view typed);

// The default name of an export: the part of the document number after its
// first "/" (8 characters, upper case), else "TRANSFER".
std::string defaultPairName(std::string_view documentNumber);

}  // namespace gm::documents
