/*
 * Validates the header form field by field against the memory variables, the document tables, the
 * customers and the warehouses, and draws the document number once enough of the key is known. A
 * validator returns true to let the field go; refusals pass through refuse, which shows the text
 * and yields false, while warnings show a text and still accept. Several validators also write
 * buffers: they normalise warehouse codes, fill in the number or copy the customer into the
 * receiver. The order of fields therefore matters, since the warehouse or the sign has to stand
 * before a number can be drawn and checked.
 */
#include "warehouse/documents/header_checks.h"

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_addition.h"
#include "library/screen/register_run.h"
#include "platform/console/console.h"
#include "platform/xbase/comma_number.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/customer_checks.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/header_buffers.h"
#include "warehouse/documents/number_text.h"
#include "warehouse/documents/numbering.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/approved_lookups.h"
#include "warehouse/documents/warehouse_prompts.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

// With no recognised kind in TYP_DOK the comparison is false for whichever kind is asked.
bool kindIs(DocumentKind kind) { return currentKind() == kind; }

bool oneOf(std::initializer_list<DocumentKind> kinds) {
  const std::optional<DocumentKind> kind = currentKind();
  if (!kind) return false;
  for (DocumentKind k : kinds)
    if (k == *kind) return true;
  return false;
}

// The table of the approved set (browsed or other).
table::Table* approvedHeaders() { return headerTable(approvedSetShown() ? SetSide::Browsed : SetSide::Other); }

// The sign is part of the key text before the number, so looking for the same number under another
// sign needs a key rebuilt from a changed copy.
std::string withSign(const DocumentKey& key, char sign) {
  DocumentKey signed_ = key;
  signed_.sign = std::string(1, sign);
  return keyUpToNumber(signed_);
}

// The document's own sign is tried first. For a transfer with MEMDMM blank, the signs ' ' and '-'
// share one run of numbers, so a key with sign ' ' is also sought under '-', and one with '-'
// under ' '. Sign '+' is sought just as it is.
bool numberUsedInBrowsedSet(const DocumentKey& key, char sign) {
  if (keyExists(headerTable(SetSide::Browsed), withSign(key, sign))) return true;
  const bool otherIssueSign = kindIs(DocumentKind::MM) && trimmedValue("MEMDMM").empty() && sign != '+';
  return otherIssueSign && keyExists(headerTable(SetSide::Browsed), withSign(key, sign == ' ' ? '-' : ' '));
}

// A blank sign on MM or PC is looked up under '-' here. A repricing is sought under '+' as well,
// so a PC with sign ' ' is refused when its number exists under either '-' or '+'.
bool numberUsedInApprovedSet(const DocumentKey& key, char sign) {
  const bool twoSided = (kindIs(DocumentKind::MM) || kindIs(DocumentKind::PC)) && sign == ' ';
  if (keyExists(approvedHeaders(), withSign(key, twoSided ? '-' : sign))) return true;
  return kindIs(DocumentKind::PC) && keyExists(approvedHeaders(), withSign(key, '+'));
}

// The customer order of the kind: suppliers for PZ, receivers for WZ.
CustomerList customerList() {
  if (kindIs(DocumentKind::PZ)) return CustomerList::Suppliers;
  if (kindIs(DocumentKind::WZ)) return CustomerList::Receivers;
  return CustomerList::All;
}

// The customer register's add form with the code filled in; the customer
// added joins the suppliers or receivers the form offers and is checked as
// the document's contractor.
bool addContractor(const std::string& code) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return false;
  const std::optional<customers::AddedCustomer> added = customers::addCustomerFromOutside(*console, code);
  if (!added) return false;
  const CustomerList list = customerList();
  // The new customer has to be marked before checkContractor runs again, because that check
  // searches just the suppliers for PZ and the receivers for WZ and would otherwise report the
  // customer as unknown once more.
  if (list != CustomerList::All && !markCustomer(added->symbol, list == CustomerList::Suppliers)) return false;
  // The symbol is padded to the present length of R_OPIS so that the buffer keeps its field width.
  setValue("R_OPIS", Value(catalogue::padded(trimmed(added->symbol), textValue("R_OPIS").size())));
  return checkContractor();
}

