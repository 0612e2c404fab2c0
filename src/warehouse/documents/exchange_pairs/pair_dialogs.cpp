/*
 * Runs the dialogs around external document pairs: exporting the register's current document,
 * listing and previewing pairs, and importing or deleting them. Each entry asks for a directory
 * preset from the session by document kind, then works on pairs named by directory and name.
 * Import reads the pair, gathers the answers into a request and passes it on with an object that
 * asks about contractors and products that do not match. The functions at the end give these
 * entries the names by which programs call them.
 */
#include "warehouse/documents/exchange_pairs/pair_dialogs.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/paths.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/buttons.h"
#include "library/screen/light_bar_menu.h"
#include "library/screen/register_run.h"
#include "library/customers/customer_addition.h"
#include "library/session/session_user.h"
#include "platform/console/get.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/dialog_fields.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/exchange_ini/imported_products.h"
#include "warehouse/documents/exchange_ini/progress_box.h"
#include "warehouse/documents/exchange_pairs/pair_export.h"
#include "warehouse/documents/exchange_pairs/pair_import.h"
#include "warehouse/documents/exchange_pairs/pair_preview.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/lookups/customer_list.h"
#include "warehouse/documents/lookups/product_lists.h"
#include "warehouse/documents/register_keys_off.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

// Width of the directory field, and so the longest path that can be typed.
constexpr std::size_t kDirectoryWidth = 30;

// The export dialog's choices, kept for the session.
struct KeptExportChoices {
  // The context's extension store passes itself when it builds the object; nothing of it is needed
  // here.
  explicit KeptExportChoices(xbase::Context&) {}
  ExportChoices choices;
};

// An administrator passes without the right being looked up.
bool allowed(int level) { return session::UserSession::current().isAdministrator() || userHasRight(level); }

// Makes the text exactly this wide: a shorter one is filled with spaces, a longer one is cut.
std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The register's kind (TYP_DOK, or the chosen WYB_DOK), none for "**".
std::string registerKind() {
  // WYB_DOK is handed back unchecked when TYP_DOK is no known kind, so a caller that needs a real
  // kind must test the result, as importPairs does.
  const std::string kind = trimmedValue("TYP_DOK");
  return kindFromCode(kind) ? kind : trimmedValue("WYB_DOK");
}

// The session value's name is put together from kind and direction: kind "WZ" with 'e' reads
// MEMWZPATHE, with 'i' MEMWZPATHI. Any letter other than 'e' means the import directory.
std::string presetDirectory(char letter) {
  return padded(trimmedValue("MEM" + registerKind() + (letter == 'e' ? "PATHE" : "PATHI")), kDirectoryWidth);
}

// The field writes into the caller's value, which must therefore outlive the field.
std::unique_ptr<screen::FormField> directoryField(Value& value, int row) {
  auto field = promptedField(value, row, "Podaj nośnik i ścieżkę:", "ZEWN_KAT", "@!");
  checkDirectoryOnLeaving(*field);
  return field;
}

std::optional<std::string> askDirectory(console::Console& console, char letter) {
  Value directory(presetDirectory(letter));
  std::vector<std::unique_ptr<screen::FormField>> fields;
  fields.push_back(directoryField(directory, 0));
  if (!readDialogFields(console, polish("Adres dokumentu zewnętrznego"), fields)) return std::nullopt;
  return pairDirectory(directory.strOr(""));
}

// The pair's name typed in a field: refused when it is no plain name or
// the pair exists.
bool checkNewPairName(console::Get& get, const Value& directory) {
  // The name is tested in the form pairName gives it, the same form the export later writes under,
  // so the existence test and the writing look at the same pair.
  const std::string name = pairName(get.value().strOr(""));
  if (name.empty()) return refuse(catalogue::plainFileNameRule());
  if (pairExists({pairDirectory(directory.strOr("")), name})) return refuse(polish("Jest już zbiór o takiej nazwie"));
  return true;
}

