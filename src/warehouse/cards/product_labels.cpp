/*
 * Turns products into label texts along two paths. printProductLabels() asks the dialog, packs the
 * answers into a LabelRun and sends the pages from productLabelPages() to the printer; that
 * function moves the products table itself and lets a LabelMaker build labels from the record it
 * stands on. WSTAW2TP skips the run and returns one label as an array, either blank or from the
 * record the caller has in hand under the alias KC. Both paths share labelSettings() and
 * productLabel(), so a change there reaches both.
 */
#include "warehouse/cards/product_labels.h"

#include <memory>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/buttons.h"
#include "library/screen/table_list.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/caller_keys.h"
#include "warehouse/cards/card_removal.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/field_lookups.h"
#include "warehouse/cards/label_forms.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

struct LabelSession {
  explicit LabelSession(xbase::Context&) {}
  int perPage = 0;  // remembered for the run
};

// Kept in the context and not in the dialog, so the next dialog starts with the number accepted
// last; before the first one it is 0, which the field's check refuses.
LabelSession& labelSession() { return xbase::context().extension<LabelSession>(); }

LabelSettings labelSettings() {
  LabelSettings settings;
  settings.pricePicture = textValue("MEMGR1");
  // A level is on only when its session value is exactly "T"; level number 2, for instance, would
  // be read from MKCPOBC2. The flags are stored by position in kPriceLevelNumbers, not by level
  // number.
  for (std::size_t i = 0; i < kPriceLevelNumbers.size(); ++i)
    settings.grossLevels[i] = textValue("MKCPOBC" + std::to_string(kPriceLevelNumbers[i])) == "T";
  settings.pricesHidden = pricesHidden();
  return settings;
}

// Builds the labels of products one after another.
class LabelMaker {
 public:
  // The settings are read once here, so the labels of one run share the same picture, price levels
  // and price hiding.
  LabelMaker() : products_(kProductsTable, ""), barcodes_(kBarcodesTable, ""), settings_(labelSettings()) {}
  bool valid() const { return products_ && barcodes_; }
  table::Table& products() { return *products_; }

  // Reads the record the products table stands on, so the caller must position it first. The first
  // label carries the first barcode or an empty one; with everyBarcode the loop then starts again
  // from the first, so codes A and B give three labels: A, A, B.
  void add(bool everyBarcode) {
    const LabelProduct product = catalogue::RecordMap<LabelProduct>(products_->layout()).read(*products_);
    // A VAT code without a rate is calculated as 0 percent and the label is still made.
    const double vat = rates_.percent('V', product.vatCode).value_or(0);
    const std::vector<std::string> codes = barcodesOf(product.index);
    labels_.push_back(productLabel(product, vat, codes.empty() ? std::string() : codes.front(), settings_));
    if (everyBarcode)
      for (const std::string& code : codes) labels_.push_back(productLabel(product, vat, code, settings_));
  }
  const std::vector<Label>& labels() const { return labels_; }

 private:
  std::vector<std::string> barcodesOf(const std::string& index) {
    std::vector<std::string> codes;
    table::Table& t = *barcodes_;
    // The barcode table may be open elsewhere with its own order and record; both are changed
    // below, so they are kept first.
    const KeptPosition kept(t);
    t.setOrder(1);
    const std::string key = paddedTo(t, "SWW", index);
    // The loop compares the field with the padded key itself, so a seek that lands on another
    // index gives an empty list, and the walk ends at the first record of the next index.
    for (t.seek(Value(key), true, false); t.valid() && fieldText(t, "SWW") == key; t.next())
      codes.push_back(trimmed(fieldText(t, "KODPASKOWY")));
    return codes;
  }

  catalogue::TableUse products_;
  catalogue::TableUse barcodes_;
  RateCodes rates_;
  LabelSettings settings_;
  std::vector<Label> labels_;
};

struct Dialog {
  int perPage = 0;
  bool fromList = true;
  bool everyBarcode = false;
  std::string from, to;
};

std::optional<Dialog> askLabelDialog(console::Console& console) {
  // The form fields are bound to these local values, so they are declared before the fields and
  // must outlive them.
  Value perPage(labelSession().perPage), fromList(true), everyBarcode(false);
  const std::size_t width = static_cast<std::size_t>(intValue("DL_S", 20));
  Value from(std::string(width, ' ')), to(std::string(width, ' '));
  std::vector<std::unique_ptr<screen::FormField>> fields;
  fields.push_back(std::make_unique<screen::FormField>(
      std::make_unique<console::Get>(0, 0, console::bindTo(perPage), "ILNALEP", "99")));
  fields.back()->prompt = polish("Ilość nalepek na str.:");
  // With the picture "99" this limits the number to 1-99; productLabelPages() makes no pages for
  // 0.
  fields.back()->get->setValid([](console::Get& get) { return get.value().numOr(0) > 0; });
  fields.push_back(screen::makeCheckBox(console::bindTo(fromList), 1, 0));
  fields.back()->description = polish("Wybór z listy indeksów");
  fields.push_back(screen::makeCheckBox(console::bindTo(everyBarcode), 2, 0));
  fields.back()->description = polish("Etykieta dla każdego kodu kreskowego");
  // The conditions hold fromList by reference, so they follow the box as it is ticked: barcode
  // labels go with the list, the two range ends with the range.
  fields.back()->when = [&fromList](screen::FormField&) { return fromList.logicalOr(false); };
  const auto rangeOnly = [&fromList](screen::FormField&) { return !fromList.logicalOr(false); };
  for (auto [variable, row, prompt] : {std::tuple{&from, 3, "Od indeksu: "}, std::tuple{&to, 4, "Do indeksu: "}}) {
    fields.push_back(std::make_unique<screen::FormField>(
        std::make_unique<console::Get>(row, 0, console::bindTo(*variable), "SWW", textValue("MKCPICIND"))));
    fields.back()->prompt = prompt;
    fields.back()->when = rangeOnly;
    fields.back()->valueRoutine = lookupThrough("PODPKC");
  }
  // The form gets plain pointers; the fields stay owned by the vector above, which must not change
  // while the dialog runs.
  std::vector<screen::FormField*> pointers;
  for (const auto& f : fields) pointers.push_back(f.get());
  if (screen::formDialog(console, "", pointers, {}) == 0) return std::nullopt;
  // Stored only after the dialog was accepted, so leaving it keeps the earlier number.
  labelSession().perPage = static_cast<int>(perPage.numOr(0));
  return Dialog{labelSession().perPage, fromList.logicalOr(true), everyBarcode.logicalOr(false),
                trimmed(from.strOr("")), trimmed(to.strOr(""))};
}

