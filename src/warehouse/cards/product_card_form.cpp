// The product card's form: page 1 (codes, names, units, limits, prices)
// or page 2 (accounts, tax flags, weights, reference unit).
#include <array>
#include <cmath>
#include <span>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/text_utilities.h"
#include "library/session/session_user.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/card_buffers.h"
#include "warehouse/cards/card_form_fields.h"
#include "warehouse/cards/card_forms.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_validators.h"
#include "warehouse/cards/product_form_labels.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;
namespace at = layout;

// Number under which checkPkwiuVat opens the table that gives a VAT code for each PKWiU code.
constexpr int kPkwiuTable = 54;

// The register's whole page, or the quick form's part of it.
enum class ProductForm { Whole, Quick };

// A dictionary check by name over a buffer: the buffer's value is passed
// by reference (the check may change it) with the further arguments.
bool dictionaryCheck(std::string_view function, std::string_view buffer, xbase::ValueList more = {}) {
  // The check works on a copy of the buffer's value, an empty Value when the buffer does not
  // exist. Whatever the check leaves in the first argument is stored back, even when it refuses.
  const Value* current = sessionValue(buffer);
  xbase::ValueList args{current ? *current : Value()};
  for (Value& v : more) args.push_back(std::move(v));
  const bool accepted = xbase::functions().call(function, std::span<Value>(args)).logicalOr(false);
  setValue(buffer, args[0]);
  return accepted;
}

// Zero passes. The message comes up only for a negative number, because the right side of the ||
// runs only then.
bool notNegative(std::string_view buffer, std::string_view utf8Message) {
  return numberValue(buffer) >= 0 || refuseWith(utf8Message);
}

// Compares the three unit buffers pairwise, trimmed and without regard to case. Blank units are
// skipped, so "SZT", "" and "szt" clash on the first and third, while two blanks do not.
bool unitsDiffer() {
  const std::string units[] = {trimmed(textValue("R_JEDNMIARY")), trimmed(textValue("R_JM2")), trimmed(textValue("R_JM3"))};
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j)
      if (!units[i].empty() && catalogue::equalIgnoringCase(units[i], units[j]))
        return refuseWith("Taka jednostka miary już jest");
  return true;
}

// Hidden prices outweigh everything else: a user who may not see them cannot enter them even on a
// new card. Otherwise adding, right 1 or the switch MKCAKTKC is enough.
bool pricesEntered(bool adding) { return !pricesHidden() && (adding || userRight(1) || switchOn("MKCAKTKC")); }

// Page 1 with the labels of the form.
void paintFormPage(console::Console& console, bool adding) {
  // The card is painted first because the labels are laid over it.
  paintCard(console);
  paintProductFormLabels(console, pricesEntered(adding));
}

// The rates are looked up before painting so that the page shows those of the codes now in the
// buffers. Without a console only the lookup is done.
void repaintCodes(bool adding) {
  lookUpRates();
  if (console::Console* console = console::currentConsole()) paintFormPage(*console, adding);
}

// One price level: the buffer edited, the digit that completes the parameter name MKCPOBC, and the
// switch that lets the price be shown when it cannot be edited.
struct Level {
  const char* buffer;
  const char* number;
  const char* shown;
};
// The position here gives the screen row, the number only the parameter. R_CENAM is fifth, so it
// stands on kFirstPriceRow + 4 but reads MKCPOBC6.
constexpr std::array kLevels = std::to_array<Level>({{"R_CENAZA", "1", "MEMCENAZ"},
                                                     {"R_CENAHB", "2", "MEMCENAB"},
                                                     {"R_CENAH", "3", "MEMCENAH"},
                                                     {"R_CENAD", "4", "MEMCENAD"},
                                                     {"R_CENAM", "6", "MEMCENAM"}});

