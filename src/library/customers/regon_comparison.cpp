/*
 * Checks the current customer's card against the company data a public register returns for the
 * given tax number and, when the user agrees, overwrites the card with them. compareWithRegon runs
 * as a chain of early exits: consent, number structure, lookup, comparison, second consent;
 * nothing is written before the last. The comparison goes by position: the index of a value from
 * cardValues also selects its width in kCompared and its label in registerData, so these lists
 * must keep one order and cover every value.
 */
#include "library/customers/regon_comparison.h"

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/company_data.h"
#include "library/customers/customer_store.h"
#include "library/customers/tax_numbers.h"
#include "platform/codepage/pl852.h"
#include "platform/xbase/functions.h"

namespace gm::customers {
namespace {

using catalogue::polish;
using catalogue::trimmed;

// How much of each card value the comparison looks at (the card's order).
constexpr std::size_t kCompared[] = {35, 35, 35, 10, 20, 50, 20, 30, 20};
constexpr std::size_t kNumberWidth = 6;

// Cutting and trimming let a blank-padded card value equal a bare register text: "12    " and "12"
// both give "12".
std::string cut(std::string_view text, std::size_t width) {
  return trimmed(text.substr(0, std::min(text.size(), width)));
}

// A field the card lacks, or one whose value is not text, reads as empty text.
std::string cardText(table::Table& customers, std::string_view field) {
  const int index = customers.layout().find(field);
  return index < 0 ? std::string() : std::string(customers.field(index).strOr(""));
}

// The field (when the card has it) set to the text, cut to its width.
void setCardText(table::Table& customers, std::string_view field, std::string_view text) {
  const int index = customers.layout().find(field);
  if (index < 0) return;
  const std::size_t width = static_cast<std::size_t>(customers.layout().field(index).width);
  customers.setField(index, xbase::Value(catalogue::padded(text, width)));
}

std::string title() { return polish("Werfikacja danych klienta w bazie GUS;"); }

// The register's data as the differences dialog lists them.
std::string registerData(const std::vector<CardValue>& values) {
  static constexpr std::string_view kLabels[] = {"", "", "", "", "Miasto: ", "Ul.: ", "Gmina: ", "Powiat: ", "Woj.: "};
  std::string text = polish("Występują różnice; Dane z bazy GUS:;;");
  for (std::size_t i = 0; i < values.size(); ++i) text += std::string(kLabels[i]) + values[i].text + ";";
  return text + polish(";Czy wstawić do bazy pobrane dane?");
}

}  // namespace

void compareWithRegon(table::Table& customers, std::string_view nip) {
  // Answers count from 1, so anything but "Wykonać" ends the check before the lookup.
  if (catalogue::ask(polish("Funkcja zweryfikuje dane klienta w bazie GUS;"), {polish("Wykonać"), "Rezygnacja"}) != 1)
    return;
  const std::string shown = trimmed(nip);
  if (!taxNumberValid(nip)) {
    catalogue::ask(title() + "Niepoprawny NIP:" + shown, {});
    return;
  }
  // The register is asked without dashes, blanks and "PL", while the messages show the number as
  // given, only trimmed.
  const xbase::Value record = xbase::functions().call("GETFROMBIR", {xbase::Value(taxNumberForRegisters(nip)), false});
  if (!record.isArray() || record.array().empty()) {
    catalogue::ask(title() + "BRAK:" + shown, {});
    return;
  }
  const CompanyData company = CompanyData::fromRecord(record);
  const std::vector<CardValue> values = cardValues(company);
  bool same = cut(cardText(customers, "NRDOMU"), kNumberWidth) == cut(company.house, kNumberWidth) &&
              cut(cardText(customers, "NRLOKALU"), kNumberWidth) == cut(company.flat, kNumberWidth);
  for (std::size_t i = 0; i < values.size(); ++i)
    same = same && cut(cardText(customers, values[i].field), kCompared[i]) == cut(values[i].text, kCompared[i]);
  if (same) {
    catalogue::ask(title() + polish("Dane są zgodne"), {});
    return;
  }
  if (catalogue::ask(registerData(values), {polish("Wstawić"), "Rezygnacja"}) != 1) return;
  // The house and flat numbers go in too: they are compared, so a card
  // left without them would stay different from the register.
  rewriteCurrentCustomer(customers, [&] {
    // setCardText cuts each text to the field's own width, not to the compared one, and passes
    // over fields the card lacks.
    for (const CardValue& value : values) setCardText(customers, value.field, value.text);
    setCardText(customers, "NRDOMU", company.house);
    setCardText(customers, "NRLOKALU", company.flat);
  });
}

}  // namespace gm::customers
