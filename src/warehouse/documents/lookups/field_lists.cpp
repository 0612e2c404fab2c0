/*
 * Fills entry and report fields from small lists. The table lookups describe a TableList with a
 * row callback for display and a chosen callback that writes the field, so nothing is written
 * unless a record is chosen. The short choices build dialog items numbered from 1 beside a vector
 * of values and use the answer less one as the index. Current field values are read from session
 * variables, and results go back through putLookupValue.
 */
#include "warehouse/documents/lookups/field_lists.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "platform/xbase/date_helpers.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/kind_symbols.h"
#include "warehouse/documents/lookups/table_lists.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

constexpr int kTeamsTable = 19, kOrdersTable = 38, kBranchesTable = 50, kTechnicalCodesTable = 62,
              kBarcodesTable = 90, kAccountsTable = 131;
constexpr int kByBarcode = 2;

// The product card of the index on its table, positioned; nullptr when
// missing (the use keeps the table open).
table::Table* seekProduct(catalogue::TableUse& use, const std::string& index) {
  if (!use) return nullptr;
  table::Table& t = *use;
  t.setOrder(1);
  // A blank index is turned away before the seek, so it cannot land on some arbitrary card.
  if (trimmed(index).empty() || !t.seek(Value(index), false, false)) return nullptr;
  // The comparison after the seek rejects a card whose index merely begins with the wanted one,
  // such as AB12 when AB1 was asked for.
  return trimmed(fieldText(t, "SWW")) == trimmed(index) ? &t : nullptr;
}

}  // namespace

void branchList(std::string_view variable) {
  TableList list;
  list.table = kBranchesTable;
  list.rect = {10, 10, 22, 70};
  list.heading = "   SYMBOL    OPIS";
  list.searchLength = 4;
  list.row = [](table::Table& t) { return "   " + padded(fieldText(t, "BRANZA"), 9) + " " + fieldText(t, "OPIS"); };
  list.chosen = [&](table::Table& t) { putLookupValue(variable, Value(fieldText(t, "BRANZA"))); };
  runTableList(list);
}

// The kind decides which lookup runs. RW and MM go to PODPSERW and never see the orders table, ZW
// gets nothing, and other kinds get the orders list starting from the number already typed.
void orderList(std::string_view kind) {
  if (kind == "RW" || kind == "MM") {
    // The function is looked up before the call, so a program that has not registered it simply
    // opens nothing.
    if (switchOn("MEMSERWIS") && xbase::functions().find("PODPSERW"))
      xbase::functions().call("PODPSERW", xbase::ValueList{});
    return;
  }
  if (kind == "ZW") return;
  TableList list;
  list.table = kOrdersTable;
  list.rect = {13, 1, 22, 78};
  list.heading = "  Nr zlecenia    Data     Klient  ";
  list.start = textValue("R_NRZLEC");
  list.row = [](table::Table& t) {
    return "  " + padded(fieldText(t, "UMOWA"), 14) + " " + xbase::dateText(fieldValue(t, "DATAUM")) +
           " " + fieldText(t, "KLIENT");
  };
  list.chosen = [](table::Table& t) { putLookupValue("R_NRZLEC", Value(fieldText(t, "UMOWA"))); };
  runTableList(list);
}

void teamList() {
  TableList list;
  list.table = kTeamsTable;
  list.rect = {10, 20, 22, 60};
  list.heading = polish("Zespół     Użytkownik");
  list.row = [](table::Table& t) { return padded(fieldText(t, "TEAM"), 10) + " " + fieldText(t, "NR_UZYTK"); };
  list.chosen = [](table::Table& t) {
    putLookupValue("TEAMKL", Value(fieldText(t, "TEAM")));
    // TEAMNR is filled only where the variable exists; TEAMKL is written in either case.
    if (xbase::context().memvars.find("TEAMNR")) putLookupValue("TEAMNR", Value(fieldText(t, "NR_UZYTK")));
  };
  runTableList(list);
}

