/*
 * Builds and prints the labels of document positions. The register in use decides between copies
 * of one position and one label for each position of the document; the counts are asked first,
 * then each position is joined with its product card, and the finished labels are cut into pages
 * for the form named after the kind and the page size. A label is a fixed row of numbered texts,
 * so the numbers set here and the fields of the form must agree. The labels per page chosen last
 * stay in the context and are proposed the next time.
 */
#include "warehouse/documents/tools/document_labels.h"

#include <cstdio>
#include <memory>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/form_reader.h"
#include "platform/console/get.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/label_layout.h"
#include "warehouse/cards/label_forms.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/register_keys_off.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

constexpr std::size_t kTextWidth = 35;

// The labels per page, kept while the module runs.
struct LabelRun {
  explicit LabelRun(xbase::Context&) {}
  // Zero until the first confirmed dialog; the field's check refuses it, so the user has to enter
  // a count.
  int perPage = 0;
};

LabelRun& labelRun() { return xbase::context().extension<LabelRun>(); }

// A value that the picture cannot format gives an empty text; the padding added by the picture is
// removed.
std::string number(double value, const std::string& picture) {
  return trimmed(xbase::transform(Value(value), picture).value_or(""));
}

// The card of the index with its second and third units, when its VAT code
// is in the rate codes.
std::optional<LabelCard> labelCard(const std::string& index) {
  catalogue::TableUse use(cards::kProductsTable, "");
  if (!use) return std::nullopt;
  // Two views of one open table: the card is found through products, and its units are then read
  // through the other view by record number.
  catalogue::TableRecords<cards::LabelProduct> units(*use);
  catalogue::TableRecords<cards::ProductCard> products(*use);
  const auto held = products.seek(1, padded(index, products.width("SWW")));
  // The index found is compared with the one asked for, so a neighbouring record is not taken for
  // the card.
  if (!held || trimmed(held->record.index) != trimmed(index)) return std::nullopt;
  const std::optional<double> vat = cards::RateCodes().percent('V', held->record.vatCode);
  // An unknown VAT code drops the whole card, since the price in the other tax form could not be
  // worked out; the label then keeps only its document texts.
  if (!vat) return std::nullopt;
  const cards::LabelProduct extra = units.read(held->recno);
  return LabelCard{held->record, extra.unit2, extra.unit3, extra.factor2, extra.factor3, *vat};
}

// "Ilość nalepek na str.:" and, for a position, "Ile nalepek wydrukować:";
// none when given up or 0 per page.
std::optional<std::pair<int, int>> askCounts(console::Console& console, bool forPosition) {
  // The fields edit these two values in place, and the second check reads perPage while the dialog
  // runs, so both are declared before the fields and outlive them.
  Value perPage(static_cast<double>(labelRun().perPage)), count(1.0);
  std::vector<std::unique_ptr<screen::FormField>> fields;
  const auto field = [&](Value& v, int row, const char* prompt) {
    const std::string label = polish(prompt);
    fields.push_back(std::make_unique<screen::FormField>(
        std::make_unique<console::Get>(row, 0, console::bindTo(v), "ILNALEP", "99")));
    fields.back()->prompt = label;
  };
  field(perPage, 0, "Ilość nalepek na str.:");
  fields.back()->get->setValid([](console::Get& get) { return get.value().numOr(0) > 0; });
  if (forPosition) {
    field(count, 1, "Ile nalepek wydrukować:");
    // The count is held to one page: with 8 labels per page, 8 is accepted and 9 refused.
    fields.back()->get->setValid([&perPage](console::Get& get) {
      return get.value().numOr(0) > 0 && get.value().numOr(0) <= perPage.numOr(0);
    });
  }
  std::vector<screen::FormField*> pointers;
  for (const auto& f : fields) pointers.push_back(f.get());
  if (screen::formDialog(console, "", pointers, {}) == 0 || perPage.numOr(0) <= 0) return std::nullopt;
  // Stored only after the dialog was confirmed, so giving up leaves the earlier choice as it was.
  labelRun().perPage = static_cast<int>(perPage.numOr(0));
  // When the second question was not asked, count is still its starting 1.
  return std::pair{labelRun().perPage, static_cast<int>(count.numOr(1))};
}

