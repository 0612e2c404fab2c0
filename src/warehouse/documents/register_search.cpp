/*
 * Finds a header or a position by what the user types and leaves the table on the found record.
 * The form searches describe their lines, sort orders and result columns as data, which
 * runFormSearch turns into dialog fields, conditions and a scope restriction before handing over
 * to the search dialog. The key search instead builds the beginning of the document key and seeks
 * it directly. A position search goes one step further and switches the register to the document
 * of the position found. The last typed values live in the xbase context, apart for headers and
 * positions.
 */
#include "warehouse/documents/register_search.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/search_dialog.h"
#include "platform/codepage/pl852.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/native_block.h"
#include "warehouse/cards/key_views_list.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/document_register.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/header_buffers.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/kind_symbols.h"
#include "warehouse/documents/lookup_system.h"
#include "warehouse/documents/position_register.h"
#include "warehouse/documents/register_screen.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

constexpr const char* kHeaderKey = "WYR+MAGAZYN+RODZDOK+PRZYROZ+NRDOK+WYR1+MAG1";

// How a line of a search form picks its records.
enum class Match {
  Prefix,     // the field begins with the typed text
  Warehouse,  // the warehouse number, right-aligned
  Kind,       // the kind of the typed user symbol
  Contains,   // the field, upper case, holds the typed text
};

// A line with a key and an order can be answered through that index order; the others have order 0
// and are tested by prefix or by the condition from lineCondition.
struct SearchLine {
  const char* prompt;  // UTF-8
  const char* field;
  const char* picture;
  std::size_t width;
  Match match = Match::Prefix;
  const char* key = nullptr;  // with an order: the order's key starts with it
  int order = 0;
};

struct FormSearch {
  const char* alias;  // DO or DOP
  std::vector<SearchLine> lines;
  // Labels and keys are paired by place: the first label names the order of the first key.
  std::vector<std::string> sortLabels, sortKeys;
  std::vector<screen::ListColumn> columns;
};

// A form's last values and order, offered again by its next search.
struct SearchMemory {
  std::vector<std::string> values;
  int order = 1;
};
struct SearchMemories {
  explicit SearchMemories(xbase::Context&) {}
  SearchMemory headers, positions;
};

// Any alias other than "DO" means the positions. Both tables come from the set being browsed, so
// the same form serves each set.
table::Table* tableOf(const char* alias) {
  return std::string_view(alias) == "DO" ? headerTable(SetSide::Browsed) : positionTable(SetSide::Browsed);
}

// Reads the table's current record, so the result changes as the table moves. A missing table or
// field gives an empty text.
std::string fieldText(const char* alias, std::string_view name) {
  table::Table* table = tableOf(alias);
  const int field = table == nullptr ? -1 : table->layout().find(name);
  return field < 0 ? std::string() : std::string(table->field(field).strOr(""));
}

std::size_t widthOf(const char* alias, std::string_view name, std::size_t fallback) {
  table::Table* table = tableOf(alias);
  const int field = table == nullptr ? -1 : table->layout().find(name);
  return field < 0 ? fallback : static_cast<std::size_t>(table->layout().field(field).width);
}

// The condition of a line that does not compare a prefix, as a block of
// the typed value: empty asks nothing.
Value lineCondition(const char* alias, const SearchLine& line) {
  const std::string field = line.field;
  const Match match = line.match;
  // The block outlives this call, so the field name is copied into it. The alias is kept as a
  // pointer and must stay valid as long as the block; the forms pass string literals.
  return Value(xbase::nativeBlock([alias, field, match](std::span<Value> args) {
    const std::string typed = args.empty() ? std::string() : trimmed(args[0].strOr(""));
    if (typed.empty()) return Value(true);
    const std::string stored = fieldText(alias, field);
    switch (match) {
      // The typed number is brought to its stored form first, because the comparison is for
      // equality of the whole field.
      case Match::Warehouse: return Value(stored == cards::warehouseCode(typed));
      // The user types a symbol but the record holds a code, so the symbol is translated. Blanks
      // at the ends do not count on either side.
      case Match::Kind: return Value(trimmed(stored) == trimmed(KindSymbols::fromSession().codeOf(typed)));
      case Match::Contains: return Value(codepage::upper(stored).find(codepage::upper(typed)) != std::string::npos);
      case Match::Prefix: break;
    }
    return Value(stored.starts_with(typed));
  }));
}

