/*
 * Keeps the register that ties barcodes to product indexes, and imports such pairs from a text
 * file. runBarcodes prepares the session variables and the screen, then hands over to the
 * dictionary register, which works through the hooks registered for the suffix KKRES: prepare
 * fills the buffers R_SWW, R_KODP and R_JMK, form edits them and write stores them. The variable
 * ZB_TRYB tells these hooks whether the whole table or one product's codes are shown, so it must
 * be set before they run. The import goes past the form and applies its own checks to each line.
 */
#include "warehouse/admin/barcodes.h"

#include <memory>
#include <span>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/text_files.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/search_dialog.h"
#include "platform/console/keys.h"
#include "platform/xbase/functions.h"
#include "warehouse/admin/dictionary_register.h"
#include "warehouse/cards/caller_keys.h"
#include "warehouse/cards/card_form_fields.h"
#include "warehouse/cards/card_removal.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/session_values.h"

namespace gm::admin {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using cards::textValue;
using xbase::Value;

constexpr const char* kSuffix = "KKRES";
// The table's orders: the first sorts by index and then code, the second by code and then index. A
// seek for a code therefore needs kByCode, and one for a product needs kByIndex.
constexpr int kByIndex = 1;
constexpr int kByCode = 2;

// The alias is dereferenced unchecked, so the barcode table must be open before anything that
// calls this; the entry points open it or expect it open.
table::Table& barcodeTable() { return *cards::tableOfAlias("KKRES"); }

int indexWidth() { return cards::intValue("DL_S", 20); }
int codeWidth() {
  table::Table& t = barcodeTable();
  return t.layout().field(t.layout().find("KODPASKOWY")).width;
}

// Any value but "P", an unset one included, counts as the whole table.
bool wholeTable() { return textValue("ZB_TRYB") != "P"; }

// The index column is one wider than its field for the blank that paint puts after it. The maximum
// keeps the count of blanks from going below zero for codes shorter than 15, which as a size_t
// would be an enormous length.
std::string heading() {
  return catalogue::padded("Indeks", static_cast<std::size_t>(indexWidth() + 1)) + "Kod kreskowy" +
         std::string(static_cast<std::size_t>(std::max(codeWidth() - 15, 0)), ' ') + "Jedn.miary";
}

// FKODP: the barcode in R_KODP is not another product's.
bool codeOfOneProduct(bool adding) {
  table::Table& t = barcodeTable();
  // The record being edited is noted before the seek moves the table, since it is needed to
  // recognise a hit on itself.
  const std::uint32_t own = t.recno();
  const cards::KeptPosition kept(t);
  t.setOrder(kByCode);
  // The code is padded to the field's width, so the seek compares it in the form in which it is
  // stored.
  const std::string code = cards::paddedTo(t, "KODPASKOWY", textValue("R_KODP"));
  // A code found nowhere is accepted. When editing, a hit on the record's own number is accepted
  // too, or saving an unchanged code would be refused; when adding, any hit is a duplicate.
  if (!t.seek(Value(code), false, false) || (!adding && t.recno() == own)) return true;
  catalogue::ask(polish("Jest już taki kod kreskowy dla indeksu:") + trimmed(cards::fieldText(t, "SWW")), {});
  return false;
}

void prepare(bool adding) {
  table::Table& t = barcodeTable();
  if (adding) {
    // For one product the form has no index field, so the index must come from R_INDEKS_KC here.
    // In the whole table it starts blank and the user enters it.
    const std::string index = wholeTable() ? std::string() : textValue("R_INDEKS_KC");
    cards::setValue("R_SWW", Value(cards::paddedTo(t, "SWW", index)));
    cards::setValue("R_KODP", Value(cards::paddedTo(t, "KODPASKOWY", "")));
    cards::setValue("R_JMK", Value(cards::paddedTo(t, "JMK", "")));
    return;
  }
  cards::setValue("R_SWW", Value(cards::fieldText(t, "SWW")));
  cards::setValue("R_KODP", Value(cards::fieldText(t, "KODPASKOWY")));
  cards::setValue("R_JMK", Value(cards::fieldText(t, "JMK")));
}

void form(int row, bool adding) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  if (xbase::functions().find("TABELAJM") != nullptr) xbase::functions().call("TABELAJM", {Value(true)});
  // The bindings last until the form returns. With no handler, Tab, Ctrl-F1 and Alt-F1 start
  // nothing while the fields are being edited.
  std::vector<std::unique_ptr<console::ScopedKeyBinding>> off;
  for (int code : {console::key::Tab, console::key::ctrlF(1), console::key::altF(1)})
    off.push_back(std::make_unique<console::ScopedKeyBinding>(console->keyboard(), code, nullptr));
  cards::CardForm fields;
  // The columns match those of paint: the index starts at 2, so with a width of 20 the code starts
  // at 2 + 20 + 1 = 23.
  const int codeCol = 3 + indexWidth();
  if (wholeTable())
    fields.field(row, 2, "R_SWW", textValue("MKCPICIND"), [] { return notEmpty(*cards::sessionValue("R_SWW")); });
  // The emptiness test comes first, so a blank code is turned down without searching the table for
  // it.
  fields.field(row, codeCol, "R_KODP", textValue("MKCPICKRES"), [adding] {
    return notEmpty(*cards::sessionValue("R_KODP")) && codeOfOneProduct(adding);
  });
  const int unitCol = codeCol + codeWidth();
  // The unit is chosen from a list only when the switch is on and TABELAJM is registered;
  // otherwise it is typed in freely.
  if (cards::switchOn("MKCTJM") && xbase::functions().find("TABELAJM") != nullptr) {
    screen::DropDownList units;
    const Value table = xbase::functions().call("TABELAJM", xbase::ValueList{});
    // A result that is not an array leaves the list without entries.
    if (table.isArray())
      for (const Value& unit : table.array()) {
        units.labels.emplace_back(unit.strOr(""));
        units.values.push_back(unit);
      }
    fields.dropDown(row, unitCol, "R_JMK", units);
  } else {
    fields.field(row, unitCol + 1, "R_JMK");
  }
  fields.read(*console);
}

