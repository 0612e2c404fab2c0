/*
 * Makes a second document for the packages that a working document's goods travel in. The run
 * settles the packaging warehouses and the user's choices, climbs from each position's product to
 * its package and on to the package of that package, and turns the accepted counts into positions.
 * These are then written under a freshly drawn number in a single edit. The counting and the climb
 * take the product lookup and the confirmation as parameters, so they do not depend on tables or
 * the screen.
 */
#include "warehouse/documents/tools/packaging_document.h"

#include <cmath>
#include <memory>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/buttons.h"
#include "library/screen/form_reader.h"
#include "platform/console/get.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/generation/generation_run.h"
#include "warehouse/documents/numbering.h"
#include "warehouse/documents/operation_kinds.h"
#include "warehouse/documents/register_keys_off.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/tools/position_edit.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

// A chain of packages longer than this is taken to loop back on itself.
constexpr int kMostLevels = 16;

// The last packaging kind and operation kind chosen, kept while the module runs.
struct PackagingMemory {
  explicit PackagingMemory(xbase::Context&) {}
  std::string kind, operation;
};

// Halves go away from zero. With 3 decimals 2.9996 becomes 2999.6, then 3000, and gives 3.
double rounded(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

// Kind "MM", sign "+" and number 12 give "MM+ 12"; a blank sign leaves two spaces.
std::string documentText(const DocumentKey& key) { return trimmed(key.kind) + key.sign + " " + trimmed(key.number); }

// Always false, so that a failed check can report and leave in one return statement.
bool say(const std::string& text) {
  catalogue::ask(text, {});
  return false;
}

// MAGOP of the warehouse; none when the warehouse is not in the table.
std::optional<std::string> packagingWarehouseOf(const std::string& warehouse) {
  // A warehouse found without a packaging warehouse gives a blank text, not none; prepare refuses
  // both.
  const std::optional<FoundWarehouse> found = findWarehouse(warehouse);
  if (!found) return std::nullopt;
  return found->record.packaging;
}

bool warehouseKnown(const std::string& warehouse) { return packagingWarehouseOf(warehouse).has_value(); }

// The product cards the packaging reads, open for the tool.
class PackagedProducts {
 public:
  PackagedProducts() : use_(cards::kProductsTable, "") {
    if (use_) records_.emplace(*use_);
  }
  // A table that did not open and a blank index both give none, which ends the climb in
  // packageLevels. The comparison after the seek accepts only the very index asked for.
  std::optional<PackagedProduct> find(const std::string& index) {
    if (!records_ || trimmed(index).empty()) return std::nullopt;
    const auto held = records_->seek(1, padded(index, records_->width("SWW")));
    if (!held || trimmed(held->record.index) != trimmed(index)) return std::nullopt;
    return held->record;
  }

 private:
  // Declared before the records that refer to it, so the records are destroyed first.
  catalogue::TableUse use_;
  std::optional<catalogue::TableRecords<PackagedProduct>> records_;
};

struct PackagingChoice {
  std::string kind, operation;
  bool oneByOne = true;  // "pozycje kolejno"
};

// The operation kinds entry of the kind, sign and code.
std::optional<OperationKindEntry> operationEntry(const std::string& kind, const std::string& sign,
                                                 const std::string& code) {
  catalogue::TableUse use(kOperationKindsTable, "");
  // The search below uses the second order, so a table with fewer orders cannot answer it.
  if (!use || use->orderCount() < 2) return std::nullopt;
  catalogue::TableRecords<OperationKindRow> rows(*use);
  // Kind in two characters, sign in one, then the code: "WZ", "-" and "01" make "WZ-01". The
  // record found is put together the same way and compared, so only a full match counts.
  const std::string key = padded(kind, 2) + padded(sign, 1) + code;
  const auto found = rows.seek(2, key);
  if (!found || trimmed(found->record.kind + found->record.sign + found->record.code) != trimmed(key))
    return std::nullopt;
  return OperationKindEntry{found->record.code, found->record.counterAccount, found->record.classFourAccount};
}

// SPRROP: the code exists for the kind and sign (any code without MEMOP).
bool operationExists(const std::string& kind, const std::string& sign, const std::string& code) {
  return !switchOn("MEMOP") || operationEntry(kind, sign, code).has_value();
}

// The fields of a packaging dialog, read below its text; OK and Cancel on
// the row `buttonsRow`. False after Esc or Cancel.
bool readPackagingDialog(console::Console& console, const std::string& text,
                         std::vector<std::unique_ptr<screen::FormField>>& fields, int buttonsRow) {
  // The buttons are added behind the caller's fields, whose places in the list do not change, and
  // the list owns them all while the dialog runs.
  fields.push_back(screen::makeOkButton({}, buttonsRow, 8));
  fields.push_back(screen::makeCancelButton({}, buttonsRow, 15));
  std::vector<screen::FormField*> pointers;
  for (const auto& f : fields) pointers.push_back(f.get());
  return screen::formDialog(console, text, pointers, {}) != 0;
}

// The dialog of the packaging kind, operation kind and the way of telling.
std::optional<PackagingChoice> askChoice(console::Console& console, const DocumentHeader& source,
                                         const std::string& packagingWarehouse, const std::string& proposedOperation) {
  PackagingMemory& memory = xbase::context().extension<PackagingMemory>();
  const bool receipt = source.key.sign == "+";
  // Only the sign "+" offers the receipt kinds; "-" and a blank sign offer the issue kinds.
  const std::vector<std::string> kinds = receipt ? std::vector<std::string>{"PZ", "ZW", "PW", "MM", "IN"}
                                                 : std::vector<std::string>{"WZ", "RW", "WD", "MM", "IN"};
  // A blank sign is treated as "-", as in prepare, so the operation is checked under the sign the
  // new document will carry.
  const std::string sign = source.key.sign == " " ? "-" : source.key.sign;
  // The kind chosen last goes before the source document's own, and the remembered operation
  // before the proposed one.
  Value kind(memory.kind.empty() ? source.key.kind : memory.kind);
  Value operation(padded(memory.operation.empty() ? proposedOperation : memory.operation, 4));
  Value telling(2.0);  // "pozycje kolejno"
  std::vector<std::unique_ptr<screen::FormField>> fields;
  const auto field = [&](Value& v, int row, const char* prompt, const char* picture) {
    fields.push_back(std::make_unique<screen::FormField>(
        std::make_unique<console::Get>(row, 0, console::bindTo(v), "OPAK", picture)));
    fields.back()->prompt = polish(prompt);
  };
  field(kind, 0, "Rodzaj dokumentu:", "!!");
  field(operation, 1, "Rodzaj operacji: ", "@!");
  fields[0]->get->setValid([kinds](console::Get& get) {
    const std::string typed = trimmed(get.value().strOr(""));
    return std::find(kinds.begin(), kinds.end(), typed) != kinds.end();
  });
  // The kind is captured by reference, so the operation is checked against the kind as it stands
  // in the dialog at that moment, not the one proposed at the start.
  fields[1]->get->setValid([&kind, sign](console::Get& get) {
    return operationExists(trimmed(kind.strOr("")), sign, std::string(get.value().strOr("")));
  });
  const std::string tellingPrompt = "Komunikat o utworzeniu ";
  // The choices 1 and 2 land on rows 2 and 3, between the operation and the buttons on row 5. The
  // second prompt is blanks of the same length, which keeps the two labels in line.
  for (const auto& [choice, label] : {std::pair{1, " razem dokument"}, std::pair{2, " pozycje kolejno"}}) {
    fields.push_back(screen::makeRadioButton(console::bindTo(telling), choice, 1 + choice, 0));
    fields.back()->prompt = choice == 1 ? tellingPrompt : std::string(tellingPrompt.size(), ' ');
    fields.back()->description = label;
  }
  const std::string question = polish("Czy utworzyć dokument z opakowaniami w mag.:") + packagingWarehouse +
                               " ;dla dok:" + documentText(source.key) + " mag." + source.key.warehouse;
  if (!readPackagingDialog(console, question, fields, 5)) return std::nullopt;
  return PackagingChoice{trimmed(kind.strOr("")), trimmed(operation.strOr("")), telling.numOr(2) == 2};
}

// The dialog of one level under "pozycje kolejno"; the count confirmed.
double confirmLevel(console::Console& console, const PackageLevel& level, const std::string& warning) {
  const std::string collective = level.collective ? "ZBIORCZEGO" : "";
  const auto number = [](double v) { return trimmed(xbase::transform(Value(v), textValue("MEMIL")).value_or("")); };
  // The division by perPackage relies on packageLevels, which does not ask about a level whose
  // count is 0, and a zero perPackage gives just that. For 25 pieces at 10 per package the text
  // shows 2 full packages and 5 left over, or 0.5 of a package.
  const std::string text =
      "DOPISANIE OPAKOWANIA " + collective + " DLA: " + trimmed(level.packed.index) + ";" + trimmed(level.packed.name) +
      polish(";Ilość: ") + number(level.quantity) + " " + trimmed(level.packed.unit) + ";" + std::string(50, '-') +
      ";OPAKOWANIE " + (level.collective ? "ZBIORCZE" : "") + ": " + trimmed(level.package.index) + " 1/" +
      number(level.packed.perPackage) + ";" + trimmed(level.package.name) + polish(";Pełnych opakowań ") +
      (level.collective ? "zbiorczych" : "") + ": " + number(level.counted.full) + ";Zostaje: " +
      number(level.counted.remainder) + " (" + number(level.counted.remainder / level.packed.perPackage) + ")" +
      (warning.empty() ? std::string() : ";" + warning);
  Value count(level.counted.count);
  std::vector<std::unique_ptr<screen::FormField>> fields;
  fields.push_back(std::make_unique<screen::FormField>(
      std::make_unique<console::Get>(0, 0, console::bindTo(count), "ILOSC", textValue("MEMIL"))));
  fields.back()->prompt = polish("Ilość opakowań ") + (level.collective ? "zbiorczych" : "") + ": ";
  fields.back()->description = " " + trimmed(level.package.unit);
  // Giving up returns 0, which packageLevels takes as a level without packages; it does not stop
  // the run.
  if (!readPackagingDialog(console, text, fields, 2)) return 0;
  return count.numOr(0);
}

// One run for one source document. prepare has to succeed first: it fills the warehouses, sign,
// choice and operation that the later steps read without checking.
class PackagingRun {
 public:
  PackagingRun(console::Console& console, const DocumentHeader& source) : console_(console), source_(source) {}
  void run();

 private:
  bool prepare();
  std::vector<DocumentPosition> packagePositions();
  std::string warningFor(const PackageLevel& level, double& price);
  void write(std::vector<DocumentPosition> positions);

  console::Console& console_;
  // A copy, so the run does not depend on where the register's table stands later.
  DocumentHeader source_;
  std::string packagingWarehouse_, counterWarehouse_;
  std::string sign_;
  PackagingChoice choice_;
  OperationKindEntry operation_;
  PackagedProducts products_;
};

// The warehouses, the user's right and the presence of positions are tested before the dialog, so
// no questions are asked for a document that cannot be made.
bool PackagingRun::prepare() {
  const std::string warehouse = source_.key.warehouse;
  const std::optional<std::string> packaging = packagingWarehouseOf(warehouse);
  if (!packaging || trimmed(*packaging).empty())
    return say(polish("Brak magazynu opakowań dla mag.:") + warehouse);
  packagingWarehouse_ = padded(*packaging, kWarehouseWidth);
  if (!warehouseKnown(packagingWarehouse_)) return false;
  if (!userMayUseWarehouse("M" + packagingWarehouse_, false))
    return say(polish("Brak uprawnień do magazynu ") + packagingWarehouse_);
  counterWarehouse_ = source_.key.counterWarehouse;
  // A transfer between warehouses moves the packages between the packaging warehouses of both
  // sides, so the other side needs one too. Other kinds keep the source's counter-warehouse.
  if (source_.key.kind == "MM") {
    const std::optional<std::string> counter = packagingWarehouseOf(source_.key.counterWarehouse);
    if (!counter || trimmed(*counter).empty())
      return say(polish("Brak magazynu opakowań dla przeciwstawnego mag.:") + source_.key.counterWarehouse);
    counterWarehouse_ = padded(*counter, kWarehouseWidth);
  }
  table::Table* positions = positionTable(SetSide::Browsed);
  if (positions == nullptr || documentPositions(*positions, source_.key).empty()) return say("Dokument bez pozycji");
  sign_ = source_.key.sign == " " ? "-" : source_.key.sign;
  std::string proposed;
  if (switchOn("MEMOP"))
    if (const auto entry = defaultOperationKind(source_.key.kind, sign_)) proposed = entry->code;
  const std::optional<PackagingChoice> choice = askChoice(console_, source_, packagingWarehouse_, proposed);
  if (!choice) return false;
  choice_ = *choice;
  // Without a matching entry, which is possible when MEMOP is off, the typed code is kept and both
  // accounts stay empty.
  operation_ = operationEntry(choice_.kind, sign_, choice_.operation).value_or(OperationKindEntry{choice_.operation, "", ""});
  return true;
}

// The price of an incoming level and the warning of the level.
std::string PackagingRun::warningFor(const PackageLevel& level, double& price) {
  // Sign and quantity together give the direction: "+" with 5 and "-" with -5 are incoming, "-"
  // with 5 and "+" with -5 are outgoing.
  const bool incoming = (sign_ == "+") == (level.quantity > 0);
  cards::CardStore store(false);
  std::optional<cards::StockCard> card;
  if (store.valid())
    if (const auto held = store.findStockCard(packagingWarehouse_, level.packed.index)) card = held->record;
  // The locks are released before returning, as confirmLevel may then wait for the user.
  store.releaseLocks();
  price = 0;
  if (incoming) {
    if (card) price = card->price;
    // A zero price is reported unless MKCOPAK0 allows it; the text is only a warning, and the
    // level can still be accepted.
    if (price == 0 && !switchOn("MKCOPAK0")) return polish("Uwaga:Przychód ma cenę równą 0 !!!");
    return "";
  }
  if (textValue("MEMKSTUJ") == "T" && (!card || level.quantity > card->stock))
    return "Brak towaru w magazynie " + packagingWarehouse_ + " !!!";
  return "";
}

// Each source position is climbed on its own, so the same package used by two positions gives two
// positions here and the counts are not added up. The table is not tested for null because prepare
// has done so.
std::vector<DocumentPosition> PackagingRun::packagePositions() {
  table::Table* table = positionTable(SetSide::Browsed);
  const int decimals = quantityDecimals();
  std::vector<DocumentPosition> made;
  for (const StoredPosition& stored : documentPositions(*table, source_.key)) {
    const DocumentPosition& source = stored.position;
    std::vector<double> prices;
    const auto confirm = [&](const PackageLevel& level) {
      double price = 0;
      const std::string warning = warningFor(level, price);
      prices.push_back(price);
      // With one message for the whole document the computed count is taken as it is; otherwise
      // the user may change it.
      return choice_.oneByOne ? confirmLevel(console_, level, warning) : level.counted.count;
    };
    const auto lookup = [this](const std::string& index) { return products_.find(index); };
    std::size_t level = 0;
    for (const auto& [counted, count] : packageLevels(source.index, source.quantity, decimals, lookup, confirm)) {
      DocumentPosition p;
      p.index = counted.package.index;
      p.quantity = count;
      p.entryUnit = counted.package.unit;
      // The quantity is already in the package's own unit, so the factor is 1.
      p.unitFactor = 1;
      p.materialAccount = counted.package.materialAccount;
      p.price = level < prices.size() ? prices[level] : 0;
      p.operationKind = operation_.code;
      p.counterAccount = operation_.counterAccount;
      p.classFourAccount = operation_.classFourAccount;
      // Numbers run on through the whole document, not afresh for each source position.
      p.position = positionNumber(static_cast<int>(made.size()) + 1);
      p.approver = userNumber();
      made.push_back(std::move(p));
      ++level;
    }
  }
  return made;
}

void PackagingRun::write(std::vector<DocumentPosition> positions) {
  DocumentHeader header;
  // The number is left empty here; writePackagingDocument draws it and returns the completed key.
  header.key = {"M", packagingWarehouse_, choice_.kind, sign_, "", source_.key.counterUnit, counterWarehouse_};
  header.date = xbase::today();
  header.contractor = source_.contractor;
  header.receiver = source_.receiver;
  header.invoice = source_.invoice;
  header.invoiceValue = source_.invoiceValue;
  // The remarks name the source's warehouse, kind, sign, number and counter-warehouse, which leads
  // back to the document the packages belong to.
  header.remarks = source_.key.warehouse + " " + trimmed(source_.key.kind) + source_.key.sign +
                   trimmed(source_.key.number) + " " + source_.key.counterWarehouse;
  header.lastUser = userNumber();
  const std::optional<DocumentKey> written = writePackagingDocument(header, std::move(positions));
  if (!written) {
    say(polish("Nie utworzono dokumentu z opakowaniami"));
    return;
  }
  // Remembered only after a successful write, so a failed run does not change the next proposals.
  PackagingMemory& memory = xbase::context().extension<PackagingMemory>();
  memory.kind = choice_.kind;
  memory.operation = choice_.operation;
  say(polish("Dla dokumentu: ") + documentText(source_.key) + " mag." + source_.key.warehouse +
      polish(";Dopisano dokument opakowań: ") + documentText(*written) + "  mag." + packagingWarehouse_);
}

void PackagingRun::run() {
  if (!prepare()) return;
  std::vector<DocumentPosition> positions = packagePositions();
  // Nothing to pack, or each level declined: the run ends before a number is drawn.
  if (positions.empty()) {
    say(polish("Nie utworzono dokumentu z opakowaniami"));
    return;
  }
  write(std::move(positions));
}

}  // namespace

