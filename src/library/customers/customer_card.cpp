/*
 * Paints the customer card from two static tables, one of fields and one of labels, whose entries
 * carry their position and page. Entries of the top page are painted at all times, while the rows
 * below are shared by the bank page and the other page, chosen by the page kept in the context.
 * Values come from the edit buffer and pass through shownValue, and codes get a description from
 * their dictionary table. paintCardFrame draws the surroundings and paintCard can then be repeated
 * after a change of values or page.
 */
#include "library/customers/customer_card.h"

#include <algorithm>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_record.h"
#include "library/screen/colour_roles.h"
#include "library/screen/frame.h"
#include "library/screen/kit_support.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/picture.h"

namespace gm::customers {
namespace {

using xbase::Value;
constexpr CardPage Top = CardPage::Top, Bank = CardPage::Bank, Other = CardPage::Other;

struct CardState {
  explicit CardState(xbase::Context&) {}
  // Shown until the first call of showPage in this context.
  CardPage page = CardPage::Bank;
};

console::Attr normal() { return screen::roleAttr(screen::role::Normal); }

bool deliveryAddressGiven(const Value& buffer) {
  std::string postal(slotValue(buffer, Slot::DeliveryPostalCode).strOr(""));
  // A postal code holding nothing but its hyphen, such as "  -   ", must not count as a delivery
  // address.
  std::erase(postal, '-');
  return !catalogue::trimmed(postal).empty() || !catalogue::trimmed(slotValue(buffer, Slot::DeliveryTown).strOr("")).empty() ||
         !catalogue::trimmed(slotValue(buffer, Slot::DeliveryStreet).strOr("")).empty();
}

void clearLowerPage(console::Console& console) {
  // Starts at column 1 and ends one short of the last column, so the sides of the frame survive
  // the clearing.
  console.screen().fill(console::Rect{kLowerPageTop, 1, kLowerPageBottom, console::Screen::kCols - 2}, ' ', normal());
}

}  // namespace

// Returns padded text in each case: a closed dictionary, a blank code, an unknown code or a
// missing field gives blanks. Painting the result therefore also wipes the description of the code
// shown before.
std::string codeDescription(int number, std::string_view code, std::string_view field, std::size_t width) {
  std::string text;
  table::Table* dictionary = catalogue::openedTable(number);
  if (dictionary != nullptr && !catalogue::trimmed(code).empty()) {
    // The search changes order and record of a table that others may be using, hence the guards
    // before it.
    const screen::OrderGuard order(*dictionary);
    const screen::RecordGuard record(*dictionary);
    dictionary->setOrder(1);
    if (dictionary->seek(xbase::Value(std::string(code)), false, false) && dictionary->layout().find(field) >= 0)
      text = dictionary->field(dictionary->layout().find(field)).strOr("");
  }
  return catalogue::padded(text, width);
}

const std::vector<CardField>& cardFields() {
  // Values run slot, row, column, width, type, page. The symbol at 4, 10 with width 15 takes
  // columns 10 to 24, and the next label starts at 26. Rows from 15 on appear twice, once for each
  // lower page, so the page decides which entry is painted. Positions have to agree with
  // cardLabels() and with the fixed ones in paintCard.
  static const std::vector<CardField> fields{
      {Slot::Symbol, 4, 10, 15, 'C', Top}, {Slot::Supplier, 4, 35, 3, 'L', Top},
      {Slot::Receiver, 4, 49, 3, 'L', Top}, {Slot::Kind, 4, 59, 1, 'C', Top},
      {Slot::Nip, 5, 6, 14, 'C', Top}, {Slot::Branch, 5, 29, 6, 'C', Top},
      {Slot::HeadOffice, 5, 62, 15, 'C', Top}, {Slot::Name1, 7, 8, 35, 'C', Top},
      {Slot::Name2, 8, 8, 35, 'C', Top}, {Slot::Name3, 9, 8, 35, 'C', Top},
      {Slot::Commune, 7, 57, 20, 'C', Top}, {Slot::District, 8, 57, 20, 'C', Top},
      {Slot::Voivodeship, 9, 57, 20, 'C', Top}, {Slot::CountryCode, 10, 8, 2, 'C', Top},
      {Slot::Country, 10, 11, 20, 'C', Top}, {Slot::PostalCode, 10, 37, 10, 'C', Top},
      {Slot::Town, 10, 57, 20, 'C', Top}, {Slot::Street, 11, 8, 50, 'C', Top},
      {Slot::Phones, 12, 11, 40, 'C', Top}, {Slot::Fax, 12, 58, 20, 'C', Top},
      {Slot::Email, 13, 11, 20, 'C', Top}, {Slot::Web, 13, 38, 40, 'C', Top},
      {Slot::Bank, 15, 13, 29, 'C', Bank}, {Slot::BankAccount, 15, 43, 35, 'C', Bank},
      {Slot::Pesel, 16, 14, 11, 'C', Bank}, {Slot::IdentityDocument, 16, 37, 10, 'C', Bank},
      {Slot::Regon, 16, 62, 9, 'C', Bank}, {Slot::Iln, 17, 14, 13, 'C', Bank},
      {Slot::Account, 17, 45, 13, 'C', Bank}, {Slot::Settlements, 18, 14, 3, 'L', Bank},
      {Slot::Invoices, 18, 28, 3, 'L', Bank}, {Slot::PricesOnIssues, 18, 45, 3, 'L', Bank},
      {Slot::Consent, 18, 57, 3, 'L', Bank}, {Slot::ConsentDate, 18, 61, 8, 'D', Bank},
      {Slot::Complaints, 19, 16, 4, 'N', Bank}, {Slot::Currency, 19, 31, 3, 'C', Bank},
      {Slot::Remarks, 20, 8, 70, 'C', Bank}, {Slot::Mark, 21, 6, 1, 'C', Bank},
      {Slot::Team, 21, 18, 10, 'C', Bank},
      {Slot::Declaration, 15, 25, 3, 'L', Other}, {Slot::DeclarationFrom, 15, 37, 8, 'D', Other},
      {Slot::DeclarationTo, 15, 57, 8, 'D', Other}, {Slot::Pfron, 16, 25, 3, 'L', Other},
      {Slot::PfronFrom, 16, 37, 8, 'D', Other}, {Slot::PfronTo, 16, 57, 8, 'D', Other},
      {Slot::Sheltered, 17, 25, 3, 'L', Other}, {Slot::DeliveryPostalCode, 18, 18, 10, 'C', Other},
      {Slot::DeliveryTown, 18, 38, 25, 'C', Other}, {Slot::DeliveryStreet, 19, 8, 50, 'C', Other},
      {Slot::Notes, 20, 10, 53, 'C', Other},
  };
  return fields;
}

const std::vector<CardLabel>& cardLabels() {
  // Texts are UTF-8 here and are converted to the screen's code page when painted, so the column
  // widths must be counted in letters, not in source bytes.
  static const std::vector<CardLabel> labels{
      {4, 2, "Symbol:", Top}, {4, 26, "Dostawca:", Top}, {4, 40, "Odbiorca:", Top}, {4, 53, "Inny:", Top},
      {5, 1, "NIP:", Top}, {5, 21, "Branża:", Top}, {5, 52, "Centrala:", Top}, {7, 1, "Nazwa:", Top},
      {7, 45, "Gmina:", Top}, {8, 45, "Powiat:", Top}, {9, 45, "Województwo:", Top}, {10, 1, "Kraj:", Top},
      {10, 32, "Kod:", Top}, {10, 49, "Miasto:", Top}, {11, 1, "Ulica:", Top}, {12, 1, "Telefony:", Top},
      {12, 53, "Fax:", Top}, {13, 1, "E-mail:", Top}, {13, 33, "WWW:", Top},
      {15, 1, "Bank/konto:", Bank}, {16, 1, "Numer PESEL:", Bank}, {16, 27, "Nr D.Os.:", Bank},
      {16, 49, "Numer REGON:", Bank}, {17, 1, "ILN:", Bank}, {17, 29, "Konto księgowe:", Bank},
      {18, 1, "Rozrachunki:", Bank}, {18, 19, "Faktury:", Bank}, {18, 33, "Cena na WZ:", Bank},
      {18, 50, "Zgoda:", Bank}, {19, 1, "Ilość reklam.:", Bank}, {19, 22, "Waluta:", Bank},
      {20, 1, "Uwagi:", Bank}, {21, 1, "Dod:", Bank}, {21, 10, "Zespół:", Bank},
      {15, 1, "Oświadczenie odbiorcy", Other}, {15, 30, "z dnia", Other}, {15, 49, "do dnia", Other},
      {16, 1, "Odliczenie PFRON", Other}, {16, 30, "z dnia", Other}, {16, 49, "do dnia", Other},
      {17, 1, "Zakład Pracy Chronionej", Other}, {18, 1, "Adres wysyłkowy:", Other}, {18, 30, "Miasto:", Other},
      {19, 1, "Ulica:", Other}, {20, 1, "Notatki:", Other},
  };
  return labels;
}

// Null for a slot the card does not show, such as Slot::SecondMode or Slot::Entered. Other results
// point into the static table and stay valid.
const CardField* cardField(Slot slot) {
  for (const CardField& field : cardFields())
    if (field.slot == slot) return &field;
  return nullptr;
}

CardPage shownPage() { return xbase::context().extension<CardState>().page; }
// Changes the state alone; the screen follows with the next painting.
void showPage(CardPage page) { xbase::context().extension<CardState>().page = page; }

std::string shownValue(const CardField& field, const Value& value) {
  switch (field.type) {
    // Three characters, as wide as the logical fields in the table. A value that is not logical
    // shows as unticked.
    case 'L': return value.logicalOr(false) ? "[X]" : "[ ]";
    case 'D': {
      // A date is shown whole, in the session's format.
      const std::string text = xbase::transform(value, "").value_or("");
      // The width is a minimum here: a date text of 10 in a field of 8 takes 10 columns, so the
      // columns after a date field must leave room.
      return catalogue::padded(text, std::max(text.size(), static_cast<std::size_t>(field.width)));
    }
    // The picture has four places to match the width of the number field.
    case 'N': return catalogue::padded(xbase::transform(value, "9999").value_or(""), static_cast<std::size_t>(field.width));
    default: return catalogue::padded(value.strOr(""), static_cast<std::size_t>(field.width));
  }
}

void paintCardFrame(console::Console& console) {
  screen::drawFrame(console, codepage::pl852("EWIDENCJA KLIENTÓW"), "");
  // Clearing comes before the labels, which share these rows and would be wiped by it.
  clearLowerPage(console);
  for (const CardLabel& label : cardLabels())
    if (label.page == Top || label.page == shownPage())
      console.screen().write(label.row, label.col, codepage::pl852(label.utf8), normal());
}

void paintCard(console::Console& console, const Value& buffer, console::Attr symbolColour) {
  console::Screen& screen = console.screen();
  // The page may have changed since the last painting, so the lower rows are emptied and the
  // labels written again; otherwise texts of the other page would show between the fields.
  clearLowerPage(console);
  for (const CardLabel& label : cardLabels())
    if (label.page == Top || label.page == shownPage())
      screen.write(label.row, label.col, codepage::pl852(label.utf8), normal());
  for (const CardField& field : cardFields()) {
    // The same test as for the labels, so a field and its label appear together.
    if (field.page != Top && field.page != shownPage()) continue;
    const console::Attr colour = field.slot == Slot::Symbol ? symbolColour : normal();
    screen.write(field.row, field.col, shownValue(field, slotValue(buffer, field.slot)), colour);
  }
  // These positions are tied to the field table: the kind is one column wide at 59, so its
  // description starts at 61; the branch covers 29 to 34, so its description follows at 35 and
  // ends at 50, before the label at 52. Moving a field means moving its description too.
  screen.write(4, 61, codeDescription(kCustomerKindsTable, slotValue(buffer, Slot::Kind).strOr(""), "NAZWA", 10), normal());
  screen.write(5, 35, codeDescription(kBranchesTable, slotValue(buffer, Slot::Branch).strOr(""), "OPIS", 16), normal());
  // The brackets enclose the currency in columns 31 to 33. On the other page row 19 belongs to the
  // delivery street, which they would overwrite.
  if (shownPage() == Bank) {
    screen.write(19, 30, "[", normal());
    screen.write(19, 34, "]", normal());
  }
  // Row 14 parts the top fields, which end at 13, from the lower page, which begins at 15. Both
  // branches rewrite the whole row, so the notice goes away once the delivery address is emptied.
  // It is painted whichever page is shown, and thus tells of that address while the bank page
  // hides it.
  const console::Rect mark{14, 1, 14, console::Screen::kCols - 2};
  if (deliveryAddressGiven(buffer)) {
    screen.fill(mark, ' ', normal());
    screen.write(14, 2, codepage::pl852("!inny adres wysyłkowy"), screen::roleAttr(screen::role::Highlighted));
  } else {
    // In code page 852 this byte is the single horizontal line.
    screen.fill(mark, '\xC4', normal());
  }
}

}  // namespace gm::customers
