// A walk of the program's menus as its users take them: for each run mode
// with menus and each kind of demo user (the administrator, a level-1 user
// and a level-3 clerk, both listed in the warehouses' access lists), every
// item of the first menu, and of each menu it opens down to a bounded
// depth, is chosen in a run of its own. In a register, each entry of its
// legend (its first letter, then Enter), each of F1 to F12 and each Shift,
// Ctrl and Alt form of a function key that the register's screen, its key
// help or its list of special functions names is pressed in a run of its
// own too; each special function of that list is chosen in a run of its
// own, and so is each item of a menu an entry opens (Wydrukuj's, say); a
// form that Dopisz, Aktualizuj or Popraw opens is walked field by
// field (Tab, Esc out of what Tab opened, Down), then through Ctrl+Home,
// Ctrl+End, Ctrl+PgUp and Ctrl+PgDn, and left by Esc on two runs, its
// question answered each way (menu_walk_run.h); on a third run it is filled
// with plausible values of each field's kind and saved, and the saved record
// is read back from the tables (form_fill.h, saved_form.h). In the register
// of each kind of working document, a new document's header and its first
// position are filled so too, and read back; so is a new document of each
// kind in the register of all kinds, the kind chosen as its register asks,
// and in the registers of approved documents, the changes the user may
// make (a document updated, a position updated and one added). In the
// registers with a search (the products, the stock cards, the customers,
// approved documents), the search is given the keys of the last record of
// the register's order, past its first page, and the register must then
// stand on it, its line highlighted; the forms of a register that a key
// opens (a stock card's lots, in each of the views F2 steps through) are
// filled, saved and read back as above. Whatever
// opens is left by Esc (answering each question with Esc, with its
// proposed answer where Esc changes nothing, and where Esc goes round
// between the question and its form, with the proposed answer, then the
// other one), and the work is ended as the user ends it. Each run is a child process, so that a crash
// is a finding and not the end of the walk. A run fails on a signal, an
// exit status other than that of the user's end of work, a screen showing
// "Undefined function" or "Funkcja niedostępna w tej wersji programu.",
// drawing lost past the screen's 80 columns or 25 rows, a box that leaves
// text behind when it closes or whose frame is written over
// (screen_boxes.h), a filled form refused or not saved as typed, or a new
// row in the error log; after the walk of each user, a table whose indexes do not
// agree with its records fails it. The paths walked are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "entry_session.h"
#include "form_fill.h"
#include "installation_tables.h"
#include "menu_walk_run.h"
#include "library/catalogue/text_utilities.h"
#include "platform/codepage/unicode.h"
#include "platform/console/keys.h"
#include "saved_form.h"
#include "table_images.h"

