/*
 * Lists or overwrites the operation kind and the two accounts on the positions of the register's
 * current document. The tool takes the header the register stands on, lets a permitted user choose
 * between the listing and the insert, and asks for the values in a form before any position is
 * locked. The form and the operation kind check exchange values through private variables, so
 * these are declared before the form runs. The write goes through one PositionEdit, and the
 * register is refreshed afterwards.
 */
#include "warehouse/documents/tools/position_operation_kinds.h"

#include <memory>
#include <span>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/form_reader.h"
#include "library/screen/register_run.h"
#include "platform/console/get.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/menu_state.h"
#include "warehouse/documents/register_keys_off.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/tools/position_edit.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

OperationKindsOutcome refused(const char* utf8) {
  OperationKindsOutcome outcome;
  outcome.message = polish(utf8);
  return outcome;
}

bool inHeaderRegister() { return textValue("NT") == "DN"; }

// None when no header table is browsed, or when it stands past the end or on a deleted record; the
// tool then ends without a message.
std::optional<DocumentHeader> registerDocument() {
  table::Table* headers = headerTable(SetSide::Browsed);
  if (headers == nullptr || headers->eof() || headers->deleted()) return std::nullopt;
  return currentRecord<DocumentHeader>(*headers);
}

std::vector<DocumentPosition> positionsOf(const DocumentKey& document) {
  std::vector<DocumentPosition> all;
  if (table::Table* positions = positionTable(SetSide::Browsed))
    for (const StoredPosition& p : documentPositions(*positions, document)) all.push_back(p.position);
  return all;
}

void showCheck(console::Console& console, const DocumentKey& document) {
  std::vector<screen::DialogItem> items;
  for (const std::string& line : operationKindRuns(positionsOf(document)))
    items.push_back({line, true, static_cast<int>(items.size() + 1)});
  screen::DialogOptions options;
  options.title = "Rodzaje operacji na pozycjach";
  screen::listDialog(console, "", items, 1, options);
}

// The form of the values, proposed from the first position; the operation
// kind checked as on a position (its accounts taken from its entry).
std::optional<OperationKindValues> askValues(console::Console& console, const DocumentHeader& header) {
  const std::vector<DocumentPosition> positions = positionsOf(header.key);
  const xbase::Routine routine("RODZOPER");
  xbase::MemvarStore& memvars = xbase::context().memvars;
  // A document without positions opens the form with the values of a default position.
  const DocumentPosition first = positions.empty() ? DocumentPosition{} : positions.front();
  memvars.declarePrivate("TYP_DOK", Value(header.key.kind));
  memvars.declarePrivate("R_PRZYROZ", Value(header.key.sign));
  memvars.declarePrivate("R_RODZOP", Value(first.operationKind));
  memvars.declarePrivate("R_KONTOPRZEC", Value(first.counterAccount));
  memvars.declarePrivate("R_KONTO4", Value(first.classFourAccount));
  memvars.declarePrivate("ZAPROP", Value(""));
  // The fields are bound to these three values, so they must outlive the form; the result is read
  // from them and not from the R_ variables.
  Value code(first.operationKind), counter(first.counterAccount), fourth(first.classFourAccount);
  std::vector<std::unique_ptr<screen::FormField>> fields;
  const auto field = [&](Value& v, int row, const char* prompt, const char* name) {
    const std::string label = polish(prompt);
    fields.push_back(std::make_unique<screen::FormField>(
        std::make_unique<console::Get>(row, 0, console::bindTo(v), name, "@!")));
    fields.back()->prompt = label;
  };
  field(code, 0, "Rodzaj operacji    :", "R_RODZOP");
  field(counter, 1, "Konto przeciwstawne:", "R_KONTOPRZEC");
  field(fourth, 2, "Konto 4            :", "R_KONTO4");
  // The accounts follow a kind typed anew; checked again as the form ends,
  // the same kind leaves the accounts typed after it.
  std::string checkedCode = first.operationKind;
  // The typed kind is put into R_RODZOP before F_RODZOP is called, since the call itself does not
  // pass it. A result that is not logical counts as a refusal; where the function table has no
  // F_RODZOP, the kind is accepted.
  fields[0]->get->setValid([&](console::Get& get) {
    setValue("R_RODZOP", get.value());
    if (xbase::functions().find("F_RODZOP") != nullptr &&
        !xbase::functions().call("F_RODZOP", xbase::ValueList{Value(false)}).logicalOr(false))
      return false;
    const std::string typed(get.value().strOr(""));
    if (typed == checkedCode) return true;
    checkedCode = typed;
    // Both accounts are replaced by what the variables hold after the check; without F_RODZOP that
    // is still the accounts of the first position.
    fields[1]->get->setValue(Value(textValue("R_KONTOPRZEC")));
    fields[2]->get->setValue(Value(textValue("R_KONTO4")));
    return true;
  });
  std::vector<screen::FormField*> pointers;
  for (const auto& f : fields) pointers.push_back(f.get());
  if (screen::formDialog(console, polish("Rodzaj operacji oraz konta do wstawienia; na wszystkie pozycje dokumentu"),
                         pointers, {}) == 0)
    return std::nullopt;
  return OperationKindValues{std::string(code.strOr("")), std::string(counter.strOr("")), std::string(fourth.strOr(""))};
}

