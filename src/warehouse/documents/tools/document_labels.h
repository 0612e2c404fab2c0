// ETYKDOK (F12 in the document registers): labels of a document's
// positions - from the positions register n labels of the current
// position, from the header register one label per position of the current
// document, in pages of the chosen count, the last page completed with
// blank labels. Each label holds the 31 texts of its position (document,
// index, quantity, prices, the product's names, price levels in both tax
// forms, units). The pages are printed on the label form "Dok" + kind +
// the labels per page (cards/label_forms.h), the labels' texts in TP. A
// user who may not print gets "Brak uprawnień do wykonania funkcji" and no
// questions.
//
// The labels per page are kept while the module runs. Needs the console
// and the register's tables; one thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "warehouse/cards/card_records.h"
#include "warehouse/documents/document_records.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

inline constexpr int kDocumentLabelTexts = 31;

// What a label shows of the product, when its card and VAT rate are known.
struct LabelCard {
  cards::ProductCard product;
  std::string unit2, unit3;
  double factor2 = 0, factor3 = 0;
  double vatRate = 0;
};

using DocumentLabel = std::vector<std::string>;

// The label of a position; its prices blank where they are hidden from the
// user.
DocumentLabel documentLabel(const DocumentHeader& header, const DocumentPosition& position,
                            const std::optional<LabelCard>& card);

// The name of the label form: "Dok" + kind + labels per page.
std::string labelFormName(const std::string& kind, int perPage);

// The labels in pages of `perPage`, the last completed with blank labels
// (31 texts of 35 blanks).
std::vector<std::vector<DocumentLabel>> documentLabelPages(const std::vector<DocumentLabel>& labels, int perPage);

// ETYKDOK.
void registerDocumentLabels(xbase::FunctionTable& table);

}  // namespace gm::documents
