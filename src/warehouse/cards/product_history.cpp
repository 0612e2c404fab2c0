#include "warehouse/cards/product_history.h"

#include <optional>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_memo.h"
#include "library/screen/colour_roles.h"
#include "library/screen/register_engine.h"
#include "platform/console/keys.h"
#include "platform/table/area_scope.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/shown_date.h"
#include "warehouse/cards/caller_keys.h"
#include "warehouse/cards/card_form_fields.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using catalogue::padded;
using catalogue::polish;
using xbase::Args;
using xbase::Value;

constexpr int kFrameTop = 12, kTitleRow = 13, kHeadingRow = 14, kTop = 16, kBottom = 22, kFrameBottom = 23;
constexpr int kDateCol = 1, kBriefCol = 12, kSymbolCol = 62;
constexpr std::size_t kBriefWidth = 40, kSymbolWidth = 3;

table::Table* notes() { return catalogue::openedTable(kProductHistoryTable); }

HistoryNote currentNote() {
  table::Table* t = notes();
  if (t == nullptr || !t->valid()) return {};
  return catalogue::RecordMap<HistoryNote>(t->layout()).read(*t);
}

// NAGHP: the frame, the title and the headings.
void paintFrame() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  console::Screen& screen = console->screen();
  const console::Attr attr = screen::roleAttr(screen::role::Normal);
  const console::Rect frame{kFrameTop, 0, kFrameBottom, 79};
  screen.fill(frame, ' ', attr);
  screen.box(frame, console::kDoubleFrame, attr);
  screen.write(kTitleRow, 30, " HISTORIA PRODUKTU", attr);
  screen.write(kHeadingRow, kDateCol, "Data", attr);
  screen.write(kHeadingRow, kBriefCol, polish("Skrót opisu"), attr);
  screen.write(kHeadingRow, kSymbolCol, "Symbol", attr);
  screen.write(kHeadingRow + 1, 1, std::string(78, '\xC4'), attr);
}

// DS_HP: one note on its row.
Value paintRow(Args& a) {
  console::Console* console = console::currentConsole();
  table::Table* t = notes();
  if (console == nullptr || t == nullptr || !t->valid()) return Value();
  const HistoryNote note = currentNote();
  const console::Attr attr = screen::roleAttr(switchOn("WS_WYS") ? screen::role::Highlighted : screen::role::Normal);
  const std::string line = padded(xbase::shownDate(note.date), kBriefCol - kDateCol) +
                           padded(note.brief, kSymbolCol - kBriefCol) + padded(note.symbol, 78 - kSymbolCol);
  console->screen().write(static_cast<int>(a[0].numOr(kTop)), kDateCol, line, attr);
  return Value();
}

// US_HP: today and blanks for a new note, the note's values otherwise.
void prepareBuffers(bool adding) {
  HistoryNote note = adding ? HistoryNote{} : currentNote();
  if (adding) note.date = xbase::today();
  setValue("R_DATA", Value(note.date));
  setValue("R_SKROT", Value(padded(note.brief, kBriefWidth)));
  setValue("R_SYMB", Value(padded(note.symbol, kSymbolWidth)));
}

// GT_HP: the date, the short description and the symbol on the list row.
void readForm(int row) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  CardForm form;
  form.field(row, kDateCol, "R_DATA");
  form.field(row, kBriefCol, "R_SKROT");
  form.field(row, kSymbolCol, "R_SYMB");
  form.read(*console);
}

// RP_HP: the buffers into the locked record, under the product's index.
void writeBuffers() {
  table::Table* t = notes();
  if (t == nullptr || !t->valid()) return;
  HistoryNote note{textValue("HP_SWW"), xbase::Date(), textValue("R_SKROT"), textValue("R_SYMB")};
  if (const Value* date = sessionValue("R_DATA"); date != nullptr && date->isDate()) note.date = date->date();
  catalogue::RecordMap<HistoryNote>(t->layout()).write(*t, note);
  t->flush();
}

// NOTESE: the full text of the note in hand, when it is the product's.
void editFullText() {
  console::Console* console = console::currentConsole();
  table::Table* t = notes();
  if (console == nullptr || t == nullptr || !t->valid()) return;
  const HistoryNote note = currentNote();
  if (note.index != textValue("HP_SWW")) return;
  customers::editRecordMemo(*console, t->alias(), "TRESC", polish("Opis produktu w dn. ") + xbase::shownDate(note.date));
}

// The register kind is the history's (A_ZB "HP") for the scope's life, and
// the legend follows; the card register's keys, when they are on (the
// history called from the register's menu by its key), give way to the
// history's and come back afterwards.
class HistoryKeys {
 public:
  explicit HistoryKeys(console::Keyboard& keyboard) : kind_(textValue("A_ZB")), callerKeys_(keyboard) {
    switchTo("HP");
  }
  ~HistoryKeys() { switchTo(kind_); }
  HistoryKeys(const HistoryKeys&) = delete;
  HistoryKeys& operator=(const HistoryKeys&) = delete;

 private:
  static void switchTo(const std::string& kind) {
    setValue("A_ZB", Value(kind));
    if (xbase::functions().find("PODPKFUN") != nullptr) xbase::functions().call("PODPKFUN", {Value("k")});
  }
  std::string kind_;
  CallerKeysOff callerKeys_;
};