bool signAsked() { return allKindsShown() || kindFromCode(trimmedValue("WYB_DOK")) == DocumentKind::MM; }

// The form of the search; the found record is the table's current one.
bool runFormSearch(const FormSearch& form, SearchMemory& last) {
  console::Console* console = console::currentConsole();
  if (console == nullptr || tableOf(form.alias) == nullptr) return false;
  // On the first search the memory is empty, and this gives every line an empty text to start
  // from.
  last.values.resize(form.lines.size());
  // Sized once, before the loop: the fields and the kind check refer to its elements, and a vector
  // that grew later would move them away.
  std::vector<Value> values(form.lines.size());
  // Owns the fields, while the call holds plain pointers to them; it has to live until the dialog
  // returns.
  std::vector<std::unique_ptr<screen::FormField>> owned;
  screen::SearchDialogCall call;
  for (std::size_t i = 0; i < form.lines.size(); ++i) {
    const SearchLine& line = form.lines[i];
    // Padded to the line's width, so that the field can be typed into over its full length and not
    // just over the remembered text.
    values[i] = Value(fit(last.values[i], line.width));
    owned.push_back(std::make_unique<screen::FormField>(std::make_unique<console::Get>(
        static_cast<int>(i), 0, console::bindTo(values[i]), "SZ_" + std::string(line.field), line.picture)));
    owned.back()->prompt = polish(line.prompt);
    // The symbol is checked in the field itself, so an unknown kind is refused there before it can
    // serve as a condition.
    if (line.match == Match::Kind)
      owned.back()->get->setValid([&values, i](console::Get&) { return checkTypedKind(values[i].strOr("")); });
    call.fields.push_back(owned.back().get());
    screen::SearchDescriptor d;
    // Without a key of its own a line searches its plain field: MAGAZYN becomes FIELD->MAGAZYN.
    d.fieldExpression = d.keyExpression = line.key != nullptr ? line.key : std::string("FIELD->") + line.field;
    d.order = line.order;
    d.weight = line.order > 0 ? 0.5 : 0;
    // Prefix lines get no filter; the key expression and the typed text describe them fully.
    if (line.match != Match::Prefix) d.filter = lineCondition(form.alias, line);
    call.descriptors.push_back(d);
  }
  call.sortLabels = form.sortLabels;
  call.sortKeys = form.sortKeys;
  call.columns = form.columns;
  call.area = Value(form.alias);
  // Both conditions stand in brackets because .AND. binds tighter than .OR.: without them an .OR.
  // inside one condition would let records past the other.
  call.extraCondition = "(" + registerScopeCondition() + ")";
  if (const std::string own = cards::usersWarehouseCondition(); !own.empty())
    call.extraCondition += ".AND.(" + own + ")";
  call.sortOrder = last.order;
  const screen::SearchDialogResult result = screen::searchDialog(*console, call);
  // Values and order are remembered after a cancelled search too, so the next form starts where
  // this one was left.
  for (std::size_t i = 0; i < values.size(); ++i) last.values[i] = values[i].strOr("");
  last.order = result.sortOrder;
  // The offer depends on Esc being the last key; a search that ends unconfirmed in another way
  // just returns.
  if (!result.confirmed && console->keyboard().lastKey() == console::key::Esc) offerLookupSystemSwitch();
  return result.confirmed;
}

bool searchHeadersByForm() {
  FormSearch form{"DO", {}, {"Magazyn", "Klient"}, {kHeaderKey, std::string("SUBSTR(OPIS,1,15)+") + kHeaderKey}, {}};
  // The customer line compares the first 15 characters, the same expression that begins the second
  // sort key.
  form.lines = {{"Klient        :", "OPIS", "@!", widthOf("DO", "OPIS", 15), Match::Prefix, "SUBSTR(FIELD->OPIS,1,15)", 2},
                {"Magazyn       :", "MAGAZYN", "", kWarehouseWidth, Match::Warehouse},
                {"Rodz.Dokumentu:", "RODZDOK", "!!", kKindWidth, Match::Kind}};
  // The sign line stands between kind and number, in the order the parts have in the document key,
  // and is left out where signAsked says no.
  if (signAsked()) form.lines.push_back({"+-", "PRZYROZ", "!", kSignWidth});
  form.lines.insert(form.lines.end(),
                    {{"Nr Dokumentu  :", "NRDOK", "@!", kNumberWidth},
                     {"Uwaga zawiera :", "UWAGI", "@S30@!", widthOf("DO", "UWAGI", 30), Match::Contains},
                     {"Nr zlecenia   :", "NRZLEC", "@!", widthOf("DO", "NRZLEC", 14)}});
  form.columns = {{"Magazyn", Value("MAGAZYN"), "", false, 0}, {"Rodz", Value("RODZDOK"), "", false, 0},
                  {"+-", Value("PRZYROZ"), "", false, 0},       {"Nr dokumentu", Value("NRDOK"), "", false, 0},
                  {"Data", Value("DATAD"), "", false, 0},       {"Klient", Value("OPIS"), "", false, 0},
                  {"Uwagi", Value("UWAGI"), "", false, 0},      {"Nr zlecenia", Value("NRZLEC"), "", false, 0}};
  SearchMemories& memories = xbase::context().extension<SearchMemories>();
  return runFormSearch(form, memories.headers);
}