void technicalCodeList() {
  TableList list;
  list.table = kTechnicalCodesTable;
  // Only the sign "+" selects the Z group. Any other value, a blank one included, selects N.
  list.prefix = textValue("R_PRZYROZ") == "+" ? "Z" : "N";
  list.rect = {10, 20, 22, 60};
  list.heading = "Kod Opis" + std::string(23, ' ') + "Rodz.op.";
  list.row = [](table::Table& t) {
    return padded(fieldText(t, "KOD"), 3) + " " + padded(fieldText(t, "OPIS"), 30) + " " +
           padded(fieldText(t, "RODZOP"), 4);
  };
  list.chosen = [](table::Table& t) { putLookupValue("R_NRTECH", Value(fieldText(t, "KOD"))); };
  runTableList(list);
}

void accountList(std::string_view variable) {
  TableList list;
  list.table = kAccountsTable;
  // Trailing blanks of the field must go, or they would count as part of the prefix: "201   "
  // becomes "201" and still admits longer accounts such as 201-1.
  list.prefix = trimmed(textValue(variable));
  list.rect = {8, 4, 22, 68};
  list.heading = "Konto" + std::string(9, ' ') + "Nazwa";
  list.row = [](table::Table& t) { return padded(fieldText(t, "KONTO"), 13) + " " + padded(fieldText(t, "NAZWA"), 50); };
  list.chosen = [&](table::Table& t) { putLookupValue(variable, Value(fieldText(t, "KONTO"))); };
  runTableList(list);
}

void barcodeList() {
  // Opened once and held while the list runs, because both the row and the chosen callbacks seek
  // product cards in it.
  catalogue::TableUse products(cards::kProductsTable, "");
  // Read before the list starts, since the chosen callback overwrites R_SWW and the earlier index
  // is needed afterwards for comparison.
  const std::string typedIndex = trimmed(textValue("R_SWW"));
  TableList list;
  list.table = kBarcodesTable;
  list.order = kByBarcode;
  list.start = textValue("R_KPAS");
  list.rect = {11, 1, 22, 78};
  // Must agree with the row callback, which returns two lines parted by a newline. The second line
  // stays empty when the product card is missing.
  list.linesPerRecord = 2;
  list.heading = " Kod Kreskowy" + std::string(4, ' ') + " Indeks" + std::string(40, ' ') + "Stan w KP";
  list.row = [&](table::Table& t) {
    const std::string index = fieldText(t, "SWW");
    std::string second;
    if (table::Table* p = seekProduct(products, index))
      second = "  " + fieldText(*p, "NAZWA") + " " + fieldText(*p, "NAZWA1") + " " +
               xbase::transform(fieldValue(*p, "STANAKT"), "999999999.999").value_or("");
    return padded(fieldText(t, "KODPASKOWY"), 16) + " " + index + "\n" + second;
  };
  list.chosen = [&](table::Table& t) {
    const std::string index = fieldText(t, "SWW");
    putLookupValue("R_KPAS", Value(fieldText(t, "KODPASKOWY")));
    putLookupValue("R_SWW", Value(index));
    // The unit is reset only when another product replaces the one typed. Going from A1 to B2 puts
    // B2's base unit in R_JEDNW with factor 1, as the old unit and factor belonged to A1. With no
    // index typed, or the same one, the unit fields stay as they are.
    if (typedIndex.empty() || typedIndex == trimmed(index)) return;
    if (table::Table* p = seekProduct(products, index)) {
      putLookupValue("R_JEDNW", Value(fieldText(*p, "JEDNMIARY")));
      putLookupValue("R_PRZEL_JM", Value(1.0));
    }
  };
  runTableList(list);
}