// Only adds the fields; the checks run later, inside form.read. Conditions captured by value, such
// as describe, are fixed when the form is built, while those that read a buffer follow what the
// user enters.
void addPageOne(CardForm& form, bool adding, ProductForm kind) {
  const bool whole = kind == ProductForm::Whole;
  if (whole) {
    // On an existing card the index can be changed only in opening balance mode.
    const bool indexEditable = adding || openingBalanceMode();
    form.field(at::kIndexRow, at::kIndexCol, "R_SWW", textValue("MKCPICIND"), [adding] {
      if (!filled("R_SWW")) return false;
      return checkProductIndex(textValue("R_SWW"), adding);
    }, [indexEditable] { return indexEditable; });
  }
  // Leaving this field can also change R_K_VAT, since checkPkwiuVat compares the two codes.
  form.field(at::kPkwiuRow, at::kPkwiuCol, "R_SWW_KU", "@!", [adding] { return checkPkwiuVat(adding); });
  form.field(at::kPkwiuRow, at::kCnCol, "R_KODCN", "99999999", [] { return dictionaryCheck("SPRKODCN", "R_KODCN"); });
  form.field(at::kPkwiuRow, at::kGtuCol, "R_GTU", "99", [] { return dictionaryCheck("SPRGTU", "R_GTU"); });
  // The kind is checked against its dictionary only when MKCRODZT is "T"; otherwise whatever is
  // typed is accepted.
  form.field(at::kKindRow, at::kKindCol, "R_RODZT", textValue("MKCPICRT"), [] {
    return textValue("MKCRODZT") != "T" || dictionaryCheck("SPRRODZT", "R_RODZT");
  });
  form.checkBox(at::kKindRow, at::kPackageBoxCol, "R_WSK_OP");
  // The names, maker and supplier are closed only when all three hold: an existing card, a user
  // without right 1, and MEMBLOKP on.
  const bool describe = adding || userRight(1) || !switchOn("MEMBLOKP");
  form.field(at::kNameRow, at::kNameCol, "R_NAZWA", textValue("MKCPICN"), [] { return filled("R_NAZWA"); },
             [describe] { return describe; });
  form.field(at::kNameRow + 1, at::kNameCol, "R_NAZWA1", textValue("MKCPICN"), {}, [describe] { return describe; });
  form.field(at::kMakerRow, at::kMakerCol, "R_SIGP", "@!", {}, [describe] { return describe; });
  form.field(at::kSupplierRow, at::kMakerCol, "R_DOSTAWCA", "@!", {}, [describe] { return describe; });
  // The four rate codes stand one below the other from the index row. Inside the loop, kind is the
  // code's letter and hides the ProductForm parameter of the same name.
  const std::pair<const char*, char> codes[] = {{"R_K_VAT", 'V'}, {"R_K_MAD", 'D'}, {"R_K_MAH", 'H'}, {"R_K_MAM", 'M'}};
  for (int i = 0; i < 4; ++i) {
    const auto [buffer, kind] = codes[i];
    form.field(at::kIndexRow + i, at::kCodeCol, buffer, "!!", [kind, i, adding] {
      // SPRKPOD receives the code's letter and its screen row. The page is repainted only after an
      // accepted code, so that the rates beside it follow.
      const bool accepted = xbase::functions()
                                .call("SPRKPOD", {Value(std::string(1, kind)), Value(true), Value(at::kIndexRow + i)})
                                .logicalOr(false);
      if (accepted) repaintCodes(adding);
      return accepted;
    });
  }
  // The drop-down needs both the switch and a registered TABELAJM; failing either, the units are
  // typed by hand.
  const bool unitsTable = switchOn("MKCTJM") && xbase::functions().find("TABELAJM") != nullptr;
  screen::DropDownList units;
  if (unitsTable) {
    const Value table = xbase::functions().call("TABELAJM", xbase::ValueList{});
    if (table.isArray())
      for (const Value& unit : table.array()) {
        // Label and value are added together so that both lists keep the same positions. A unit
        // that is not text gets an empty label but keeps its value.
        units.labels.push_back(std::string(unit.strOr("")));
        units.values.push_back(unit);
      }
  }
  const bool moreUnits = textValue("MKC_JM") == "T";
  // Only typed units go through unitsDiffer; a unit picked from the drop-down has no such check.
  const auto unitField = [&](int row, int col, const char* buffer) {
    if (unitsTable) form.dropDown(row, col, buffer, units);
    else form.field(row, col, buffer, textValue("MKCPICJM"), unitsDiffer);
  };
  unitField(at::kUnitRow, at::kUnitCol, "R_JEDNMIARY");
  if (moreUnits) {
    unitField(at::kUnitRow, at::kUnit2Col, "R_JM2");
    form.field(at::kUnitRow, at::kFactorCol, "R_PRZEL2", "@E 99999.9999");
    unitField(at::kUnitRow + 1, at::kUnit2Col, "R_JM3");
    form.field(at::kUnitRow + 1, at::kFactorCol, "R_PRZEL3", "@E 99999.9999");
  }
  if (whole) {
    // Reads the package box each time it is asked, so ticking R_WSK_OP opens the two package
    // fields during the same reading.
    const auto packaged = [] { return switchOn("R_WSK_OP"); };
    form.field(at::kSupplierRow, at::kPackageCol, "R_OPAK2", textValue("MKCPICIND"), {}, packaged);
    form.field(at::kSupplierRow, at::kPackageQuantityCol, "R_OPAKIL", "9999", {}, packaged);
  }
  form.field(at::kFirstPriceRow + 3, at::kStockCol, "R_STANMIN", textValue("MEMIL"),
             [] { return notNegative("R_STANMIN", "Stan musi być >=0"); });
  form.field(at::kFirstPriceRow + 4, at::kStockCol, "R_STANMAX", textValue("MEMIL"), [] { return limitsAgree(false); });
  form.field(at::kCardPriceRow, at::kAccountCol, "R_KONTOMAT", "@9");
  const bool pricesEditable = pricesEntered(adding);
  // The gross column starts one place after the net price: with DL_C missing the width is 13,
  // which gives kNetCol + 14.
  const int grossCol = at::kNetCol + intValue("DL_C", 13) + 1;
  // The row comes from i, so a level that is left out leaves its row empty and the others do not
  // move up.
  for (std::size_t i = 0; i < kLevels.size(); ++i) {
    const Level& level = kLevels[i];
    // Prices only shown appear for the levels shown, hidden prices not at all.
    if (!pricesEditable && (pricesHidden() || !switchOn(level.shown))) continue;
    // A level whose MKCPOBC parameter is "T" is typed in the gross column, the others in the net
    // one.
    const bool gross = textValue(std::string("MKCPOBC") + level.number) == "T";
    form.field(at::kFirstPriceRow + static_cast<int>(i), gross ? grossCol : at::kNetCol, level.buffer,
               textValue("MEMGR"), [level, adding] {
                 // A negative price is refused before any repaint. An accepted one repaints the
                 // page, because the other tax form and the margins shown beside it depend on it.
                 if (!notNegative(level.buffer, "Cena musi być >=0")) return false;
                 repaintCodes(adding);
                 return true;
               }, [pricesEditable] { return pricesEditable; });
  }
  // The creation date is open on every new card, but on an existing one only in the whole form
  // during opening balance mode.
  const bool dated = adding || (whole && openingBalanceMode());
  form.field(at::kBarRow, at::kCreatedCol, "R_DATAPOCZ", "", {}, [dated] { return dated; });
  form.field(at::kRemarksRow, at::kRemarksCol, "R_UWAGI", "@S30");
  if (!whole) return;
  form.field(at::kRemarksRow, at::kExtraCol, "R_DOD", "@!");
  form.checkBox(at::kRemarksRow, kMarkerBoxCol, "R_AKTYWNY");
  form.checkBox(at::kRemarksRow, kBlinkBoxCol, "R_WSK_MIG");
}

