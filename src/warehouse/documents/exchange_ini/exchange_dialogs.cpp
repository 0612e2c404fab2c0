/*
 * Runs the two screens of the document exchange and hands the actual reading and writing to the
 * import and export modules. Both ways follow the same path: ask for a directory and a file, ask
 * for options or a range, do the work under a progress box, then announce the end and offer a
 * report. Leaving a dialog on the way ends the run before any document is touched. ExchangeForm
 * builds the dialogs over Value variables that live in the calling function, and the answers are
 * turned into option structures only after the dialog was accepted. The import's placement and
 * price choices are kept in the session context between runs; the other answers start afresh.
 */
#include "warehouse/documents/exchange_ini/exchange_dialogs.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/host_path.h"
#include "library/catalogue/paths.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/buttons.h"
#include "library/screen/multiple_choice.h"
#include "library/session/ini_section_file.h"
#include "platform/console/get.h"
#include "platform/native/print_file.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/dialog_fields.h"
#include "warehouse/documents/exchange_ini/exchange_export.h"
#include "warehouse/documents/exchange_ini/exchange_import.h"
#include "warehouse/documents/exchange_ini/progress_box.h"
#include "warehouse/documents/exchange_ini/run_report.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/kind_symbols.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

// Typed values are padded to these widths before editing. kMostCandidates must agree with the 2000
// written out in the message of exportFile.
constexpr std::size_t kPathWidth = 40, kNameWidth = 8, kMostCandidates = 2000;

// The fields of one dialog over values the caller keeps.
class ExchangeForm {
 public:
  // The prompt is written at the field's column and the field after it.
  screen::FormField& text(int row, const char* utf8Prompt, Value& value, const char* picture = "") {
    // The field is bound to the caller's variable rather than to a copy, so that variable has to
    // outlive the form.
    auto field = std::make_unique<screen::FormField>(
        std::make_unique<console::Get>(row, 0, console::bindTo(value), "EXCHANGE", picture));
    field->prompt = polish(utf8Prompt);
    fields_.push_back(std::move(field));
    // The reference stays good when more fields are added: the vector may move its pointers, but
    // the fields themselves do not move.
    return *fields_.back();
  }
  // A warehouse, checked as it is left, open only while `open` says so.
  void warehouse(int row, const char* utf8Prompt, Value& value, bool ownSide, std::function<bool()> open) {
    screen::FormField& field = text(row, utf8Prompt, value);
    field.when = [open = std::move(open)](screen::FormField&) { return open(); };
    // The normalised code is written back before the check, so the caller later reads the same
    // code that was checked. ownSide is captured by value because the check runs long after this
    // method has returned.
    field.get->setValid([ownSide](console::Get& get) {
      const std::string number = cards::warehouseCode(std::string(get.value().strOr("")));
      get.setValue(Value(number));
      return checkWarehouse(number, ownSide);
    });
  }
  void box(int row, const char* utf8Text, Value& value) {
    fields_.push_back(screen::makeCheckBox(console::bindTo(value), row, 0));
    fields_.back()->description = polish(utf8Text);
  }
  // The prompt, when given, stands left of the button.
  void radio(int row, const char* utf8Text, Value& group, int choice, const char* utf8Prompt = "") {
    // Buttons bound to the same group variable form one choice; the chosen button's number is what
    // that variable holds.
    fields_.push_back(screen::makeRadioButton(console::bindTo(group), choice, row, 0));
    fields_.back()->description = polish(utf8Text);
    fields_.back()->prompt = polish(utf8Prompt);
  }
  void dropDown(int row, const char* utf8Prompt, screen::DropDownList list, Value& value) {
    fields_.push_back(screen::makeDropDown(std::move(list), console::bindTo(value), row, 0));
    fields_.back()->prompt = polish(utf8Prompt);
  }
  bool read(console::Console& console, const char* utf8Title) {
    std::vector<screen::FormField*> pointers;
    // The dialog works on plain pointers in the order the fields were added, while the form keeps
    // ownership; the list is built anew for each reading.
    for (const auto& f : fields_) pointers.push_back(f.get());
    // An answer of 0 means the dialog was abandoned, and callers then drop what was typed.
    return screen::formDialog(console, polish(utf8Title), pointers, {}) != 0;
  }

