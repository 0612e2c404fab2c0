/*
 * Leads the user through a chain of dialogs to a written document; a dialog that is left returns
 * an empty optional or false, and the run ends there. The answers about the new document gather in
 * one GenerationTarget, those about the source in a SourceChoice that narrows the pick list. The
 * order matters: the counter is found by unit, warehouse, kind and sign, so the number is drawn
 * only once these are known, and the checks of the details form read the same target. The two
 * switches outlive a single run, held in an extension of the context.
 */
#include "warehouse/documents/generation/generation_dialogs.h"

#include <memory>
#include <optional>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/buttons.h"
#include "platform/console/get.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/carry_over.h"
#include "warehouse/documents/dialog_fields.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/generation/external_documents_menu.h"
#include "warehouse/documents/generation/generation_run.h"
#include "warehouse/documents/generation/target_number_check.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/kind_symbols.h"
#include "warehouse/documents/number_text.h"
#include "warehouse/documents/numbering.h"
#include "warehouse/documents/register_keys_off.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using xbase::Value;

// The order in which chooseSource walks the headers; its prefix of unit, warehouse and kind fits
// keys laid out in that sequence.
constexpr int kByKey = 1;

// The two switches of the form, kept while the module runs.
struct KeptSwitches {
  explicit KeptSwitches(xbase::Context&) {}
  GenerationSwitches switches;
};

// Returns a reference into the context's extension, so what askTargetDetails assigns here is what
// the request and the next form read. Both switches start off.
GenerationSwitches& keptSwitches() { return xbase::context().extension<KeptSwitches>().switches; }


// The user's answer comes back through `value`, which is bound rather than returned, so it has to
// outlive the field.
std::unique_ptr<screen::FormField> checkBox(Value& value, int row, const char* text) {
  auto box = screen::makeCheckBox(console::bindTo(value), row, 0);
  box->description = polish(text);
  return box;
}

// The register's kind, or the kind chosen from the enabled ones.
std::optional<std::string> targetKind(console::Console& console) {
  // A code kindFromCode recognises is taken without asking; anything else, an empty value
  // included, leads to the list.
  const std::string registered = trimmedValue("TYP_DOK");
  if (kindFromCode(registered)) return registered;
  const KindSymbols symbols = KindSymbols::fromSession();
  std::vector<screen::DialogItem> items;
  std::vector<std::string> codes;
  for (const DocumentKind kind : kAllKinds) {
    // IW is never offered, even when it is enabled.
    if (kind == DocumentKind::IW || !symbols.enabled(kind)) continue;
    codes.emplace_back(kindCode(kind));
    // The item number is the size of `codes` after the push, so skipped kinds leave no gaps: if
    // the first kind is disabled, the second becomes item 1 and codes[0] is its code.
    items.push_back({symbols.nameOf(codes.back()), true, static_cast<int>(codes.size())});
  }
  const int chosen = screen::listDialog(console, polish("Rodzaj dokumentu"), items, 1, {});
  if (chosen <= 0) return std::nullopt;
  return codes[static_cast<std::size_t>(chosen - 1)];
}

// DANY_DOK: the sign of the new document; " - dwustronna", " - rozchód"
// and " - przychód" for the transfer modes.
std::optional<std::string> targetSign(console::Console& console, DocumentKind kind) {
  // Most of the named kinds have a fixed sign and ask nothing; only IN and MM can open a dialog.
  // The sign returned is one character long, which runGenerationDialogs relies on when it takes
  // its first character.
  switch (kind) {
    case DocumentKind::PZ:
    case DocumentKind::ZW:
    case DocumentKind::PW: return "+";
    case DocumentKind::WZ:
    case DocumentKind::RW:
    case DocumentKind::WD: return "-";
    case DocumentKind::IN: {
      const int sign = screen::buttonDialog(console, polish("+Przychód/Rozchód-"), {{"+", true, 1}, {"-", true, 2}}, 1, {});
      if (sign == 0) return std::nullopt;
      return sign == 1 ? "+" : "-";
    }
    case DocumentKind::MM: {
      // "T" settles on a two-sided transfer without a dialog, and "N" takes the two-sided choice
      // off the list.
      const std::string mode = trimmedValue("MEMDMMD");
      if (mode == "T") return " ";
      std::vector<screen::DialogItem> items;
      if (mode != "N") items.push_back({"1.Dwustronna", true, 1});
      items.push_back({polish("2.Jednostronna Rozchód"), true, 2});
      items.push_back({polish("3.Jednostronna Przychód"), true, 3});
      // The answer is the item's own number, not its place in the list, so the mapping below holds
      // when item 1 is absent. The first item shown is preselected: 2 under "N", otherwise 1.
      const int chosen = screen::listDialog(console, "", items, items.front().callerIndex, {});
      if (chosen == 0) return std::nullopt;
      return chosen == 1 ? " " : chosen == 2 ? "-" : "+";
    }
    default: return " ";
  }
}

