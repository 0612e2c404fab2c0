/*
 * Lets the user change the eight colour slots on a grid of all foreground and background pairs.
 * The picker turns the given pair into a grid position, moves it with the arrows and returns a
 * colour text. The editor puts that text into the shared screen state and rebuilds the role
 * colours at once, so the rest of the screen follows. Before leaving with changes it offers to
 * write them to the colour file. The slots as they were after reading that file are kept to detect
 * changes and to fall back on when writing fails.
 */
#include "library/screen/colour_editor.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/frame.h"
#include "library/screen/help_texts.h"
#include "library/screen/screen_state.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/console/keys.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

namespace {

using console::Console;
using console::Rect;
using xbase::Value;
namespace key = console::key;

constexpr int kColours = 16;
// Even positions hold the dark colours and the next odd position the bright variant, marked "+".
// Positions serve as grid coordinates and must match those of kNames.
constexpr std::array<std::string_view, kColours> kLetters = {"N", "N+", "B", "B+", "G", "G+", "BG", "BG+",
                                                             "R", "R+", "RB", "RB+", "GR", "GR+", "W", "W+"};
constexpr std::array<std::string_view, kColours> kNames = {
    "czarny",   "szary",          "niebieski", "jasno-niebieski", "zielony",   "jasno-zielony",
    "morski",   "jasno-morski",   "czerwony",  "jasno-czerwony",  "fioletowy", "jasno-fioletowy",
    "brązowy",  "żółty",          "biały",     "jasno-biały"};
constexpr std::string_view kColourFile = "COLOR.CFG";

// The editor's labels by slot, and the order it lists them in.
constexpr std::array<std::string_view, kColourSlots> kSlotLabels = {
    "Tekst normalny",    "Tekst podświetlony", "Aktualne pole danych", "Pozostałe pola danych",
    "Tekst komunikatów", "Tekst podpowiedzi",  "Aktywne menu",         "Nieaktywne menu"};
// These are 1-based slots, each listed once, with the menu colours ahead of the message and help
// colours. A list item carries its slot as its number, so reordering changes only the display.
constexpr std::array<int, kColourSlots> kListOrder = {1, 2, 3, 4, 7, 8, 5, 6};

// Backgrounds with blinking off: every foreground letter, "+" read as "*".
std::string background(int i) {
  // Position 13 is "GR+" as a foreground and becomes "GR*" as a background.
  std::string letters(kLetters[static_cast<std::size_t>(i)]);
  if (letters.ends_with('+')) letters.back() = '*';
  return letters;
}

// Foreground 13 on background 3 gives "GR+/B*". This exact spelling is what pickColour compares
// with and returns.
std::string cellColour(int fore, int back) { return std::string(kLetters[static_cast<std::size_t>(fore)]) + "/" + background(back); }

// Removes spaces and raises the case, so that "w+ / n" matches the grid's "W+/N".
std::string normalised(std::string_view pair) {
  std::string out;
  for (char c : pair)
    if (c != ' ') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Cells are three characters wide. Foreground 14 on background 2 lies on row + 15 from col + 8,
// and the pointer below the grid stands at col + 9, under the cell's middle.
void drawGrid(Console& console, int row, int col, int fore, int back) {
  console::Screen& screen = console.screen();
  const console::Attr frame = roleAttr(role::Normal, "W/N");
  for (int f = 0; f < kColours; ++f) {
    screen.write(row + 1 + f, col + 1, f == fore ? "\x10" : " ", frame);
    for (int b = 0; b < kColours; ++b) {
      const console::Attr attr = console::parseColorString(cellColour(f, b)).standard;
      screen.write(row + 1 + f, col + 2 + 3 * b, f == fore && b == back ? "[X]" : " X ", attr);
    }
  }
  // Clearing the row first removes the pointer left by the previous position.
  screen.fill(Rect{row + 17, col + 1, row + 17, col + 3 * kColours + 3}, ' ', frame);
  screen.write(row + 17, col + 3 + 3 * back, "\x1E", frame);
  const std::string names = codepage::pl852(kNames[static_cast<std::size_t>(fore)]) + "/" +
                            codepage::pl852(kNames[static_cast<std::size_t>(back)]);
  const int width = 3 * kColours + 3;
  screen.fill(Rect{row + 19, col + 1, row + 19, col + width}, ' ', frame);
  // Centres the names within 51 columns: 12 characters leave 39, so they start 19 columns in. The
  // lower bound of 0 keeps a longer text from starting left of the box.
  screen.write(row + 19, col + 1 + std::max(width - static_cast<int>(names.size()), 0) / 2, names,
               console::parseColorString(cellColour(fore, back)).standard);
}

// Has to follow each change of the slots, because colours are looked up through the roles and not
// in the slots.
void rebuildRoles() { buildColourRoles(screenState().colourSlots); }

}  // namespace

std::string pickColour(Console& console, int row, int col, std::string_view given, std::string_view title) {
  const std::string wanted = normalised(given);
  // A pair that matches no cell starts the picker at "W/N".
  int fore = 14;
  int back = 0;
  for (int f = 0; f < kColours; ++f)
    for (int b = 0; b < kColours; ++b)
      if (cellColour(f, b) == wanted) {
        fore = f;
        back = b;
      }
  // Both guards act on either return, so the caller gets back its screen and cursor.
  const console::ScreenRegionGuard saved(console.screen(), console::Screen::kFull);
  const console::CursorGuard cursor(console.screen());
  console.screen().setCursorShape(console::CursorShape::None);
  // The box covers 21 rows and 53 columns, borders included.
  const Rect box{row, col, row + 20, col + 3 * kColours + 4};
  const console::Attr frame = roleAttr(role::Normal, "W/N");
  console.screen().box(box, std::string(console::kDoubleFrame) + " ", frame);
  console.screen().fill(Rect{row + 18, col + 1, row + 18, box.right - 1}, 0xCD, frame);
  const std::string shownTitle = " " + codepage::upper(title) + " ";
  console.screen().write(row, col + (box.width() - static_cast<int>(shownTitle.size())) / 2, shownTitle,
                         roleAttr(role::Highlighted, "W+/N"));
  TopicHelp help("_COLORSELE");
  help.showLine(console);
  while (true) {
    drawGrid(console, row, col, fore, back);
    switch (console.keyboard().waitKey()) {
      // Movement stops at the edges of the grid and does not wrap round.
      case key::Up: fore = std::max(fore - 1, 0); break;
      case key::Down: fore = std::min(fore + 1, kColours - 1); break;
      case key::Left: back = std::max(back - 1, 0); break;
      case key::Right: back = std::min(back + 1, kColours - 1); break;
      case key::F1: help.showText(console); break;
      case key::Enter: return cellColour(fore, back);
      // Returns the text exactly as given, not in normalised spelling, so that leaving with Esc
      // never counts as a change in editColours.
      case key::Esc: return std::string(given);
      default: break;
    }
  }
}

void editColours(Console& console, int onlySlot) {
  ScreenState& state = screenState();
  state.colourSlots = readColourFile(std::string(kColourFile), state.colourSlots);
  // Taken after the file is read, so differences between the file and the earlier slots are not
  // treated as the user's changes.
  const ColourSlots kept = state.colourSlots;
  rebuildRoles();
  drawFrame(console, codepage::pl852("USTAWIANIE KOLORÓW"), "");
  const console::ColorSpec colours = console.colors();
  std::vector<DialogItem> labels;
  for (int slot : kListOrder) labels.push_back({codepage::pl852(kSlotLabels[static_cast<std::size_t>(slot - 1)]), true, slot});
  int last = 1;
  while (true) {
    selectRole(role::Normal);
    // With a single slot the list is skipped; otherwise it opens on the slot edited last.
    const int slot = onlySlot > 0 ? onlySlot : listDialog(console, "Wybierz", labels, last, DialogOptions{});
    if (slot > 0) {
      last = slot;
      std::string& colour = state.colourSlots[static_cast<std::size_t>(slot - 1)];
      colour = pickColour(console, 3, 0, colour, codepage::pl852(kSlotLabels[static_cast<std::size_t>(slot - 1)]));
      rebuildRoles();
      // The full editor returns to the list after each colour and reaches the question only when
      // the list is left; a single slot goes straight on to it.
      if (onlySlot == 0) continue;
    }
    // Compares whole sets, so a colour changed and then changed back asks nothing.
    if (state.colourSlots == kept) break;
    const int answer = buttonDialog(console, codepage::pl852("Zapisać zmienioną definicję kolorów ?"),
                                    {{"Tak", true, 1}, {"Nie", true, 2}}, 1, DialogOptions{});
    // Esc at the question leads back to the list. With a single slot there is no list, so Esc acts
    // like "Nie": the new colours stay in use but are not written.
    if (answer == 0 && onlySlot == 0) continue;
    if (answer == 1 && !writeColourFile(std::string(kColourFile), state.colourSlots)) {
      showMessage(console, codepage::pl852("Błąd zapisu zbioru COLOR.CFG;;Definicje kolorów nie zostały zapisane !"));
      state.colourSlots = kept;
    }
    break;
  }
  // Needed because a failed write has just put the old slots back.
  rebuildRoles();
  console.colors() = colours;
}

void registerColourEditorFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("KOLOR", [](xbase::Args&) {
    if (Console* console = console::currentConsole()) editColours(*console);
    return Value();
  }, Reach::Program);
  table.add("RUNCOLORS", [](xbase::Args& a) {
    // An argument that is not text, or text without a leading number, gives 0, which the range
    // check below turns into no action.
    const int slot = a[0].isText() ? std::atoi(a[0].str().c_str()) : 0;
    if (Console* console = console::currentConsole(); console != nullptr && slot >= 1 && slot <= kColourSlots)
      editColours(*console, slot);
    return Value();
  }, Reach::Program);
  table.add("MYCOLOR", [](xbase::Args& a) {
    Console* console = console::currentConsole();
    // Without a console the given colour comes back unchanged, as it would after Esc.
    if (console == nullptr) return a[2];
    return Value(pickColour(*console, static_cast<int>(a[0].numOr(0)), static_cast<int>(a[1].numOr(0)),
                            a[2].strOr(""), a[3].strOr("")));
  }, Reach::Program);
}

}  // namespace gm::screen
