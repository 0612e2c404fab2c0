#include "warehouse/documents/document_register.h"

#include <memory>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/form_reader.h"
#include "library/screen/register_engine.h"
#include "library/screen/register_run.h"
#include "platform/console/console.h"
#include "platform/console/get.h"
#include "platform/console/overlay.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/document_register_pictures.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/entry_form.h"
#include "warehouse/documents/header_buffers.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/kind_symbols.h"
#include "warehouse/documents/position_buffers.h"
#include "warehouse/documents/position_register.h"
#include "warehouse/documents/register_screen.h"
#include "warehouse/documents/register_switches.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

// The tables the register opens by number, and the aliases of the sets.
constexpr int kOpenedByNumber[] = {80, 71, 72, 73, 83, 90, 33, 48};
constexpr const char* kSetAliases[] = {"DO", "DOP", "OB", "OBP"};
// The columns inside the frame of the warehouse box.
constexpr int kWarehouseBoxLeft = 15, kWarehouseBoxRight = 64;

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

// The tables the register opened, closed when it ends; those open before
// it stay open.
class RegisterTables {
 public:
  RegisterTables() {
    for (const int number : kOpenedByNumber)
      if (catalogue::areaOfTable(number) > 0) numbersBefore_.push_back(number);
    for (const char* alias : kSetAliases)
      if (areas().areaOf(alias) > 0) aliasesBefore_.emplace_back(alias);
  }
  ~RegisterTables() {
    for (const char* alias : kSetAliases)
      if (std::ranges::find(aliasesBefore_, alias) == aliasesBefore_.end() && areas().areaOf(alias) > 0)
        catalogue::closeTable(std::string(alias));
    for (const int number : kOpenedByNumber)
      if (std::ranges::find(numbersBefore_, number) == numbersBefore_.end() && catalogue::areaOfTable(number) > 0)
        catalogue::closeTable(number);
  }
  RegisterTables(const RegisterTables&) = delete;
  RegisterTables& operator=(const RegisterTables&) = delete;

 private:
  std::vector<int> numbersBefore_;
  std::vector<std::string> aliasesBefore_;
};

// The limit was chosen in this session: T_WYR holds text.
bool limitChosen() {
  const Value* unit = xbase::context().memvars.find("T_WYR");
  return unit != nullptr && unit->isText();
}

// The headers of one kind: the filter of the register's header table while
// one kind is shown (the kind comes after the unit and warehouse in the
// key, so a limit without a warehouse cannot hold the kind in its range).
constexpr const char* kKindFilter = "RODZDOK==WYB_DOK";

struct Scope {
  std::string key;        // expression text sought at the start
  std::string condition;  // expression text the records of the key's range meet
};

// The scope of the limit and kind: the session values are named in the
// expressions, never pasted in, so no typed text becomes expression source.
// The condition holds over one stretch of the key order; the kind filter
// hides the other kinds where the stretch holds them.
Scope scopeFor(const WarehouseLimit& limit, bool allKinds) {
  if (!limit.any()) return {"", ".T."};
  if (trimmed(limit.warehouse).empty()) return {"T_WYR", "WYR==T_WYR"};
  if (allKinds) return {"T_WYR+T_MAGAZYN", "WYR+MAGAZYN==T_WYR+T_MAGAZYN"};
  return {"T_WYR+T_MAGAZYN+WYB_DOK", "WYR+MAGAZYN+RODZDOK==T_WYR+T_MAGAZYN+WYB_DOK"};
}

// The kind filter on the header table shown now, or none for every kind.
void filterShownKind() {
  if (table::Table* headers = headerTable(SetSide::Browsed))
    headers->setFilter(allKindsShown() ? "" : kKindFilter);
}

// The header table's filter of before the register, given back when it
// ends on the table then shown (one the register opened is closed anyway).
class KindFilterKept {
 public:
  KindFilterKept() {
    if (const table::Table* headers = headerTable(SetSide::Browsed)) before_ = headers->filterText();
  }
  ~KindFilterKept() {
    if (table::Table* headers = headerTable(SetSide::Browsed)) headers->setFilter(before_);
  }
  KindFilterKept(const KindFilterKept&) = delete;
  KindFilterKept& operator=(const KindFilterKept&) = delete;

 private:
  std::string before_;
};

bool basicKind(std::optional<DocumentKind> kind) {
  using enum DocumentKind;
  return kind && (*kind == PZ || *kind == ZW || *kind == PW || *kind == WZ || *kind == RW || *kind == WD ||
                  *kind == IN);
}