namespace gm::e2e {
namespace {

namespace key = console::key;

constexpr std::size_t kDeepestMenu = 2;  // the first menu and the menus its items open

// The hot keys of the items of the menu boxes on `screen` that `before`
// did not show (a menu opened over its parent), but "0" (back, or the end
// of work).
std::vector<std::string> newMenuItems(const std::string& screen, const std::string& before) {
  static const std::regex item("║ ([1-9A-Z]) [^║\n]*║");
  std::vector<std::string> keys;
  for (auto it = std::sregex_iterator(screen.begin(), screen.end(), item); it != std::sregex_iterator(); ++it)
    if (before.find((*it)[0].str()) == std::string::npos) keys.push_back((*it)[1]);
  return keys;
}

// The text of the item `hotKey` of the menu boxes on `screen`.
std::string itemText(const std::string& screen, const std::string& hotKey) {
  const std::regex item("║ " + hotKey + " ([^║\n]*[^ ║\n]) *║");
  std::smatch found;
  return std::regex_search(screen, found, item) ? found[1].str() : std::string();
}

// The hot key of the item of the menu boxes on `screen` whose text is
// `text`; empty where none is.
std::string hotKeyOf(const std::string& screen, const std::string& text) {
  for (const std::string& key : newMenuItems(screen, ""))
    if (itemText(screen, key) == text) return key;
  return {};
}

struct LegendKey {
  std::string name;  // as the legend or the keyboard shows it
  int key;
};

// The words of a register's legend (the row ending in "Zakończ"); none
// where the screen shows no register.
std::vector<std::string> legendWords(const std::string& screen) {
  static const std::regex legend("(^|\n)([^\n]*) Zakończ(\n|$)");
  std::smatch found;
  if (!std::regex_search(screen, found, legend)) return {};
  std::vector<std::string> words;
  std::istringstream in(found[2].str());
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool opensForm(const std::string& word) { return word == "Dopisz" || word == "Aktualizuj" || word == "Popraw"; }
bool opensSpecialFunctions(const std::string& word) { return word.starts_with("F-"); }

// The Shift, Ctrl and Alt forms of the function keys the screens name
// ("Shift+F8 - ...", "....SH+F3", "(Ctrl+F2)", "SH+12"), each once.
std::vector<LegendKey> modifiedKeysNamed(const std::vector<std::string>& screens) {
  static const std::regex named("(Shift|SH|Ctrl|CTRL|Alt|ALT)\\+F?([1-9][0-2]?)\\b");
  std::vector<LegendKey> keys;
  for (const std::string& screen : screens)
    for (auto it = std::sregex_iterator(screen.begin(), screen.end(), named); it != std::sregex_iterator(); ++it) {
      const char modifier = (*it)[1].str()[0];
      const int n = std::stoi((*it)[2]);
      if (n > 12) continue;
      const int code = modifier == 'S' ? key::shiftF(n) : modifier == 'C' ? key::ctrlF(n) : key::altF(n);
      const std::string name = std::string(modifier == 'S' ? "Shift" : modifier == 'C' ? "Ctrl" : "Alt") + "+F" +
                               std::to_string(n);
      bool known = false;
      for (const LegendKey& k : keys) known = known || k.key == code;
      if (!known) keys.push_back({name, code});
    }
  return keys;
}

// The items of the list of special functions that F-spec opened over the
// register's `before`: the rows of its box that begin two blanks in (its
// title is centred), as many as the box shows.
std::vector<std::string> specialFunctionItems(const std::string& screen, const std::string& before) {
  static const std::regex item("║  ([^ ║][^║]*[^ ║*█])[ *█]*║");
  std::vector<std::string> items;
  std::istringstream lines(screen), old(before);
  for (std::string line, was; std::getline(lines, line);) {
    std::getline(old, was);
    std::smatch found;
    if (line != was && std::regex_search(line, found, item)) items.push_back(found[1]);
  }
  return items;
}

// The texts inside the boxes of a message's rows ("║ ... ║"), or the rows
// themselves where no box shows.
std::string boxedText(const std::string& rows) {
  static const std::regex inside("║ *([^║]*[^ ║]) *║");
  std::string text;
  for (auto it = std::sregex_iterator(rows.begin(), rows.end(), inside); it != std::sregex_iterator(); ++it)
    text += (text.empty() ? "" : " / ") + (*it)[1].str();
  return text.empty() ? rows : text;
}

// How many fields each filled form took, and whether it ended for the
// program to save it: the form the walk opened, then each code's form it
// opened; where the filling stopped at a check, the field and its message.
std::string fillSummary(const std::string& report) {
  std::string summary;
  for (const FilledForm& form : filledForms(report)) {
    summary += summary.empty() ? "fields filled: " : "; then, in a form it opened, fields filled: ";
    summary += std::to_string(form.typed.size()) + (form.ended ? ", the form ended" : ", the form not ended");
  }
  if (const std::size_t stopped = report.find(kStoppedLine); stopped != std::string::npos) {
    const std::size_t from = stopped + std::string(kStoppedLine).size();
    const std::string line = report.substr(from, report.find('\n', from) - from);
    const std::size_t colon = line.find(':');
    summary += "; stopped at " + line.substr(0, colon) + ": " + boxedText(line.substr(colon + 1));
  }
  return summary;
}

// A register's search, as the walk takes it: the menu items leading to the
// register (their texts; a text no menu shows is typed, a warehouse's
// number), its table, the fields of its order, the fields of the search
// form (their variables) and what they ask for, the field its line shows,
// whether the register shows it on a line (or one record, a card), and the
// field values its records hold (its scope). The record sought is the
// last of the register's order, past its first page.
struct SearchOf {
  std::vector<std::string> path;
  const char* file;
  std::vector<const char*> order;
  std::vector<std::pair<std::string, const char*>> asked;
  const char* shownField;
  bool onALine;
  std::vector<std::pair<const char*, const char*>> scope;
};

// A key of a register that opens another one, whose forms the walk fills
// in each of its views: the menu items leading to the first register, as
// for a search, the key, and the key that steps the views and how many
// there are.
struct RegisterOpenedBy {
  std::vector<std::string> path;
  int key;
  const char* name;
  int viewKey;
  int views;
};

std::string storedText(const ChangedRecord& record, const std::string& field) {
  for (const StoredField& f : record.fields)
    if (f.def.name == field) return f.stored;
  return {};
}

// The record the search looks for: the last of its register's order; and
// whether the register holds more records than a screen has rows (the
// demo's customers are fewer), which puts it past the first page.
std::optional<std::pair<SoughtRecord, bool>> soughtIn(const std::string& root, const SearchOf& search) {
  std::vector<ChangedRecord> records = TableImages().changedIn(TableImages::of(root));
  std::erase_if(records, [&](const ChangedRecord& record) {
    if (!record.table.ends_with(search.file)) return true;
    return std::any_of(search.scope.begin(), search.scope.end(),
                       [&](const auto& in) { return storedText(record, in.first) != in.second; });
  });
  if (records.empty()) return std::nullopt;
  const auto key = [&](const ChangedRecord& record) {
    std::string text;
    for (const char* field : search.order) text += storedText(record, field);
    return text;
  };
  const ChangedRecord& last = *std::max_element(records.begin(), records.end(),
                                                [&](const auto& a, const auto& b) { return key(a) < key(b); });
  SoughtRecord sought;
  std::set<std::string> fields;
  for (const auto& [variable, field] : search.asked) {
    sought.typed[variable] = catalogue::trimmed(storedText(last, field));
    fields.insert(field);
  }
  sought.values = fields.size();
  sought.onALine = search.onALine;
  sought.shown = codepage::utf8FromPl852(catalogue::trimmed(storedText(last, search.shownField)));
  return std::pair(sought, records.size() > static_cast<std::size_t>(console::Screen::kRows));
}

class Walk {
 public:
  Walk(const Installation& installation, std::vector<std::string> arguments, std::string user)
      : installation_(installation),
        arguments_(std::move(arguments)),
        user_(std::move(user)),
        values_(plausibleValues(installation.root())) {}

  Outcome visit(const Visit& visit) {
    std::cout << "walk: " << shown(arguments_, user_, visit) << ", Esc...\n";
    ++visited_;
    const TableImages before = visit.form == FormWalk::Fill ? TableImages::of(installation_.root()) : TableImages();
    Outcome outcome = inChild(installation_, arguments_, user_, visit);
    if (visit.form == FormWalk::Fill)
      outcome.report += savedFormFaults(outcome.report, before, TableImages::of(installation_.root()));
    const std::size_t fields = outcome.report.find(kFieldsWalked);
    if (fields != std::string::npos)
      std::cout << "walk: " << outcome.report.substr(fields, outcome.report.find('\n', fields) - fields) << "\n";
    if (visit.form == FormWalk::Fill) std::cout << "walk: " << fillSummary(outcome.report) << "\n";
    EXPECT_EQ(outcome.status, 0) << shown(arguments_, user_, visit) << "\n" << outcome.screen << "\n" << outcome.report;
    EXPECT_EQ(outcome.report.find("FAULT"), std::string::npos) << shown(arguments_, user_, visit) << "\n"
                                                               << outcome.report;
    return outcome;
  }

  // Walks each item the screen of `path` shows that `before` did not, and
  // the menus they open, down to kDeepestMenu.
  void menu(const std::vector<std::string>& path, const std::string& screen, const std::string& before) {
    for (const std::string& item : newMenuItems(screen, before)) {
      std::vector<std::string> deeper = path;
      deeper.push_back(item);
      const Outcome opened = visit({deeper});
      registerKeys(deeper, opened.screen);
      if (opened.status != 0) continue;
      if (deeper.size() < kDeepestMenu) menu(deeper, opened.screen, screen);
      else if (itemText(screen, item) == "Dokumenty robocze") newDocuments(deeper, opened.screen, screen);
    }
  }

  int visited() const { return visited_; }

  // The items of `texts` as chosen menu by menu from the first menu: the
  // hot key of the item the text begins where the menu shows it, else the
  // text as typed (a warehouse's number); and the screen they lead to.
  // None where a menu does not offer an item (a word) to the user.
  std::optional<std::pair<std::vector<std::string>, std::string>> pathTo(const std::vector<std::string>& texts) {
    std::vector<std::string> path;
    std::string screen = visit({}).screen;
    for (const std::string& text : texts) {
      std::string item;
      for (const std::string& key : newMenuItems(screen, ""))
        if (item.empty() && itemText(screen, key).starts_with(text)) item = key;
      if (item.empty() && text.find(' ') != std::string::npos) return std::nullopt;
      path.push_back(item.empty() ? text : item);
      screen = visit({path}).screen;
    }
    return std::pair(path, screen);
  }

  // The register's search for the last record of its order, which its
  // first page does not show where it has more; the register must then
  // stand on it.
  void search(const SearchOf& search) {
    const auto reached = pathTo(search.path);
    if (!reached) {
      std::cout << "walk: not offered to " << user_ << "\n";
      return;
    }
    const auto& [path, first] = *reached;
    const auto sought = soughtIn(installation_.root(), search);
    ASSERT_TRUE(sought) << search.file;
    const auto& [record, pastFirstPage] = *sought;
    EXPECT_FALSE(pastFirstPage && holds(first, record.shown)) << record.shown << "\n" << first;
    const Outcome found = visit({path, {'S', key::Enter}, {"S Enter"}, FormWalk::Search, values_, 1, record});
    EXPECT_NE(found.report.find(kFoundOnRow), std::string::npos) << found.report;
  }

  // Each form the register a key opens offers (Dopisz, Aktualizuj,
  // Popraw) in each of its views, filled, saved and read back.
  void formsOfRegisterOpenedBy(const RegisterOpenedBy& opening) {
    const auto reached = pathTo(opening.path);
    if (!reached) {
      std::cout << "walk: not offered to " << user_ << "\n";
      return;
    }
    const std::vector<std::string>& path = reached->first;
    int forms = 0;
    std::vector<int> keys{opening.key};
    std::vector<std::string> names{opening.name};
    for (int view = 0; view < opening.views; ++view) {
      for (const std::string& word : legendWords(visit({path, keys, names}).screen))
        if (opensForm(word)) {
          std::vector<int> chosen = keys;
          chosen.insert(chosen.end(), {word[0], key::Enter});
          std::vector<std::string> named = names;
          named.push_back(word[0] + std::string(" Enter"));
          visit({path, chosen, named, FormWalk::Fill, values_});
          ++forms;
        }
      keys.push_back(opening.viewKey);
      names.push_back(opening.name);
    }
    std::cout << "walk: " << forms << " forms of the register " << opening.name << " opens filled\n";
  }

  // In the register of all kinds of working documents, of the first
  // warehouse: for each kind the kind menu offers, the kind chosen by F4
  // (its box lists the kinds in the menu's order, after all kinds), then a
  // new document of it added as in the register of its kind.
  void newDocumentsOfEachKindAmongAll(const std::vector<std::string>& path, const std::string& screen,
                                      const std::string& before) {
    std::vector<std::string> inRegister = path;
    inRegister.insert(inRegister.end(), {"1", values_.warehouse});
    int place = 0;
    for (const std::string& kind : newMenuItems(screen, before)) {
      if (kind == "1") continue;
      std::vector<int> keys{key::f(4)};
      for (int down = 0; down <= place; ++down) keys.push_back(key::Down);
      keys.insert(keys.end(), {key::Enter, 'D', key::Enter});
      const std::vector<std::string> names{"F4", std::to_string(place + 1) + "x Down Enter (" + kind + ")", "D Enter"};
      visit({inRegister, keys, names, FormWalk::Fill, values_, 2});
      ++place;
    }
  }

  // In the register of each kind of approved documents, of the first
  // warehouse, where its legend offers changes to the user: the document
  // updated (Aktualizuj), and in its positions (F2) a position updated and
  // one added (Dopisz), each the first item of the change menu the key
  // opens, filled and saved in a run of its own.
  void approvedChanges(const std::vector<std::string>& path, const std::string& screen, const std::string& before) {
    for (const std::string& kind : newMenuItems(screen, before)) {
      if (kind == "1") continue;
      std::vector<std::string> inRegister = path;
      inRegister.insert(inRegister.end(), {kind, values_.warehouse});
      const std::vector<std::string> words = legendWords(visit({inRegister}).screen);
      if (std::find(words.begin(), words.end(), "Aktualizuj") == words.end()) continue;
      visit({inRegister, {'A', key::Enter, key::Up, key::Enter}, {"A Enter", "Up Enter"}, FormWalk::Fill, values_});
      visit({inRegister, {key::f(2), 'A', key::Enter, key::Up, key::Enter}, {"F2", "A Enter", "Up Enter"},
             FormWalk::Fill, values_});
      visit({inRegister, {key::f(2), 'D', key::Enter, key::Up, key::Enter}, {"F2", "D Enter", "Up Enter"},
             FormWalk::Fill, values_});
    }
  }

 private:
  // In a register: each key of its legend, F1 to F12, and the Shift, Ctrl
  // and Alt forms of the function keys its screen, key help (F1) and list
  // of special functions name, each in a run of its own; a form each
  // key opens walked field by field and left both ways; each special
  // function, and each item of a menu an entry opens, chosen in a run of
  // its own.
  void registerKeys(const std::vector<std::string>& path, const std::string& screen) {
    const std::vector<std::string> words = legendWords(screen);
    if (words.empty()) return;
    std::vector<std::string> naming{screen};
    for (const std::string& word : words) {
      if (word == "Następny" || word == "Poprzedni") continue;
      // The entry's first letter, then Enter.
      const std::vector<int> chosen{word[0], key::Enter};
      const std::vector<std::string> named{word[0] + std::string(" Enter")};
      if (opensForm(word)) {
        for (FormWalk form : {FormWalk::ProposedAnswer, FormWalk::OtherAnswer, FormWalk::Fill})
          visit({path, chosen, named, form, values_});
        continue;
      }
      const Outcome opened = visit({path, chosen, named});
      for (const std::string& item : newMenuItems(opened.screen, screen))
        visit({path, {word[0], key::Enter, item[0], key::Enter}, {named[0], item + " Enter"}});
      if (!opensSpecialFunctions(word)) continue;
      naming.push_back(opened.screen);
      int place = 0;
      for (const std::string& item : specialFunctionItems(opened.screen, screen)) {
        std::vector<int> keys = chosen;
        std::vector<std::string> names = named;
        for (int down = 0; down < place; ++down) keys.push_back(key::Down);
        keys.push_back(key::Enter);
        names.push_back("\"" + item + "\" Enter");
        visit({path, keys, names});
        ++place;
      }
    }
    for (int n = 1; n <= 12; ++n) {
      const Outcome opened = visit({path, {key::f(n)}, {"F" + std::to_string(n)}});
      if (n == 1) naming.push_back(opened.screen);
    }
    for (const LegendKey& modified : modifiedKeysNamed(naming)) visit({path, {modified.key}, {modified.name}});
  }

  // In the register of each kind the menu of working documents offers (but
  // that of all kinds together), of the first warehouse: a new document
  // added, its header and then its first position filled and saved.
  void newDocuments(const std::vector<std::string>& path, const std::string& screen, const std::string& before) {
    for (const std::string& kind : newMenuItems(screen, before)) {
      if (kind == "1") continue;
      std::vector<std::string> inRegister = path;
      inRegister.insert(inRegister.end(), {kind, values_.warehouse});
      visit({inRegister, {'D', key::Enter}, {"D Enter"}, FormWalk::Fill, values_, 2});
    }
  }

  const Installation& installation_;
  const std::vector<std::string> arguments_;
  const std::string user_;
  const PlausibleValues values_;
  int visited_ = 0;
};

// One run mode as one kind of user, each a test of its own, so that the
// walk's parts run side by side.
struct WalkOf {
  const char* mode;  // the run mode's argument, "" for the full module
  const char* user;
  friend void PrintTo(const WalkOf& walk, std::ostream* out) { *out << '"' << walk.mode << "\" " << walk.user; }
};

class MenuWalk : public ::testing::TestWithParam<WalkOf> {};

TEST_P(MenuWalk, EveryMenuItemIsLeftAsTheUserLeavesIt) {
  const std::vector<std::string> arguments =
      *GetParam().mode ? std::vector<std::string>{GetParam().mode} : std::vector<std::string>{};
  const std::string user = GetParam().user;
  const Installation installation(warehouse::DemoDataSize{20, 200, 2});
  Walk walk(installation, arguments, user);
  const Outcome menu = walk.visit({});
  ASSERT_EQ(menu.status, 0);
  EXPECT_FALSE(newMenuItems(menu.screen, "").empty()) << shown(arguments, user, {}) << "\n" << menu.screen;
  walk.menu({}, menu.screen, "");
  EXPECT_EQ(disagreeingTables(installation.root()), "") << shown(arguments, user, {});
  std::cout << "walk: " << walk.visited() << " items visited\n";
}

// The document sets of the full module, as each kind of user, each form
// filled, saved and read back: in the register of all kinds of working
// documents a new document of each kind, and in the registers of approved
// documents the changes the user may make.
class MenuWalkOfDocuments : public ::testing::TestWithParam<const char*> {
 protected:
  // Walks the document menu's item `text` (its menu of kinds) by `walk`.
  void walkDocumentSet(const char* text,
                       void (Walk::*walk)(const std::vector<std::string>&, const std::string&, const std::string&)) {
    const std::string user = GetParam();
    const Installation installation(warehouse::DemoDataSize{20, 200, 2});
    Walk walker(installation, {}, user);
    const Outcome main = walker.visit({});
    const std::string documents = hotKeyOf(main.screen, "Obsługa Dokumentów");
    ASSERT_NE(documents, "") << main.screen;
    const Outcome menu = walker.visit({{documents}});
    const std::string set = hotKeyOf(menu.screen, text);
    ASSERT_NE(set, "") << menu.screen;
    const Outcome kinds = walker.visit({{documents, set}});
    (walker.*walk)({documents, set}, kinds.screen, menu.screen);
    EXPECT_EQ(disagreeingTables(installation.root()), "") << user;
    std::cout << "walk: " << walker.visited() << " items visited\n";
  }
};

TEST_P(MenuWalkOfDocuments, AllKindsTakeANewDocumentOfEachKind) {
  walkDocumentSet("Dokumenty robocze", &Walk::newDocumentsOfEachKindAmongAll);
}

TEST_P(MenuWalkOfDocuments, TheApprovedSetTakesTheChangesItsUserMayMake) {
  walkDocumentSet("Dokumenty zatwierdzone", &Walk::approvedChanges);
}

INSTANTIATE_TEST_SUITE_P(Users, MenuWalkOfDocuments, ::testing::Values("ADMIN", "SZEF", "OPERATOR"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The registers' keys that open forms of their own, as each kind of user:
// each register's search looks for a record past its first page, and the
// forms of the registers a key opens are filled, saved and read back. The
// demo is large enough for the registers to run past a page.
class MenuWalkOfKeys : public ::testing::TestWithParam<const char*> {
 protected:
  Installation installation_{warehouse::DemoDataSize{60, 300, 2}};
  Walk walker_{installation_, {}, GetParam()};

  void TearDown() override {
    EXPECT_EQ(disagreeingTables(installation_.root()), "") << GetParam();
    std::cout << "walk: " << walker_.visited() << " items visited\n";
  }
};

TEST_P(MenuWalkOfKeys, EachRegistersSearchStandsOnTheRecordSought) {
  const SearchOf searches[] = {
      {{"Obsługa Kartotek", "Kartoteka Produktów"}, "KC.DBF", {"SWW"}, {{"R_SWW", "SWW"}}, "SWW", false, {}},
      {{"Obsługa Kartotek", "Kartoteka Magazynowa"},
       "KM.DBF",
       {"MAGAZYN", "SWW"},
       {{"R_MAGAZYN", "MAGAZYN"}, {"R_SWW", "SWW"}},
       "SWW",
       false,
       {}},
      {{"Obsługa Kartotek", "Kartoteka Klientów"}, "KLIENCI.DBF", {"KLIENT"}, {{"KLIENT", "KLIENT"}}, "KLIENT", true, {}},
      {{"Obsługa Dokumentów", "Dokumenty zatwierdzone", "PZ", "1"},
       "OBRN.DBF",
       {"NRDOK"},
       {{"S_NRDOK", "NRDOK"}, {"NRDOK", "NRDOK"}},
       "NRDOK",
       true,
       {{"RODZDOK", "PZ"}, {"MAGAZYN", "  1"}}},
  };
  for (const SearchOf& search : searches) walker_.search(search);
}

TEST_P(MenuWalkOfKeys, TheFormsOfTheRegistersAKeyOpensAreFilledAndReadBack) {
  const RegisterOpenedBy registers[] = {
      {{"Obsługa Kartotek", "Kartoteka Magazynowa"}, key::f(2), "F2", key::f(2), 4},
  };
  for (const RegisterOpenedBy& opening : registers) walker_.formsOfRegisterOpenedBy(opening);
}

INSTANTIATE_TEST_SUITE_P(Users, MenuWalkOfKeys, ::testing::Values("ADMIN", "SZEF", "OPERATOR"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

std::vector<WalkOf> everyModeAndUser() {
  std::vector<WalkOf> walks;
  for (const char* mode : {"", "W", "J", "B", "K", "A"})
    for (const char* user : {"ADMIN", "SZEF", "OPERATOR"}) walks.push_back({mode, user});
  return walks;
}

INSTANTIATE_TEST_SUITE_P(RunModes, MenuWalk, ::testing::ValuesIn(everyModeAndUser()),
                         [](const ::testing::TestParamInfo<WalkOf>& info) {
                           return std::string(*info.param.mode ? info.param.mode : "Full") + "_" + info.param.user;
                         });

// Run mode M has no menu: it approves the working documents of the
// warehouse given, for those who may, and ends. The demo's working
// documents of every kind (in the first warehouse) are all approved; a
// clerk is refused, and the run says so by its status.
TEST(ApprovalWalk, TheDemosWarehousesAreApprovedAsAWholeByThoseWhoMay) {
  const Installation installation(warehouse::DemoDataSize{20, 200, 2});
  struct Case {
    const char* user;
    const char* warehouse;
    bool approves;
  };
  for (const Case& c : {Case{"OPERATOR", "1", false}, Case{"SZEF", "1", true}, Case{"ADMIN", "2", true}}) {
    const std::vector<std::string> arguments{"M", c.warehouse};
    const Outcome run = inChild(installation, arguments, c.user, {});
    EXPECT_EQ(run.status == 0, c.approves) << shown(arguments, c.user, {}) << " " << run.status << "\n"
                                           << run.screen << "\n" << run.report;
    EXPECT_LT(run.status, 128) << shown(arguments, c.user, {});
    EXPECT_EQ(run.report.find("FAULT"), std::string::npos) << shown(arguments, c.user, {}) << "\n" << run.report;
  }
  EXPECT_EQ(disagreeingTables(installation.root()), "");
}

}  // namespace
}  // namespace gm::e2e