// The key search: the typed parts form a key prefix, each only when the
// parts before it were given.
bool searchByKey() {
  console::Console* console = console::currentConsole();
  table::Table* headers = headerTable(SetSide::Browsed);
  if (console == nullptr || headers == nullptr) return false;
  const WarehouseLimit limit = warehouseLimit();
  // The warehouse starts as the limit's own. When that is set the field is not shown, yet its
  // value still goes into the key.
  Value warehouse(fit(limit.warehouse, kWarehouseWidth)), kind(std::string(kKindWidth, ' ')),
      sign(std::string(" ")), number(std::string(kNumberWidth, ' '));
  std::vector<std::unique_ptr<screen::FormField>> owned;
  const auto field = [&](Value& bound, const char* name, const char* prompt, const char* picture) {
    owned.push_back(std::make_unique<screen::FormField>(
        std::make_unique<console::Get>(-1, -1, console::bindTo(bound), name, picture)));
    owned.back()->prompt = polish(prompt);
  };
  if (trimmed(limit.warehouse).empty()) field(warehouse, "S_MAG", "Magazyn       :", "");
  if (allKindsShown()) field(kind, "S_RODZ", "Rodz.Dokumentu:", "!!");
  const std::optional<DocumentKind> shown = kindFromCode(textValue("WYB_DOK"));
  // Wider than the signAsked function it hides here: the key search asks for the sign for IN and
  // PC as well as for MM.
  const bool signAsked =
      allKindsShown() || shown == DocumentKind::IN || shown == DocumentKind::PC || shown == DocumentKind::MM;
  if (signAsked) field(sign, "S_PRZYR", "+-", "!");
  field(number, "S_NRDOK", "Nr Dokumentu  :", "@!");
  std::vector<screen::FormField*> fields;
  for (const auto& f : owned) fields.push_back(f.get());
  // Cancelled: nothing has been moved yet, so there is nothing to restore.
  if (screen::formDialog(*console, "Szukaj", fields, screen::DialogOptions{}) == 0) return false;
  const std::string code =
      allKindsShown() ? trimmed(KindSymbols::fromSession().codeOf(kind.strOr(""))) : textValue("WYB_DOK");
  // Each part is padded to its width to keep the next one at its place in the key. The first empty
  // part ends the prefix: with a warehouse and a number but no kind, the number is ignored and the
  // prefix stops after the warehouse. The sign enters only together with a number, so without one
  // all signs give the same prefix.
  const auto prefixWith = [&](const std::string& typedSign) {
    std::string prefix = limit.any() ? limit.unit : "M";
    const std::string typedWarehouse = trimmed(warehouse.strOr(""));
    if (typedWarehouse.empty()) return prefix;
    prefix += cards::warehouseCode(typedWarehouse);
    if (trimmed(code).empty()) return prefix;
    prefix += fit(code, kKindWidth);
    if (!trimmed(number.strOr("")).empty()) prefix += fit(typedSign, kSignWidth) + fit(number.strOr(""), kNumberWidth);
    return prefix;
  };
  // The sign of a kind that does not ask for it is the one its documents
  // are kept under: each is tried.
  const std::vector<std::string> signs =
      signAsked ? std::vector<std::string>{std::string(sign.strOr(" "))} : std::vector<std::string>{"+", "-", " "};
  // Record and order are noted before the seek changes them, and a search without a hit puts both
  // back. After a hit the table stays in the document key order.
  const std::uint32_t before = headers->recno();
  const int order = headers->order();
  headers->setOrder(kDocumentKeyOrder);
  // Trailing blanks are cut so that a number typed in part still works as the beginning of a key;
  // the padding would demand that the number end there.
  for (const std::string& tried : signs)
    if (headers->seek(Value(catalogue::rightTrimmed(prefixWith(tried))), false, false)) return true;
  headers->setOrder(order);
  headers->goTo(before);
  return refuse(polish("Brak takiego dokumentu."));
}

}  // namespace

