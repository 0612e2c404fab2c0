#include "warehouse/cards/field_lookups.h"

#include <functional>
#include <span>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/colour_roles.h"
#include "library/screen/form_field.h"
#include "library/screen/form_reader.h"
#include "library/screen/pick_list.h"
#include "platform/table/area_scope.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_search.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/field_lookups_lists.h"
#include "warehouse/cards/field_lookups_products.h"
#include "warehouse/cards/returnable_packages.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/cards/unit_picker.h"

namespace gm::cards {
namespace {

using xbase::Value;

// The lookup of one variable: the value in, the chosen value out.
using Lookup = std::function<void(const std::string& name, Value& value)>;

enum class Test { Is, Contains };

struct Branch {
  Test test;
  const char* fragment;
  Lookup lookup;
};

// A lookup function of the dictionaries called with the value by reference.
Lookup byName(const char* function, xbase::ValueList more = {}) {
  return [function, more](const std::string&, Value& value) {
    if (xbase::functions().find(function) == nullptr) return;
    xbase::ValueList args{value};
    for (const Value& v : more) args.push_back(v);
    xbase::functions().call(function, std::span<Value>(args));
    value = args[0];
  };
}

// TAB_KOP of a class: it writes the class's code buffer itself.
Lookup taxCodes(char kind) {
  return [kind](const std::string& name, Value& value) {
    if (xbase::functions().find("TAB_KOP") == nullptr) return;
    xbase::functions().call("TAB_KOP", {Value(std::string(1, kind))});
    if (const Value* chosen = sessionValue(name)) value = *chosen;
  };
}

struct ProductNames {
  std::string index, name, secondName;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index); f("NAZWA", r.name); f("NAZWA1", r.secondName);
  }
};

// The chosen product's names, for Ctrl+F1 in a stock card's name field,
// kept in CTRLNAZWA and CTRLNAZWA1 when the register declared them.
void rememberNames(const Value& index) {
  if (sessionValue("CTRLNAZWA") == nullptr || !index.isText()) return;
  catalogue::TableUse products(kProductsTable, "");
  if (!products) return;
  catalogue::TableRecords<ProductNames> records(*products);
  const auto found = records.seek(1, catalogue::padded(index.str(), records.width("SWW")));
  if (!found) return;
  setValue("CTRLNAZWA", Value(found->record.name));
  if (sessionValue("CTRLNAZWA1") != nullptr) setValue("CTRLNAZWA1", Value(found->record.secondName));
}

// P_CTRL_F1: the remembered names into the stock card's name buffers.
void namesFromLastLookup() {
  const Value* name = sessionValue("CTRLNAZWA");
  const Value* second = sessionValue("CTRLNAZWA1");
  if (name == nullptr || second == nullptr) return;
  setValue("R_NAZWA", *name);
  setValue("R_NAZWA1", *second);
  if (screen::FormField* field = screen::readFieldNamed("R_NAZWA")) field->get->setValue(*name);
  if (console::Console* console = console::currentConsole())
    console->screen().write(8, 8, second->strOr(""), screen::roleAttr(screen::role::Normal));
}

// Products or stock cards: the search list of the register, or the
// choice of a product list.
void productChoice(const std::string&, Value& value) {
  const bool listStyle = xbase::functions().find("PODPJAK") == nullptr ||
                         xbase::functions().call("PODPJAK", xbase::ValueList{}).logicalOr(true);
  const std::string table = textValue("AKC");
  if (!listStyle && table == "KM") {
    if (searchStockCardList(true)) {
      table::Table* cards = tableOfAlias("KM");
      value = Value(fieldText(*cards, "SWW"));
      if (catalogue::trimmed(textValue("R_MAGAZYN")).empty()) setValue("R_MAGAZYN", Value(fieldText(*cards, "MAGAZYN")));
    }
    return;
  }
  if (!listStyle && table == "KC") {
    if (xbase::functions().find("KASZUKKC") == nullptr) return;
    xbase::ValueList args{value, Value(true)};
    if (xbase::functions().call("KASZUKKC", std::span<Value>(args)).logicalOr(false))
      if (table::Table* products = tableOfAlias("KC")) value = Value(fieldText(*products, "SWW"));
    return;
  }
  if (const std::optional<std::string> chosen = chooseProduct(std::string(value.strOr("")))) value = Value(*chosen);
}

// Products or stock cards: the search list, or the products' pick list;
// the names of the product chosen are remembered.
void productLookup(const std::string& name, Value& value) {
  productChoice(name, value);
  rememberNames(value);
}

// TAB_JM on the unit buffer of the reservations (K_) or of the other
// registers (R_).
void unitList(const std::string& name, Value& value) {
  const std::string prefix = name.substr(0, 2);
  value = Value(pickUnit(textValue(prefix + "SWW"), name, prefix + "PRZEL_JM"));
}

