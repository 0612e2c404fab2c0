// An interactive host for trying the console's pieces in a real terminal
// (for example under tmux): a form of fields, a browse grid, a choice list,
// the memo editor and a key monitor, chosen from a menu. Not run by ctest.
//
//   console_demo            the menu
//   console_demo keys       straight into the key monitor
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/browse.h"
#include "platform/console/choice_list.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/console/memo_editor.h"
#include "platform/console/overlay.h"
#include "platform/console/read_loop.h"
#include "platform/codepage/unicode.h"

namespace con = gm::console;
using gm::codepage::pl852;
using gm::xbase::Value;

namespace {

// Puts one line of text at the foot of the screen. It goes through the screen and not through
// console.window(), so the text lands in row 24 even while a dialog is open. The row is filled
// first, since a shorter text would leave the end of a longer one before it.
void status(con::Console& console, std::string_view text) {
  con::Screen& screen = console.screen();
  screen.fill(con::Rect{24, 0, 24, 79}, ' ', console.colors().enhanced);
  screen.write(24, 1, text, console.colors().enhanced);
}

void formDemo(con::Console& console) {
  // The overlay has to be open before the window is taken, as the positions below count from the
  // dialog's own corner.
  con::Overlay dialog(console, con::Rect{6, 10, 14, 60}, console.colors().standard, {true, pl852("Formularz")});
  const con::Window w = console.window();
  // The length of the initial text sets how much can be typed: 20 places here, of which S15 shows
  // 15 at a time.
  Value name = Value(std::string(20, ' '));
  Value amount = Value::number(0, 10, 2);
  Value date = Value(gm::xbase::Date{});
  Value postal = Value("     ");
  Value active = Value(false);
  w.write(1, 2, pl852("Nazwisko:"), console.colors().standard);
  w.write(2, 2, pl852("Kwota:"), console.colors().standard);
  w.write(3, 2, "Data:", console.colors().standard);
  w.write(4, 2, "Kod:", console.colors().standard);
  w.write(5, 2, "Aktywny:", console.colors().standard);
  // The fields write into the values above, so those have to outlive the form. Their order here
  // fixes their index: gets[1] below is the amount.
  std::vector<con::Get> gets;
  gets.emplace_back(1, 14, con::bindTo(name), "name", "@!S15");
  gets.emplace_back(2, 14, con::bindTo(amount), "amount", "9,999,999.99");
  gets.emplace_back(3, 14, con::bindTo(date), "date");
  gets.emplace_back(4, 14, con::bindTo(postal), "postal", "@R 99-999");
  gets.emplace_back(5, 14, con::bindTo(active), "active", "Y");
  // A false result keeps the cursor in the field; a good value clears the message left by a
  // refused one.
  gets[1].setValid([&](con::Get& g) {
    const bool ok = g.value().num() >= 0;
    status(console, ok ? "" : pl852("Kwota nie może być ujemna"));
    return ok;
  });
  const con::ReadResult result = con::readGets(console, gets);
  char text[80];
  std::snprintf(text, sizeof text, "Koniec: klawisz %d, pole %d, zmiany %s", result.lastKey, result.activeIndex,
                result.updated ? "tak" : "nie");
  status(console, text);
}

void browseDemo(con::Console& console) {
  std::vector<std::string> names;
  for (int i = 1; i <= 60; ++i) names.push_back(pl852("Towar żółty nr ") + std::to_string(i));
  // The cell functions below hold names and source by reference, so both are declared before the
  // grid and outlive it.
  con::ArraySource source(static_cast<long>(names.size()));
  con::Browse grid(con::Rect{3, 2, 20, 60}, source);
  grid.addColumn({"Lp", [&] { return std::to_string(source.current()); }, 4, ""});
  // Cell functions get no row number: they ask the source for its current row, which counts from
  // 1, hence the -1 for the vector. In row 7 the price reads 21,00.
  grid.addColumn({"Nazwa", [&] { return names[source.current() - 1]; }, 22, "Razem 60"});
  grid.addColumn({"Cena", [&] { return std::to_string(source.current() * 3) + ",00"; }, 10, ""});
  grid.addColumn({"Uwagi", [&] { return std::string(source.current() % 3 ? "" : "co trzeci"); }, 15, ""});
  grid.setFrozen(1);
  grid.setRowColors([&] {
    const con::Attr normal = source.current() % 5 ? console.colors().standard : con::Attr{14, 1};
    return con::RowColors{normal, console.colors().enhanced};
  });
  status(console, pl852("Strzałki, PgUp/PgDn, Ctrl+strzałki: przesuw kolumn, Esc: koniec"));
  // Drawing comes before the wait, so the effect of the last key is on screen when the next one is
  // read. Esc and Enter are tested first and never reach the grid.
  while (true) {
    grid.stabilize(console.window(), console.colors());
    const int code = console.keyboard().waitKey();
    if (code == con::key::Esc || code == con::key::Enter) break;
    grid.applyKey(code);
  }
}

void choiceDemo(con::Console& console) {
  const std::vector<con::ChoiceItem> items = {{pl852("Przyjęcie"), true}, {pl852("Wydanie"), true},
                                              {pl852("Przesunięcie (zablokowane)"), false},
                                              {pl852("Inwentaryzacja"), true}, {"Zamknij", true}};
  con::Overlay dialog(console, con::Rect{8, 25, 12, 54}, console.colors().standard, {true, "Wybierz"});
  // The list's coordinates count inside the dialog: rows 0 to 4 and columns 0 to 29 fill its 5 by
  // 30 cells.
  const int chosen = con::chooseFromList(console, con::Rect{0, 0, 4, 29}, items);
  char text[40];
  std::snprintf(text, sizeof text, "Wybrano %d", chosen);
  status(console, text);
}

void memoDemo(con::Console& console, std::string& memo) {
  con::Overlay dialog(console, con::Rect{5, 10, 15, 50}, console.colors().standard, {true, "Notatka (Ctrl+W zapis)"});
  // An empty result leaves the caller's text as it was; an edited one replaces it and is there
  // again at the next visit.
  if (auto edited = con::editMemo(console, con::Rect{0, 0, 10, 40}, memo)) memo = *edited;
  status(console, "Notatka: " + std::to_string(memo.size()) + " znakow");
}

void keyMonitor(con::Console& console) {
  con::Overlay dialog(console, con::Rect{4, 10, 18, 69}, console.colors().standard, {true, "Klawisze (Esc dwa razy: koniec)"});
  const con::Window w = console.window();
  int row = 0;
  int lastCode = 0;
  while (true) {
    const int code = console.keyboard().wait(0);
    const con::InputEvent& e = console.keyboard().lastEvent();
    char text[80];
    std::snprintf(text, sizeof text, "kod %5d  shift %d ctrl %d alt %d  mysz %2d,%2d", code, (e.modifiers & con::kShift) != 0,
                  (e.modifiers & con::kCtrl) != 0, (e.modifiers & con::kAlt) != 0, e.mouseRow, e.mouseCol);
    // When the window is full, its content moves up by one row and the new line takes the last
    // one: with 15 rows, the sixteenth key scrolls and is written in row 14.
    if (row == w.height()) {
      w.scroll(w.local(), 1, console.colors().standard);
      row = w.height() - 1;
    }
    w.write(row++, 1, text, console.colors().standard);
    // The test follows the write, so the closing Esc is shown too; another code between two Esc
    // presses starts the count again.
    if (code == con::key::Esc && lastCode == con::key::Esc) break;
    lastCode = code;
  }
}

}  // namespace