// Decides what to do with a code the kind's own list does not hold. ZW, PW and RW accept it as
// free text. For PZ and WZ a second search among all customers finds one that merely lacks the
// supplier or receiver mark, and offers to set it. Otherwise the user may add a new customer. Any
// answer but the first, TAK, keeps the user in the field.
bool unknownContractor(const std::string& code) {
  if (oneOf({DocumentKind::ZW, DocumentKind::PW, DocumentKind::RW})) return true;
  const CustomerList list = customerList();
  if (list != CustomerList::All && findCustomer(code, customerCodeWidth(), CustomerList::All)) {
    const bool supplier = list == CustomerList::Suppliers;
    const std::string question =
        polish("Taki klient jest już w zbiorze. Czy chcesz zakwalifikować go jako ") +
        polish(supplier ? "dostawcę?" : "odbiorcę?");
    if (catalogue::ask(question, {"TAK", "NIE"}) != 1) return false;
    return markCustomer(code, supplier);
  }
  const bool suppliers = oneOf({DocumentKind::PZ, DocumentKind::WD});
  const std::string question = polish("Brak takiego ") + (suppliers ? "dostawcy." : "klienta.") +
                               polish(";Czy chcesz dopisać? ");
  if (catalogue::ask(question, {"TAK", "NIE"}) != 1) return false;
  return addContractor(code);
}

}  // namespace

// The empty list of answers makes this a plain message. Returning false lets a validator show its
// text and refuse in one return statement.
bool refuse(const std::string& text) {
  catalogue::ask(text, {});
  return false;
}

bool warnAndAccept(const std::string& text) {
  catalogue::ask(text, {});
  return true;
}

std::string unitName(std::string_view unit) {
  return catalogue::rightTrimmed(textValue(unit == "S" ? "MEMKSNAZ" : "MEMKMNAZ"));
}

bool checkUnit() {
  const std::string unit = trimmedValue("R_WYR");
  if (unit != "M" && unit != "S")
    return refuse(polish("W polu może być M -") + textValue("MEMKMNAZ") + polish(" lub S -") + textValue("MEMKSNAZ"));
  // A transfer keeps both sides in the same kind of unit, so the counter side follows each
  // accepted change of R_WYR.
  if (kindIs(DocumentKind::MM)) setValue("R_WYR1", Value(textValue("R_WYR")));
  return true;
}

// A blank number, or the switch MEMJO off, is accepted without a search. A known warehouse is open
// to the user when it is the counter side, when the access list admits it, or with right 2. An
// unknown one is refused without right 1; with that right it can be added on the spot, and leaving
// out the name refuses the field.
bool checkWarehouse(std::string_view number, bool ownSide) {
  if (trimmed(number).empty() || !switchOn("MEMJO")) return true;
  const std::optional<FoundWarehouse> found = findWarehouse(number);
  if (found) {
    if (!ownSide || found->admitted || userHasRight(2)) return true;
    return refuse(polish("Próba wejścia do funkcji przez osobę nieupoważnioną!!!"));
  }
  if (!userHasRight(1)) return refuse(polish("Brak takiego Magazynu"));
  if (catalogue::ask(polish("Brak takiego Magazynu !; Czy chcesz dopisać? "), {"TAK", "NIE"}) != 1) return false;
  const std::optional<std::string> name = askWarehouseName(number);
  return name && addWarehouse(number, *name);
}

bool checkWarehouseField(std::string_view buffer) {
  const bool counter = xbase::upperName(buffer) == "R_MAG1";
  const std::string typed = textValue(buffer);
  // For a transfer with a one-character mode in RODZDMM and MEMPRZEC off, the counter-warehouse is
  // just normalised: it may be blank and is neither looked up nor compared with the other side.
  if (counter && kindIs(DocumentKind::MM) && trimmedValue("RODZDMM").size() == 1 && !switchOn("MEMPRZEC")) {
    setValue(buffer, Value(cards::warehouseCode(typed)));
    return true;
  }
  if (trimmed(typed).empty())
    return refuse(polish("Nr ") + unitName(trimmedValue("R_WYR")) + polish("u musi być wypełniony"));
  const std::string number = cards::warehouseCode(typed);
  // Both sides are compared as normalised codes, so the same warehouse typed in two ways still
  // counts as equal.
  if (kindIs(DocumentKind::MM) && number == cards::warehouseCode(textValue(counter ? "R_MAGAZYN" : "R_MAG1")))
    return refuse(polish("Magazyn przeciwstawny musi być różny od podstawowego!"));
  setValue(buffer, Value(number));
  if (!checkWarehouse(number, !counter)) return false;
  // The number depends on the warehouse, so it is drawn after the main warehouse is accepted, and
  // just when R_NRDOK is blank, which keeps a number already there. R_NUMER keeps the proposal
  // beside the editable copy. For IN without a sign the proposal is blank, and checkInventorySign
  // draws the number later. kNoNumber keeps the user in the field.
  if (!counter && trimmedValue("R_NRDOK").empty()) {
    const std::string drawn = proposeNumber();
    if (drawn == kNoNumber) return false;
    setValue("R_NRDOK", Value(drawn));
    setValue("R_NUMER", Value(drawn));
  }
  return true;
}