 private:
  std::vector<std::unique_ptr<screen::FormField>> fields_;
};

std::string text(const Value& value) { return trimmed(value.strOr("")); }

// The directory field of a dialog, checked as it is left.
void directoryField(ExchangeForm& form, Value& path) {
  checkDirectoryOnLeaving(form.text(1, "Podaj nośnik i ścieżkę:", path));
}

// A directory as the dialog gave it (with its separator; "./" for the
// current one), as it is shown.
std::string shownDirectory(const Value& typed) {
  const std::string directory = catalogue::pathSlash(text(typed));
  return directory.empty() ? std::string("./") : directory;
}

// Taken at the time of the call, so a run uses the date settings in force when its options are
// made up.
DateFormat sessionDateFormat() {
  const xbase::Settings& s = xbase::context().settings;
  return {s.dateFormat, s.epoch};
}

// The session's choices of the import options dialog.
struct KeptImportChoices {
  explicit KeptImportChoices(xbase::Context&) {}
  // The dialog's fields are bound straight to these members, so the next import opens with the
  // last choices. The first one starts with placement button 1 and both prices unchanged (2).
  Value placement{1.0}, purchase{2.0}, sale{2.0};
};

KeptImportChoices& keptChoices() { return xbase::context().extension<KeptImportChoices>(); }

// The product card's price levels switched on, by their names.
std::vector<std::pair<int, std::string>> namedPriceLevels() {
  // A switch's place in this list is its level, and the name comes from the MKCCENA value of the
  // same number. With only the first and third switched on the result holds levels 1 and 3, not 1
  // and 2.
  static constexpr const char* kShown[] = {"MEMCENAZ", "MEMCENAB", "MEMCENAH", "MEMCENAD"};
  std::vector<std::pair<int, std::string>> levels;
  for (int level = 1; level <= 4; ++level)
    if (textValue(kShown[level - 1]) == "T")
      levels.emplace_back(level, trimmed(textValue("MKCCENA" + std::to_string(level))));
  return levels;
}

// The import's price choices: 1 zero, 2 unchanged, 3 the stock card's,
// 10 + n the product card's level n.
constexpr int kProductLevelChoice = 10;

// Labels and values run in step, so an entry must be added to both. Product level 2 gets the value
// 12, which priceChoice turns back into level 2.
screen::DropDownList importPrices() {
  screen::DropDownList list{{polish("Zero"), polish("Bez zmiany"), polish("Kartotekowa z Kartoteki Magazynowej")},
                            {Value(1.0), Value(2.0), Value(3.0)}, 2};
  for (const auto& [level, name] : namedPriceLevels()) {
    list.labels.push_back(name + polish(" z Kartoteki Produktów"));
    list.values.emplace_back(static_cast<double>(kProductLevelChoice + level));
  }
  return list;
}

// The reverse of the list's numbering: 13 becomes product level 3, since 13 - 10 = 3. An empty
// value or a number without a case of its own means the price stays unchanged. The level 1 given
// with the other sources is only a filler.
ImportPrice priceChoice(const Value& chosen) {
  const int choice = static_cast<int>(chosen.numOr(2));
  if (choice > kProductLevelChoice) return {ImportPrice::Source::ProductLevel, choice - kProductLevelChoice};
  switch (choice) {
    case 1: return {ImportPrice::Source::Zero, 1};
    case 3: return {ImportPrice::Source::StockCard, 1};
    default: return {ImportPrice::Source::Unchanged, 1};
  }
}

