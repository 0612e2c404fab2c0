// SZUKCZN: products whose name or second name holds a fragment.
#include <memory>

#include "library/catalogue/orders_kept.h"
#include "library/catalogue/temporary_names.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/pick_list.h"
#include "platform/codepage/pl852.h"
#include "platform/native/file_names.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_buffers.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_search.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using catalogue::polish;
using xbase::Value;

constexpr int kNameWidth = 40;

// The register's keys off for the scope's life.
class CardKeysOff {
 public:
  CardKeysOff() { xbase::functions().call("UNSET_TK", xbase::ValueList{}); }
  ~CardKeysOff() { xbase::functions().call("SET_TK", xbase::ValueList{}); }
  CardKeysOff(const CardKeysOff&) = delete;
  CardKeysOff& operator=(const CardKeysOff&) = delete;
};

std::string askFragment(console::Console& console) {
  Value fragment(std::string(kNameWidth, ' '));
  screen::FormField field(std::make_unique<console::Get>(0, 0, console::bindTo(fragment), "FRAGMENT", "@!"));
  if (screen::formDialog(console, "Podaj fragment nazwy", {&field}, {}) == 0) return {};
  return catalogue::trimmed(fragment.strOr(""));
}

std::string directoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

void searchByNameFragment() {
  console::Console* console = console::currentConsole();
  table::Table* products = tableOfAlias("KC");
  if (console == nullptr || products == nullptr) return;
  const CardKeysOff keysOff;
  const std::string fragment = askFragment(*console);
  if (fragment.empty()) return;
  const std::uint32_t start = products->recno();
  std::string path;
  int chosen = 0;
  {
    catalogue::OrdersKept orders(*products);
    catalogue::TemporaryFile file = catalogue::createTemporary(directoryOf(products->path()), ".ntx", "$cz", 5);
    file.file.close();
    path = file.stem + ".ntx";
    table::OrderSpec spec(path, "UPPER(FIELD->NAZWA)");
    const int name = products->layout().find("NAZWA");
    const int secondName = products->layout().find("NAZWA1");
    spec.forTest = [products, name, secondName, &fragment] {
      return codepage::upper(products->field(name).strOr("")).find(fragment) != std::string::npos ||
             codepage::upper(products->field(secondName).strOr("")).find(fragment) != std::string::npos;
    };
    products->createOrder(spec);
    const int indexWidth = intValue("DL_S", 20);
    screen::RecordScope scope(*products, Value(), "");
    screen::PickListOptions options;
    options.rect = console::Rect{15, 1, 21, 78};
    options.heading = polish("Nazwa produktu zawiera: ") + fragment;
    options.paint = [&](int row, char, bool highlighted) {
      std::string second = fieldText(*products, "NAZWA1");
      second.resize(static_cast<std::size_t>(std::max(31 - indexWidth, 0)), ' ');
      const std::string text = fieldText(*products, "SWW") + " " + fieldText(*products, "NAZWA") + " " + second;
      console->screen().write(row, 2, text.substr(0, 76),
                              screen::roleAttr(highlighted ? screen::role::Highlighted : screen::role::Normal));
    };
    chosen = screen::pickList(*console, scope, options);
    const std::uint32_t found = products->recno();
    orders.restore();
    products->goTo(chosen == 1 ? found : start);
  }
  native::removeFile(path);
  prepareCardBuffers(false);
  paintCard(*console);
}

}  // namespace gm::cards