void entryUnitChoice() {
  console::Console* console = console::currentConsole();
  catalogue::TableUse products(cards::kProductsTable, "");
  table::Table* p = seekProduct(products, textValue("R_SWW"));
  if (console == nullptr || p == nullptr) return;
  struct Unit {
    std::string name;
    double factor;
  };
  // The base unit always comes first with factor 1, so the dialog has at least one line.
  std::vector<Unit> units{{fieldText(*p, "JEDNMIARY"), 1}};
  for (const char* level : {"2", "3"}) {
    const Unit unit{fieldText(*p, std::string("JEDNMIARY") + level), fieldNumber(*p, std::string("PRZEL_JM") + level)};
    if (!trimmed(unit.name).empty() && unit.factor != 0) units.push_back(unit);
  }
  std::vector<screen::DialogItem> items;
  for (const Unit& unit : units)
    items.push_back({padded(unit.name, 6) + " " + xbase::transform(Value(unit.factor), "99999.9999").value_or(""),
                     true, static_cast<int>(items.size() + 1)});
  const int chosen = screen::listDialog(*console, "Jedn.   Przelicznik", items, 1, {});
  if (chosen <= 0) return;
  const Unit& unit = units[static_cast<std::size_t>(chosen - 1)];
  putLookupValue("R_JEDNW", Value(unit.name));
  putLookupValue("R_PRZEL_JM", Value(unit.factor));
}

void kindValueList(std::string_view variable) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  const KindSymbols symbols = KindSymbols::fromSession();
  std::vector<screen::DialogItem> items;
  std::vector<std::string> values;
  // Two blanks stand for all documents. P_RODZD gets no such line, so there a kind must be chosen.
  if (variable != "P_RODZD") {
    items.push_back({"   Wszystkie dokumenty", true, 1});
    values.emplace_back("  ");
  }
  for (const DocumentKind kind : kAllKinds) {
    if (kind == DocumentKind::IW || !symbols.enabled(kind)) continue;
    const std::string code(kindCode(kind));
    // The value goes in before the item, so values.size() is already the item's number. The first
    // enabled kind is number 2 after the all-documents line, or 1 for P_RODZD. What is stored is
    // the user's symbol, not the internal code.
    values.push_back(symbols.symbolOf(code));
    items.push_back({trimmed(symbols.nameOf(code)), true, static_cast<int>(values.size())});
  }
  const int chosen = screen::listDialog(*console, "Rodzaj dokumentu", items, 1, {});
  if (chosen > 0) putLookupValue(variable, Value(values[static_cast<std::size_t>(chosen - 1)]));
}

std::vector<std::string> externalDocumentNames(const std::string& directory) {
  std::vector<std::string> names;
  // With the error code given, a directory that cannot be opened yields an empty range instead of
  // an exception, and so an empty result.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    std::string name = entry.path().filename().string();
    // The length test keeps the subtraction below from wrapping and also drops a file named just
    // ".nag", which would leave an empty name.
    if (name.size() <= 4 || !entry.is_regular_file(error)) continue;
    std::string extension = name.substr(name.size() - 4);
    // Lowering only the extension lets DOC1.NAG match while the returned name keeps its case. The
    // unsigned char parameter matters because tolower is undefined for negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".nag") names.push_back(name.substr(0, name.size() - 4));
  }
  // Directory iteration comes in no specified order, so sorting keeps the list stable.
  std::sort(names.begin(), names.end());
  return names;
}

void externalFileList(std::string_view variable) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  const std::vector<std::string> names = externalDocumentNames(".");
  // An empty directory is reported with a message and the field is left alone.
  if (names.empty()) {
    catalogue::ask(polish("Brak dokumentów zewnętrznych w katalogu"), {});
    return;
  }
  std::vector<screen::DialogItem> items;
  for (const std::string& name : names) items.push_back({name, true, static_cast<int>(items.size() + 1)});
  screen::DialogOptions options;
  options.row = 7;
  options.col = 30;
  const int chosen = screen::listDialog(*console, "", items, 1, options);
  if (chosen > 0) putLookupValue(variable, Value(names[static_cast<std::size_t>(chosen - 1)]));
}

}  // namespace gm::documents
