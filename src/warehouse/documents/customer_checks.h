// What the document forms need of the suite's customers: a contractor by
// its code (customer table, catalogue 33), the supplier and receiver marks,
// the credit limit of a customer (limits, catalogue 29, less the unpaid
// parts of its unsettled payment documents, catalogue 65) and whether it
// has unsettled documents at all, and the address lines shown beside a
// document (SZUKAJKH).
//
// Each table is opened for the call unless it is open (TableUse) and given
// back as it was; a table that cannot be opened counts as holding nothing
// (the limits and payment documents of a settlements' module the
// installation lacks are passed over without a message).
// Codes are sought as values. One thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gm::documents {

inline constexpr int kCustomersTable = 33;
inline constexpr int kCreditLimitsTable = 29;
inline constexpr int kPaymentDocumentsTable = 65;

struct Customer {
  std::string code;                  // KLIENT
  std::string name1, name2, name3;   // NAZWA1 .. NAZWA3
  std::string postalCode, town, street;  // KOD_POCZ, MIASTO, ULICA
  bool supplier = false, receiver = false;  // DOSTAWCA, ODBIORCA
  std::string blocked;               // BEZFAK: "F" no WZ for this customer
  std::string email;                 // TELEX
  std::string phone, fax;            // TELEFON, TFAX
  std::string nip, regon, pesel;     // NIP, REGON, PESEL
  std::string deliveryPostalCode, deliveryTown, deliveryStreet;  // AW_KODPOCZ, AW_MIASTO, AW_ULICA
  std::string shopNotes;             // UWAGI_SK
  bool pricesOnIssues = true;        // CENANAWZ

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.code);
    f("NAZWA1", r.name1);
    f("NAZWA2", r.name2);
    f("NAZWA3", r.name3);
    f("KOD_POCZ", r.postalCode);
    f("MIASTO", r.town);
    f("ULICA", r.street);
    f("DOSTAWCA", r.supplier);
    f("ODBIORCA", r.receiver);
    f("BEZFAK", r.blocked);
    f("TELEX", r.email);
    f("TELEFON", r.phone);
    f("TFAX", r.fax);
    f("NIP", r.nip);
    f("REGON", r.regon);
    f("PESEL", r.pesel);
    f("AW_KODPOCZ", r.deliveryPostalCode);
    f("AW_MIASTO", r.deliveryTown);
    f("AW_ULICA", r.deliveryStreet);
    f("UWAGI_SK", r.shopNotes);
    f("CENANAWZ", r.pricesOnIssues);
  }
};

// Which customers a search sees: all, or (by the customer table's
// conditional orders) only suppliers or only receivers.
enum class CustomerList { All, Suppliers, Receivers };

// The width of customer codes in documents (DL_KH, 15 when unset).
std::size_t customerCodeWidth();

// The customer whose code is the first `codeWidth` characters of `code`,
// among the customers of the list.
std::optional<Customer> findCustomer(std::string_view code, std::size_t codeWidth,
                                     CustomerList list = CustomerList::All);
// Marks the customer of that code as a supplier or receiver; false when it
// could not be locked or is missing.
bool markCustomer(std::string_view code, bool asSupplier);

// The credit left to the customer after `amount`: the limits of its
// records less the unpaid parts of its unsettled documents when the limits
// add up to more than 0.
double creditLeft(std::string_view customer, double amount);
// The part of the rule on numbers: limits, unpaid parts, the amount.
double creditLeft(double limits, const std::vector<double>& unpaid, double amount);
bool hasUnsettledDocuments(std::string_view customer);

// The lines shown for a contractor: two name lines cut to 35, the postal
// code and town (cut so that both fit 34), the street cut to 35; blank for
// an unknown code.
struct AddressLines {
  std::string name1, name2, town, street;
};
AddressLines addressLines(const std::optional<Customer>& customer);

}  // namespace gm::documents