// New and edited records are stored alike, so the flag is not used. The texts are padded to the
// width of their fields.
void write(bool) {
  table::Table& t = barcodeTable();
  for (const auto& [field, buffer] : {std::pair{"SWW", "R_SWW"}, {"KODPASKOWY", "R_KODP"}, {"JMK", "R_JMK"}})
    t.setField(t.layout().find(field), Value(cards::paddedTo(t, field, textValue(buffer))));
}

void paint(int row) {
  table::Table& t = barcodeTable();
  writeAt(row, 2, cards::fieldText(t, "SWW") + " " + cards::fieldText(t, "KODPASKOWY") + " " + cards::fieldText(t, "JMK"));
}

std::unique_ptr<screen::FormField> searchField(int row, Value& variable, const char* name, std::string picture,
                                               std::string prompt) {
  auto field = std::make_unique<screen::FormField>(
      std::make_unique<console::Get>(row, 0, console::bindTo(variable), name, std::move(picture)));
  field->prompt = std::move(prompt);
  return field;
}

void search() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  // The two buffers are blanks as wide as their fields. They are declared before the fields bound
  // to them and so outlive them.
  Value index(std::string(static_cast<std::size_t>(indexWidth()), ' ')), code(std::string(static_cast<std::size_t>(codeWidth()), ' '));
  auto indexField = searchField(0, index, "SWW", textValue("MKCPICIND"), "Indeks      :");
  auto codeField = searchField(1, code, "KODPASKOWY", "@X", "Kod         :");
  screen::SearchDialogCall call;
  call.fields = {indexField.get(), codeField.get()};
  // Descriptors, sort labels and sort keys are listed in the same sequence, index first and code
  // second; keep them in step.
  screen::SearchDescriptor bySww, byCode;
  bySww.keyExpression = bySww.fieldExpression = "KKRES->SWW";
  bySww.order = kByIndex;
  bySww.weight = 0.5;
  byCode.keyExpression = byCode.fieldExpression = "KKRES->KODPASKOWY";
  byCode.order = kByCode;
  byCode.weight = 0.5;
  call.descriptors = {bySww, byCode};
  call.sortLabels = {"Indeks", "Kod"};
  call.sortKeys = {"KKRES->SWW+KKRES->KODPASKOWY", "KKRES->KODPASKOWY+KKRES->SWW"};
  call.columns = {{"Indeks", Value("SWW"), "", false, 0}, {"Kod", Value("KODPASKOWY"), "", false, 0}};
  call.area = Value("KKRES");
  screen::searchDialog(*console, call);
  // A search by code can leave the table on the second order, while the register was opened on the
  // index order.
  barcodeTable().setOrder(kByIndex);
}

