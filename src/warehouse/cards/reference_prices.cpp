#include "warehouse/cards/reference_prices.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/card_buffers.h"
#include "warehouse/cards/card_forms.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {

int computeReferencePrices() {
  using catalogue::polish;
  if (!userRight(4)) {
    catalogue::ask(polish("Próba wejścia do funkcji przez osobę nieupoważnioną!!!"), {});
    return -1;
  }
  const std::string question = polish("Funkcja naliczy dla wszystkich indeksów cenę za jednostkę podstawową;wg ceny o nazwie ") +
                               catalogue::trimmed(textValue("MKCCENA4"));
  if (catalogue::ask(question, {"Wykonaj", "Rezygnacja"}) != 1) return -1;
  catalogue::TableUse products(kProductsTable, "");
  if (!products) return -1;
  table::Table& t = *products;
  const KeptPosition kept(t);
  const std::string filter = t.filterText();
  t.setFilter("");
  const int quantity = t.layout().find("ILOSCJP");
  const int price = t.layout().find("CENAD");
  const int unitPrice = t.layout().find("CENAJP");
  const int decimals = intValue("A_ROU2", 2);
  int skipped = 0;
  const table::AreaSelection in(workAreas(), t.area());
  for (t.first(); t.valid() && quantity >= 0 && price >= 0 && unitPrice >= 0; t.next()) {
    const double perReference = t.field(quantity).numOr(0);
    if (perReference == 0) continue;
    if (!catalogue::lockCurrentRecord(false, true, true)) {
      ++skipped;
      continue;
    }
    t.setField(unitPrice, xbase::Value(xbase::xround(t.field(price).numOr(0) / perReference, decimals)));
    t.unlockRecord(t.recno());
  }
  t.setFilter(filter);
  t.commit();
  if (skipped == 0) catalogue::ask(polish("Wykonano naliczenie cen za jednostkę podstawową"), {});
  else
    catalogue::ask(polish("Nie naliczono ceny za jednostkę podstawową dla ") + std::to_string(skipped) +
                       polish(" indeksów;zajętych przez innych użytkowników"),
                   {});
  return skipped;
}

void registerReferencePriceFunctions(xbase::FunctionTable& table) {
  table.add("KCAF6", [](xbase::Args&) {
    if (computeReferencePrices() >= 0 && registerTable() == CardTable::Products) {
      prepareCardBuffers(false);
      if (console::Console* console = console::currentConsole()) paintCard(*console);
    }
    return xbase::Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::cards
