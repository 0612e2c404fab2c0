#include "warehouse/documents/lookups/lookup_functions.h"

#include <span>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/orders_kept.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/form_reader.h"
#include "library/screen/pick_list.h"
#include "platform/table/area_scope.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/customer_price_list.h"
#include "warehouse/documents/header_panel.h"
#include "warehouse/documents/kind_symbols.h"
#include "warehouse/documents/lookup_system.h"
#include "warehouse/documents/lookups/customer_list.h"
#include "warehouse/documents/lookups/document_lists.h"
#include "warehouse/documents/lookups/field_lists.h"
#include "warehouse/documents/lookups/lookup_dispatch.h"
#include "warehouse/documents/lookups/lot_price_choice.h"
#include "warehouse/documents/lookups/operation_kind_checks.h"
#include "warehouse/documents/lookups/price_proposals.h"
#include "warehouse/documents/lookups/product_lists.h"
#include "warehouse/documents/lookups/product_searches.h"
#include "warehouse/documents/lookups/table_lists.h"
#include "warehouse/documents/operation_kinds.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Args;
using xbase::Value;

void put(std::string_view variable, const Value& value) { putLookupValue(variable, value); }

// The kind of the document being entered.
std::string documentKind() {
  const std::string position = trimmedValue("R_RODZDOK");
  return position.empty() ? trimmedValue("TYP_DOK") : position;
}

std::optional<cards::ProductCard> productCard(const std::string& index) {
  catalogue::TableUse use(cards::kProductsTable, "");
  if (!use) return std::nullopt;
  catalogue::TableRecords<cards::ProductCard> records(*use);
  const auto held = records.seek(1, catalogue::padded(index, records.width("SWW")));
  if (!held || trimmed(held->record.index) != trimmed(index)) return std::nullopt;
  return held->record;
}

// TAB_MAG: the warehouses of unit "M" the user may work in, from the
// typed number however aligned; the number chosen, right-aligned.
std::optional<std::string> chooseWarehouse(const std::string& typed) {
  std::optional<std::string> chosen;
  TableList list;
  list.table = kWarehousesTable;
  list.prefix = "M";
  list.start = cards::warehouseKey(typed);
  list.rect = console::Rect{5, 1, 12, 49};
  list.heading = "  MAGAZYNY";
  list.searchLength = 3;
  list.filter = [](table::Table& t) { return userMayUseWarehouse(fieldText(t, "KOD"), false); };
  list.row = [](table::Table& t) { return "  " + fieldText(t, "KOD").substr(1) + " " + fieldText(t, "NAZWA"); };
  list.chosen = [&](table::Table& t) { chosen = warehouseNumberOf(fieldText(t, "KOD")); };
  runTableList(list);
  return chosen;
}

void warehouseList(const std::string& variable) {
  if (const auto chosen = chooseWarehouse(textValue(variable))) put(variable, Value(*chosen));
}

// After a lookup of the list system left with Esc: the switch of the
// lookup systems offered (the searches of the other system offer it
// themselves). `list` is the system the lookup ran under.
void offerSwitchAfterList(bool list) {
  if (list) offerLookupSystemSwitch();
}

// TAB_OPS: the customer list; for F_KH the report's kind when it is text.
void customerLookup(const std::string& variable) {
  std::string kind = documentKind();
  if (variable.starts_with("F_KH")) {
    const Value* reportKind = xbase::context().memvars.find("F_RODZD");
    kind = reportKind != nullptr && reportKind->isText() ? std::string(reportKind->str()) : std::string("  ");
  }
  if (!customerLookupOffered(trimmed(kind))) return;
  if (const auto chosen = chooseCustomer(variable, trimmed(kind))) put(variable, Value(*chosen));
  else offerLookupSystemSwitch();
}

// The kind, as its internal code, of a typed user symbol.
std::string kindOfSymbol(const std::string& symbol) {
  return std::string(xbase::functions().call("WROC_DK", xbase::ValueList{Value(symbol)}).strOr(symbol));
}

