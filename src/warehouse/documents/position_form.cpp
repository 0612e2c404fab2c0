/*
 * Builds and reads the entry form of one document position on the current console. runPositionForm
 * takes the refusals first, then has positionForm turn the document kind, the shown set and the
 * session switches into a list of fields, and reads that form until the entry is confirmed or
 * escaped. Fields work on named session values, the R_* buffers, which the conditions, the checks
 * of position_checks.h and the values line read again, so a value typed in one field can change
 * what follows it. Storing the position is left to the hooks that run after the form.
 */
#include "warehouse/documents/position_form.h"

#include <optional>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/form_reader.h"
#include "platform/console/console.h"
#include "platform/console/keyboard.h"
#include "platform/console/keys.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/comma_number.h"
#include "platform/xbase/context.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/documents/barcode_entry.h"
#include "warehouse/documents/class_four_account.h"
#include "warehouse/documents/document_dates.h"
#include "warehouse/documents/entry_form.h"
#include "warehouse/documents/header_buffers.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/header_form.h"
#include "warehouse/documents/header_panel.h"
#include "warehouse/documents/kind_symbols.h"
#include "warehouse/documents/position_checks.h"
#include "warehouse/documents/position_register.h"
#include "warehouse/documents/position_repricing_checks.h"
#include "warehouse/documents/register_screen.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using enum DocumentKind;

constexpr int kTop = layout::kPositionFormTop;
constexpr int kLastPosition = 9999;
constexpr int kNumberRow = kTop, kIndexRow = kTop + 1, kOperationRow = kTop + 2, kQuantityRow = kTop + 3,
              kPriceRow = kTop + 4, kRemarkRow = kTop + 5, kLocationRow = kTop + 6, kExpiryRow = kTop + 7,
              kValueRow = kTop + 8;

// Quantities and prices in their own width and decimals, with the decimal
// comma of the session's amounts.
constexpr std::string_view kCommaNumber = "@E";

// False as well when the session has no current kind, so a test such as kindIs({PC}) then takes
// its other branch.
bool kindIs(std::initializer_list<DocumentKind> kinds) {
  const std::optional<DocumentKind> kind = currentKind();
  return kind && std::ranges::find(kinds, *kind) != kinds.end();
}

// A position field listed in MEMSZBLP + kind is not entered.
bool skipped(std::string_view field) {
  const std::optional<DocumentKind> kind = currentKind();
  // The list is searched as plain text, so a name also matches inside a longer one: a list holding
  // CENA1 would satisfy a search for CENA. The purchase price is therefore looked up as "CENA "
  // with its trailing space. Without a current kind nothing is skipped.
  return kind && textValue("MEMSZBLP" + std::string(kindCode(*kind))).find(field) != std::string::npos;
}

// The field, entered only when not skipped for the kind and `also` holds.
void add(EntryForm& form, int row, int col, std::string_view buffer, std::string_view skipName,
         std::string_view picture, std::string_view prompt, std::function<bool()> also = {}) {
  form.field(row, col, buffer, picture, polish(prompt));
  // skipName stays in the closure as a view, so it must outlive the form; the callers pass
  // literals. The list is tested before `also`, so a condition with side effects, such as the unit
  // window, does not run for a skipped field.
  form.when([skipName, also = std::move(also)] { return !skipped(skipName) && (!also || also()); });
}

// The three-character code of a position: the technical number of a
// production receipt, the kind of purchase of a PZ, the kind of sale of a WZ.
struct TechnicalField {
  std::string_view prompt, picture;
};
std::optional<TechnicalField> technicalField() {
  // IW stands in for a missing kind because it has no case here, which leaves the field out of the
  // form.
  switch (currentKind().value_or(IW)) {
    case PW: return TechnicalField{"Nr tech.:", "@!"};
    case PZ: return TechnicalField{"R.Zak:", "!!!"};
    case WZ: return TechnicalField{"R.Sp:", "!!!"};
    default: return std::nullopt;
  }
}