PackageCount packageCount(double quantity, double perPackage, int quantityDecimals) {
  // A product without a package size yields zero counts instead of a division by zero.
  if (perPackage == 0) return {};
  PackageCount counted;
  // Rounding before the cut absorbs binary noise: 0.3 / 0.1 comes out just below 3 and would
  // otherwise be cut to 2.
  counted.full = std::trunc(rounded(quantity / perPackage, 3));
  counted.remainder = quantity - counted.full * perPackage;
  // Less than one full package counts as none: 7 pieces at 10 per package give count 0 with 7 left
  // over.
  if (counted.full == 0) return {0, counted.remainder, 0};
  // A started package counts as a whole one: 25 at 10 gives 2 full, 5 left over and a count of 3.
  // The remainder is rounded first, so noise below the quantity's decimals does not add a package.
  counted.count = counted.full + (rounded(counted.remainder, quantityDecimals) > 0 ? 1 : 0);
  return counted;
}

std::vector<std::pair<PackageLevel, double>> packageLevels(const std::string& index, double quantity,
                                                           int quantityDecimals, const ProductLookup& products,
                                                           const LevelConfirmation& confirm) {
  std::vector<std::pair<PackageLevel, double>> levels;
  std::string current = index;
  bool collective = false;
  // The limit ends the climb even when packages name each other in a circle.
  for (int step = 0; step < kMostLevels; ++step) {
    const std::optional<PackagedProduct> packed = products(current);
    if (!packed || trimmed(packed->package).empty()) break;
    PackageLevel level;
    level.packed = *packed;
    // A package without a card still makes a level with just its index known; the climb then ends
    // at the next step, where the lookup finds nothing.
    level.package = products(packed->package).value_or(PackagedProduct{packed->package, "", "", "", "", 0});
    level.quantity = quantity;
    level.counted = packageCount(quantity, packed->perPackage, quantityDecimals);
    level.collective = collective;
    const double taken = level.counted.count != 0 ? confirm(level) : 0;
    if (taken > 0) {
      levels.emplace_back(level, taken);
      // The accepted count becomes the quantity for the level above. From 100 pieces at 10 per box
      // come 10 boxes, and at 5 boxes per carton 2 cartons; if 8 boxes are accepted instead, 8 / 5
      // gives 1 full carton, 3 boxes over and again 2 cartons.
      quantity = taken;
    }
    current = packed->package;
    collective = true;
  }
  return levels;
}