// TAB_DOK on A_DOK: warehouse A_MAG, kind symbol A_TYPD, sign A_PRZYROZ;
// the parts left empty are set from the chosen header.
void documentLookup() {
  DocumentListCall call;
  call.warehouse = textValue("A_MAG");
  call.kind = trimmed(kindOfSymbol(textValue("A_TYPD")));
  call.sign = textValue("A_PRZYROZ");
  const bool list = listLookupSystem();
  const std::optional<DocumentKey> chosen = chooseDocument(call);
  if (!chosen) return offerSwitchAfterList(list);
  if (trimmed(call.warehouse).empty()) put("A_MAG", Value(chosen->warehouse));
  if (trimmed(call.kind).empty()) {
    put("A_TYPD", Value(KindSymbols::fromSession().symbolOf(chosen->kind)));
    put("A_PRZYROZ", Value(chosen->sign));
  }
  put("A_DOK", Value(chosen->number));
}

// TAB_DOK1 ("M", A_MAG, TYP_DOK, R_PRZYROZ) into NROD or NRDO.
void documentNumberLookup(const std::string& variable) {
  DocumentListCall call;
  call.warehouse = textValue("A_MAG");
  call.kind = trimmedValue("TYP_DOK");
  call.sign = textValue("R_PRZYROZ");
  const bool list = listLookupSystem();
  if (const auto number = chooseDocumentNumber(call)) put(variable, Value(*number));
  else offerSwitchAfterList(list);
}

// A_NRZLEC: the work order of the chosen header, and the search key.
void workOrderLookup() {
  const std::optional<DocumentHeader> chosen = chooseByWorkOrder(trimmedValue("WYB_DOK"));
  if (!chosen) return;
  const DocumentKey& key = chosen->key;
  put("A_NRZLEC", Value(chosen->workOrder));
  setValue("A_SEEK", Value("M" + key.warehouse + key.kind + key.sign + key.number));
}

void setIfDeclared(const char* variable, const Value& value) {
  if (xbase::context().memvars.find(variable) != nullptr) setValue(variable, value);
}

// The product lookup's list form: the name lines with R_SWW.
void productFromList(std::string_view variable) {
  const std::string warehouse = trimmedValue("R_MAGAZYN").empty() ? std::string() : textValue("R_MAGAZYN");
  const std::optional<ProductChoice> chosen = chooseProduct({warehouse, trimmed(textValue(variable))});
  if (!chosen) return offerLookupSystemSwitch();
  put(variable, Value(chosen->index));
  if (variable == "R_SWW") {
    setIfDeclared("CTRLNAZWA", Value(chosen->name));
    setIfDeclared("CTRLNAZWA1", Value(chosen->secondName));
  }
}

// The product lookup's name-search form: a product gives its name lines,
// a stock card its warehouse to an empty R_MAGAZYN; in a stocktaking of
// the register under methods S and E the product's price goes into
// R_CENAAKT.
void productFromSearch(std::string_view variable) {
  const std::optional<ProductChoice> found = searchProductOrCard();
  if (!found) return;
  put(variable, Value(found->index));
  if (found->warehouse.empty()) {
    setIfDeclared("CTRLNAZWA", Value(found->name));
    setIfDeclared("CTRLNAZWA1", Value(found->secondName));
  } else if (trimmedValue("R_MAGAZYN").empty()) {
    setIfDeclared("R_MAGAZYN", Value(found->warehouse));
  }
  const std::string method = textValue("MKCKMCENA");
  if (textValue("A_ZB") == "IW" && textValue("AY") == "1" && (method == "S" || method == "E"))
    if (const std::optional<cards::ProductCard> product = productCard(found->index))
      setIfDeclared("R_CENAAKT", Value(product->price));
}

void productLookup(std::string_view variable) {
  if (listLookupSystem()) productFromList(variable);
  else productFromSearch(variable);
}