void operationKindsTool() {
  console::Console* console = console::currentConsole();
  const std::optional<DocumentHeader> header = registerDocument();
  if (console == nullptr || !header) return;
  const RegisterKeysOff keysOff;
  const bool mayInsert =
      userHasRight(2) && actionAllowed(inHeaderRegister() ? DocumentAction::UpdateHeader : DocumentAction::UpdatePosition);
  // Without the right to insert no menu is shown, and the choice stays at the check.
  int choice = 1;
  if (mayInsert)
    choice = screen::listDialog(*console, "",
                                {{polish("Kontrola rodzajów operacji na pozycjach"), true, 1},
                                 {polish("Wstawienie rodzaju operacji na pozycje"), true, 2}},
                                1, {});
  if (choice == 1) return showCheck(*console, header->key);
  if (choice != 2) return;
  const std::optional<OperationKindValues> values = askValues(*console, *header);
  if (!values) return;
  const OperationKindsOutcome outcome = setOperationKinds(browsedSet(), header->key, *values);
  // The edit ended inside setOperationKinds and released its locks there, so no position stays
  // locked while the message waits for the user.
  if (!outcome.message.empty()) catalogue::ask(outcome.message, {});
  if (screen::RegisterRun* run = screen::currentRegister()) run->refresh();
}

}  // namespace

// Each line is compared only with the one just before it, so positions with kinds A, A, B, A and
// equal accounts give three lines: A, B, A.
std::vector<std::string> operationKindRuns(const std::vector<DocumentPosition>& positions) {
  std::vector<std::string> lines;
  std::string previous;
  for (const DocumentPosition& p : positions) {
    const std::string line = p.operationKind + " " + p.counterAccount + " " + p.classFourAccount;
    if (lines.empty() || line != previous) lines.push_back(line);
    previous = line;
  }
  return lines;
}

OperationKindsOutcome setOperationKinds(DocumentSet set, const DocumentKey& document, const OperationKindValues& values) {
  PositionEdit edit(set);
  if (!edit.valid()) return refused("Nie można otworzyć zbiorów");
  OperationKindsOutcome outcome;
  for (auto [recno, position] : edit.lockAvailable(document)) {
    // The accounting mark counts only outside the working set; in the working set a marked
    // position is changed like the others.
    if (set != DocumentSet::Working && !trimmed(position.accounted).empty()) {
      ++outcome.accounted;
      continue;
    }
    position.operationKind = values.code;
    position.counterAccount = values.counterAccount;
    position.classFourAccount = values.classFourAccount;
    edit.positions().update(recno, position);
    ++outcome.positions;
  }
  // The refusal is a fresh outcome, so the counts gathered in the loop are dropped and changed
  // stays false.
  if (!edit.commit()) return refused("Rodzaj operacji nie został zmieniony");
  // This says that the commit went through, not that some position was altered; outcome.positions
  // holds that number.
  outcome.changed = true;
  if (outcome.accounted > 0)
    outcome.message = polish("Są pozycje zaksięgowane; w tych pozycjach nie zmieniono rodzaju operacji");
  return outcome;
}

void registerOperationKindsTool(xbase::FunctionTable& table) {
  table.add("RODZOPER", [](xbase::Args&) {
    operationKindsTool();
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::documents