// KODYKR: the register, whole or of the product in hand.
void runBarcodes(console::Console& console, bool whole) {
  const xbase::Routine routine("KODYKR");
  xbase::MemvarStore& memvars = xbase::context().memvars;
  // Set before heading() and the hooks are used. Being private to the routine, it does not disturb
  // a register that is already open underneath.
  memvars.declarePrivate("ZB_TRYB", Value(whole ? "C" : "P"));
  // The register's own buffers - a card register's R_SWW under it stays as
  // it was - and the range of its listing, whose filter lasts the listing.
  for (const char* name : {"R_SWW", "R_KODP", "R_JMK", "SWW_OD", "SWW_DO"}) memvars.declarePrivate(name);
  table::Table* products = cards::tableOfAlias("KC");
  const std::string index = products != nullptr ? cards::fieldText(*products, "SWW") : std::string();
  memvars.declarePrivate("R_INDEKS_KC", Value(index));
  // The product's position is kept for the whole run, because the register may move the product
  // table. Without a product table there is nothing to keep, and the index is empty.
  const std::optional<cards::KeptPosition> product =
      products != nullptr ? std::optional<cards::KeptPosition>(std::in_place, *products) : std::nullopt;
  table::Table& t = barcodeTable();
  cards::workAreas().select(t.area());
  t.setOrder(kByIndex);
  // Starts on a barcode of the product in hand, or on the first record when it has none.
  if (!t.seek(Value(index), false, false)) t.first();
  DictionaryScreen screen;
  screen.suffix = kSuffix;
  screen.heading = heading();
  if (whole) {
    screen.title = "KODY KRESKOWE";
    screen.headingCol = 2;
    memvars.declarePrivate("CZY_EKR", Value(true));
  } else {
    // One product's codes appear in a frame at the bottom of the screen, rows 16 to 23. The
    // heading is on row 17, which leaves rows 18 to 22, five codes, for the list. clearWorkArea is
    // off so that what stands above the frame remains.
    console.screen().fill(console::Rect{16, 1, 22, 78}, ' ', console.colors().standard);
    console.screen().box(console::Rect{16, 0, 23, 79}, std::string(console::kDoubleFrame),
                         screen::roleAttr(screen::role::Highlighted));
    console.screen().write(16, 25, " KODY KRESKOWE ", screen::roleAttr(screen::role::Highlighted));
    screen.clearWorkArea = false;
    screen.headingRow = 17;
    screen.headingCol = 2;
    screen.page = console::Rect{18, 1, 22, 78};
    // The scope key and the condition both tie the list to the index of the current product, so
    // the product table must stay on that record.
    screen.scopeKey = Value("KC->sww");
    screen.condition = "KC->sww==KKRES->sww";
  }
  runDictionaryRegister(console, screen);
}

}  // namespace

bool appendBarcode(table::Table& t, const std::string& index, const std::string& code) {
  // appendLockedRecord is given no table and works in the selected area, so the barcode table is
  // selected first and the caller's area comes back at the end.
  const table::AreaSelection in(cards::workAreas(), t.area());
  // When no record could be added nothing is written and the caller gets false. Neither the
  // duplicate check nor the commit is done here; importBarcodes does both around its calls.
  if (!catalogue::appendLockedRecord(false, true)) return false;
  t.setField(t.layout().find("SWW"), Value(cards::paddedTo(t, "SWW", index)));
  t.setField(t.layout().find("KODPASKOWY"), Value(cards::paddedTo(t, "KODPASKOWY", code)));
  t.unlockRecord(t.recno());
  return true;
}