// TAB_CENA1: the proposals of the sale price into R_CENA1; on a repricing
// under lot valuation the lot choice of its new index instead.
void salePriceProposals() {
  if (documentKind() == "PC" && valuationMethod() == 'R') return chooseLotOrPrice(true);
  console::Console* console = console::currentConsole();
  const std::optional<cards::ProductCard> product =
      productCard(textValue(documentKind() == "PC" && textValue("MKCKMCENA") == "S" ? "R_NIND" : "R_SWW"));
  if (!console || !product) return;
  cards::RateCodes rates;
  const std::string rule = textValue("MEMRODZM");
  const bool retail = rule.starts_with("D");
  const std::optional<double> rate =
      rates.percent(retail ? 'D' : 'H', retail ? product->retailMargin : product->wholesaleMargin);
  ProposalInput input;
  input.cardPrice = product->price;
  input.vatRate = rates.percent('V', product->vatCode).value_or(0);
  static constexpr const char* kInUse[] = {"MEMCENAZ", "MEMCENAB", "MEMCENAH", "MEMCENAD", "MEMCENAM"};
  static constexpr char kLevel[] = {'1', '2', '3', '4', '6'};
  for (std::size_t i = 0; i < input.levels.size(); ++i)
    input.levels[i] = {switchOn(kInUse[i]), textValue(std::string("MKCCENA") + kLevel[i]), product->levels[i],
                       switchOn(std::string("MKCPOBC") + kLevel[i])};
  input.customerPrice = customerListPrice(textValue("R_OPIS"), product->index);
  if (rate) {
    input.computed = computedPrice(numberValue("R_CENA"), *rate,
                                   {rule.size() > 1 && rule[1] == 'N', numberValue("MEMZAOK")});
    if (!input.computed) catalogue::ask(polish("Marża 100% lub wyższa - nie można wyliczyć ceny"), {});
  }
  const std::vector<Proposal> proposals = priceProposals(input);
  std::vector<screen::DialogItem> items;
  for (std::size_t i = 0; i < proposals.size(); ++i) {
    const std::string shown =
        cards::unlessHidden(xbase::transform(Value(proposals[i].value), textValue("MEMGR")).value_or(""));
    items.push_back({proposals[i].label + " " + shown, true, static_cast<int>(i + 1)});
  }
  screen::DialogOptions options;
  options.row = 4;
  options.col = 36;
  const int chosen = screen::listDialog(*console, "", items, 1, options);
  if (chosen > 0) put("R_CENA1", Value(proposals[static_cast<std::size_t>(chosen - 1)].value));
}

// T_CENA_C (Ctrl+Tab on the price): the card price or the level-1 price.
void cardPrices() {
  console::Console* console = console::currentConsole();
  if (!console) return;
  const std::optional<cards::ProductCard> product = productCard(textValue("R_SWW"));
  if (!product) {
    catalogue::ask(polish("Brak pozycji w Kartotece Produktów"), {});
    return;
  }
  const std::string picture = textValue("MEMGR");
  const auto shown = [&](double v) { return cards::unlessHidden(xbase::transform(Value(v), picture).value_or("")); };
  std::string levelName = trimmed(textValue("MKCCENA1"));
  if (levelName.size() < 11) levelName.insert(0, 11 - levelName.size(), ' ');
  const std::vector<screen::DialogItem> items{{"Cena kartotekowa:" + shown(product->price), true, 1},
                                              {"Cena " + levelName + ":" + shown(product->levels[0]), true, 2}};
  const int chosen = screen::listDialog(*console, polish("Ceny z Kartoteki Produktów"), items, 1, {});
  if (chosen > 0) put("R_CENA", Value(chosen == 1 ? product->price : product->levels[0]));
}