bool checkTypedKind(std::string_view symbol) {
  if (trimmed(symbol).empty()) return true;
  const std::string code = trimmed(KindSymbols::fromSession().codeOf(symbol));
  const std::string offered = textValue("LISTDOK");
  // Steps by whole codes, so a match cannot straddle two neighbours: with width 2, "WZPZ" is read
  // as "WZ" and "PZ", never as "ZP". The code is padded in the comparison because a shorter one
  // would not equal a full slot.
  for (std::size_t at = 0; at + kKindWidth <= offered.size(); at += kKindWidth)
    if (offered.compare(at, kKindWidth, fit(code, kKindWidth)) == 0) return true;
  return refuse(polish("Błędna nazwa dokumentu"));
}

// The lookup system is asked on each call, so a switch offered after Esc takes effect with the
// next search.
bool searchHeaders() { return listLookupSystem() ? searchByKey() : searchHeadersByForm(); }

bool searchPositions() {
  table::Table* positions = positionTable(SetSide::Browsed);
  if (positions == nullptr || !inPositionRegister()) return false;
  FormSearch form{"DOP", {}, {"Magazyn", "Indeks"}, {std::string(kHeaderKey) + "+POZYCJA", "SWW+WYR+MAGAZYN"}, {}};
  form.lines = {{"Magazyn       :", "MAGAZYN", "", kWarehouseWidth, Match::Warehouse},
                {"Rodz.Dokumentu:", "RODZDOK", "!!", kKindWidth, Match::Kind}};
  if (signAsked()) form.lines.push_back({"+-", "PRZYROZ", "!", kSignWidth});
  form.lines.insert(form.lines.end(),
                    {{"Nr Dokumentu  :", "NRDOK", "@!", kNumberWidth},
                     {"Uwagi         :", "UWAGIP", "@S30@!", widthOf("DOP", "UWAGIP", 30)},
                     {"Indeks        :", "SWW", "@!", widthOf("DOP", "SWW", 20), Match::Prefix, "FIELD->SWW", 3},
                     {"NR ser        :", "NRSER", "@!", widthOf("DOP", "NRSER", 10)}});
  form.columns = {{"Magazyn", Value("MAGAZYN"), "", false, 0}, {"Rodz", Value("RODZDOK"), "", false, 0},
                  {"Nr dokumentu", Value("NRDOK"), "", false, 0}, {"Lp.", Value("POZYCJA"), "", false, 0},
                  {"Indeks", Value("SWW"), "", false, 0},        {"Uwagi", Value("UWAGIP"), "", false, 0},
                  {"Nr ser", Value("NRSER"), "", false, 0}};
  SearchMemories& memories = xbase::context().extension<SearchMemories>();
  // At end of file there is no current record to return to, so 0 is kept instead.
  const std::uint32_t before = positions->eof() ? 0 : positions->recno();
  if (!runFormSearch(form, memories.positions)) return false;
  const std::uint32_t found = positions->recno();
  // The search counts as failed when the document of the position cannot be shown, and the
  // positions return to the earlier record.
  if (!showDocumentOf(currentRecord<DocumentPosition>(*positions).key)) {
    positions->goTo(before);
    return false;
  }
  // Showing the document works on the same register, so the found position is made current again
  // afterwards.
  positions->goTo(found);
  return true;
}

void registerRegisterSearch(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("SZUKDN", [](Args&) { return Value(searchHeaders()); }, Reach::Program);
  table.add("SZUKDP", [](Args&) { return Value(searchPositions()); }, Reach::Program);
  // The argument is the name of a variable, not the typed text. A variable that does not exist is
  // treated as empty and passes.
  table.add("F_TYPD", [](Args& a) {
    const Value* typed = xbase::context().memvars.find(a[0].strOr(""));
    return Value(checkTypedKind(typed != nullptr ? typed->strOr("") : ""));
  }, Reach::Program);
}

}  // namespace gm::documents
