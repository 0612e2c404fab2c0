/*
 * Holds back the change register's rows until the outcome of a unit of work is known. Rows gather
 * in order through note, and end either appends them or drops them.
 */
#include "warehouse/documents/change_rows.h"

#include "library/catalogue/text_utilities.h"

namespace gm::documents {

void ChangeRows::note(std::string_view event, std::string_view table, const DocumentKey& document,
                      std::string position, std::string symbol) {
  if (!changes::changeRegister().active()) return;
  const std::string documentText = document.kind + document.sign + " " + catalogue::trimmed(document.number);
  if (symbol.empty()) symbol = documentText;
  rows_.push_back({{std::string(event), xbase::Value(documentText), xbase::Value("")},
                   {std::string(table), std::move(symbol), document.warehouse, std::move(position), "", 0}});
}

void ChangeRows::end(bool written) {
  if (written)
    for (const Row& row : rows_) changes::changeRegister().append({row.change}, row.key);
  // Cleared in both cases, so rows of a failed unit cannot appear with the next one.
  rows_.clear();
}

}  // namespace gm::documents