// Shift+Tab on the price of a WZ: the level whose symbol is MEMC0WZK.
void returnPriceLevel() {
  const std::string symbol = textValue("MEMC0WZK");
  if (trimmed(symbol).empty()) return;
  const std::optional<cards::ProductCard> product = productCard(textValue("R_SWW"));
  if (!product) return;
  // Tested in the order 6, 4, 3, 2, 1; levels[] holds 1, 2, 3, 4, 6.
  static constexpr std::pair<const char*, std::size_t> kOrder[] = {
      {"MKCSC6", 4}, {"MKCSC4", 3}, {"MKCSC3", 2}, {"MKCSC2", 1}, {"MKCSC1", 0}};
  for (const auto& [name, level] : kOrder)
    if (textValue(name) == symbol) {
      put("R_CENA", Value(product->levels[level]));
      return;
    }
}

// The enabled kinds by their names after the leading entries, the line of
// the kind `current` names preselected (else the first); the code chosen.
std::optional<std::string> chooseKind(std::vector<std::pair<std::string, std::string>> lines,
                                      const std::string& current, const std::string& title) {
  console::Console* console = console::currentConsole();
  if (!console) return std::nullopt;
  const KindSymbols symbols = KindSymbols::fromSession();
  for (const DocumentKind kind : kAllKinds)
    if (kind != DocumentKind::IW && symbols.enabled(kind))
      lines.emplace_back(symbols.nameOf(std::string(kindCode(kind))), std::string(kindCode(kind)));
  std::vector<screen::DialogItem> items;
  int initial = 1;
  for (const auto& [name, code] : lines) {
    items.push_back({name, true, static_cast<int>(items.size() + 1)});
    if (code == current) initial = static_cast<int>(items.size());
  }
  screen::DialogOptions options;
  options.title = title;
  const int chosen = screen::listDialog(*console, "", items, initial, options);
  if (chosen <= 0) return std::nullopt;
  return lines[static_cast<std::size_t>(chosen - 1)].second;
}

// TAB_TYPD ("TAB"): the user symbol of the kind chosen into the variable.
void kindList(std::string_view variable) {
  if (const auto code = chooseKind({}, trimmedValue("TYP_DOK"), ""))
    put(variable, Value(KindSymbols::fromSession().symbolOf(*code)));
}

// TAB_TYPD ("F4"): "Wszystkie dokumenty" or an enabled kind into A_TYPD,
// as "**" or the internal code.
void kindChange() {
  if (const auto code = chooseKind({{"Wszystkie dokumenty    ", "**"}}, trimmedValue("WYB_DOK"),
                                   polish("Wybierz rodzaj dokumentów")))
    setValue("A_TYPD", Value(*code));
}

// R_LOKALIZ: the location of the stock card of R_MAGAZYN and R_SWW.
void cardLocation() {
  cards::CardStore store(false);
  if (!store.valid()) return;
  if (const auto card = store.findStockCard(textValue("R_MAGAZYN"), textValue("R_SWW")))
    put("R_LOKALIZ", Value(card->record.location));
  store.releaseLocks();
}

// A lookup owned by another part of the module, called by name with the
// arguments; the field shows the variable's value after it.
void byName(std::string_view variable, const char* function, xbase::ValueList args) {
  if (xbase::functions().find(function) == nullptr) return;
  xbase::functions().call(function, std::span<Value>(args));
  if (const Value* value = xbase::context().memvars.find(variable)) put(variable, *value);
}

}  // namespace