// Page 2 works on the same kind of buffers as page 1, but its fields stand at fixed rows and
// columns instead of the shared layout constants.
void addPageTwo(CardForm& form) {
  form.field(7, 20, "R_KCKONTO4", "", {}, [] { return userRight(2); });
  form.checkBox(5, 1, "R_WSK_MPP");
  form.checkBox(5, 20, "R_VATOO");
  // This condition also changes data: when R_VATOO is off it clears R_VATOOL before closing the
  // box, so the second flag does not stay set without the first.
  form.checkBox(5, 48, "R_VATOOL", [] {
    if (switchOn("R_VATOO")) return true;
    setValue("R_VATOOL", Value(false));
    return false;
  });
  // Labels and stored values match by position; " brak  " stores a single blank, not an empty
  // string.
  form.dropDown(8, 12, "R_JMUE", {{" brak  ", " JM1   ", " JM2   ", " JM3   "},
                                  {Value(" "), Value("1"), Value("2"), Value("3")}, 1});
  form.field(10, 20, "R_WAGA", "@E 99999999.999");
  form.field(10, 52, "R_KUBATURA", "@E 99999999.999");
  form.field(12, 58, "R_KRAJP", "!!");
  form.field(9, 10, "R_UWAGI_SK", "@S38");
  // Derives the reference unit's price from R_CENAD: 10.00 for a quantity of 4 gives 2.50, and for
  // 3 gives 3.33 at the default two places. A zero quantity leaves R_CENAJP as it was, which
  // avoids dividing by zero.
  form.field(11, 22, "R_ILOSCJP", "@E 999999.999", [] {
    const double quantity = numberValue("R_ILOSCJP");
    if (quantity != 0) setValue("R_CENAJP", Value(xbase::xround(numberValue("R_CENAD") / quantity, intValue("A_ROU2", 2))));
    return true;
  });
  form.field(11, 50, "R_SKROTJP");
  form.field(13, 15, "R_WAGAT", "@E 9999.9999");
  form.field(13, 43, "R_WAGAA", "@E 9999.9999");
  form.field(13, 67, "R_WAGAP", "@E 9999.9999");
}

}  // namespace

bool userRight(int level) { return session::UserSession::current().right(level); }