// The register's privates, seen by every hook.
void declareRegisterValues(std::string_view kind) {
  for (const char* name : {"CTR_DATA", "CTR_NUMR", "CTR_CENA", "CTR_CEN1", "CTR_LP", "CTR_MAG", "CTR_RDOK",
                           "CTR_KPRZ", "CTR_OPS", "CTRLNAZWA", "CTRLNAZWA1", "LISTDOK"})
    declarePrivate(name, Value());
  declarePrivate("TYP_DOK", Value(std::string(kind)));
  declarePrivate("WYB_DOK", Value(std::string(kind)));
  declarePrivate("IL_POZ", Value(0));
  declarePrivate("BLAD", Value(0));
  declarePrivate("MC", Value(textValue("MKCMC")));
  declarePrivate("WSK_F2", Value(1));
  declarePrivate("ARCH", Value(false));
  declarePrivate("FL_POP", Value(true));
  declarePrivate("R_NUMER", Value(""));
  declarePrivate("RODZDMM", Value(" "));
  declarePrivate("DN_NOWY", Value(0));  // the header just added: its positions follow
  declareBuffers(kHeaderBuffers);
  declarePositionBuffers();
}

// A switch's search still queued when the register ends goes with it, so
// that no later register's search is sent after it.
class SwitchSearchDropped {
 public:
  SwitchSearchDropped() = default;
  ~SwitchSearchDropped() {
    if (xbase::context().memvars.find(kSwitchSearch) != nullptr) xbase::context().memvars.release(kSwitchSearch);
  }
  SwitchSearchDropped(const SwitchSearchDropped&) = delete;
  SwitchSearchDropped& operator=(const SwitchSearchDropped&) = delete;
};

}  // namespace

std::string registerStatus() {
  switch (browsedSet()) {
    case DocumentSet::Working: return polish("GM - Dokumenty robocze      ");
    case DocumentSet::Archive: return polish("Dokumenty w Archiwum");
    case DocumentSet::Approved: return polish("GM - Dokumenty zatwierdzone ");
  }
  return {};
}

std::string registerTitle(std::string_view kind) {
  const std::string code = kind.empty() ? textValue("WYB_DOK") : std::string(kind);
  const std::string name = code == kAllKindsChoice ? std::string() : KindSymbols::fromSession().nameOf(code);
  switch (browsedSet()) {
    case DocumentSet::Working: return polish("Dokumenty robocze ") + name;
    case DocumentSet::Archive: return polish("Dokumenty w Archiwum ") + (name.empty() ? "" : " - " + name);
    case DocumentSet::Approved: return polish("Dokumenty zatwierdzone") + (name.empty() ? "" : " - " + name);
  }
  return {};
}

bool chooseRegisterWarehouse(bool fromHotKey) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return false;
  const xbase::Routine routine("WYB_JEDN");
  const WarehouseLimit limit = warehouseLimit();
  const std::string proposal = limitChosen() && limit.any() ? limit.warehouse : defaultWarehouse();
  declarePrivate("WYB_MAG", Value(fit(proposal, kWarehouseWidth)));
  // One row between the frame's lines: the unit's name, "Numer" with the
  // field, and the name of the warehouse typed.
  const int row = fromHotKey ? 12 : 11;
  const console::Attr attr = screen::roleAttr(screen::role::Message);
  const console::Overlay box(*console, {row, kWarehouseBoxLeft, row, kWarehouseBoxRight}, attr, {});
  const console::Window window = box.window();
  const std::string prompt = " " + trimmed(textValue("MEMKMNAZ")) + "  Numer ";
  window.write(0, 0, prompt, attr);
  screen::FormField field(std::make_unique<console::Get>(0, static_cast<int>(prompt.size()), bindBuffer("WYB_MAG"),
                                                         "WYB_MAG", textValue("MEMPICMAG")));
  field.get->setValid([window, attr](console::Get& get) {
    const int nameColumn = get.col() + get.width() + 2;
    window.fill({0, nameColumn, 0, window.width() - 1}, ' ', attr);
    const std::string typed = trimmed(textValue("WYB_MAG"));
    if (!typed.empty()) window.write(0, nameColumn, trimmed(warehouseName(cards::warehouseCode(typed))), attr);
    return checkChosenWarehouse("WYB_MAG");
  });
  if (screen::readForm(*console, {&field}).escaped) return false;
  const std::string chosen = trimmed(textValue("WYB_MAG")).empty() ? "" : cards::warehouseCode(textValue("WYB_MAG"));
  setValue("T_WYR", Value(chosen.empty() ? "" : "M"));
  setValue("T_MAGAZYN", Value(chosen));
  return true;
}

