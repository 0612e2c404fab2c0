/*
 * Keeps the table of units of measure in a section of an INI file, with a copy cached in the xBase
 * context, and converts between a product's units. The cache is filled at first use and replaced
 * on request; saving rewrites the whole section and then reads it back, so the cache follows the
 * file. The editor works on its own copy and saves once, when its list is left. Choosing a unit
 * for a product offers the units of its card and falls back on the cached table, and the factor
 * comes from the same card.
 */
#include "warehouse/admin/units_table.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/host_path.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/messages.h"
#include "library/screen/progress.h"
#include "library/session/data_set.h"
#include "library/session/ini_file.h"
#include "platform/console/keys.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/maintenance_frame.h"
#include "warehouse/cards/session_values.h"

namespace gm::admin {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

constexpr const char* kSection = "JEDNOSTKI_MIARY";
// Shown as the last row of the editor's list and recognised there by its position, not by this
// text.
constexpr const char* kNewEntry = "--nowa--";

struct UnitsState {
  explicit UnitsState(xbase::Context&) {}
  // Unset means not read yet; an empty list is a valid result and is not read again without a
  // reload.
  std::optional<std::vector<std::string>> units;
  // Tells about the latest read only, so it has to be looked at before anything reloads the table.
  bool readFailed = false;
};

UnitsState& state() { return xbase::context().extension<UnitsState>(); }

std::string filePath() {
  return catalogue::hostFile(session::DataSetState::current().record().directoryOf("05_BA1"), "KCtjm.ini");
}

// Measures the picture by formatting twenty blanks with it: a picture that yields four characters
// gives 4. An empty result, or one still twenty long and so not narrowed by the picture, gives the
// default of 6.
std::size_t unitLength() {
  const std::string picture = cards::textValue("MKCPICJM");
  const std::size_t length = xbase::transform(Value(std::string(20, ' ')), picture).value_or("").size();
  return length == 0 || length == 20 ? 6 : length;
}

// The number is set right in four places, so the first key is "JM   1" and the twelfth "JM  12".
// The blanks belong to the key, and reading and saving must both build it here.
std::string numbered(const char* key, int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%4d", key, n);
  return text;
}

// The bottom-row message while the file is read or written, cleared when it is done.
class FileNotice {
 public:
  explicit FileNotice(std::string_view utf8Text) : console_(console::currentConsole()) {
    if (console_ != nullptr) screen::comment(*console_, polish(utf8Text));
  }
  ~FileNotice() {
    if (console_ != nullptr) screen::comment(*console_, "");
  }
  // A copy would clear the message a second time, when it is destroyed.
  FileNotice(const FileNotice&) = delete;
  FileNotice& operator=(const FileNotice&) = delete;