// F_NMAG: filled, right-aligned, a warehouse of the table (F_MAG1).
bool checkTargetWarehouse(console::Get& get, std::string_view other = {}) {
  const std::string number = cards::warehouseCode(get.value().strOr(""));
  if (catalogue::trimmed(number).empty()) return refuse(polish("Wypełnij pole magazyn !"));
  // Both codes go through warehouseCode, so the same warehouse written in two ways still compares
  // equal. An empty `other` switches this test off.
  if (!other.empty() && number == cards::warehouseCode(other))
    return refuse(polish("Magazyn przeciwstawny musi być różny od podstawowego!"));
  // The normalised code is put back into the field before the table is searched, so the field
  // shows the form that was checked even if it is refused.
  get.setValue(Value(number));
  return checkWarehouse(number);
}

// F_NWYR: "M" (warehouse) or "S" (shop).
bool checkUnitField(console::Get& get) {
  const std::string unit = catalogue::trimmed(get.value().strOr(""));
  if (unit == "M" || unit == "S") return true;
  return refuse(polish("W polu może być M -") + textValue("MEMKMNAZ") + polish(" lub S -") + textValue("MEMKSNAZ"));
}

std::unique_ptr<screen::FormField> unitField(Value& unit, int row, const char* name) {
  auto field = promptedField(unit, row, "Jednostka:", name, "!");
  field->get->setValid(checkUnitField);
  return field;
}

struct UnitAndWarehouse {
  std::string unit, warehouse;
};

// GET_MAG in a register not limited to a warehouse: the unit and the
// warehouse.
std::optional<UnitAndWarehouse> askUnitAndWarehouse(console::Console& console, const char* title) {
  // The warehouse starts as blanks, so a field left untouched trims to empty and
  // checkTargetWarehouse refuses it.
  Value unit(std::string("M")), warehouse(std::string(kWarehouseWidth, ' '));
  std::vector<std::unique_ptr<screen::FormField>> fields;
  fields.push_back(unitField(unit, 0, "N_WYR"));
  fields.push_back(promptedField(warehouse, 1, "Magazyn:", "N_MAGAZYN", "@!"));
  fields.back()->get->setValid([](console::Get& get) { return checkTargetWarehouse(get); });
  if (!readDialogFields(console, polish(title), fields)) return std::nullopt;
  return UnitAndWarehouse{catalogue::trimmed(unit.strOr("M")), cards::warehouseCode(warehouse.strOr(""))};
}