// DOK_ZEWN.
void exportCurrentDocument() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  table::Table* headers = headerTable(SetSide::Browsed);
  // IL_REK is tested besides the end of the table, so an empty register is turned away before any
  // record is read.
  if (headers == nullptr || headers->eof() || numberValue("IL_REK") <= 0) {
    catalogue::ask(polish("Brak dokumentu pierwotnego; do utworzenia dokumentu zewnętrznego"), {});
    return;
  }
  // The record is copied before the dialog opens, so the export works on the document chosen here
  // even if the table moves meanwhile.
  const DocumentHeader document = currentRecord<DocumentHeader>(*headers);
  const RegisterKeysOff keysOff;
  // A reference into the session's extension: assigning to it below is what carries the choices
  // over to the next export.
  ExportChoices& kept = xbase::context().extension<KeptExportChoices>().choices;
  Value directory(presetDirectory('e')), name(padded(defaultPairName(trimmed(document.key.number)), 8));
  // The radio buttons work with numbers: 1 is the customer from the document, 2 the branch
  // address. The kept choice is turned into that number here and back after the dialog.
  Value address(kept.branchAddress ? 2.0 : 1.0), wzSalePrice(kept.wzSalePrice);
  std::vector<std::unique_ptr<screen::FormField>> fields;
  fields.push_back(directoryField(directory, 0));
  fields.push_back(promptedField(name, 1, "Podaj nazwę zbioru:    ", "ZEWN_NAZ", "@!"));
  // The directory is captured by reference, so the name is tested against what has been typed in
  // the field above, not against the preset.
  fields.back()->get->setValid([&directory](console::Get& get) { return checkNewPairName(get, directory); });
  fields.push_back(screen::makeRadioButton(console::bindTo(address), 1, 2, 0));
  fields.back()->description = polish("symbol i adres klienta z dokumentu ");
  fields.push_back(screen::makeRadioButton(console::bindTo(address), 2, 3, 0));
  fields.back()->description = polish("symbol i adres oddziału jako adres klienta");
  fields.push_back(screen::makeCheckBox(console::bindTo(wzSalePrice), 4, 0));
  fields.back()->description = polish(" dla WZ cena sprzedaży jako cena zakupu");
  if (!readDialogFields(*console, polish("Adres dokumentu zewnętrznego"), fields)) return;
  // Stored only once the dialog is confirmed; leaving with Esc keeps the earlier choices.
  kept = {address.numOr(2) == 2, wzSalePrice.logicalOr(false)};
  const PairPath pair{pairDirectory(directory.strOr("")), pairName(name.strOr(""))};
  // Stops an export that would have no file name, should the dialog end without a usable one.
  if (pair.name.empty()) return;
  ProgressBox box(polish("Tworzenie dokumentu zewnętrznego"));
  const ExportOutcome outcome = exportDocument(document.key, pair, kept);
  // Closed before the message so that the screen under the box is restored first and the message
  // is not drawn over it.
  box.close();
  if (!outcome.message.empty()) catalogue::ask(outcome.message, {});
}

// LISTA_ZEWN.
void listPairs(char letter) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  // Held until the function ends, so the register's keys stay off during the directory question,
  // the list and the previews.
  const RegisterKeysOff keysOff;
  const std::optional<std::string> directory = askDirectory(*console, letter);
  if (!directory) return;
  const std::vector<std::string> names = pairNames(*directory);
  if (names.empty()) {
    catalogue::ask(polish("Brak dokumentów zewnętrznych w katalogu"), {});
    return;
  }
  std::vector<screen::DialogItem> items;
  for (std::size_t i = 0; i < names.size(); ++i) items.push_back({names[i], true, static_cast<int>(i) + 1});
  // The last choice is carried into the next round, so the list reopens on the pair just
  // previewed; a result of 0 or less ends it.
  for (int chosen = 1;;) {
    chosen = screen::listDialog(*console, polish(" - Dokumenty zewnętrzne - "), items, chosen, {});
    if (chosen <= 0) return;
    previewPair({*directory, names[static_cast<std::size_t>(chosen - 1)]});
  }
}

// What the import asks about a contractor or a product that does not match.
class ScreenImportQuestions final : public ImportQuestions {
 public:
  explicit ScreenImportQuestions(console::Console& console, std::string kind) : console_(console), kind_(std::move(kind)) {}