// Shows the options and collects them into one structure, or returns nothing when the dialog is
// left. The default warehouse is not asked here; importFile fills it in afterwards.
std::optional<ImportOptions> askImportOptions(console::Console& console) {
  KeptImportChoices& kept = keptChoices();
  Value swap(false), firstWarehouse(std::string(3, ' ')), secondWarehouse(std::string(3, ' ')), other(false),
      otherWarehouse(std::string(3, ' ')), lots(switchOn("MEMTXTNK"));
  const screen::DropDownList prices = importPrices();
  ExchangeForm form;
  form.box(1, "Czy zmieniać przychód na rozchód i odwrotnie?", swap);
  form.radio(2, "zamieniać  magazyn wejściowy z przeciwstawnym", kept.placement, 1);
  form.radio(3, "magazyn bez zmiany", kept.placement, 2);
  form.radio(4, "wybór magazynu dla MM:", kept.placement, 3);
  // Asked again while the dialog runs, so the two warehouse fields open and close as the user
  // moves between the placement buttons. Only button 3 opens them.
  const auto chosenForTransfers = [&kept] { return kept.placement.numOr(1) == 3; };
  form.warehouse(5, "Magazyn wejściowy    : ", firstWarehouse, true, chosenForTransfers);
  form.warehouse(6, "Magazyn przeciwstawny: ", secondWarehouse, false, chosenForTransfers);
  form.box(7, "Czy zmieniać magazyn na dokumentach innych niż MM?", other);
  // The condition holds a reference to the local check box value, which is sound because the form
  // is read before this function returns.
  form.warehouse(8, "Magazyn dla dokumentów innych niż MM ", otherWarehouse, true, [&other] { return other.logicalOr(false); });
  form.dropDown(9, "Cena zakupu na dokumencie   : ", prices, kept.purchase);
  form.dropDown(10, "Cena sprzedaży na dokumencie: ", prices, kept.sale);
  form.box(11, "Przenosić nr dostawy dla dokumentów rozchodowych (nrkol)", lots);
  if (!form.read(console, "Opcje dla dokumentów  MM")) return std::nullopt;
  ImportOptions options;
  options.placement.swapSign = swap.logicalOr(false);
  // The button number is cast directly, so the numbers given to the radio buttons above have to
  // stay equal to the values of TransferPlacement.
  options.placement.transfers = static_cast<TransferPlacement>(static_cast<int>(kept.placement.numOr(1)));
  // Trimming turns a field left at its three blanks into an empty code.
  options.placement.transferWarehouse = text(firstWarehouse);
  options.placement.transferCounterWarehouse = text(secondWarehouse);
  options.placement.otherWarehouse = other.logicalOr(false);
  options.placement.otherDocumentsWarehouse = text(otherWarehouse);
  options.purchase = priceChoice(kept.purchase);
  options.sale = priceChoice(kept.sale);
  options.carryLots = lots.logicalOr(false);
  options.format = sessionDateFormat();
  return options;
}

// Offers the .ini files of the directory by name without the extension, and returns the chosen
// name in that same form; the caller adds ".ini" again. Nothing comes back when there are no such
// files or none was chosen.
std::optional<std::string> pickedIniFile(console::Console& console, const std::string& directory) {
  std::vector<std::string> names;
  for (const native::DirectoryFile& f : native::listFiles(catalogue::hostPath(directory), "*.ini"))
    names.push_back(std::filesystem::path(f.name).stem().string());
  if (names.empty()) {
    catalogue::ask(polish("Brak dokumentów typu .ini"), {});
    return std::nullopt;
  }
  std::sort(names.begin(), names.end());
  std::vector<screen::DialogItem> items;
  // The number is the entry's place in the sorted list, counted from 1, so the answer less 1 is
  // the index into names. Sorting must therefore come before this loop.
  for (const std::string& name : names) items.push_back({name, true, static_cast<int>(items.size()) + 1});
  const int chosen = screen::listDialog(console, polish("Zbiory tekstowe w katalogu ") + directory, items, 1, {});
  if (chosen <= 0) return std::nullopt;
  return names[static_cast<std::size_t>(chosen - 1)];
}