int main(int argc, char** argv) {
  con::Console console(con::makeBackend(con::BackendKind::Terminal));
  console.colors() = con::parseColorString("W+/B,N/W,N/N,N/N,W/B");
  con::Screen& screen = console.screen();
  screen.fill(con::Screen::kFull, ' ', console.colors().standard);
  screen.box(con::Rect{0, 0, 23, 79}, con::kDoubleFrame, console.colors().standard);
  screen.write(0, 30, pl852(" Konsola - próba "), console.colors().standard);
  screen.setCursorShape(con::CursorShape::None);
  if (argc > 1 && std::string_view(argv[1]) == "keys") {
    keyMonitor(console);
    return 0;
  }
  std::string memo = pl852("Zażółć gęślą jaźń. To jest notatka, która zawija się do szerokości okna.");
  const std::vector<con::ChoiceItem> menu = {{"Formularz", true}, {"Tabela", true}, {"Lista", true},
                                             {"Notatka", true}, {"Klawisze", true}, {"Koniec", true}};
  int choice = 1;
  while (true) {
    screen.box(con::Rect{2, 2, 9, 15}, con::kSingleFrame, console.colors().standard);
    con::ChoiceOptions options;
    // The list opens on the entry run last, as choice keeps its value over the passes.
    options.initial = choice;
    choice = con::chooseFromList(console, con::Rect{3, 3, 8, 14}, menu, options);
    switch (choice) {
      case 1: formDemo(console); break;
      case 2: browseDemo(console); break;
      case 3: choiceDemo(console); break;
      case 4: memoDemo(console, memo); break;
      case 5: keyMonitor(console); break;
      // The last entry and any result outside 1 to 5 end the program.
      default: return 0;
    }
  }
}
