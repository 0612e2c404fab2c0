// The walk's watch of boxes on screens drawn for the case: a box closed as
// it should be, closed leaving its lines or its blank inside, written
// over, covered by a dialog standing over its frame, covered by a register
// opened over it whose text happens to match its own, replaced by a new
// screen whose letters meet its own in a cell or two, and with a panel
// drawn over its lower part.
#include "screen_boxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gm::e2e {
namespace {

// A screen of the rows given (the rest blank).
std::string screenOf(std::vector<std::string> rows) {
  rows.resize(25);
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

const std::string kMenu = screenOf({"", "  1 Kartoteka", "  2 Dokumenty", "  3 Raporty", "  4 Zamknięcia"});
const std::string kRegister =
    screenOf({"┌──────────┐", "│ Rejestr  │", "│ Indeks 1 │", "│          │", "│ Stan 5   │", "│          │", "└──────────┘"});
const std::string kDialog = screenOf({"", "  1 Kartoteka", "  2 Do╔══════╗", "  3 Ra║ Tak  ║", "  4 Za╚══════╝"});

TEST(BoxWatch, FindsWhatABoxLeavesBehindOrIsWrittenOverAndNothingElse) {
  const struct Case {
    const char* what;
    std::vector<std::string> screens;
    const char* fault;  // nullptr: none
  } cases[] = {
      {"closed as it was", {kMenu, kDialog, kMenu}, nullptr},
      {"its bottom line left",
       {kMenu, kDialog, screenOf({"", "  1 Kartoteka", "  2 Dokumenty", "  3 Raporty", "  4 Za╚══════╝"})},
       "a closed box left text behind at rows 2-4, columns 6-13"},
      {"its blank inside left over the screen it returns to",
       {kMenu, kDialog, screenOf({"", "  1 Kartoteka", "  2 Do        ", "  3 Ra        ", "  4 Za        "})},
       "a closed box left its place blank at rows 2-4, columns 6-13"},
      {"a new screen whose letters meet the box's here and there",
       {kMenu, kDialog, screenOf({"", "Rejestr dokumentów", "  2 Do x", "  3 RaxxTbk", "  4 Za x"})},
       nullptr},
      {"a word of the box left on a new screen",
       {kMenu, kDialog, screenOf({"", "Rejestr dokumentów", "  2 Dokumenty", "  3 Ra║ Tak", "  4 Za"})},
       "a closed box left text behind at rows 2-4, columns 6-13"},
      {"a panel drawn over the lower part of a register, then closed",
       {screenOf({}), kRegister,
        screenOf({"┌──────────┐", "│ Rejestr  │", "│ Indeks 1 │", "  Rezerwacje", "  Klient  Ilość", "", "  Razem: 0"}),
        kRegister},
       nullptr},
      {"a register whose lower part is left blank",
       {screenOf({}), kRegister, screenOf({"┌──────────┐", "│ Rejestr  │", "│ Indeks 1 │"})},
       "a closed box left"},
      {"a new screen blank where the box was",
       {kMenu, kDialog, screenOf({"", "Inny ekran"})},
       nullptr},
      {"a label run over its side",
       {kMenu, screenOf({"", "  1 Kartoteka", "  2 Do╔══════╗", "  3 Ra║ Tak, na pewno", "  4 Za╚══════╝"})},
       "text written over the frame of the box at rows 2-4, columns 6-13"},
      {"a register opened over the menu, then a dialog in it, closed as it was",
       {screenOf({}), screenOf({"", "  ╔═════════╗", "  ║ Zakoń   ║", "  ╚═════════╝"}),
        screenOf({"", "┌────────────────────┐", "│   Zakup            │", "│                    │", "│                    │",
                  "│                    │", "│                    │", "└────────────────────┘"}),
        screenOf({"", "┌────────────────────┐", "│   Zakup            │", "│                    │", "│       ╔════════╗   │",
                  "│       ║ Tak    ║   │", "│       ╚════════╝   │", "└────────────────────┘"}),
        screenOf({"", "┌────────────────────┐", "│   Zakup            │", "│                    │", "│                    │",
                  "│                    │", "│                    │", "└────────────────────┘"})},
       nullptr},
      {"a register's marks of more rows above and below on its right side",
       {screenOf({"┌──────────┐", "│ Rejestr  │", "│ 90-001   «", "│ 30-001   │", "│ 31-001   »", "└──────────┘"})},
       nullptr},
      {"a dialog standing over its side",
       {screenOf({"┌──────────┐", "│ Rejestr  │", "│      ╔═══════╗", "│      ║ Nie   ║", "│      ╚═══════╝", "└──────────┘"})},
       nullptr},
  };
  for (const Case& c : cases) {
    BoxWatch watch;
    std::string faults;
    for (const std::string& screen : c.screens) faults += watch.see(screen);
    if (c.fault == nullptr) EXPECT_EQ(faults, "") << c.what;
    else EXPECT_NE(faults.find(c.fault), std::string::npos) << c.what << "\n" << faults;
  }
}

}  // namespace
}  // namespace gm::e2e