// Collects everything from the user first and opens the file only then, so abandoning any of the
// three dialogs leaves the file alone.
void importFile(console::Console& console) {
  Value path(catalogue::padded(textValue("MEMTXTWE"), kPathWidth));
  ExchangeForm where;
  directoryField(where, path);
  if (!where.read(console, "Adres zbioru")) return;
  const std::string directory = shownDirectory(path);
  const std::optional<std::string> name = pickedIniFile(console, directory);
  if (!name) return;
  std::optional<ImportOptions> options = askImportOptions(console);
  if (!options) return;
  options->placement.defaultWarehouse = defaultWarehouse();

  ProgressBox box(polish("Otwieranie zbioru ") + *name + ".ini");
  // Opened for writing as well, because the marks that tell which documents were already taken are
  // kept inside the exchange file.
  session::IniSectionFile file(catalogue::hostFile(directory, *name + ".ini"), session::IniSectionFile::kReadWrite);
  if (!file.isOpen()) return;
  ImportReport report;
  const bool again = exchangeFileWasRead(file);
  if (again) {
    // Only the first button, TAK, goes on; NIE or leaving the box returns before the import
    // starts.
    if (catalogue::ask(polish("Zbiór ") + *name + polish(".ini już przetwarzano. Czy powtórzyć?"), {"TAK", "NIE"}) != 1)
      return;
    // Put in before the import adds its own lines, so a report of a repeated run opens with this
    // note.
    report.push_back("Ponowny odczyt");
  }
  // The repeat flag goes along to the import, and the callback keeps the progress box up to date
  // while it works.
  importExchangeFile(file, *options, report, again, [&box](const std::string& read) { box.show(read); });
  // The file is finished with before the closing message and the report, which may stay on the
  // screen for long.
  file.close();
  box.close();
  catalogue::ask(polish("Zakończono odczyt zbioru ") + *name, {});
  offerRunReport({{"Raport odczytu zbioru " + *name, polish(" oraz zapisu dokumentów"), ""}, "", std::move(report)});
}

// A new file: the name shown to the user and the host's path.
struct NewFile {
  std::string shown, path;
};

// The new file, once the user agreed to replace an existing one.
std::optional<NewFile> askNewFile(console::Console& console) {
  Value path(catalogue::padded(textValue("MEMTXTWY"), kPathWidth)), name(catalogue::padded("NOWY", kNameWidth));
  ExchangeForm form;
  directoryField(form, path);
  form.text(2, "Podaj nazwę zbioru:    ", name, "@!").get->setValid([](console::Get& get) {
    // A name is accepted when plainFileName leaves something of it within 8 characters; otherwise
    // the rule is shown through refuse.
    return !catalogue::plainFileName(get.value().strOr(""), kNameWidth).empty() || refuse(catalogue::plainFileNameRule());
  });
  if (!form.read(console, "Adres zbioru tekstowego (ini)")) return std::nullopt;
  // The name goes through the same plainFileName as in the check, so the file gets exactly the
  // form that was tested.
  const std::string directory = shownDirectory(path), file = catalogue::plainFileName(text(name), kNameWidth) + ".ini";
  const NewFile chosen{directory + file, catalogue::hostFile(directory, file)};
  std::error_code error;
  // The form of exists with an error code does not throw. Only the second button, Kasowanie,
  // allows the replacement; any other answer gives the export up.
  if (std::filesystem::exists(chosen.path, error) &&
      catalogue::ask(polish("Zbiór ") + chosen.shown + polish(" istnieje!"), {polish("Rezygnacja"), polish("Kasowanie")}) != 2)
    return std::nullopt;
  return chosen;
}