// True lets the user leave the field. That includes the cases with nothing to compare: MEMPKW off,
// a blank code, a table that does not open or has no K_VAT, or a code not found. False comes from
// an unanswered question or a record that could not be locked.
bool checkPkwiuVat(bool adding) {
  const std::string code = textValue("R_SWW_KU");
  if (!switchOn("MEMPKW") || trimmed(code).empty()) return true;
  catalogue::TableUse table(kPkwiuTable, "");
  if (!table) return true;
  // The order must be set before the seek, which searches by the current one.
  table->setOrder(1);
  const int vatField = table->layout().find("K_VAT");
  if (vatField < 0 || !table->seek(Value(code), false, false)) return true;
  const std::string tableVat(table->field(vatField).strOr(""));
  const std::string productVat = textValue("R_K_VAT");
  // A new card takes the table's VAT code without asking.
  if (adding) {
    setValue("R_K_VAT", Value(tableVat));
  } else if (tableVat != productVat) {
    // Without right 1 there is no choice: the message is shown and the table's code replaces the
    // card's.
    if (!userRight(1)) {
      catalogue::ask(polish("UWAGA! Niezgodność kodów VAT!!;W tabeli PKWiU jest dla tej pozycji; inny kod VAT niż w "
                            "Kartotece Produktów; Zostanie wstawiony kod VAT z tabeli SWW_KU: ") + tableVat, {});
      setValue("R_K_VAT", Value(tableVat));
    } else {
      RateCodes rates;
      // A VAT code with no known percentage is shown with a rate of 0.
      const auto rateOf = [&rates](const std::string& vat) {
        return xbase::transform(Value(rates.percent('V', vat).value_or(0)), "999,99").value_or("");
      };
      const int answer = catalogue::ask(
          polish("Kod VAT w Kartotece Produktów: ") + productVat + " (" + rateOf(productVat) + "%);" +
              polish("Kod VAT w tabeli PKWiU: ") + tableVat + " (" + rateOf(tableVat) + "%)",
          {polish("Wstawić w KP nowy kod VAT"), polish("wstawić kod VAT z KP do PKWiU")});
      // Neither option was chosen, so both codes stay as they are and the field is not accepted.
      if (answer == 0) return false;
      if (answer == 1) {
        setValue("R_K_VAT", Value(tableVat));
      } else {
        // lockCurrentRecord takes no table and works on the current area, so the PKWiU table's
        // area has to be selected first.
        const table::AreaSelection in(xbase::context().extension<table::WorkAreas>(), table->area());
        // The table is shared data, so its record is written only under a lock. If the lock fails,
        // nothing has been changed yet.
        if (!catalogue::lockCurrentRecord(true, true, true)) return false;
        table->setField(vatField, Value(productVat));
        table->unlockRecord(table->recno());
      }
    }
  }
  // Runs whenever a table entry was found and the check was not refused, since R_K_VAT may be new
  // and its rate must be looked up again.
  repaintCodes(adding);
  return true;
}

// Page 2 is offered only for an existing card with WSK_F6 at 2; a new card starts on page 1
// whatever WSK_F6 holds. The result of the reading is not passed on.
void readProductCardForm(console::Console& console, bool adding) {
  // F8 in the form: a new note in the history of the card in hand.
  const console::ScopedKeyBinding history(console.keyboard(), console::key::f(8), [](int) {
    if (xbase::functions().find("HIPRO") != nullptr) xbase::functions().call("HIPRO", xbase::ValueList{});
  });
  CardForm form;
  const bool pageTwo = !adding && intValue("WSK_F6", 1) == 2;
  if (pageTwo) {
    addPageTwo(form);
  } else {
    // Set before painting, so that a 2 left in WSK_F6 while adding does not outlive the choice of
    // page 1.
    setValue("WSK_F6", Value(1));
    paintFormPage(console, adding);
    addPageOne(form, adding, ProductForm::Whole);
  }
  form.read(console);
  // Back to page 1 before the card is painted, so the next form opens there unless WSK_F6 is set
  // to 2 again.
  setValue("WSK_F6", Value(1));
  paintCard(console);
}

// Unlike the whole form, this one stays on page 1, binds no F8 and hands the result of the reading
// to its caller.
bool readQuickProductForm(console::Console& console, bool adding) {
  CardForm form;
  setValue("WSK_F6", Value(1));
  paintCard(console);
  addPageOne(form, adding, ProductForm::Quick);
  return form.read(console);
}

}  // namespace gm::cards

namespace gm::cards {

void registerCardFormFunctions(xbase::FunctionTable& table) {
  table.add("KAWCZYT", [](xbase::Args& a) {
    // The action comes from the second argument or, when that is not text, from F; only "D" means
    // a new card.
    const bool adding = a[1].strOr(textValue("F")) == "D";
    if (console::Console* console = console::currentConsole()) {
      if (registerTable() == CardTable::Products) readProductCardForm(*console, adding);
      else readStockCardForm(*console, adding);
    }
    return Value();
  }, xbase::Reach::Program);
  // Runs the PKWiU check outside the form, taking the action from F alone.
  table.add("DAJKU", [](xbase::Args&) { return Value(checkPkwiuVat(textValue("F") == "D")); }, xbase::Reach::Program);
}

}  // namespace gm::cards