std::string chooseTransferMode() {
  if (kindFromCode(textValue("WYB_DOK")) != DocumentKind::MM) return "*";
  const bool working = browsedSet() == DocumentSet::Working;
  if (working && textValue("MEMDMMD") == "T") return " ";
  console::Console* console = console::currentConsole();
  if (console == nullptr) return "*";
  const bool twoSided = working && textValue("MEMDMMD") != "N";
  std::vector<screen::DialogItem> items;
  if (twoSided) items.push_back({"1.Dwustronna", true, 1});
  const char first = twoSided ? '2' : '1';
  items.push_back({std::string(1, first) + polish(".Jednostronna Rozchód"), true, 2});
  items.push_back({std::string(1, static_cast<char>(first + 1)) + polish(".Jednostronna Przychód"), true, 3});
  switch (screen::listDialog(*console, "", items, 1, {})) {
    case 1: return twoSided ? " " : "-";
    case 2: return twoSided ? "-" : "+";
    case 3: return "+";
    default: return "*";
  }
}

void applyRegisterScope() {
  if (screen::currentRegister() == nullptr) return;
  const Scope scope = scopeFor(warehouseLimit(), allKindsShown());
  xbase::context().memvars.assign("S_F", Value(scope.key));
  xbase::context().memvars.assign("E_F", Value(scope.condition));
}

void drawRegisterFrame() {
  drawHeaderFrame(basicKind(kindFromCode(textValue("WYB_DOK"))));
  drawTitle(registerTitle(), registerStatus());
}

void showChangedScope(bool keepPlace) {
  filterShownKind();
  if (inPositionRegister()) {
    drawTitle(registerTitle(), registerStatus());
    showFirstDocumentOfScope();
    return;
  }
  applyRegisterScope();
  drawRegisterFrame();
  screen::RegisterRun* run = screen::currentRegister();
  if (run == nullptr) return;
  table::Table* headers = headerTable(SetSide::Browsed);
  const bool staying = keepPlace && headers != nullptr && !headers->eof() && !headers->deleted() &&
                       headerInScope(currentRecord<DocumentHeader>(*headers).key);
  if (staying) run->showRecord(headers->recno());
  else run->home();
  run->refresh();
}

std::string registerScopeCondition() {
  const std::string range = scopeFor(warehouseLimit(), allKindsShown()).condition;
  return allKindsShown() ? range : "(" + range + ").AND." + kKindFilter;
}

bool headerInScope(const DocumentKey& key) {
  const WarehouseLimit limit = warehouseLimit();
  if (!allKindsShown() && trimmed(key.kind) != trimmedValue("WYB_DOK")) return false;
  if (!limit.any()) return true;
  return trimmed(key.unit) == trimmed(limit.unit) &&
         (trimmed(limit.warehouse).empty() || trimmed(key.warehouse) == trimmed(limit.warehouse));
}

void runDocumentRegister(std::string_view set, std::string_view kind) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  const xbase::Routine routine("REJESTR");
  setValue("RODZ_DOK", Value(std::string(set)));
  if (!limitChosen() && !chooseRegisterWarehouse()) return;
  declareRegisterValues(kind);
  const RegisterPictures pictures;
  xbase::functions().call("LIST_DK", xbase::ValueList{Value(false)});
  const RegisterTables tables;
  const KindFilterKept filterBefore;
  if (!openDocumentTables(kind, true)) return;
  filterShownKind();
  blankBuffers(kHeaderBuffers, headerTable(SetSide::Browsed)->layout());
  blankPositionBuffers(positionTable(SetSide::Browsed)->layout());
  setValue("R_PRZYROZ", Value(shownKindSign()));
  drawRegisterFrame();
  const Scope scope = scopeFor(warehouseLimit(), allKindsShown());
  const SwitchSearchDropped switchSearch;
  screen::RegisterCall call;
  call.top = layout::kHeaderPageTop;
  call.bottom = layout::kHeaderPageBottom;
  call.left = layout::kHeaderPageLeft;
  call.right = layout::kHeaderPageRight;
  call.area = Value("DO");
  call.scopeKey = Value(scope.key);
  call.condition = Value(scope.condition);
  call.suffix = "DN";
  call.reuseDeleted = Value(true);
  call.linesPerRecord = Value(1);
  screen::runRegister(*console, call);
  console->screen().fill({layout::kFrameTop, 0, layout::kFrameBottom, console::Screen::kCols - 1}, ' ',
                         console->colors().standard);
}

void registerDocumentRegisterFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("REJESTR", [](Args& a) {
    runDocumentRegister(a[0].strOr("D"), a[1].strOr(std::string(kAllKindsChoice)));
    return Value();
  }, Reach::Program);
  table.add("WYB_RMM", [](Args&) { return Value(chooseTransferMode()); }, Reach::Program);
  table.add("WYB_JEDN", [](Args& a) { return Value(chooseRegisterWarehouse(!a[0].isNil())); }, Reach::Program);
  table.add("DAJ_MAG", [](Args&) {
    if (!chooseRegisterWarehouse(true)) return Value(false);
    showChangedScope();
    return Value(true);
  }, Reach::Program);
}

}  // namespace gm::documents