// Asks which documents to list and which price transfers are to carry. The range is a filter for
// the list only; the documents themselves are marked later.
std::optional<std::pair<ExportRange, ExportOptions>> askRange(console::Console& console) {
  const xbase::Date today = xbase::today();
  Value warehouse(std::string(3, ' ')), kind(std::string(2, ' ')), number(std::string(10, ' ')),
      from(xbase::Date::fromYmd(today.year(), today.month(), 1)), price(1.0), level;
  screen::DropDownList levels;
  for (const auto& [number, name] : namedPriceLevels()) {
    levels.labels.push_back(name);
    levels.values.emplace_back(static_cast<double>(number));
  }
  // The drop-down starts at the first level switched on. With none switched on it is left out of
  // the form, level stays empty, and the options below fall back to level 1.
  if (!levels.values.empty()) level = levels.values.front();
  ExchangeForm form;
  form.text(1, "Magazyn :  ", warehouse);
  form.text(2, "Dokument:  ", kind, "@!");
  form.text(3, "Od numeru: ", number);
  form.text(4, "Od daty:   ", from);
  // The prompts read down the buttons' left side as one label.
  form.radio(5, " bez zmiany", price, 1, "Cena na     ");
  form.radio(6, " wyzerowana", price, 2, "dokumencie  ");
  form.radio(7, " zamiana na inną cenę z Kart.Prod.", price, 3, "MM          ");
  if (!levels.values.empty()) form.dropDown(8, "", levels, level);
  if (!form.read(console, "Wybierz zakres dokumentów")) return std::nullopt;
  // The user types a document symbol, while the range compares internal kinds, hence the
  // translation. A field that holds no date gives an empty date, which sets no lower limit.
  ExportRange range{text(warehouse), KindSymbols::fromSession().codeOf(text(kind)), text(number), (from.isDate() ? from.date() : xbase::Date{})};
  // A blank kind has to stay blank after the translation, or the list would be narrowed to
  // whatever codeOf returned for it.
  if (text(kind).empty()) range.kind.clear();
  // The cast ties the numbers of the three price buttons to the values of ExportPrice.
  const ExportOptions options{static_cast<ExportPrice>(static_cast<int>(price.numOr(1))),
                              static_cast<int>(level.numOr(1))};
  return std::make_pair(range, options);
}

// Goes from the file name through the range to the marked documents, and is true only when the
// export was written. Until exportDocuments is called the target file is untouched, so leaving
// earlier keeps an existing one.
bool exportFile(console::Console& console) {
  const std::optional<NewFile> file = askNewFile(console);
  if (!file) return false;
  const auto range = askRange(console);
  if (!range) return false;
  // This only warns; the work goes on with the first 2000 candidates.
  if (rangeTooWide(range->first, kMostCandidates))
    catalogue::ask(polish("Zbiór zawiera ponad 2000 dokumentów,; wybierz zakres, gdyż podpowiedź; będzie zawierała "
                          "nie więcej niż 2000 dokumentów"),
                   {});
  const std::vector<ExportCandidate> candidates = exportCandidates(range->first, kMostCandidates);
  std::vector<screen::ChoiceEntry> entries;
  // The entries are added in the order of the candidates and none is left out, so an index marked
  // in the dialog can be used on candidates directly.
  for (std::size_t i = 0; i < candidates.size(); ++i)
    entries.push_back({candidates[i].text, Value(static_cast<double>(i + 1))});
  screen::DialogOptions options;
  options.header = " Mag. Dokument      MagP Klient";
  options.headerAtItems = true;
  const std::optional<std::vector<std::size_t>> marked =
      screen::chooseEntries(console, polish("Lista dokumentów"), entries, polish("Wszystkie"), options);
  // Leaving the list and marking nothing are treated alike.
  if (!marked || marked->empty()) return false;
  std::vector<DocumentKey> chosen;
  for (const std::size_t i : *marked) chosen.push_back(candidates[i].key);
  std::vector<std::string> report;
  ProgressBox box("");
  // On failure no closing message and no report are shown; the caller learns of it from the
  // result.
  if (!exportDocuments(file->path, chosen, range->second, sessionDateFormat(), report,
                       [&box](const std::string& line) { box.show(line); }))
    return false;
  box.close();
  catalogue::ask(polish("Zakończono zapis dokumentów do zbioru ") + file->shown, {});
  report.push_back("Koniec raportu");
  offerRunReport({{"Raport zapisu " + file->shown, polish("Raport z dopisywania dokumentów do zbioru tekstowego"), ""},
                  polish("Mag. Dokument  Mag przeciwst. Il.pozycji"), std::move(report)});
  return true;
}

}  // namespace

// Without a console ZBINIWE does nothing and ZBINIWY returns false, so both can be called from a
// session that has no screen.
void registerExchangeDialogs(xbase::FunctionTable& table) {
  table.add("ZBINIWE", [](xbase::Args&) {
    if (console::Console* console = console::currentConsole()) importFile(*console);
    return Value();
  }, xbase::Reach::Program);
  table.add("ZBINIWY", [](xbase::Args&) {
    console::Console* console = console::currentConsole();
    return Value(console != nullptr && exportFile(*console));
  }, xbase::Reach::Program);
}

}  // namespace gm::documents