  // Gives the local symbol to use, or none when the user gives up or the chosen way yields
  // nothing. Without a local customer the text says it is missing; with one, it sets the pair's
  // names and town against the local ones so that the user can compare them.
  std::optional<std::string> contractorFor(const ExternalHeader& pair, const std::optional<Customer>& local) override {
    const std::string symbol = trimmed(pair.contractor);
    std::string text;
    if (!local) {
      text = polish("Brak w zbiorze klienta:") + symbol;
    } else {
      text = polish("Niezgodna nazwa lub miasto;klient z dok. zewn:") + symbol + polish(";nazwa:") + trimmed(pair.name1) +
             ";      " + trimmed(pair.name2) + ";     " + trimmed(pair.name3) + polish(";miasto:") + trimmed(pair.town) +
             polish(";Klient z bazy:") + trimmed(local->code) + polish(";nazwa:") + trimmed(local->name1) + ";      " +
             trimmed(local->name2) + ";     " + trimmed(local->name3) + polish(";miasto:") + trimmed(local->town);
    }
    const int answer = catalogue::ask(text, choices(!local));
    if (answer == kAdd) {
      // The symbol is padded to its full width for the addition form. The symbol returned is the
      // one on the added customer, which need not be the pair's.
      const auto added = customers::addCustomerFromOutside(console_, catalogue::padded(symbol, kCustomerSymbolWidth));
      return added ? std::optional(trimmed(added->symbol)) : std::nullopt;
    }
    if (answer != kFromList) return std::nullopt;
    return chooseCustomer("R_OPIS", kind_);
  }

  // Works as contractorFor does, for an index: either the card is missing, or its name or unit
  // differs from the pair's and both are shown.
  std::optional<std::string> productFor(const ExternalPosition& pair,
                                        const std::optional<cards::ProductCard>& local) override {
    const std::string index = trimmed(pair.index);
    std::string text;
    if (!local) {
      text = polish("Brak indeksu w Kartotece Produktów;indeks:") + index + polish(";nazwa: ") + trimmed(pair.name) +
             "        " + trimmed(pair.secondName);
    } else {
      text = polish("Niezgodna nazwa lub jedn. miary;dane z dok. zewn:;indeks:") + index + polish(";nazwa:") +
             trimmed(pair.name) + ";      " + trimmed(pair.secondName) + polish(";jedn.miary:") + trimmed(pair.unit) +
             polish(";Dane z bazy:;Indeks:") + trimmed(local->index) + polish(";nazwa:") + trimmed(local->name) +
             ";      " + trimmed(local->secondName) + polish(";jedn.miary:") + trimmed(local->unitOfMeasure) + ";";
    }
    const int answer = catalogue::ask(text, choices(!local));
    if (answer == kAdd) return addedProduct(pair);
    if (answer != kFromList) return std::nullopt;
    // Shown before the list opens, as the list itself is not told which product the pair means:
    // chooseProduct gets empty texts.
    screen::showMessage(console_, polish("Dane z dokumentu zewnętrznego;Indeks:") + index + polish(" Jedn.miary:") +
                                      trimmed(pair.unit) + polish(";Nazwa:") + trimmed(pair.name));
    const std::optional<ProductChoice> chosen = chooseProduct({"", ""});
    if (!chosen) return std::nullopt;
    return chosen->index;
  }

 private:
  // These are places in the list built by choices(), counted from 1, so that list and these
  // numbers must change together. Giving up is 1.
  static constexpr int kFromList = 2, kAdd = 3;
  static constexpr std::size_t kCustomerSymbolWidth = 15;

  // "Dopisać" only for what the local file lacks altogether.
  static std::vector<std::string> choices(bool missing) {
    std::vector<std::string> offered{"Rezygnacja", polish("Wybrać z listy")};
    if (missing) offered.push_back(polish("Dopisać"));
    return offered;
  }

  // The product form preset with what the pair says of the product; the
  // index when the card was written.
  static std::optional<std::string> addedProduct(const ExternalPosition& pair) {
    // Only what the pair knows is filled in; group, supplier and the other members stay empty or
    // false for the user to complete in the form.
    NewProduct product;
    product.index = trimmed(pair.index);
    product.name = pair.name;
    product.secondName = pair.secondName;
    product.unit = pair.unit;
    product.pkwiu = pair.pkwiu;
    product.vatCode = pair.taxCode;
    product.vatRate = pair.taxRate;
    if (!addProductCard(product)) return std::nullopt;
    return product.index;
  }

