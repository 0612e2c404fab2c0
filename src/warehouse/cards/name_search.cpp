// SZUKCZN: products whose name or second name holds a fragment.
#include <algorithm>

#include "library/catalogue/text_utilities.h"
#include "library/screen/fragment_search.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/caller_keys.h"
#include "warehouse/cards/card_buffers.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_search.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using catalogue::polish;

constexpr int kNameWidth = 40;

}  // namespace

// Works on the table already open as KC, and does nothing when that table, the console or a typed
// fragment is missing. The card's buffers and picture are renewed after the list in every case, as
// the outcome of the pick is not looked at.
void searchByNameFragment() {
  console::Console* console = console::currentConsole();
  table::Table* products = tableOfAlias("KC");
  if (console == nullptr || products == nullptr) return;
  // Held to the end of the function, so it covers the question, the list and the repainting.
  const CallerKeysOff keysOff(console->keyboard());
  const std::string fragment = screen::askNameFragment(*console, kNameWidth);
  if (fragment.empty()) return;
  const int indexWidth = intValue("DL_S", 20);
  screen::FragmentSearch search;
  search.key = "UPPER(FIELD->NAZWA)";
  search.fields = {"NAZWA", "NAZWA1"};
  search.heading = polish("Nazwa produktu zawiera: ") + fragment;
  search.rect = console::Rect{15, 1, 21, 78};
  search.filePrefix = "$cz";
  search.row = [products, indexWidth] {
    std::string second = fieldText(*products, "NAZWA1");
    // Resizing both cuts and pads. An index of 20 leaves the second name 31 - 20 = 11 columns, and
    // one of 31 or more leaves none.
    second.resize(static_cast<std::size_t>(std::max(31 - indexWidth, 0)), ' ');
    return (fieldText(*products, "SWW") + " " + fieldText(*products, "NAZWA") + " " + second).substr(0, 76);
  };
  screen::pickByFragment(*console, *products, fragment, search);
  prepareCardBuffers(false);
  paintCard(*console);
}

}  // namespace gm::cards