Value helpTopics() {
  xbase::ValueList topics;
  for (const char* topic : {"HP_SZUK", "HP_NAST", "HP_POP", "HP_DOP", "HP_AKTU", "HP_KAS", "HP_F", "HP_WYD", "HP_X",
                            "HP_ZAK"})
    topics.emplace_back(topic);
  return Value::makeArray(std::move(topics));
}

// The index whose history HIPRO opens: the product card the register
// stands on, or, while a new card is being added, the index typed in its
// form (the product file is not on it yet); none when there is no card.
std::optional<std::string> historyIndex(bool adding) {
  if (adding) {
    const std::string typed = textValue("R_SWW");
    return catalogue::trimmed(typed).empty() ? std::nullopt : std::optional(typed);
  }
  table::Table* products = tableOfAlias("KC");
  if (products == nullptr || products->eof()) return std::nullopt;
  return fieldText(*products, "SWW");
}

// HIPRO: the history of the product card the card register stands on;
// called from the card's form (action "D" or "A") it starts with a new
// note.
void runHistory() {
  console::Console* console = console::currentConsole();
  const std::string action = textValue("F");
  const bool fromForm = action == "D" || action == "A";
  const std::optional<std::string> index = historyIndex(action == "D");
  if (console == nullptr || !index || textValue("A_ZB") == "HP") return;
  const table::SavedAreaState kept(workAreas());
  catalogue::TableUse history(kProductHistoryTable, "A");
  if (!history) return;
  const xbase::Routine routine("HIPRO");
  xbase::MemvarStore& memvars = xbase::context().memvars;
  for (const char* name : {"R_DATA", "R_SKROT", "R_SYMB"}) memvars.declarePrivate(name);
  memvars.declarePrivate("HP_SWW", Value(*index));
  memvars.declarePrivate("HP_DOP", Value(fromForm));
  const console::ScreenRegionGuard screen(console->screen(), console::Screen::kFull);
  const HistoryKeys keys(console->keyboard());
  workAreas().select(history->area());
  history->setOrder(1);
  paintFrame();
  screen::RegisterCall call;
  call.top = kTop;
  call.bottom = kBottom;
  call.left = kDateCol;  // inside the frame's left line
  call.right = 78;
  call.area = Value(static_cast<double>(history->area()));
  call.suffix = "HP";
  call.scopeKey = Value("HP_SWW");
  call.condition = Value("FIELD->SWW=HP_SWW");
  call.reuseDeleted = Value(true);
  call.linesPerRecord = Value(1);
  call.helpCodes = helpTopics();
  screen::runRegister(*console, call);
}

// STR_HP: searching and the group menu are not offered over the history;
// a history opened from a card's form goes straight to "Dopisz".
Value startHistory(Args& a) {
  Value* labels = xbase::context().memvars.find("AM_K");
  if (labels == nullptr || !labels->isArray() || labels->array().size() < 10) return Value();
  for (int entry : {screen::entry::Search, screen::entry::Group})
    labels->array()[static_cast<std::size_t>(entry - 1)] = Value(0);
  if (a[0].strOr("") == "M" && switchOn("HP_DOP")) {
    setValue("HP_DOP", Value(false));
    setValue("MW_K", Value(static_cast<double>(screen::entry::Add)));
    if (console::Console* console = console::currentConsole()) console->keyboard().put(console::key::Enter);
  }
  return Value();
}

}  // namespace

changes::ChangeList historyChangeRows(const changes::ChangeList& changed, char operation, const std::string& brief) {
  if (operation == 'K') return {{"SKASOWANO", Value(brief), Value("")}};
  static constexpr std::pair<std::string_view, const char*> kShownNames[] = {
      {"DATA", "DATA  "}, {"SKROT", "SKROT "}, {"SYMB", "SYMB "}};
  changes::ChangeList rows;
  for (const changes::FieldChange& change : changed)
    for (const auto& [field, shown] : kShownNames)
      if (change.field == field) rows.push_back({shown, change.before, change.after});
  return rows;
}

void registerProductHistoryFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("HIPRO", [](Args&) {
    runHistory();
    return Value();
  }, Reach::Program);
  table.add("NOTESE", [](Args&) {
    editFullText();
    return Value();
  }, Reach::Program);
  table.add("NAGHP", [](Args&) {
    paintFrame();
    return Value();
  }, Reach::Program);
  table.add("DS_HP", paintRow, Reach::Program);
  table.add("US_HP", [](Args& a) {
    prepareBuffers(a[0].strOr("A") == "D");
    return Value();
  }, Reach::Program);
  table.add("GT_HP", [](Args& a) {
    readForm(static_cast<int>(a[0].numOr(kTop)));
    return Value();
  }, Reach::Program);
  table.add("RP_HP", [](Args&) {
    writeBuffers();
    return Value();
  }, Reach::Program);
  for (const char* name : {"SP_HP", "KAS_HP"}) table.add(name, [](Args&) { return Value(true); }, Reach::Program);
  table.add("STR_HP", startHistory, Reach::Program);
  table.add("RZ_HP", [](Args& a) {
    const std::string operation(a[1].strOr("A"));
    return changes::changesValue(
        historyChangeRows(changes::changesFrom(a[0]), operation.empty() ? 'A' : operation[0], currentNote().brief));
  }, Reach::Program);
  for (const char* name : {"SZUKHP", "GRUPHP"}) table.add(name, [](Args&) { return Value(); }, Reach::Program);
}

}  // namespace gm::cards