  console::Console& console_;
  std::string kind_;
};

// The questions of the import before anything is written; false on Esc.
bool askImportDetails(console::Console& console, const PairContents& pair, ImportRequest& request) {
  // The request is filled step by step as each dialog is confirmed, so after false it may be half
  // filled and must be dropped, as the caller does. The kind decides which later questions are
  // put.
  const std::optional<DocumentKind> kind = kindFromCode(request.kind);
  Value date(1.0), warehouse(std::string(kWarehouseWidth, ' '));
  std::vector<std::unique_ptr<screen::FormField>> fields;
  screen::DropDownList dates{{"dzisiejsza", "z dok.oryginalnego"}, {Value(1.0), Value(2.0)}, 1};
  fields.push_back(screen::makeDropDown(dates, console::bindTo(date), 0, 1));
  fields.back()->prompt = polish("Data utworzonego dokumentu: ");
  // The warehouse is asked for only when the register supplies none, so the field's value is used
  // below under the same condition.
  if (trimmed(request.warehouse).empty()) {
    fields.push_back(promptedField(warehouse, 1, "Podaj magazyn:", "ZEWN_MAG", "@!"));
    // The typed code is brought to its standard form and written back before the check, so the
    // user sees the code that is tested.
    fields.back()->get->setValid([](console::Get& get) {
      const std::string number = cards::warehouseCode(std::string(get.value().strOr("")));
      get.setValue(Value(number));
      return checkWarehouse(number);
    });
  }
  if (!readDialogFields(console, polish("Dokument zewnętrzny"), fields)) return false;
  request.pairDate = date.numOr(1) == 2;
  if (trimmed(request.warehouse).empty()) request.warehouse = cards::warehouseCode(warehouse.strOr(""));
  if (kind == DocumentKind::IN) {
    const int sign = screen::buttonDialog(console, polish("Przychód czy Rozchód "), {{"  + ", true, 1}, {" - ", true, 2}}, 1, {});
    // The buttons give 1 for '+' and 2 for '-'; 0 means the dialog was left, and the import is
    // given up.
    if (sign == 0) return false;
    request.sign = sign == 1 ? '+' : '-';
  } else if (kind == DocumentKind::MM) {
    // The pair's receiver is offered as the counter warehouse, cut or filled to the field's width;
    // the user may change it.
    Value counter(padded(trimmed(pair.header.receiver), kWarehouseWidth)), sign(std::string(" "));
    std::vector<std::unique_ptr<screen::FormField>> mm;
    mm.push_back(promptedField(counter, 0, "Podaj magazyn przeciwstawny:", "ZEWN_MAG1", "@!"));
    // Copied for the check below. Both codes go through warehouseCode before they are compared, so
    // two spellings of one warehouse cannot pass as two.
    const std::string own = request.warehouse;
    mm.back()->get->setValid([own](console::Get& get) {
      const std::string number = cards::warehouseCode(std::string(get.value().strOr("")));
      get.setValue(Value(number));
      if (number == cards::warehouseCode(own)) return refuse(polish("Magazyn przeciwstawny musi być różny od podstawowego!"));
      return checkWarehouse(number);
    });
    mm.push_back(promptedField(sign, 1, "Przychód / Rozchód / Dwustronna: +/-/spacja ", "ZEWN_ZNAK", "!"));
    mm.back()->get->setValid([](console::Get& get) {
      const std::string s(get.value().strOr(" "));
      return s.empty() || s == "+" || s == "-" || s == " ";
    });
    if (!readDialogFields(console, polish("Dokument zewnętrzny"), mm)) return false;
    request.counterWarehouse = cards::warehouseCode(counter.strOr(""));
    // An empty answer becomes a space, the sign of a two-sided transfer, so the request always has
    // one character here.
    const std::string s(sign.strOr(" "));
    request.sign = s.empty() ? ' ' : s[0];
  }
  const std::string from = trimmed(pair.header.kind);
  // Stays null unless the pair crosses from PZ to WZ or from WZ to PZ. Only then can one side's
  // sale price serve as the other's purchase price, so a WZ made from a WZ gets no such question.
  const char* priceChoice = nullptr;
  if (kind == DocumentKind::WZ && from == "PZ") priceChoice = "cena sprzedaży z PZ jako cena zakupu na WZ";
  if (kind == DocumentKind::PZ && from == "WZ") priceChoice = "cena sprzedaży z WZ jako cena zakupu na PZ";
  if (priceChoice != nullptr) {
    Value prices(1.0);
    std::vector<std::unique_ptr<screen::FormField>> radio;
    radio.push_back(screen::makeRadioButton(console::bindTo(prices), 1, 0, 0));
    radio.back()->description = polish("ceny bez zmian ");
    radio.push_back(screen::makeRadioButton(console::bindTo(prices), 2, 1, 0));
    radio.back()->description = polish(priceChoice);
    if (!readDialogFields(console, polish("Dokument zewnętrzny"), radio)) return false;
    request.swapPrices = prices.numOr(1) == 2;
  }
  return true;
}