bool checkChosenWarehouse(std::string_view buffer) {
  const std::string typed = textValue(buffer);
  if (trimmed(typed).empty()) {
    // A blank field stands for all warehouses, which takes right 2 and an explicit TAK; without
    // both, a warehouse has to be chosen.
    if (userHasRight(2) && catalogue::ask(polish("Czy wszystkie magazyny? "), {"TAK", "NIE"}) == 1) return true;
    return refuse(polish("Wybierz magazyn"));
  }
  setValue(buffer, Value(cards::warehouseCode(typed)));
  return checkWarehouse(cards::warehouseCode(typed));
}

// The form of the number is checked before the tables are searched. The browsed set comes before
// the approved one, so when the approved set is being browsed, a duplicate under the document's
// own sign gets the first message.
bool checkNumber() {
  const std::string number = textValue("R_NRDOK");
  if (const std::optional<std::string> refusal = numberRefusal(number)) return refuse(*refusal);
  const DocumentKey key = keyFromBuffers();
  const char sign = currentSign();
  if (numberUsedInBrowsedSet(key, sign))
    return refuse(polish("Taki nr dokumentu już jest wprowadzony"));
  if (numberUsedInApprovedSet(key, sign)) return refuse(polish("Taki nr dokumentu już jest zatwierdzony"));
  return true;
}

bool checkInventorySign() {
  const std::string sign = trimmedValue("R_PRZYROZ");
  if (sign.empty()) return refuse(polish("Pole nie może być puste; Może być  + Przychód  lub  - Rozchód"));
  if (sign != "+" && sign != "-") return refuse(polish("Może być + Przychód lub - Rozchód"));
  // While the sign was missing, proposeNumber gave blanks, so this is the first point at which an
  // inventory document can draw its number. Correcting the sign later does not replace a number
  // already present.
  if (trimmedValue("R_NRDOK").empty()) {
    const std::string drawn = proposeNumber();
    if (drawn == kNoNumber) return false;
    setValue("R_NRDOK", Value(drawn));
    setValue("R_NUMER", Value(drawn));
  }
  return true;
}

bool checkContractor() {
  const std::string code = textValue("R_OPIS");
  if (trimmed(code).empty()) {
    if (oneOf({DocumentKind::IN, DocumentKind::ZW, DocumentKind::PW, DocumentKind::RW})) return true;
    const bool supplier = oneOf({DocumentKind::PZ, DocumentKind::WD});
    return refuse(polish("Pole ") + polish(supplier ? "Dostawca" : "Klient") + polish(" nie może być puste."));
  }
  // With its switch off, the kind takes the contractor as free text, and for WZ the block, payment
  // and credit checks below are skipped with it.
  if (oneOf({DocumentKind::PZ, DocumentKind::WD}) && !switchOn("MEMKH")) return true;
  if (kindIs(DocumentKind::WZ) && !switchOn("MEMKL")) return true;
  const std::optional<Customer> customer = findCustomer(code, customerCodeWidth(), customerList());
  // Just the first customerCodeWidth() characters of R_OPIS are the code; whatever follows them is
  // cut off before the code is offered for adding.
  if (!customer) return unknownContractor(trimmed(code.substr(0, customerCodeWidth())));
  if (kindIs(DocumentKind::WZ)) {
    const std::string shown = trimmed(customer->code);
    // Of the three WZ checks just the block refuses. Unsettled documents and an exceeded limit
    // show a warning and let the document go on.
    if (switchOn("MEMBLOKKL") && trimmed(customer->blocked) == "F")
      return refuse(polish("Blokada wystawiania WZ dla klienta ") + shown);
    if (switchOn("MEMZAPLA") && hasUnsettledDocuments(customer->code))
      warnAndAccept(polish("Klient ") + shown + polish(" ma niezapłacone faktury!"));
    if (switchOn("MEMLIMIT")) checkCredit(customer->code, 0);
    // The receiver is filled in just when blank, so one entered earlier survives a change of
    // customer.
    if (trimmedValue("R_ODBIORCA").empty()) setValue("R_ODBIORCA", Value(catalogue::padded(code, textValue("R_ODBIORCA").size())));
  }
  return true;
}

// Both paths return true, so LIMKRE informs without blocking. A remainder of -150.5 is shown as an
// excess of 150.5; a remainder of exactly zero gives no message.
bool checkCredit(std::string_view customer, double amount) {
  const double left = creditLeft(customer, amount);
  if (left < 0)
    warnAndAccept(polish("Przekroczony limit kredytowy o ") + xbase::formatNumberWithComma(-left, 10, 2) + polish(" zl"));
  return true;
}