ImportedBarcodes importBarcodes(const std::string& file) {
  ImportedBarcodes result;
  catalogue::TableUse codes(cards::kBarcodesTable, ""), products(cards::kProductsTable, "");
  if (!codes || !products) return result;
  const cards::KeptPosition keptCodes(*codes), keptProducts(*products);
  const std::string filter = products->filterText();
  // A filter on the products would hide some of them from the seek and their codes would be
  // skipped. It is put back once the file is read.
  products->setFilter("");
  const auto longerThan = [](const table::Table& t, const char* field, const std::string& text) {
    return text.size() > static_cast<std::size_t>(t.layout().field(t.layout().find(field)).width);
  };
  catalogue::readTextFile(file, [&](const catalogue::TextLine& line) {
    const auto* values = std::get_if<std::vector<std::string>>(&line.content);
    // Lines without values, or whose content is not a list of values, are passed over and not
    // reported.
    if (values == nullptr || values->empty()) return false;
    const auto refuse = [&](const char* utf8Reason) {
      result.refused.push_back(catalogue::joinedValues(*values) + " - " + polish(utf8Reason));
      return false;
    };
    // The count is tested first, since the second value may only be read when there is one.
    if (values->size() < 2 || (*values)[0].empty() || (*values)[1].empty()) return refuse("brak indeksu lub kodu");
    // Lengths are checked on the raw text, before paddedTo fits it to the field, so a long value
    // is reported with its line.
    if (longerThan(*products, "SWW", (*values)[0])) return refuse("indeks dłuższy niż pole indeksu");
    if (longerThan(*codes, "KODPASKOWY", (*values)[1])) return refuse("kod dłuższy niż pole kodu");
    const std::string index = cards::paddedTo(*products, "SWW", (*values)[0]);
    products->setOrder(1);
    // An index that is not among the products is skipped silently; it does not appear among the
    // refused lines.
    if (!products->seek(Value(index), false, false)) return false;
    codes->setOrder(kByCode);
    // A code already in the table is skipped whichever product it belongs to, so importing the
    // same file again adds nothing.
    if (codes->seek(Value(cards::paddedTo(*codes, "KODPASKOWY", (*values)[1])), false, false)) return false;
    if (appendBarcode(*codes, (*values)[0], (*values)[1])) ++result.added;
    return false;
  }, true);
  products->setFilter(filter);
  codes->commit();
  return result;
}

void runBarcodeTable() {
  console::Console* console = console::currentConsole();
  catalogue::TableUse products(cards::kProductsTable, ""), codes(cards::kBarcodesTable, "");
  // Both tables must have opened, as runBarcodes uses the barcode table without checking it.
  if (console != nullptr && products && codes) runBarcodes(*console, true);
}

void registerBarcodeFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  // The hooks are given by position: paint, prepare, form, write, an empty one, search.
  registerDictionaryHooks(table, kSuffix, {paint, prepare, form, write, {}, search});
  table.add("FKODP", [](Args&) { return Value(codeOfOneProduct(registerAdding())); }, Reach::Program);
  table.add("KODYKR1", [](Args&) {
    console::Console* console = console::currentConsole();
    if (console == nullptr) return Value(true);
    const console::ScreenRegionGuard saved(console->screen(), console::Screen::kFull);
    {
      // The inner block ends the routine, the key guard and the table use before the product area
      // is selected again below.
      const cards::CallerKeysOff callerKeys(console->keyboard());
      const xbase::Routine routine("KODYKR1");
      xbase::context().memvars.declarePrivate("A_ZB", Value("KKRES"));
      catalogue::TableUse codes(cards::kBarcodesTable, "");
      if (codes) runBarcodes(*console, false);
    }
    // The register selected the barcode area, so the caller is returned to the products.
    if (table::Table* products = cards::tableOfAlias("KC")) cards::workAreas().select(products->area());
    return Value(true);
  }, Reach::Program);
  table.add("KODYKR2", [](Args&) {
    runBarcodeTable();
    return Value(true);
  }, Reach::Program);
  table.add("KODYKR", [](Args& a) {
    // Without a logical argument the whole register is shown. Unlike KODYKR1 and KODYKR2, this
    // entry expects the tables to be open already.
    if (console::Console* console = console::currentConsole()) runBarcodes(*console, a[0].logicalOr(true));
    return Value(true);
  }, Reach::Program);
  table.add("KRESIMP", [](Args&) {
    console::Console* console = console::currentConsole();
    if (console == nullptr) return Value();
    // The path may have 60 characters, of which the picture shows 40 at a time.
    Value file(std::string(60, ' '));
    screen::FormField field(std::make_unique<console::Get>(0, 0, console::bindTo(file), "PLIK", "@S40"));
    field.prompt = "Plik:";
    if (screen::formDialog(*console, polish("Plik z kodami kreskowymi (.csv)"), {&field}, {}) == 0) return Value();
    // Only the first answer starts the import; the second, or leaving the question, ends without a
    // change.
    if (catalogue::ask(polish("Funkcja dopisze nowe kody kreskowe pobrane z pliku"), {"Wykonanie", "Rezygnacja"}) != 1)
      return Value();
    const ImportedBarcodes imported = importBarcodes(trimmed(file.strOr("")));
    // Only refused lines are listed, each after a semicolon with its reason; with none the import
    // ends without a message.
    if (!imported.refused.empty()) {
      std::string listed = polish("Nie dopisano wierszy:");
      for (const std::string& line : imported.refused) listed += ";" + line;
      catalogue::ask(listed, {});
    }
    return Value();
  }, Reach::Program);
}

}  // namespace gm::admin