// GET_DOK: number, date, a transfer's counter-warehouse and the switches.
bool askTargetDetails(console::Console& console, GenerationTarget& target, std::string& counterWarehouse) {
  // The form starts from the drawn number and today's date, so the user can accept both unchanged.
  Value number(target.key.number), date(xbase::today()), counter(std::string(kWarehouseWidth, ' '));
  Value prices(keptSwitches().carryPrices), lots(keptSwitches().carryLots);
  const bool transfer = target.key.kind == "MM";
  // Whatever is not "+" counts as an issue here, so a two-sided transfer, whose sign is a space,
  // also gets the two boxes.
  const bool issue = target.key.sign != "+";
  std::vector<std::unique_ptr<screen::FormField>> fields;
  fields.push_back(promptedField(number, 0, "Nr dok", "N_NRDOK", "@!"));
  carryOnCtrlF1(*fields.back(), "CTR_NUMR");
  fields.back()->get->setValid([&target](console::Get& get) {
    // The typed number is tried on a copy of the key; the target itself keeps the drawn number
    // until the form is accepted.
    DocumentKey key = target.key;
    key.number = get.value().strOr("");
    const auto refusal = targetNumberRefusal(key, trimmedValue("MEMDMM").empty());
    return refusal ? refuse(*refusal) : true;
  });
  fields.push_back(promptedField(date, 1, "Data", "N_DATA", ""));
  carryOnCtrlF1(*fields.back(), "CTR_DATA");
  fields.back()->get->setValid([&target](console::Get& get) {
    // The type is tested first because date() is read only from a value known to be a date; the
    // repricing year is checked for PC alone.
    return get.value().isDate() && checkDate(get.value().date(), DateCheckStage::Entry, target.key.warehouse) &&
           (target.key.kind != "PC" || checkRepricingYear(get.value().date()));
  });
  if (transfer) {
    fields.push_back(promptedField(counter, 2, "Magazyn przeciwstawny:", "N_MAG1", "@!"));
    // Passing the target's warehouse makes the check refuse a transfer from a warehouse to itself.
    fields.back()->get->setValid([&target](console::Get& get) { return checkTargetWarehouse(get, target.key.warehouse); });
  }
  if (issue) {
    fields.push_back(checkBox(prices, 3, "z przeniesieniem ceny"));
    fields.push_back(checkBox(lots, 4, "i nr dostawy"));
  }
  if (!readDialogFields(console, polish("Generowanie Dokumentu"), fields)) return false;
  // From here on the form has been accepted. The number is padded to its key form before it goes
  // into the target.
  target.key.number = paddedNumber(number.strOr(""));
  target.date = date.isDate() ? date.date() : xbase::today();
  if (transfer) counterWarehouse = cards::warehouseCode(counter.strOr(""));
  // A "+" document shows no boxes, so the kept choice is left as it was rather than reset.
  if (issue) keptSwitches() = {prices.logicalOr(false), lots.logicalOr(false)};
  return true;
}

// `kind` is the code used in keys, `symbol` its counterpart for the user: the list rows and the
// values remembered after the run use the symbol.
struct SourceChoice {
  std::string unit, kind, warehouse;
  std::string symbol;  // the kind as the user typed it
  DocumentSet set = DocumentSet::Approved;
};

// PODP_DOK: "Rodzaj dokumentu", the warehouse and the set, under "Na
// podstawie dokumentu".
// The source unit is asked only when both warehouses and shops keep cards.
std::optional<SourceChoice> askSource(console::Console& console, const std::string& unit, const std::string& warehouse) {
  const KindSymbols symbols = KindSymbols::fromSession();
  // The source starts out as the target's unit and warehouse and the approved set. When the unit
  // is not asked, `fromUnit` keeps the target's unit.
  Value symbol(std::string("  ")), fromUnit(unit), from(warehouse), approved(true);
  const bool unitAsked = switchOn("MEMKM") && switchOn("MEMKS");
  // Shifts the rows after the unit field: with it the warehouse is on row 2 and the box on row 3,
  // without it on rows 1 and 2.
  const int below = unitAsked ? 1 : 0;
  std::vector<std::unique_ptr<screen::FormField>> fields;
  fields.push_back(promptedField(symbol, 0, "Rodzaj dokumentu", "P_RODZD", "@!"));
  carryOnCtrlF1(*fields.back(), "CTR_RDOK");
  fields.back()->get->setValid([&symbols](console::Get& get) {
    // The typed symbol is turned into a code first; both an unknown symbol and a kind that is
    // switched off are refused.
    const auto kind = kindFromCode(symbols.codeOf(get.value().strOr("")));
    return kind && symbols.enabled(*kind) ? true : refuse(polish("Brak takiego rodzaju dokumentu"));
  });
  if (unitAsked) fields.push_back(unitField(fromUnit, 1, "P_WYR"));
  fields.push_back(promptedField(from, 1 + below, "Magazyn", "P_MAGAZYN", "@!"));
  carryOnCtrlF1(*fields.back(), "CTR_MAG");
  fields.back()->get->setValid([](console::Get& get) { return checkTargetWarehouse(get); });
  fields.push_back(checkBox(approved, 2 + below, "Zatwierdzony"));
  if (!readDialogFields(console, polish("Na podstawie dokumentu"), fields)) return std::nullopt;
  return SourceChoice{catalogue::trimmed(fromUnit.strOr(unit)), symbols.codeOf(symbol.strOr("")),
                      cards::warehouseCode(from.strOr("")), std::string(symbol.strOr("")),
                      approved.logicalOr(true) ? DocumentSet::Approved : DocumentSet::Working};
}

