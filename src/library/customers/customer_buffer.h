// The edit buffer of the customer card: an xBase array of 58 slots that the
// register's hooks fill from the record (US_KL), the card form edits
// (GT_KL) and the write hook stores (RP_KL). Callers outside the register
// build one with the prepare hook in add mode and overwrite the slots they
// know (at least the symbol) before they add a customer (RKB_DOP_KL), so
// the slot numbers are an interface:
//
//    1 KLIENT  2 BRANZA  3-5 NAZWA1-3  6 KOD_POCZ  7 MIASTO  8 WOJEW
//    9 ULICA  10 TELEFON  11 TELEX (e-mail)  12 TFAX  13 invoices issued
//   14 KONTO  15 REGON  16 NIP  17 PESEL  18 NUMER_K  19 UWAGI  20 KLRODZAJ
//   22 DOSTAWCA  23 ILREKL  24 ODBIORCA  25 POWIAT  26 GMINA  27 WWW
//   28-30 OSWODB OSWDATA OSWDATADO  31-33 PFRON PFRDATA PFRDATADO
//   34 PCHRON  35 NRRACHBANK  36 DOROZRACH  37 CENTRALA
//   38-40 AW_KODPOCZ AW_MIASTO AW_ULICA  41 TEAM  42 KRAJ  44 second
//   invoicing mode  45 UWAGI_SK  46 UE_KRAJ  47 ZGODA  48 DATAPOCZ
//   49 NR_UZYTK1  50 CENANAWZ  51 WALUTA  52 ILN  53 DOD  54 CENAPOD
//   55 EXPORT  56 DATZGO  57 NRDOWOS
//
// Pure functions over values; one thread.
#pragma once

#include <string_view>

#include "library/customers/customer_record.h"
#include "platform/xbase/value.h"

namespace gm::customers {

enum class Slot {
  Symbol = 1, Branch, Name1, Name2, Name3, PostalCode, Town, Voivodeship, Street, Phones, Email, Fax, Invoices,
  Bank, Regon, Nip, Pesel, Account, Remarks, Kind, Supplier = 22, Complaints, Receiver, District, Commune, Web,
  Declaration, DeclarationFrom, DeclarationTo, Pfron, PfronFrom, PfronTo, Sheltered, BankAccount, Settlements,
  HeadOffice, DeliveryPostalCode, DeliveryTown, DeliveryStreet, Team, Country, SecondMode = 44, Notes, CountryCode,
  Consent, Entered, EnteredBy, PricesOnIssues, Currency, Iln, Mark, PriceBasis, Export, ConsentDate,
  IdentityDocument
};

inline constexpr std::size_t kBufferSlots = 58;

// The customer table's field a slot holds ("" for the two invoicing slots).
std::string_view fieldOfSlot(Slot which);

// A slot of a buffer; a value that is not an array of 58 slots is made one
// first (buffer given by a caller with fewer slots keeps them).
xbase::Value& slot(xbase::Value& buffer, Slot which);
xbase::Value slotValue(const xbase::Value& buffer, Slot which);
// A text for a slot: cut to `width` and padded to the width of the text the
// slot holds (to `width` when it holds no text yet).
xbase::Value fittedText(xbase::Value& buffer, Slot which, std::string_view text, std::size_t width);

// The buffer of a record: its fields, invoices issued when BEZFAK is not
// "F" and the second invoicing mode when it is "R".
xbase::Value bufferOf(const Customer& customer);

// What a new customer starts with, over a blank record: settlements and
// prices on issue documents on, country "POLSKA" (PL), entered today by
// the user, the customer currency, price basis "T", export "N", no consent.
struct NewCustomerPresets {
  xbase::Date today;
  std::string user;      // the session user's number
  std::string currency;  // MKLWAL
};
void presetNewCustomer(xbase::Value& buffer, const NewCustomerPresets& presets);

// The record the buffer stores over `before` (the current record, or a
// blank one when adding): every slot; BEZFAK "F" when invoices are off,
// else "R" for the second mode, else blank; unset slots store blanks, an
// unset entry date today and an unset user the session user; the consent
// date becomes today when the consent is given now and is cleared when it
// is withdrawn.
Customer storedCustomer(const xbase::Value& buffer, const Customer& before, const NewCustomerPresets& session);

}  // namespace gm::customers