void openLookup(std::string_view variable, char kind) {
  const std::string name = xbase::upperName(variable);
  const table::SavedAreaState areas(xbase::context().extension<table::WorkAreas>());
  switch (lookupFor(name, kind, documentKind())) {
    case LookupId::Warehouses: return warehouseList(name);
    case LookupId::Customers: return customerLookup(name);
    case LookupId::Documents: return documentLookup();
    case LookupId::DocumentNumbers: return documentNumberLookup(name);
    case LookupId::ReportOperations: {
      if (const auto code = reportOperationList()) put(name, Value(*code));
      return;
    }
    case LookupId::KindValues: return kindValueList(name);
    case LookupId::ExternalFiles: return externalFileList(name);
    case LookupId::EntryUnits: return entryUnitChoice();
    case LookupId::Branches: return branchList(name);
    case LookupId::Orders: return orderList(documentKind());
    case LookupId::WorkOrders: return workOrderLookup();
    case LookupId::Barcodes: return barcodeList();
    case LookupId::Teams: return teamList();
    case LookupId::TechnicalCodes: return technicalCodeList();
    case LookupId::CounterAccounts:
    case LookupId::ClassFourAccounts: return accountList(name);
    case LookupId::Products: return productLookup(name);
    case LookupId::SalePrices: return salePriceProposals();
    case LookupId::LotPrices: return chooseLotOrPrice(false);
    case LookupId::TaxCodes: return byName(name, "TAB_KOP", {Value(std::string(1, taxCodeClass(name)))});
    case LookupId::ScaleReading: return byName(name, "WEKAS", {Value("R_UWAGIP"), Value(name)});
    case LookupId::Kinds: return kindList(name);
    case LookupId::OperationKinds: return operationKindList(name == "R_RODZOPN");
    case LookupId::Today: return put(name, Value(xbase::today()));
    case LookupId::Location: return cardLocation();
    case LookupId::CardPrices: return cardPrices();
    case LookupId::ReturnPriceLevel: return returnPriceLevel();
    default: return;
  }
}

void registerLookupFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  registerOperationKindFunctions(table);
  registerLotPriceChoice(table);
  // The lookups by name, for the forms of other parts of the module.
  table.add("TAB_MAG", [](Args& a) {
    // A variable's name, or (from the card forms) the value itself, by reference.
    const std::string given(a[0].strOr(""));
    const std::string name = xbase::upperName(given);
    if (!name.empty() && xbase::context().memvars.find(name) != nullptr) warehouseList(name);
    else if (const auto chosen = chooseWarehouse(given); chosen && a.size() > 0) a.ref(0) = Value(*chosen);
    return Value();
  }, Reach::Program);
  table.add("TAB_OPS", [](Args& a) {
    customerLookup(xbase::upperName(std::string(a[0].strOr("R_OPIS"))));
    return Value();
  }, Reach::Program);
  table.add("TAB_TYPD", [](Args& a) {
    if (trimmed(std::string(a[0].strOr("TAB"))) == "F4") kindChange();
    else kindList("A_TYPD");
    return Value();
  }, Reach::Program);
  table.add("TAB_R_OP_W", [](Args&) {
    if (const auto code = reportOperationList()) put("F_ROP", Value(*code));
    return Value();
  }, Reach::Program);
  const auto documentArguments = [](Args& a) {
    return DocumentListCall{std::string(a[0].strOr("M")), std::string(a[1].strOr("")),
                            trimmed(std::string(a[2].strOr(""))), std::string(a[3].strOr(""))};
  };
  table.add("TAB_DOK", [documentArguments](Args& a) {
    if (const auto key = chooseDocument(documentArguments(a)); key && a.size() > 4) a.ref(4) = Value(key->number);
    return Value();
  }, Reach::Program);
  table.add("TAB_DOK1", [documentArguments](Args& a) {
    if (const auto number = chooseDocumentNumber(documentArguments(a)); number && a.size() > 4) a.ref(4) = Value(*number);
    return Value();
  }, Reach::Program);
  table.add("PODP", [](Args& a) {
    const std::string kind(a[1].strOr("T"));
    openLookup(a[0].strOr(""), kind.empty() ? 'T' : kind[0]);
    return Value();
  }, Reach::Program);
  table.add("STABKLAW", [](Args& a) {
    openLookup(a[2].strOr(""), 'S');
    return Value();
  }, Reach::Program);
  table.add("CTABKLAW", [](Args& a) {
    openLookup(a[2].strOr(""), 'C');
    return Value();
  }, Reach::Program);
}

}  // namespace gm::documents