DateCheckSettings dateCheckSettings(std::string_view warehouse) {
  DateCheckSettings settings;
  // MC is the register's copy of the warehouse month; outside a register
  // the session's month holds.
  const bool inRegister = screen::currentRegister() != nullptr && !textValue("MC").empty();
  // A month text that cannot be read becomes a default WarehouseMonth, so the date rules still
  // receive a value.
  settings.month = cards::readWarehouseMonth(inRegister ? textValue("MC") : textValue("MKCMC"))
                       .value_or(cards::WarehouseMonth{});
  settings.laterMonthAllowed = switchOn("MEMNASTM");
  settings.earlierMonthAllowed = switchOn("MEMPOPM");
  settings.closedMonthsRefused = switchOn("MEMDOPMC");
  if (switchOn("MEMINW")) settings.lastStocktaking = lastStocktakingDate(warehouse, settings.month);
  const std::optional<FoundWarehouse> found = findWarehouse(warehouse);
  // An unknown warehouse counts as not blocked; its existence is the concern of checkWarehouse.
  settings.warehouseBlocked = found && found->record.blocked;
  settings.dateFormat = xbase::context().settings.dateFormat;
  return settings;
}

bool checkDate(xbase::Date date, DateCheckStage stage, std::string_view warehouse) {
  // The latest posting month is left empty except on entry in the approved set with F equal to
  // "A", the one case in which it is looked up.
  DateCheck check{date, stage, std::string(warehouse), std::nullopt};
  if (stage == DateCheckStage::Entry && approvedSetShown() && textValue("F") == "A")
    check.latestPosting = latestPostingMonth(keyFromBuffers());
  const std::optional<std::string> refusal = dateRefusal(check, dateCheckSettings(warehouse));
  return refusal ? refuse(*refusal) : true;
}

bool checkRepricingYear(xbase::Date date) {
  // This reads the session's month MKCMC even inside a register, unlike dateCheckSettings, which
  // prefers MC. A month that cannot be read lets the date pass.
  const auto month = cards::readWarehouseMonth(textValue("MKCMC"));
  if (!month) return true;
  const std::optional<std::string> refusal = repricingYearRefusal(date, *month);
  return !refusal || refuse(*refusal);
}

// The checks that can refuse run first, so the warning comparing the new date with CTR_DATA
// appears just for a date that is otherwise acceptable.
bool checkHeaderDate() {
  const xbase::Date date = dateValue("R_DATAD");
  if (!checkDate(date, DateCheckStage::Entry, textValue("R_MAGAZYN"))) return false;
  if (kindIs(DocumentKind::PC) && !checkRepricingYear(date)) return false;
  if (approvedSetShown() && textValue("F") == "A")
    if (const std::optional<std::string> warning = approvedDateWarning(dateValue("CTR_DATA"), date))
      warnAndAccept(*warning);
  return true;
}

std::string proposeNumber() {
  // Numbers of an inventory document depend on its sign, so until that is given the result is a
  // blank number of full width, not kNoNumber, which callers treat as a refusal.
  if (kindIs(DocumentKind::IN) && trimmedValue("R_PRZYROZ").empty()) return std::string(kNumberWidth, ' ');
  return drawNumber(sessionCounterKey());
}

void registerHeaderChecks(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("F_WYR", [](Args&) { return Value(checkUnit()); }, Reach::Program);
  // A call without an argument checks the main warehouse buffer; F_AMAG below falls back on
  // T_MAGAZYN in the same way, and PC94 on R_DATAD.
  table.add("F_MAG", [](Args& a) { return Value(checkWarehouseField(a[0].strOr("R_MAGAZYN"))); }, Reach::Program);
  table.add("F_AMAG", [](Args& a) { return Value(checkChosenWarehouse(a[0].strOr("T_MAGAZYN"))); }, Reach::Program);
  table.add("F_MAG1", [](Args& a) { return Value(checkWarehouse(a[0].strOr(""))); }, Reach::Program);
  table.add("F_NRDOK", [](Args&) { return Value(checkNumber()); }, Reach::Program);
  table.add("F_PRZYR", [](Args&) { return Value(checkInventorySign()); }, Reach::Program);
  table.add("F_OPIS", [](Args&) { return Value(checkContractor()); }, Reach::Program);
  table.add("LIMKRE", [](Args& a) { return Value(checkCredit(a[0].strOr(""), a[1].numOr(0))); }, Reach::Program);
  table.add("SZUK_NRD", [](Args&) { return Value(proposeNumber()); }, Reach::Program);
  table.add("PC94", [](Args& a) {
    return Value(checkRepricingYear(a[0].isDate() ? a[0].date() : dateValue("R_DATAD")));
  }, Reach::Program);
}

}  // namespace gm::documents