std::vector<std::uint32_t> chooseProducts(console::Console& console, table::Table& products) {
  screen::TableListOptions options;
  options.titles.title = polish("Lista indeksów");
  options.columns = {{"Indeks", Value("SWW"), textValue("MKCPICIND"), false, 0},
                     {"Nazwa", Value("SUBSTR(NAZWA,1,40)"), "", false, 0}};
  return screen::markRecords(console, products, options);
}

}  // namespace

std::vector<std::vector<Label>> productLabelPages(const LabelRun& run) {
  LabelMaker maker;
  if (!maker.valid() || run.perPage <= 0) return {};
  table::Table& products = maker.products();
  // Both branches below move the products table, and the caller may be standing in it, so its
  // place is restored on return.
  const KeptPosition kept(products);
  if (!run.chosen.empty()) {
    // The labels come out in the order of the list given, not in index order.
    for (const std::uint32_t recno : run.chosen) {
      products.goTo(recno);
      maker.add(run.everyBarcode);
    }
  } else {
    products.setOrder(1);
    if (run.from.empty()) products.first();
    else products.seek(Value(run.from), true, false);
    for (; products.valid(); products.next()) {
      // The upper end is compared as a prefix: with to = "AB", the indexes "AB" and "ABZ" are cut
      // to "AB" and pass, while "AC" is greater and ends the walk. Stopping instead of skipping
      // relies on order 1 being sorted by index.
      if (!run.to.empty() && trimmed(fieldText(products, "SWW")).substr(0, run.to.size()) > run.to) break;
      // A range takes no extra barcode labels even when the box was ticked earlier, before the
      // list was switched off.
      maker.add(false);
    }
  }
  return labelPages(maker.labels(), run.perPage);
}

bool printProductLabels() {
  console::Console* console = console::currentConsole();
  // The tables are opened before the dialog, so one that cannot be opened ends the action before
  // the user has typed anything.
  catalogue::TableUse products(kProductsTable, ""), barcodes(kBarcodesTable, ""), codes(kRateCodesTable, "");
  if (console == nullptr || !products || !barcodes || !codes || labelsRefusedForRights()) return false;
  // The register's card keys and moves are let go, so that the dialog and
  // the list get the arrows and pages.
  const CallerKeysOff keysOff(console->keyboard());
  const std::optional<Dialog> dialog = askLabelDialog(*console);
  std::optional<LabelRun> run;
  if (dialog) {
    run = LabelRun{dialog->perPage, dialog->everyBarcode, {}, dialog->from, dialog->to};
    if (dialog->fromList) {
      const KeptPosition kept(*products);
      run->chosen = chooseProducts(*console, *products);
      // An empty list of chosen products means "use the range" to productLabelPages(), so a
      // marking list left with nothing marked must drop the run; otherwise, with both ends blank,
      // the whole product file would be printed.
      if (run->chosen.empty()) run.reset();
    }
  }
  if (run) printLabelForms(productLabelPages(*run), "sww" + std::to_string(run->perPage));
  // True means the dialog was accepted, even when nothing was marked and nothing printed.
  return dialog.has_value();
}

void registerProductLabelFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("ETYKC", [](Args&) { return Value(printProductLabels()); }, Reach::Program);
  // The first argument true asks for a blank label; otherwise the second is the barcode to put on
  // the label, empty when not given. Without a table under the alias KC the result is an empty
  // array.
  table.add("WSTAW2TP", [](Args& a) {
    if (a[0].logicalOr(false)) {
      xbase::ValueList blank;
      for (const std::string& text : blankLabel()) blank.emplace_back(text);
      return Value::makeArray(std::move(blank));
    }
    table::Table* products = tableOfAlias("KC");
    if (products == nullptr) return Value::makeArray();
    const LabelProduct product = catalogue::RecordMap<LabelProduct>(products->layout()).read(*products);
    RateCodes rates;
    xbase::ValueList label;
    for (const std::string& text :
         productLabel(product, rates.percent('V', product.vatCode).value_or(0), a[1].strOr(""), labelSettings()))
      label.emplace_back(text);
    return Value::makeArray(std::move(label));
  }, Reach::Program);
}

}  // namespace gm::cards