// The purchase price is edited (step 3 of the form's rules).
bool priceEdited(bool updatingApproved) {
  if (updatingApproved || (kindIs({WZ}) && textValue("MEMDWZCK") == "N")) return false;
  const char method = valuationMethod();
  if (method == 'E') return true;
  // Under method S an outgoing quantity has its price shown but not edited: with sign "-" a
  // quantity of 5 closes the field, while -5 opens it, being a correction that brings stock in.
  // The quantity is read when the condition runs, so it has to be entered before the price.
  const bool shownOnly = (method == 'S' && currentSign() != '+' && numberValue("R_ILOSC") >= 0) ||
                         (kindIs({RW, MM}) && skipped("CENA "));
  return !shownOnly;
}

// Declares the fields in the order they are entered; when() and valid() belong to the field
// declared just before them, so keep each pair together. Three cases differ: the working set
// (adding or updating), adding to the approved set, and updating the approved set, where bar code,
// index, quantity and purchase price cannot be changed.
EntryForm positionForm(bool adding) {
  const bool working = !approvedSetShown();
  const bool updatingApproved = !working && !adding;
  const bool units = switchOn("MKC_JM") && !kindIs({PC});
  EntryForm form;
  if (working) {
    add(form, kNumberRow, 1, "R_LP", "POZ", "9999", "Lp.:");
    form.valid(checkPositionNumber);
  }
  if (!updatingApproved) {
    add(form, kNumberRow, 12, "R_KPAS", "KODPAS", "@S20", "Kod kres.:");
    form.valid(checkBarcode);
    // The index is typed only while the bar code is blank, so the bar code field must come first.
    add(form, kIndexRow, 1, "R_SWW", "SWW", "@!", "Indeks :", [] { return trimmedValue("R_KPAS").empty(); });
    form.valid(checkIndex);
  }
  // One list name, KONTOP, governs the operation kind and both accounts: listing it closes all
  // three fields.
  add(form, kOperationRow, 1, "R_RODZOP", "KONTOP", "@!", "R.Op.:");
  form.valid([] { return checkedBy("F_RODZOP", {xbase::Value(true)}); });
  add(form, kOperationRow, 14, "R_KONTOPRZEC", "KONTOP", "@S13", "Konto przec.:");
  add(form, kOperationRow, 43, "R_KONTO4", "KONTOP", "@S13", "Konto 4:");
  if (const std::optional<TechnicalField> technical = technicalField())
    add(form, kOperationRow, 67, "R_NRTECH", "NRTECH", technical->picture, technical->prompt);
  if (units) {
    // The condition does work of its own: it opens the units table, and when a unit is chosen
    // there the field is passed over. The unit comes before the quantity although it stands to its
    // right, because its factor is needed to turn R_ILOSC1 into R_ILOSC.
    add(form, kQuantityRow, 28, "R_JEDNW", "JEDNW", "", "J.m.:", [] { return !chooseEntryUnitFromTable(); });
    form.valid(checkEntryUnit);
  }
  if (switchOn("MEMMAWENT")) {
    add(form, kQuantityRow, 40, "R_KCKONTO4", "KCKONTO4", "@S13", "Konto rodz.:");
    form.valid(checkClassFourAccount);
  }
  if (!updatingApproved) {
    if (units) {
      add(form, kQuantityRow, 1, "R_ILOSC1", "ILOSC", kCommaNumber, "Ilość :");
      form.valid(checkEntryQuantity);
    } else {
      add(form, kQuantityRow, 1, "R_ILOSC", "ILOSC", kCommaNumber, "Ilość :");
      form.valid(checkQuantity);
    }
  }
  add(form, kPriceRow, 1, "R_CENA", "CENA ", pricePicture(kCommaNumber), "Cena  :", [updatingApproved] { return priceEdited(updatingApproved); });
  form.valid(checkPrice);
  if (kindIs({PC})) {
    add(form, kPriceRow, 30, "R_NIND", "NIND", "@!", "Ind.przec.:");
    form.valid(checkNewIndex);
    // On a repricing R_CENA1 carries the new price and R_CENA the old one, so this field has its
    // own check in place of the sale price's.
    add(form, kPriceRow, 52, "R_CENA1", "CENA1", pricePicture(kCommaNumber), "Cena p.:");
    form.valid(checkNewPrice);
  } else {
    // The discount (per cent and amount) comes before the sale price.
    add(form, kPriceRow, 26, "R_UPPOS", "UPPOS", "@E 99.99%", "Up.%:");
    add(form, kPriceRow, 38, "R_UPPOSKW", "UPPOSKW", "@E 9999.99", ":");
    // In the approved set the sale price is open under valuation method E alone.
    add(form, kPriceRow, 47, "R_CENA1", "CENA1", pricePicture(kCommaNumber), "Cena sp.:", [working] { return working || valuationMethod() == 'E'; });
    form.valid(checkSalePrice);
  }
  add(form, kRemarkRow, 1, "R_UWAGIP", "UWAGIP", "@K@S50", "Uwagi :");
  if (!kindIs({PC})) add(form, kRemarkRow, 60, "R_NOWE1", "NOWE1", "@S12", "Info:");
  add(form, kLocationRow, 1, "R_LOKALIZ", "LOKALIZ", "", "Lokal.:");
  add(form, kLocationRow, 18, "R_NRSER", "NRSER", "@K@S10", "Seria:");
  add(form, kLocationRow, 36, "R_PARTIA", "PARTIA", "", "Partia:");
  add(form, kExpiryRow, 1, "R_WAZNYDO", "WAZNYDO", "", "Ważny do:");
  form.valid(checkExpiry);
  // DP_START is copied and then cleared, so a field named by a refused save directs one opening;
  // the next form starts at its first field unless a new refusal names another.
  const std::string startAt = textValue("DP_START");
  if (!trimmed(startAt).empty()) form.startAt(startAt);
  setValue("DP_START", xbase::Value(""));
  return form;
}