// The source list's columns by kind: transfers, other documents and
// repricings show their symbol and sign, the four basic kinds their
// contractor (cut to its column).
struct SourceColumns {
  bool symbol = false, contractor = false;
};
// A code kindFromCode does not know gives an empty optional, which equals none of these kinds, so
// both columns stay off. WD gets neither column as well.
SourceColumns sourceColumns(std::string_view kind) {
  const std::optional<DocumentKind> k = kindFromCode(kind);
  using enum DocumentKind;
  return {k == MM || k == IN || k == PC, k == WZ || k == PZ || k == RW || k == ZW};
}
constexpr std::size_t kContractorColumn = 10;

// WYBR_DOK: the source documents of the unit, warehouse and kind, on rows
// 12 to 21.
std::optional<DocumentKey> chooseSource(console::Console& console, const SourceChoice& source) {
  catalogue::TableUse headers(tablesOf(source.set).headers, "");
  if (!headers) return std::nullopt;
  catalogue::TableRecords<DocumentHeader> records(*headers);
  const SourceColumns columns = sourceColumns(source.kind);
  // Grows in step with `items`, whose numbers are the size of this vector after each push, so the
  // chosen item n is keys[n - 1].
  std::vector<DocumentKey> keys;
  std::vector<screen::DialogItem> items;
  // Every sign of the kind: the key up to the kind.
  const std::string prefix = kindKey(source.unit, source.warehouse, source.kind, "").substr(0, kUnitWidth + kWarehouseWidth + kKindWidth);
  // The prefix is cut after the kind, which drops whatever kindKey puts in for the empty sign;
  // documents of "+", "-" and space are therefore listed together.
  for (const auto& held : records.every(kByKey, prefix)) {
    const DocumentHeader& h = held.record;
    keys.push_back(h.key);
    std::string row = columns.symbol ? source.symbol + h.key.sign + " " : std::string();
    row += h.key.number + " " + xbase::formatDate(h.date, "dd.mm.yyyy") + " ";
    // Padding to a fixed width, after trimming, keeps the remarks of all rows in one column.
    if (columns.contractor) row += catalogue::padded(catalogue::trimmed(h.contractor), kContractorColumn) + " ";
    items.push_back({row + catalogue::trimmed(h.remarks), true, static_cast<int>(keys.size())});
  }
  if (items.empty()) {
    catalogue::ask(polish("Brak dokumentów"), {});
    return std::nullopt;
  }
  screen::DialogOptions options;
  options.header = std::string(columns.symbol ? " Dok Nr    " : " Nr dok") + "     Data    " +
                   (columns.contractor ? " Kontrahent" : "") + " Uwagi";
  options.headerAtItems = true;
  options.row = 12;
  options.visibleRows = 5;
  const int chosen = screen::listDialog(console, "", items, 1, options);
  if (chosen <= 0) return std::nullopt;
  return keys[static_cast<std::size_t>(chosen - 1)];
}

}  // namespace