void printLabels() {
  console::Console* console = console::currentConsole();
  table::Table* headers = headerTable(SetSide::Browsed);
  table::Table* positions = positionTable(SetSide::Browsed);
  if (console == nullptr || headers == nullptr || positions == nullptr || headers->eof()) return;
  // "DN" in NT stands for the header register here; with another value the current position is
  // printed, and the positions table must then not be at its end.
  const bool forPosition = textValue("NT") != "DN";
  if (forPosition && positions->eof()) return;
  if (cards::labelsRefusedForRights()) return;
  // Stays in force until the function returns, so the dialog and the printing both run with the
  // register's keys off.
  const RegisterKeysOff keysOff;
  const auto counts = askCounts(*console, forPosition);
  if (!counts) return;
  const DocumentHeader header = currentRecord<DocumentHeader>(*headers);
  std::vector<DocumentLabel> labels;
  if (forPosition) {
    const DocumentPosition position = currentRecord<DocumentPosition>(*positions);
    // The card is looked up once and the finished label copied, for instance 5 equal labels for a
    // count of 5.
    labels.assign(static_cast<std::size_t>(counts->second), documentLabel(header, position, labelCard(position.index)));
  } else {
    for (const StoredPosition& p : documentPositions(*positions, header.key))
      labels.push_back(documentLabel(header, p.position, labelCard(p.position.index)));
  }
  if (labels.empty()) return;
  cards::printLabelForms(documentLabelPages(labels, counts->first),
                         labelFormName(trimmed(header.key.kind), counts->first));
}

}  // namespace

// Starts from blank texts and fills them by number, so a number that is not set prints as blanks
// and the row keeps its full length.
DocumentLabel documentLabel(const DocumentHeader& header, const DocumentPosition& position,
                            const std::optional<LabelCard>& card) {
  DocumentLabel label(kDocumentLabelTexts, std::string(kTextWidth, ' '));
  // Numbers count from 1 and are not checked against the row's length, so they must lie between 1
  // and 31.
  const auto set = [&label](int oneBased, const std::string& text) {
    label[static_cast<std::size_t>(oneBased - 1)] = padded(text, kTextWidth);
  };
  // Prices blank where they are hidden from the user.
  const auto price = [hidden = cards::pricesHidden(), picture = textValue("MEMGR1")](double amount) {
    return hidden ? std::string() : number(amount, picture);
  };
  set(1, trimmed(position.position));
  set(2, position.key.warehouse);
  set(3, position.key.kind);
  set(4, position.key.sign);
  set(5, trimmed(position.key.number));
  set(6, trimmed(position.index));
  set(7, number(position.quantity, textValue("MEMIL")));
  set(8, trimmed(position.entryUnit));
  set(9, price(position.price));
  set(10, price(position.salePrice));
  set(11, trimmed(header.contractor));
  set(19, trimmed(position.barcode));
  set(20, trimmed(header.workOrder));
  set(21, trimmed(position.remark));
  // Without a card the numbers 12 to 18 and 22 to 31 stay blank.
  if (!card) return label;
  set(12, card->product.name.substr(0, 40));
  set(13, card->product.secondName.substr(0, 40));
  const double vat = 1 + card->vatRate / 100;
  // The stored prices start at 14 and their counterparts at 22. Number 19 holds the barcode and 27
  // the VAT rate, so there is room for five levels; more would overwrite those texts.
  for (std::size_t level = 0; level < cards::kPriceLevels; ++level) {
    const double stored = card->product.levels[level];
    // The parameter tells which form is stored. At a rate of 23 the factor is 1.23: a gross 123
    // gives a net 100, and a net 100 gives a gross 123.
    const bool gross = textValue("MKCPOBC" + std::to_string(cards::kPriceLevelNumbers[level])) == "T";
    set(14 + static_cast<int>(level), price(stored));
    set(22 + static_cast<int>(level), price(gross ? stored / vat : stored * vat));
  }
  set(27, number(card->vatRate, "99"));
  set(28, card->factor2 != 0 ? number(card->factor2, "99999.9999") : "");
  set(29, trimmed(card->unit2));
  set(30, card->factor3 != 0 ? number(card->factor3, "99999.9999") : "");
  set(31, trimmed(card->unit3));
  return label;
}

// Kind "WZ" with 8 labels per page gives "DokWZ8"; each pair of kind and page size thus has a form
// of its own.
std::string labelFormName(const std::string& kind, int perPage) { return "Dok" + kind + std::to_string(perPage); }

// Five labels at four per page make two pages, the second with one label and three blank ones.
std::vector<std::vector<DocumentLabel>> documentLabelPages(const std::vector<DocumentLabel>& labels, int perPage) {
  return cards::labelPages(labels, perPage, DocumentLabel(kDocumentLabelTexts, std::string(kTextWidth, ' ')));
}

void registerDocumentLabels(xbase::FunctionTable& table) {
  table.add("ETYKDOK", [](xbase::Args&) {
    printLabels();
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::documents