// The values line: quantity x price (a working repricing's difference,
// quantity x (new - old)), and the sale value after discounts.
void showValues() {
  if (cards::pricesHidden()) return;
  const double quantity = numberValue("R_ILOSC");
  // A working repricing of 10 pieces from 4.50 to 5.00 shows 10 x 0.50 = 5.00; a price reduction
  // gives a negative value.
  const double price = kindIs({PC}) && !approvedSetShown() ? numberValue("R_CENA1") - numberValue("R_CENA")
                                                           : numberValue("R_CENA");
  const double value = xbase::xround(quantity * price, 2);
  const double sale = numberValue("R_CENA1");
  // The percentage is taken off and rounded first, then the amount R_UPPOSKW is subtracted per
  // unit: a price of 20.00 less 10% is 18.00, less 1.00 is 17.00, and 3 pieces show 51.00.
  // Rounding at another step could change the last digit.
  const double discounted = xbase::xround(sale - sale * numberValue("R_UPPOS") / 100, 2);
  std::string text = polish("Wartość:") + xbase::formatNumberWithComma(value, 15, 2);
  if (!kindIs({IW, RW, ZW, PC}))
    text += polish("  Wart.sprz.:") +
            xbase::formatNumberWithComma(xbase::xround(quantity * (discounted - numberValue("R_UPPOSKW")), 2), 15, 2);
  put(kValueRow, 1, fit(text, 77));
}