 private:
  console::Console* console_;
};

std::vector<std::string> readUnits() {
  const FileNotice notice("Czytanie pliku. Proszę czekać...");
  session::IniFile file(filePath());
  // The failure is only noted here; the caller still gets a list, and the editor uses the flag to
  // decide whether it may save.
  state().readFailed = file.error() != 0;
  std::vector<std::string> units;
  // RAZEM says how many numbered keys to try, not how many units come back: blank or absent ones
  // are skipped.
  const int count = static_cast<int>(xbase::xround(file.readNumber(kSection, "RAZEM", {0, 0, 0}).value, 0));
  for (int i = 1; i <= count; ++i) {
    const std::string unit = file.readString(kSection, numbered("JM", i), "");
    // One common width for all units lets addUnitsOfProducts find duplicates by comparing whole
    // strings.
    if (!trimmed(unit).empty()) units.push_back(catalogue::padded(trimmed(unit), unitLength()));
  }
  return units;
}

// JAKIEJM: the product's units, or the whole table.
std::vector<std::string> unitsOf(const std::string& index) {
  cards::CardStore store(false);
  std::vector<std::string> units;
  if (store.valid()) {
    table::Table& products = store.products().records().table();
    const cards::KeptPosition kept(products);
    if (store.findProduct(index)) {
      // With MKC_JM set to "N" the second and third units of the card are left out.
      const bool more = cards::textValue("MKC_JM") != "N";
      for (const char* field : {"JEDNMIARY", "JEDNMIARY2", "JEDNMIARY3"}) {
        const std::string unit = cards::fieldText(products, field);
        if (!trimmed(unit).empty() && (more || std::string(field) == "JEDNMIARY")) units.push_back(unit);
      }
    }
  }
  // An unknown product, a store that did not open and a card without units all lead to the whole
  // table.
  return units.empty() ? unitsTable() : units;
}

// PODJM: the chosen unit (the current one kept after Esc).
std::string chooseUnit(const std::string& index, const std::string& current) {
  console::Console* console = console::currentConsole();
  const std::vector<std::string> units = unitsOf(index);
  if (console == nullptr || units.empty()) return current;
  std::vector<screen::DialogItem> items;
  int initial = 1;
  for (const std::string& unit : units) {
    items.push_back({unit, true, static_cast<int>(items.size()) + 1});
    // Compared without padding, since card units keep the width of their field. The item has just
    // been added, so the size of the list is its 1-based position.
    if (trimmed(unit) == trimmed(current)) initial = static_cast<int>(items.size());
  }
  const int chosen = screen::listDialog(*console, "J.m.", items, initial, {});
  return chosen > 0 ? units[static_cast<std::size_t>(chosen - 1)] : current;
}

// Ins of the editor: the units of every product card added, under a
// progress window; Esc stops the walk with the units found so far.
void addUnitsOfProducts(console::Console& console, std::vector<std::string>& units) {
  catalogue::TableUse products(cards::kProductsTable, "");
  if (!products) return;
  const cards::KeptPosition kept(*products);
  const console::ScreenRegionGuard under(console.screen(), console::Screen::kFull);
  // The walk must see the cards a filter would hide, so the filter is put aside here and set again
  // after the loop, before the kept position is released at the end of the function.
  const std::string filter = products->filterText();
  products->setFilter("");
  const double total = products->recordCount();
  const std::string title = polish("Dopisywanie jednostek miary wg Kartoteki Produktów...");
  const auto progress = [&](double done) {
    screen::drawProgressWindow(console, title, {{"(ESC - przerwij)", total, done}}, false);
  };
  int walked = 0;
  progress(0);
  for (products->first(); products->valid() && !cards::stopRequested(); products->next()) {
    for (const char* field : {"JEDNMIARY", "JEDNMIARY2", "JEDNMIARY3"}) {
      // Padded like the units already in the list, otherwise the search below would take the same
      // unit for a new one.
      const std::string unit = catalogue::padded(trimmed(cards::fieldText(*products, field)), unitLength());
      if (!trimmed(unit).empty() && std::ranges::find(units, unit) == units.end()) units.push_back(unit);
    }
    // Redrawn once in a hundred cards, as drawing for each would slow the walk.
    if (++walked % 100 == 0) progress(walked);
  }
  products->setFilter(filter);
}

// The form of one unit; none after Esc.
std::optional<std::string> editUnit(console::Console& console, const std::vector<std::string>& units, int position) {
  // A negative position means a new unit; otherwise it is the 0-based place of the unit being
  // changed.
  const bool adding = position < 0;
  Value unit(catalogue::padded(adding ? "" : units[static_cast<std::size_t>(position)], unitLength()));
  screen::FormField field(std::make_unique<console::Get>(0, 0, console::bindTo(unit), "JM", cards::textValue("MKCPICJM")));
  field.prompt = "Jednostka miary: ";
  field.get->setValid([&units, position](console::Get& get) {
    const std::string typed = trimmed(get.value().strOr(""));
    // The unit's own place is left out, so Enter on an unchanged unit is no duplicate; the -1 of a
    // new unit matches no place, and it is compared with all of them.
    for (std::size_t i = 0; i < units.size(); ++i)
      if (static_cast<int>(i) != position && trimmed(units[i]) == typed) {
        catalogue::ask("Duplikat!", {});
        return false;
      }
    return true;
  });
  if (screen::formDialog(console, adding ? "Dopisz" : polish("Zmień"), {&field}, {}) == 0) return std::nullopt;
  return catalogue::padded(trimmed(unit.strOr("")), unitLength());
}

}  // namespace