// One pair's import from the list; true when the pair is gone.
bool importChosenPair(console::Console& console, const PairPath& pair) {
  // A pair that cannot be read returns false, so it stays in the list.
  const PairReading reading = readPair(pair);
  if (!reading.ok) return false;
  if (trimmed(reading.contents.header.marker) == "1") {
    // A pair taken in part offers the positions left; one taken whole is
    // made again only when the user says so.
    const std::size_t left = positionsToTake(reading.contents).size();
    const std::string question =
        left < reading.contents.positions.size()
            ? polish("Z tego dokumentu zewnętrznego utworzono dokument z części pozycji;Czy utworzyć dokument z "
                     "pozostałych ") + std::to_string(left) + polish(" pozycji?")
            : polish("Z tego dokumentu zewnętrznego już utworzono dokument magazynowy;Czy utworzyć ponownie?");
    if (catalogue::ask(question, {"Tak", "Nie"}) != 1) return false;
  }
  ImportRequest request;
  request.pair = pair;
  request.kind = registerKind();
  request.warehouse = cards::warehouseCode(textValue("T_MAGAZYN"));
  request.today = xbase::today();
  const std::optional<DocumentKind> kind = kindFromCode(request.kind);
  // The issuing kinds follow the MEMKL switch and the other kinds MEMKH when deciding whether the
  // contractor is checked.
  const bool issue = kind == DocumentKind::WZ || kind == DocumentKind::RW || kind == DocumentKind::WD;
  request.checkContractor = switchOn(issue ? "MEMKL" : "MEMKH");
  // Everything that can be asked beforehand is settled here; leaving any of these dialogs ends the
  // import with nothing written.
  if (!askImportDetails(console, reading.contents, request)) return false;
  ScreenImportQuestions questions(console, request.kind);
  ProgressBox box;
  // The box stays closed until importPair calls this. It is held by reference, so it has to live
  // until importPair returns.
  request.writing = [&box] { box.open(polish("Tworzenie dokumentu wewnętrznego")); };
  const ImportOutcome outcome = importPair(request, questions);
  box.close();
  if (!outcome.message.empty()) catalogue::ask(outcome.message, {});
  // A written document is not enough: the pair leaves the list only when its files are gone as
  // well, so one that is kept or taken in part stays on offer.
  return outcome.result == ImportResult::Written && !pairExists(pair);
}

// The list's line of a pair: imported ones marked "v" (every position in)
// or "*".
std::string pairLine(const PairPath& pair) {
  // Reads the whole pair for one line of the list. A pair that cannot be read, or was never
  // imported, is shown by its bare name.
  const PairReading reading = readPair(pair);
  if (!reading.ok || trimmed(reading.contents.header.marker) != "1") return pair.name;
  // Starts true, so an imported pair without positions is marked "v"; a single position without
  // the marker "1" turns it to "*".
  bool all = true;
  for (const ExternalPosition& p : reading.contents.positions) all = all && trimmed(p.marker) == "1";
  // Names are brought to 9 characters so that the marks stand in one column.
  return padded(pair.name, 9) + (all ? "v" : "*");
}