void runGenerationDialogs() {
  console::Console* console = console::currentConsole();
  if (!console) return;
  // A named object rather than a temporary, so it lasts through all the dialogs and ends with
  // whichever return is taken.
  const RegisterKeysOff keysOff;
  GenerationTarget target;
  target.key.unit = trimmedValue("T_WYR").empty() ? "M" : trimmedValue("T_WYR");
  const std::optional<std::string> kind = targetKind(*console);
  if (!kind) return;
  target.key.kind = *kind;
  // The kind can be dereferenced: targetKind returns either a code kindFromCode accepted or one
  // made by kindCode from a known kind.
  const std::optional<std::string> sign = targetSign(*console, *kindFromCode(*kind));
  if (!sign) return;
  target.key.sign = *sign;
  std::string warehouse = cards::warehouseCode(textValue("T_MAGAZYN"));
  // A register without a warehouse asks for the unit too, and that answer replaces the one taken
  // from T_WYR.
  if (catalogue::trimmed(warehouse).empty()) {
    const std::optional<UnitAndWarehouse> chosen = askUnitAndWarehouse(*console, "Generowanie Dokumentu");
    if (!chosen) return;
    target.key.unit = chosen->unit;
    warehouse = chosen->warehouse;
  }
  target.key.warehouse = warehouse;
  // The counter's sign comes from counterSign and not straight from the document, so the two may
  // differ.
  const CounterKey counter{target.key.unit, warehouse, *kind, counterSign(*kindFromCode(*kind), (*sign)[0])};
  const std::string drawn = drawNumber(counter);
  if (drawn == kNoNumber) return;
  // This guard owns the number until keep() is called; each return between here and there gives it
  // back through its destructor. The check for kNoNumber comes first because then there is nothing
  // to own.
  DrawnNumber number(counter, drawn);
  target.key.number = drawn;
  std::string counterWarehouse;
  if (!askTargetDetails(*console, target, counterWarehouse)) return;
  // Filled only for a transfer. The counter-warehouse is taken to be in the same unit as the
  // target, as the form asks for no other.
  if (!counterWarehouse.empty()) {
    target.key.counterUnit = target.key.unit;
    target.key.counterWarehouse = counterWarehouse;
  }
  const std::optional<SourceChoice> source = askSource(*console, target.key.unit, warehouse);
  if (!source) return;
  const std::optional<DocumentKey> chosen = chooseSource(*console, *source);
  if (!chosen) return;
  GenerationRequest request{target, source->set, *chosen, keptSwitches(), {}};
  const GenerationOutcome outcome = generateDocument(request);
  if (outcome.result == GenerationResult::Refused) {
    catalogue::ask(outcome.message, {});
    return;
  }
  // Needed for Pending as well as Written: a pending document will still be finished under this
  // number, and giving the number back would let it be drawn again.
  number.keep();
  rememberGeneration(target.date, target.key.number, source->symbol, source->warehouse);
  if (outcome.result == GenerationResult::Pending) {
    screen::buttonDialog(*console, outcome.message + polish(";   Naciśnij dowolny klawisz."), {}, 0, {});
    return;
  }
  // Both numbers are trimmed because the target's was padded. With "15" drawn and accepted the
  // counter stays; with "20" typed instead it is moved from "15" to "20".
  if (catalogue::trimmed(target.key.number) != catalogue::trimmed(drawn))
    moveCounter(counter, drawn, target.key.number);
  catalogue::ask(outcome.message, {});
}

void registerGenerationFunctions(xbase::FunctionTable& table) {
  registerExternalDocumentsMenu(table);
  registerDocumentKeyCheck(table);
  using xbase::Args;
  table.add("GEN_DOK", [](Args&) {
    runGenerationDialogs();
    return Value();
  }, xbase::Reach::Program);
  table.add("F_NNRD", [](Args& a) {
    const auto text = [&a](std::size_t i) { return std::string(a[i].strOr("")); };
    // The arguments arrive as number, kind, sign, warehouse, while the key is built as unit,
    // warehouse, kind, sign, number, hence the indexes 3, 1, 2, 0. An argument that is not text
    // becomes empty, and an empty number is refused.
    const DocumentKey key{textValue("N_WYR").empty() ? "M" : textValue("N_WYR"), text(3), text(1), text(2), text(0),
                          "", ""};
    const auto refusal = targetNumberRefusal(key, trimmedValue("MEMDMM").empty());
    return Value(refusal ? refuse(*refusal) : true);
  }, xbase::Reach::Program);
}

}  // namespace gm::documents