void editUnitsTable() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  std::vector<std::string> units = unitsTable(true);
  // Taken before the editing starts. After a failed read the list does not show what the file
  // holds, and saving it would erase the section, so the end of the function refuses to save.
  const bool readable = !state().readFailed;
  int chosen = 1;
  const std::string text = polish("Esc-koniec Enter-zmień INS-dopisz wg KP;Del-usuń Ctrl+Del-usuń wszystkie;;Jednostki Miary");
  while (true) {
    // Sorted before the items are built, so that item n stands for units[n - 1] throughout this
    // pass.
    std::sort(units.begin(), units.end());
    std::vector<screen::DialogItem> items;
    for (const std::string& unit : units) items.push_back({unit, true, static_cast<int>(items.size()) + 1});
    items.push_back({kNewEntry, true, static_cast<int>(items.size()) + 1});
    int pressed = 0;
    std::vector<std::unique_ptr<console::ScopedKeyBinding>> keys;
    // Each of these keys is remembered and followed by an Enter, which closes the list with the
    // current row as the result; the code below then acts on the key and the row together.
    for (int code : {console::key::Del, console::key::Ins, console::key::CtrlDel})
      keys.push_back(std::make_unique<console::ScopedKeyBinding>(console->keyboard(), code, [&pressed, console](int key) {
        pressed = key;
        console->keyboard().put(console::key::Enter);
      }));
    // The list may have become shorter: with the third of three units selected, Ctrl+Del leaves
    // one item and the start falls back from 3 to 1.
    chosen = screen::listDialog(*console, text, items, std::min(chosen, static_cast<int>(items.size())), {});
    // Released before any question or form opens, so that Del and Ins keep their usual meaning
    // there.
    keys.clear();
    // Leaving the list does not discard the changes; it leads on to the save below.
    if (chosen == 0) break;
    const bool onNew = chosen > static_cast<int>(units.size());
    if (pressed == console::key::Ins) {
      if (catalogue::ask(polish("Funkcja uzupełnij tabelę o jednostki;zapisane w Kartotece Produktów"),
                         {"Wykonaj", "Rezygnacja"}) == 1)
        addUnitsOfProducts(*console, units);
    } else if (pressed == console::key::Del) {
      // The row for a new unit has no element behind it, so Del passes it over.
      if (!onNew && catalogue::ask(polish("Czy usunąć j.m.:") + units[static_cast<std::size_t>(chosen - 1)] + "?",
                                   {"TAK", "NIE"}) == 1)
        units.erase(units.begin() + chosen - 1);
    } else if (pressed == console::key::CtrlDel) {
      if (catalogue::ask(polish("Usunąć wszystkie j.m.?"), {"TAK", "NIE"}) == 1) units.clear();
    } else if (const std::optional<std::string> unit = editUnit(*console, units, onNew ? -1 : chosen - 1)) {
      // Reached when the form returned a unit; after Esc there the list stays as it was.
      if (onNew) units.push_back(*unit);
      else units[static_cast<std::size_t>(chosen - 1)] = *unit;
    }
  }
  if (!readable) {
    catalogue::ask(polish("Nie zapisano tabeli jednostek miary: nie udało się odczytać pliku ") + filePath(), {});
    return;
  }
  saveUnitsTable(units);
}

// Returns a reference into the cache. A reload replaces the contents, so whoever needs the units
// beyond that, as the editor does, takes a copy.
const std::vector<std::string>& unitsTable(bool reload) {
  UnitsState& s = state();
  if (reload || !s.units) s.units = readUnits();
  return *s.units;
}

