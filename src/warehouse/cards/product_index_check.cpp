/*
 * Decides whether an index is taken with one seek in order 1, after padding the text to the width
 * of the SWW field.
 */
#include "warehouse/cards/product_index_check.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_store.h"

namespace gm::cards {
namespace {

struct IndexOnly {
  std::string index;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index);
  }
};

// The table's filter lifted for the scope's life.
class FilterLifted {
 public:
  // The old filter text is copied in the initialiser list, before the body clears the filter; the
  // destructor puts that copy back.
  explicit FilterLifted(table::Table& t) : table_(t), text_(t.filterText()) { t.setFilter(""); }
  ~FilterLifted() { table_.setFilter(text_); }
  FilterLifted(const FilterLifted&) = delete;
  FilterLifted& operator=(const FilterLifted&) = delete;

 private:
  table::Table& table_;
  std::string text_;
};

}  // namespace

bool productIndexFree(std::string_view index) {
  catalogue::TableUse products(kProductsTable, "");
  // A product file that did not open counts as "not free" and shows no message, so the quick card
  // appends nothing.
  if (!products) return false;
  catalogue::TableRecords<IndexOnly> records(*products);
  bool taken = false;
  {
    // The inner block ends this guard before the message below, so the caller's filter is back in
    // force while the dialog waits.
    const FilterLifted unfiltered(*products);
    taken = records.seek(1, catalogue::padded(index, records.width("SWW"))).has_value();
  }
  if (taken) catalogue::ask(catalogue::polish("Próba dopisania duplikatu"), {});
  return !taken;
}

void registerProductIndexCheckFunctions(xbase::FunctionTable& table) {
  table.add("DUPKC", [](xbase::Args& a) { return xbase::Value(productIndexFree(a[0].strOr(""))); },
            xbase::Reach::Program);
}

}  // namespace gm::cards
