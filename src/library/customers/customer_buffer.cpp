/*
 * Converts between a customer record and the flat array the card edits. One table of field names
 * and slots drives both directions: bufferOf fills the slots from the record, presetNewCustomer
 * lays the starting values over a blank one, and storedCustomer writes the slots back. The
 * invoicing field is the exception, as it is split into two logical slots and put together again
 * by hand.
 */
#include "library/customers/customer_buffer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"

namespace gm::customers {
namespace {

using xbase::Value;

// A field not listed is skipped by bufferOf and keeps its earlier value in storedCustomer. The
// count has to grow with the list: too small does not compile, too large leaves entries with an
// empty name.
constexpr std::array<std::pair<std::string_view, Slot>, 53> kFieldSlots{{
    {"KLIENT", Slot::Symbol}, {"BRANZA", Slot::Branch}, {"NAZWA1", Slot::Name1}, {"NAZWA2", Slot::Name2},
    {"NAZWA3", Slot::Name3}, {"KOD_POCZ", Slot::PostalCode}, {"MIASTO", Slot::Town},
    {"WOJEW", Slot::Voivodeship}, {"ULICA", Slot::Street}, {"TELEFON", Slot::Phones}, {"TELEX", Slot::Email},
    {"TFAX", Slot::Fax}, {"KONTO", Slot::Bank}, {"REGON", Slot::Regon},
    {"NIP", Slot::Nip}, {"PESEL", Slot::Pesel}, {"NUMER_K", Slot::Account}, {"UWAGI", Slot::Remarks},
    {"KLRODZAJ", Slot::Kind}, {"DOSTAWCA", Slot::Supplier}, {"ILREKL", Slot::Complaints},
    {"ODBIORCA", Slot::Receiver}, {"POWIAT", Slot::District}, {"GMINA", Slot::Commune}, {"WWW", Slot::Web},
    {"OSWODB", Slot::Declaration}, {"OSWDATA", Slot::DeclarationFrom}, {"OSWDATADO", Slot::DeclarationTo},
    {"PFRON", Slot::Pfron}, {"PFRDATA", Slot::PfronFrom}, {"PFRDATADO", Slot::PfronTo},
    {"PCHRON", Slot::Sheltered}, {"NRRACHBANK", Slot::BankAccount}, {"DOROZRACH", Slot::Settlements},
    {"CENTRALA", Slot::HeadOffice}, {"AW_KODPOCZ", Slot::DeliveryPostalCode}, {"AW_MIASTO", Slot::DeliveryTown},
    {"AW_ULICA", Slot::DeliveryStreet}, {"TEAM", Slot::Team}, {"KRAJ", Slot::Country}, {"UWAGI_SK", Slot::Notes},
    {"UE_KRAJ", Slot::CountryCode}, {"ZGODA", Slot::Consent}, {"DATAPOCZ", Slot::Entered},
    {"NR_UZYTK1", Slot::EnteredBy}, {"CENANAWZ", Slot::PricesOnIssues}, {"WALUTA", Slot::Currency},
    {"ILN", Slot::Iln}, {"DOD", Slot::Mark}, {"CENAPOD", Slot::PriceBasis}, {"EXPORT", Slot::Export},
    {"DATZGO", Slot::ConsentDate}, {"NRDOWOS", Slot::IdentityDocument}
}};

// The slot of a field; none for BEZFAK, which two slots stand for.
std::optional<Slot> slotOf(std::string_view field) {
  for (const auto& [name, which] : kFieldSlots)
    if (name == field) return which;
  return std::nullopt;
}

// Slots count from 1 and the array from 0, so Slot::Symbol is element 0 and
// Slot::IdentityDocument, 57, element 56.
std::size_t index(Slot which) { return static_cast<std::size_t>(which) - 1; }

std::string blankTo(std::string_view text, std::size_t width) { return catalogue::padded(text, width); }

}  // namespace

std::string_view fieldOfSlot(Slot which) {
  for (const auto& [name, slotted] : kFieldSlots)
    if (slotted == which) return name;
  return {};
}

// The reference points into the array. Once it has 58 slots further calls do not resize it, so
// references already taken stay valid. A value that is no array is replaced, and what it held is
// lost.
Value& slot(Value& buffer, Slot which) {
  if (!buffer.isArray()) buffer = Value::makeArray();
  xbase::ValueList& slots = buffer.array();
  if (slots.size() < kBufferSlots) slots.resize(kBufferSlots);
  return slots[index(which)];
}

// Unlike slot(), this never grows the buffer; a slot beyond a short array reads as an empty value.
Value slotValue(const Value& buffer, Slot which) {
  if (!buffer.isArray() || buffer.array().size() <= index(which)) return Value();
  return buffer.array()[index(which)];
}

// With width 10 and a slot holding 15 characters, a text of 12 is cut to 10 and padded to 15. The
// result is returned, not stored, though the buffer may be extended on the way.
Value fittedText(Value& buffer, Slot which, std::string_view text, std::size_t width) {
  const Value& current = slot(buffer, which);
  const std::size_t held = current.isText() ? current.str().size() : 0;
  return Value(catalogue::padded(text.substr(0, std::min(text.size(), width)), held > 0 ? held : width));
}

Value bufferOf(const Customer& customer) {
  Value buffer = Value::makeArray(xbase::ValueList(kBufferSlots));
  Customer::fields(customer, [&](std::string_view name, const auto& member) {
    if (const std::optional<Slot> which = slotOf(name)) slot(buffer, *which) = Value(member);
  });
  // "F" gives false and false, "R" true and true, a blank true and false.
  slot(buffer, Slot::Invoices) = catalogue::trimmed(customer.invoicing) != "F";
  slot(buffer, Slot::SecondMode) = catalogue::trimmed(customer.invoicing) == "R";
  return buffer;
}

void presetNewCustomer(Value& buffer, const NewCustomerPresets& presets) {
  // Presets are padded to the width the slot already has, or to the least width given: "POLSKA" in
  // an empty slot gets 14 blanks to reach 20.
  const auto widthOf = [&](Slot which) { return slot(buffer, which).strOr("").size(); };
  slot(buffer, Slot::Settlements) = true;
  slot(buffer, Slot::Country) = blankTo("POLSKA", std::max<std::size_t>(widthOf(Slot::Country), 20));
  slot(buffer, Slot::CountryCode) = blankTo("PL", std::max<std::size_t>(widthOf(Slot::CountryCode), 2));
  slot(buffer, Slot::Entered) = presets.today;
  slot(buffer, Slot::Consent) = false;
  slot(buffer, Slot::PricesOnIssues) = true;
  slot(buffer, Slot::EnteredBy) = blankTo(presets.user, std::max<std::size_t>(widthOf(Slot::EnteredBy), 2));
  slot(buffer, Slot::Currency) = blankTo(presets.currency, std::max<std::size_t>(widthOf(Slot::Currency), 3));
  slot(buffer, Slot::PriceBasis) = blankTo("T", std::max<std::size_t>(widthOf(Slot::PriceBasis), 1));
  slot(buffer, Slot::Export) = blankTo("N", std::max<std::size_t>(widthOf(Slot::Export), 1));
}

Customer storedCustomer(const Value& buffer, const Customer& before, const NewCustomerPresets& session) {
  // Starting from the earlier record keeps the fields that have no slot.
  Customer stored = before;
  Customer::fields(stored, [&](std::string_view name, auto& member) {
    if (const std::optional<Slot> which = slotOf(name)) catalogue::record_fields::assign(member, slotValue(buffer, *which));
  });
  const bool invoices = slotValue(buffer, Slot::Invoices).logicalOr(true);
  const bool secondMode = slotValue(buffer, Slot::SecondMode).logicalOr(false);
  // Invoices switched off win over the second mode, so "F" is stored even when both say so. With
  // neither slot set the defaults give a blank.
  stored.invoicing = !invoices ? "F" : secondMode ? "R" : "";
  if (stored.entered.empty()) stored.entered = session.today;
  if (catalogue::trimmed(stored.enteredBy).empty()) stored.enteredBy = session.user;
  // This follows the copying of the slots, which would otherwise overwrite the date. Consent that
  // was already given keeps the date from the buffer; just the step from no to yes sets today.
  if (stored.consent && !before.consent) stored.consentDate = session.today;
  if (!stored.consent) stored.consentDate = xbase::Date();
  return stored;
}

}  // namespace gm::customers