void packageList(const std::string&, Value& value) {
  if (const std::optional<std::string> index = pickReturnablePackage()) value = Value(*index);
}

const std::vector<Branch>& branches() {
  static const std::vector<Branch> all = {
      {Test::Contains, "BRANZA", branchList},
      {Test::Is, "R_BR", branchList},
      {Test::Contains, "MAG", byName("TAB_MAG")},
      {Test::Is, "R_KODCN", byName("PODPUE")},
      {Test::Is, "R_GTU", byName("PODGTU")},
      {Test::Is, "R_KRAJP", countryList},
      {Test::Is, "R_SWW_KU", pkwiuList},
      {Test::Contains, "SWW", productLookup},
      {Test::Is, "K_STANFAKT", lotList},
      {Test::Is, "K_CENAAKT", lotList},
      {Test::Contains, "CENA", priceList},
      {Test::Contains, "KLIENT", customerList},
      {Test::Contains, "DOSTAWCA", customerList},
      {Test::Is, "KOD_VAT", taxCodes('V')},
      {Test::Contains, "K_POB", taxCodes('P')},
      {Test::Contains, "K_VAT", taxCodes('V')},
      {Test::Contains, "K_MAD", taxCodes('D')},
      {Test::Contains, "K_MAH", taxCodes('H')},
      {Test::Contains, "K_MAM", taxCodes('M')},
      {Test::Contains, "NRREM", operationList},
      {Test::Contains, "NRPRZE", operationList},
      {Test::Is, "R_JEDNW", unitList},
      {Test::Is, "K_JEDNW", unitList},
      {Test::Is, "SWKUOD", productsByPkwiu},
      {Test::Is, "SWKUDO", productsByPkwiu},
      {Test::Is, "R_SUB", productList},
      {Test::Is, "R_OPAK2", packageList},
      {Test::Is, "R_RODZT", byName("PODPRODZT")},
  };
  return all;
}

// The value the lookup of the variable gives (today for a date); the
// value as it was when none fits or nothing is chosen.
void chooseFor(const std::string& procedure, const std::string& name, Value& value) {
  if (value.isDate()) {
    value = Value(xbase::today());
  } else if (name == "F2" && procedure == "KLAFUN") {
    value = Value(textValue("MKCMC"));  // the month of the turnover view's filter
  } else {
    for (const Branch& branch : branches()) {
      const bool matches = branch.test == Test::Is ? name == branch.fragment : name.find(branch.fragment) != std::string::npos;
      if (!matches) continue;
      branch.lookup(name, value);
      break;
    }
  }
}

void lookUp(const std::string& procedure, const std::string& name) {
  console::Console* console = console::currentConsole();
  if (console == nullptr || name.empty()) return;
  Value* variable = xbase::context().memvars.find(name);
  if (variable == nullptr) return;
  const console::ScreenRegionGuard screen(console->screen(), console::Screen::kFull);
  const table::SavedAreaState area(workAreas());
  Value value = *variable;
  chooseFor(procedure, name, value);
  setValue(name, value);
  if (screen::FormField* field = screen::activeField(); field != nullptr && field->get->name() == name) {
    field->get->setValue(value);
    if (field->get->hasFocus()) field->get->reset();
  }
  console->keyboard().clear();
}

}  // namespace

std::function<void(screen::FormField&, bool)> lookupThrough(const char* function) {
  return [lookup = byName(function)](screen::FormField& field, bool) {
    Value value = field.get->value();
    lookup({}, value);
    field.get->setValue(value);
  };
}

std::function<void(screen::FormField&, bool)> lookupAs(std::string variable) {
  return [variable = std::move(variable)](screen::FormField& field, bool) {
    console::Console* console = console::currentConsole();
    if (console == nullptr) return;
    Value value = field.get->value();
    {
      const console::ScreenRegionGuard screen(console->screen(), console::Screen::kFull);
      const table::SavedAreaState area(workAreas());
      chooseFor({}, variable, value);
    }
    field.get->setValue(value);
    console->keyboard().clear();
  };
}

void registerFieldLookupFunctions(xbase::FunctionTable& table) {
  table.add("HELPA", [](xbase::Args& a) {
    lookUp(xbase::upperName(std::string(a[0].strOr(""))), xbase::upperName(std::string(a[2].strOr(""))));
    return Value();
  }, xbase::Reach::Program);
  // Ctrl+F1 reaches here in every field of the family's forms: outside a
  // stock card's name it is the field lookup.
  table.add("P_CTRL_F1", [](xbase::Args& a) {
    const std::string name = xbase::upperName(std::string(a[2].strOr("")));
    if (name == "R_NAZWA" && textValue("AKC") == "KM") namesFromLastLookup();
    else lookUp(xbase::upperName(std::string(a[0].strOr(""))), name);
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::cards