bool saveUnitsTable(const std::vector<std::string>& units) {
  // Sorting a copy leaves the caller's list alone, and the cached table itself may be passed in
  // although it is replaced below.
  std::vector<std::string> sorted = units;
  std::sort(sorted.begin(), sorted.end());
  std::optional<FileNotice> notice(std::in_place, "Zapisanie pliku. Proszę czekać...");
  session::IniFile file(filePath());
  // Without this, a shorter table would leave old keys behind: going from five units to three, the
  // fourth and fifth would remain.
  file.eraseSection(kSection);
  char count[16];
  std::snprintf(count, sizeof count, "%4d", static_cast<int>(sorted.size()));
  file.writeString(kSection, "RAZEM", count);
  for (std::size_t i = 0; i < sorted.size(); ++i) file.writeString(kSection, numbered("JM", static_cast<int>(i) + 1), sorted[i]);
  const bool written = file.updateFile();
  // Cleared by hand before the reload, which puts up and clears a message of its own.
  notice.reset();
  // Done even when the write failed, so the cache shows what can be read back and not what was
  // meant to be saved.
  unitsTable(true);
  return written;
}

// Answers 1 whenever no conversion applies: a blank unit, MKC_JM set to "N", an unknown product,
// or a unit that is neither the second nor the third of the card.
double unitFactor(const std::string& index, const std::string& unit) {
  if (trimmed(unit).empty() || cards::textValue("MKC_JM") == "N") return 1;
  cards::CardStore store(false);
  if (!store.valid()) return 1;
  table::Table& products = store.products().records().table();
  const cards::KeptPosition kept(products);
  if (!store.findProduct(index)) return 1;
  // The second unit is tried first and wins if both have the same name. With a PRZEL_JM2 of 12 the
  // result is 12; a field without a number counts as 1.
  if (trimmed(unit) == trimmed(cards::fieldText(products, "JEDNMIARY2")))
    return products.field(products.layout().find("PRZEL_JM2")).numOr(1);
  if (trimmed(unit) == trimmed(cards::fieldText(products, "JEDNMIARY3")))
    return products.field(products.layout().find("PRZEL_JM3")).numOr(1);
  return 1;
}

void registerUnitFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  const auto list = [](const std::vector<std::string>& units) {
    xbase::ValueList values;
    for (const std::string& unit : units) values.emplace_back(unit);
    return Value::makeArray(std::move(values));
  };
  table.add("TABELAJM", [list](Args& a) { return list(unitsTable(a[0].logicalOr(false))); }, Reach::Program);
  table.add("KODYJM", [](Args&) {
    editUnitsTable();
    return Value();
  }, Reach::Program);
  table.add("JAKIEJM", [list](Args& a) { return list(unitsOf(std::string(a[0].strOr("")))); }, Reach::Program);
  // Makes both choosing functions: PODJM always opens the list, while OKNOJM with MKCTJM off hands
  // back the current unit and leaves the third argument untouched.
  const auto choose = [](bool always) {
    return [always](Args& a) {
      const std::string index(a[0].strOr("")), current(a[1].strOr(""));
      if (!always && !cards::switchOn("MKCTJM")) return Value(current);
      const std::string unit = chooseUnit(index, current);
      // The factor goes back through the third argument, when there is one, and belongs to the
      // unit returned, also when Esc kept the current one.
      if (a.size() > 2) a.ref(2) = Value(unitFactor(index, unit));
      return Value(unit);
    };
  };
  table.add("PODJM", choose(true), Reach::Program);
  table.add("OKNOJM", choose(false), Reach::Program);
  table.add("PRZELJM", [](Args& a) {
    return Value(unitFactor(std::string(a[0].strOr("")), std::string(a[1].strOr(""))));
  }, Reach::Program);
}

}  // namespace gm::admin