// CZYT_DOK_Z.
void importPairs() {
  console::Console* console = console::currentConsole();
  // Import needs a definite kind to create, so a register showing several kinds with none chosen
  // does nothing here.
  if (console == nullptr || !kindFromCode(registerKind())) return;
  const RegisterKeysOff keysOff;
  const std::optional<std::string> directory = askDirectory(*console, 'i');
  if (!directory) return;
  std::vector<std::string> names = pairNames(*directory);
  if (names.empty()) {
    catalogue::ask(polish("Brak dokumentów zewnętrznych"), {});
    return;
  }
  // The lines are built anew on each round, so a pair just imported shows its new mark. The loop
  // also ends when the last name has been removed.
  for (int chosen = 1; !names.empty();) {
    std::vector<screen::DialogItem> items;
    for (std::size_t i = 0; i < names.size(); ++i)
      items.push_back({pairLine({*directory, names[i]}), true, static_cast<int>(i) + 1});
    // The starting place is held within the list: after the third of three pairs is removed,
    // chosen is still 3 and the list opens on 2.
    chosen = screen::listDialog(
        *console, polish("-  Dokumenty zewnętrzne  -;v - import zatwierdzony poprawnie;* - import częściowo zatwierdzony"),
        items, std::min<int>(chosen, static_cast<int>(names.size())), {});
    if (chosen <= 0) return;
    const PairPath pair{*directory, names[static_cast<std::size_t>(chosen - 1)]};
    const int action = screen::buttonDialog(*console, polish("Dokument zewnętrzny ") + pair.name,
                                            {{polish("Przeglądanie"), true, 1}, {"Kasowanie", true, 2}, {"Import", true, 3}},
                                            1, {});
    bool gone = false;
    if (action == 1) previewPair(pair);
    if (action == 2 && catalogue::ask(polish("Skasować ") + pair.name + " ?", {"Tak", "Nie"}) == 1) {
      removePair(pair);
      gone = true;
    }
    if (action == 3) gone = importChosenPair(*console, pair);
    // Choices count from 1 and the vector from 0. The erase must come after the last use of the
    // chosen name, and the next round numbers the items afresh.
    if (gone) names.erase(names.begin() + (chosen - 1));
  }
}

// MENU_SF5.
void approvedPairsMenu() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  // An item the user has no right to becomes an empty value instead of being dropped, so "Eksport"
  // keeps the second place and choice 2 still means export.
  const auto item = [](const char* text, bool shown) { return shown ? Value(polish(text)) : Value(); };
  const Value items = Value::makeArray(
      {item("1 Przeglądanie dokumentów zewnętrznych", allowed(5)), item("2 Eksport", allowed(4))});
  const int choice = screen::verticalMenu(*console, 5, 12, items, 1, polish("Dokumenty zewnętrzne"));
  if (choice == 1) listPairs('e');
  if (choice == 2) exportCurrentDocument();
  // Done after any choice, Esc included, so the register is redrawn once the dialogs are over;
  // there may be no register running.
  if (screen::RegisterRun* run = screen::currentRegister()) run->refresh();
}

}  // namespace

void registerExternalPairFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("MENU_SF5", [](Args&) {
    approvedPairsMenu();
    return Value();
  }, Reach::Program);
  table.add("DOK_ZEWN", [](Args&) {
    exportCurrentDocument();
    return Value();
  }, Reach::Program);
  table.add("CZYT_DOK_Z", [](Args&) {
    importPairs();
    return Value();
  }, Reach::Program);
  table.add("LISTA_ZEWN", [](Args& a) {
    // Only "e" or "E" lists the export directory; another letter, no argument or one that is not
    // text falls back to import.
    const std::string letter(a.size() > 0 ? a[0].strOr("i") : "i");
    listPairs(letter == "e" || letter == "E" ? 'e' : 'i');
    return Value();
  }, Reach::Program);
  // The preview adds its own functions to the same table, so registering this module is enough for
  // both.
  registerPairPreview(table);
}

}  // namespace gm::documents