// The refusals before the form; the text, or empty when the form opens.
std::string refusalBeforeForm(bool adding) {
  // A kind or warehouse switched to shows no document when it has none.
  if (adding && trimmedValue("R_MAGAZYN").empty())
    return polish("Brak dokumentu ") + KindSymbols::fromSession().symbolOf(textValue("WYB_DOK"));
  // A limit that is undefined, not a number, zero or negative sets no bound. With a limit of 50
  // the fiftieth position is accepted, and the next is refused because IL_POZ has reached 50.
  const xbase::Value* limit = xbase::context().memvars.find("MEMEMILP");
  // POZYCJA holds four digits: a document ends at position 9999.
  const bool full = limit != nullptr && limit->isNumber() && limit->num() > 0 && numberValue("IL_POZ") >= limit->num();
  if (adding && (full || nextPositionNumber() > kLastPosition))
    return polish("Zbyt duża ilość pozycji na dokumencie. Nie można dopisać.");
  const xbase::Date date = dateValue("R_DATAD");
  const DateCheckSettings settings = dateCheckSettings(textValue("R_MAGAZYN"));
  // The date is compared as year x 100 + month, so March 2024 gives 202403. An empty date passes
  // this test and the next one.
  if (switchOn("MEMDOPMC") && !date.empty() && date.year() * 100 + date.month() < settings.month.ordinal())
    return polish("Data dokumentu jest z zamkniętego miesiąca magazynowego; Nie można ") +
           (adding ? polish("dopisać") : polish("aktalizować")) + polish(" pozycji");
  // A date equal to that of the last stocktaking is accepted; an earlier one is refused.
  if (settings.lastStocktaking && !date.empty() && date < *settings.lastStocktaking)
    return polish("Data dokumentu jest wcześniejsza niż ostatniego dokumentu IW;") +
           xbase::formatDate(*settings.lastStocktaking, settings.dateFormat) + polish(" w mag:") +
           trimmedValue("R_MAGAZYN");
  return {};
}

// While the form reads: Shift+Tab and Ctrl+Tab open the further lookups
// (STABKLAW, CTABKLAW) of the field being edited.
class FurtherLookupKeys {
 public:
  explicit FurtherLookupKeys(console::Keyboard& keyboard)
      : shiftTab_(keyboard, console::key::ShiftTab, lookupOfField("STABKLAW")),
        ctrlTab_(keyboard, console::key::CtrlTab, lookupOfField("CTABKLAW")) {}

 private:
  static console::KeyHandler lookupOfField(const char* routine) {
    return [routine](int) {
      const screen::FormField* field = screen::activeField();
      // The key does nothing when no field is being edited or the lookup routine is not
      // registered. The routine receives the field's name as its third argument.
      if (field == nullptr || xbase::functions().find(routine) == nullptr) return;
      xbase::functions().call(routine, xbase::ValueList{xbase::Value(""), xbase::Value(0.0), xbase::Value(field->get->name())});
    };
  }
  // The bindings live as long as this object, so it has to outlast the reading of the form.
  console::ScopedKeyBinding shiftTab_, ctrlTab_;
};

void clearForm() {
  for (int row = kTop; row <= kValueRow; ++row) blank(row, 1, 78);
}

}  // namespace

void runPositionForm(bool adding) {
  if (const std::string refusal = refusalBeforeForm(adding); !refusal.empty()) {
    refuse(refusal);
    return endFormAsEscaped();
  }
  // An update of a position of a printed or invoiced issue, as of its header.
  if (table::Table* headers = headerTable(SetSide::Browsed); !adding && headers != nullptr && !headers->eof()) {
    // The browsed header may belong to another document than the buffers, so the keys are compared
    // up to the document number before its state is used for the warning.
    const DocumentHeader header = currentRecord<DocumentHeader>(*headers);
    if (keyUpToNumber(header.key) == keyUpToNumber(keyFromBuffers())) warnBeforeChange(header);
  }
  clearForm();
  // Reset before the form is built, so that a value left by an earlier position does not carry
  // over into this one.
  setValue("DP_KPAS_PGDN", xbase::Value(false));
  EntryForm form = positionForm(adding);
  std::optional<FurtherLookupKeys> furtherLookups;
  // Bound outside the loop, the keys hold through repeated readings and are released on every
  // return. Without a console nothing is bound.
  if (console::Console* console = console::currentConsole()) furtherLookups.emplace(console->keyboard());
  // The form is built once and read again after an answer other than "Tak", so the entered values
  // remain for correction. With MEMPOTW set to "N" the question is not asked and the first
  // completed reading ends the form. The fields are cleared from the screen on Esc, not on
  // acceptance.
  for (;;) {
    if (form.read().escaped) {
      clearForm();
      return endFormAsEscaped();
    }
    showValues();
    if (textValue("MEMPOTW") == "N" || catalogue::ask(polish("Czy poprawnie?"), {"Tak", "Nie"}) == 1) return;
  }
}

}  // namespace gm::documents