// Returns the key with its number only after everything was committed; no number, no settings, an
// edit that is not valid or a failed commit all give none.
std::optional<DocumentKey> writePackagingDocument(DocumentHeader header, std::vector<DocumentPosition> positions) {
  const CounterKey counter{"M", header.key.warehouse, header.key.kind, header.key.sign.empty() ? ' ' : header.key.sign[0]};
  const std::string number = drawNumber(counter);
  if (number == kNoNumber) return std::nullopt;
  // Holds the drawn number while the document is being written; the returns before keep() leave it
  // unconfirmed.
  DrawnNumber drawn(counter, number);
  header.key.number = number;
  const std::optional<ApprovalSettings> settings = approvalSettingsFromSession();
  PositionEdit edit(DocumentSet::Working);
  if (!settings || !edit.valid()) return std::nullopt;
  edit.tables().headers(DocumentSet::Working).append(header);
  // Each position takes the header's key, so the number must already be in it. Key and date are
  // set before reserveNewIssue sees the position, and the reservation comes before the append.
  for (DocumentPosition& p : positions) {
    p.key = header.key;
    p.date = header.date;
    reserveNewIssue(edit.tables(), *settings, p);
    edit.positions().append(p);
  }
  if (!edit.commit()) return std::nullopt;
  // Only now is the number final, since the document that bears it has been committed.
  drawn.keep();
  return header.key;
}

void registerPackagingDocument(xbase::FunctionTable& table) {
  table.add("DOKOPAK", [](xbase::Args&) {
    console::Console* console = console::currentConsole();
    table::Table* headers = headerTable(SetSide::Browsed);
    // Runs only from the working set and with a current header; otherwise the call ends without a
    // message.
    if (console == nullptr || headers == nullptr || headers->eof() || browsedSet() != DocumentSet::Working)
      return Value();
    const RegisterKeysOff keysOff;
    PackagingRun(*console, currentRecord<DocumentHeader>(*headers)).run();
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::documents
