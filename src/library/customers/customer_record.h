// The customer record of "KLIENCI.DBF" (catalogue table 33, alias KL) as
// the customer card reads and writes it, through a field map
// (library/catalogue/record_map.h). Text members keep their fields'
// padding. The memo OPIS is edited apart (customer_memo.h).
//
// Also the numbers and orders of the customer tables the register uses.
// Plain data.
#pragma once

#include <string>

#include "platform/xbase/date.h"

namespace gm::customers {

inline constexpr int kCustomersTable = 33;
inline constexpr int kConversationsTable = 34;
inline constexpr int kHistoryTable = 35;
inline constexpr int kCreditLimitsTable = 29;
inline constexpr int kContactPersonsTable = 17;
inline constexpr int kCustomerKindsTable = 63;
inline constexpr int kBranchesTable = 50;
inline constexpr int kCountriesTable = 225;
inline constexpr int kPostalCodesTable = 244;
inline constexpr int kCurrenciesTable = 15;
inline constexpr int kSettlementDocumentsTable = 65;

// Orders of table KL (1-based, as the descriptor lists its indexes).
namespace order {
inline constexpr int Symbol = 1, Town = 2, Suppliers = 3, Receivers = 4, Kind = 5, TaxDigits = 6, Account = 7,
                     Settlements = 8, HeadOffice = 9, Team = 10, BankDigits = 11;
}

struct Customer {
  std::string symbol, branch, name1, name2, name3, postalCode, town, voivodeship, street, phones, email, fax;
  std::string invoicing;  // BEZFAK: "F" no invoices, "R" the second mode, blank the normal case
  std::string bank, regon, nip, pesel, account, remarks, kind;
  bool supplier = false, receiver = false;
  double complaints = 0;
  std::string district, commune, web;
  bool declaration = false;
  xbase::Date declarationFrom, declarationTo;
  bool pfron = false;
  xbase::Date pfronFrom, pfronTo;
  bool sheltered = false;
  std::string bankAccount;
  bool settlements = false;
  std::string headOffice, deliveryPostalCode, deliveryTown, deliveryStreet, team, country, notes, countryCode;
  bool consent = false;
  xbase::Date entered;
  std::string enteredBy;
  bool pricesOnIssues = false;
  std::string currency, iln, mark, priceBasis, exportMark;
  xbase::Date consentDate;
  std::string identityDocument;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.symbol), f("BRANZA", r.branch), f("NAZWA1", r.name1), f("NAZWA2", r.name2), f("NAZWA3", r.name3);
    f("KOD_POCZ", r.postalCode), f("MIASTO", r.town), f("WOJEW", r.voivodeship), f("ULICA", r.street);
    f("TELEFON", r.phones), f("TELEX", r.email), f("TFAX", r.fax), f("BEZFAK", r.invoicing), f("KONTO", r.bank);
    f("REGON", r.regon), f("NIP", r.nip), f("PESEL", r.pesel), f("NUMER_K", r.account), f("UWAGI", r.remarks);
    f("KLRODZAJ", r.kind), f("DOSTAWCA", r.supplier), f("ILREKL", r.complaints), f("ODBIORCA", r.receiver);
    f("POWIAT", r.district), f("GMINA", r.commune), f("WWW", r.web), f("OSWODB", r.declaration);
    f("OSWDATA", r.declarationFrom), f("OSWDATADO", r.declarationTo), f("PFRON", r.pfron), f("PFRDATA", r.pfronFrom);
    f("PFRDATADO", r.pfronTo), f("PCHRON", r.sheltered), f("NRRACHBANK", r.bankAccount);
    f("DOROZRACH", r.settlements), f("CENTRALA", r.headOffice), f("AW_KODPOCZ", r.deliveryPostalCode);
    f("AW_MIASTO", r.deliveryTown), f("AW_ULICA", r.deliveryStreet), f("TEAM", r.team), f("KRAJ", r.country);
    f("UWAGI_SK", r.notes), f("UE_KRAJ", r.countryCode), f("ZGODA", r.consent), f("DATAPOCZ", r.entered);
    f("NR_UZYTK1", r.enteredBy), f("CENANAWZ", r.pricesOnIssues), f("WALUTA", r.currency), f("ILN", r.iln);
    f("DOD", r.mark), f("CENAPOD", r.priceBasis), f("EXPORT", r.exportMark), f("DATZGO", r.consentDate);
    f("NRDOWOS", r.identityDocument);
  }
};

}  // namespace gm::customers
