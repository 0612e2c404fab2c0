/*
 * Carries a change to an approved document from the register's menu to the routine that does it.
 * The chosen entry is parked in the context while MW_K is switched to the special function, so
 * three calls belong together in order: redirectApprovedAction, runApprovedChangeMenu,
 * endRedirectedAction. The middle one tests the right, the document's kind and the record, asks
 * for confirmation, then calls a routine by a name built from the action and the register's
 * suffix. Updates go through editLoop, which writes with the register's own hooks, while an added
 * position is handed to addApprovedPosition to be posted.
 */
#include "warehouse/documents/approved_change_menu.h"

#include <optional>
#include <string>

#include "library/catalogue/lock_loop.h"
#include "library/catalogue/text_utilities.h"
#include "library/changes/change_register.h"
#include "library/screen/light_bar_menu.h"
#include "library/screen/lookup_keys.h"
#include "library/screen/register_protocol.h"
#include "library/screen/register_run.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/xbase/context.h"
#include "warehouse/documents/approved_changes.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/header_buffers.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/menu_state.h"
#include "warehouse/documents/position_buffers.h"
#include "warehouse/documents/position_register.h"
#include "warehouse/documents/register_keys_off.h"
#include "warehouse/documents/screen_approval_port.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using screen::Hook;
using xbase::Args;
using xbase::Value;
namespace entry = screen::entry;

// The register's entry sent to the special function, until the end hook.
struct RedirectedEntry {
  explicit RedirectedEntry(xbase::Context&) {}
  int entry = 0;
};
// A reference into the current context's extension, so callers read and clear the same value. Zero
// means that no action is redirected.
int& redirected() { return xbase::context().extension<RedirectedEntry>().entry; }

bool inHeaderRegister() { return textValue("NT") == "DN"; }
bool registerHasRecord() { return numberValue("IL_REK") > 0; }

// The kind of the document in hand: the current header's, else the kind
// chosen for the register.
std::optional<DocumentKind> kindInHand() {
  // A header that is past the end or deleted tells nothing of the kind, so WYB_DOK decides then,
  // as it does when the table is not there.
  table::Table* headers = headerTable(SetSide::Browsed);
  if (headers != nullptr && !headers->eof() && !headers->deleted())
    return kindFromCode(currentRecord<DocumentHeader>(*headers).key.kind);
  return kindFromCode(textValue("WYB_DOK"));
}

DocumentAction actionOf(int chosen, bool header) {
  // Anything but Delete becomes an update here. That holds because redirectApprovedAction does not
  // redirect an Add in the header register.
  if (header) return chosen == entry::Delete ? DocumentAction::DeleteHeader : DocumentAction::UpdateHeader;
  if (chosen == entry::Add) return DocumentAction::AddPosition;
  return chosen == entry::Delete ? DocumentAction::DeletePosition : DocumentAction::UpdatePosition;
}

// Repricing and stocktaking documents: no position changes, and the
// header is not deleted.
std::optional<std::string> kindRefusal(int chosen, bool header) {
  const std::optional<DocumentKind> kind = kindInHand();
  // An unknown kind is an empty optional, which differs from both values, so it is not refused
  // here.
  if (kind != DocumentKind::PC && kind != DocumentKind::IW) return std::nullopt;
  if (header && chosen != entry::Delete) return std::nullopt;
  const char* what = chosen == entry::Add ? "Dopisać pozycji do" : chosen == entry::Update ? "Aktualizować" : "Kasować";
  return polish("Nie można ") + polish(what) + polish(" dokumentu") +
         polish(kind == DocumentKind::PC ? " Przeceny" : " Inwentaryzacji");
}

std::string missingDocument(const char* action) {
  return polish("Brak dokumentu ") + textValue("WYB_DOK") + polish(" w magazynie ") + textValue("T_MAGAZYN") + "; " +
         polish(action) + polish(" niemożliwa !");
}

// Without a console the answer is also true, so the form loops end instead of running on with no
// keyboard to leave them by.
bool escaped() {
  console::Console* console = console::currentConsole();
  return console == nullptr || console->keyboard().lastKey() == console::key::Esc;
}

// The table's locks taken for a change, released on every way out.
struct LocksReleased {
  table::Table& table;
  // unlockAll drops the locks of the whole table, not just one record's, so the guard should be
  // made only where no outer code still needs a lock on it.
  ~LocksReleased() { table.unlockAll(); }
};

// AKTUAL_O: the register's form in update mode until it is left with Esc,
// nothing changed (JEST_AKT) or the record passed its save check and was
// written; true when written.
bool editLoop(screen::RegisterRun& run, bool position) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return false;
  run.setAction('A');
  run.editPrompt("- rezygnacja z aktualizacji");
  setValue("BLAD", Value(0));
  run.hook(Hook::Prepare, Value("A"));
  // Taken after the Prepare hook and before the form, so what the hook puts into the buffers does
  // not count as the user's change. Both stay fixed through the loop: after a refused round the
  // next one is still compared with the first values.
  const DocumentHeader headerBefore = headerFromBuffers();
  const DocumentPosition positionBefore = position ? positionFromBuffers() : DocumentPosition{};
  const screen::LookupKeys lookups(console->keyboard());
  while (true) {
    // Prepare stays outside the loop, so when a refusal or a failed check brings the form back,
    // the buffers are not prepared afresh.
    run.hook(Hook::Form, Value(run.screenRow(run.row())), Value("A"));
    if (escaped()) return false;
    if (position) {
      const DocumentPosition after = positionFromBuffers();
      // The sign is tested before the question of whether anything changed, and a refusal returns
      // to the form rather than ending the update.
      if (const std::optional<std::string> refusal = signChangeRefusal(positionBefore, after)) {
        refuse(*refusal);
        continue;
      }
      if (!positionChanged(positionBefore, after)) return false;
    } else if (!headerChanged(headerBefore, headerFromBuffers())) {
      return false;
    }
    if (!run.hook(Hook::Check, Value("A")).logicalOr(false)) continue;
    changes::ChangeRegister& changes = changes::changeRegister();
    changes::Snapshot before;
    // The start must come before the Write hook and the end after it, since the list of changes is
    // drawn from the state on either side of the write. The list is recorded after the flush and
    // before the commit.
    changes.start(before, 'A');
    run.hook(Hook::Write, Value("A"));
    changes::ChangeList changed;
    changes.end(before, changed);
    table::Table& written = run.table();
    written.flush();
    changes.record(changed, 'A');
    written.commit();
    return true;
  }
}

// AKTUJ_DN: the header of an approved document.
bool updateApprovedHeader() {
  screen::RegisterRun* run = screen::currentRegister();
  table::Table* headers = headerTable(SetSide::Browsed);
  table::Table* positions = positionTable(SetSide::Browsed);
  if (run == nullptr || headers == nullptr) return false;
  const DocumentHeader header = currentRecord<DocumentHeader>(*headers);
  // One position already passed to accounting blocks the change of the whole header, even if the
  // others were not passed.
  if (positions != nullptr)
    for (const StoredPosition& p : documentPositions(*positions, header.key))
      if (passedToAccounting(p.position))
        return refuse(polish("Jest pozycja przekazana do systemu FK; Aktualizacja niemożliwa !"));
  if (!catalogue::quickTries([&] { return headers->lockFile(); }))
    return refuse(polish("Brak dostępu do zbiorów. Aktualizacja niemożliwa"));
  // Made only once the lock is held, and it lives until editLoop has returned, so the lock covers
  // the form, the check and the write.
  const LocksReleased release{*headers};
  return editLoop(*run, false);
}

// AKTUJ_DP: a position of an approved document; its delivery details go
// into its lot when MEMASPEC asks for it.
bool updateApprovedPosition() {
  screen::RegisterRun* run = screen::currentRegister();
  table::Table* positions = positionTable(SetSide::Browsed);
  console::Console* console = console::currentConsole();
  if (run == nullptr || positions == nullptr || console == nullptr) return false;
  if (passedToAccounting(currentRecord<DocumentPosition>(*positions)))
    return refuse(polish("Jest pozycja przekazana do systemu FK; Aktualizacja niemożliwa !"));
  if (!catalogue::lockCurrentRecord(false, true, false))
    return refuse(polish("Brak dostępu do zbiorów. Aktualizacja niemożliwa"));
  const LocksReleased release{*positions};
  if (!editLoop(*run, true)) return false;
  // Reached only when editLoop has written the position. The copy is a separate unit of work, so
  // its result does not alter the answer: the update stands either way.
  if (switchOn("MEMASPEC")) {
    ScreenApprovalPort port(*console);
    copyDetailsToLot(port, currentRecord<DocumentPosition>(*positions));
  }
  return true;
}

// DOPIS_DP: the position form in add mode, its save check, then the
// position posted into its approved document.
bool addPositionToApproved() {
  screen::RegisterRun* run = screen::currentRegister();
  console::Console* console = console::currentConsole();
  if (run == nullptr || console == nullptr) return false;
  run->setAction('D');
  run->editPrompt("- rezygnacja z dopisywania ");
  const screen::LookupKeys lookups(console->keyboard());
  bool keepBuffers = false;
  while (true) {
    setValue("BLAD", Value(0));
    // After a failed check the Prepare hook is skipped, so the user corrects the values already
    // typed instead of starting again. BLAD is still set back to 0 for each round.
    if (!keepBuffers) run->hook(Hook::Prepare, Value("D"));
    run->hook(Hook::Form, Value(run->screenRow(run->row())), Value("D"));
    if (escaped()) return false;
    keepBuffers = !run->hook(Hook::Check, Value("D")).logicalOr(false);
    if (keepBuffers) continue;
    ScreenApprovalPort port(*console);
    // A refusal while posting ends the adding. Only the save check above leads back to the form.
    return addApprovedPosition(port, positionFromBuffers());
  }
}

// Whether the change has a record to act on; refused with its message
// otherwise.
bool recordInHand(int chosen, bool header) {
  // Adding needs no current record, so it passes even when IL_REK is 0.
  if (registerHasRecord() || chosen == entry::Add) return true;
  if (!header) return refuse(polish(chosen == entry::Delete ? "Brak pozycji do kasowania" : "Brak pozycji"));
  return refuse(missingDocument(chosen == entry::Delete ? "Kasowanie" : "Aktualizacja"));
}

// Each label is padded to twelve characters, the width of "Aktualizacja", to match "Rezygnacja  "
// in the same menu.
const char* menuLabel(int chosen) {
  if (chosen == entry::Add) return "Dopisanie   ";
  return chosen == entry::Update ? "Aktualizacja" : "Kasowanie   ";
}

const char* routinePrefix(int chosen) {
  if (chosen == entry::Add) return "DOPIS_";
  return chosen == entry::Update ? "AKTUJ_" : "KASUJ_";
}

}  // namespace

// Adding a header is left to the register's normal path, as is any entry that is not a change. The
// entry is saved before MW_K is overwritten, because that value is the only record of what the
// user chose.
bool redirectApprovedAction() {
  if (!approvedSetShown() || allKindsShown()) return false;
  const int chosen = static_cast<int>(numberValue("MW_K"));
  const bool header = inHeaderRegister();
  const bool changes = chosen == entry::Update || chosen == entry::Delete || (chosen == entry::Add && !header);
  if (!changes) return false;
  redirected() = chosen;
  setValue("MW_K", Value(entry::Special));
  return true;
}

void endRedirectedAction() {
  int& chosen = redirected();
  // Clearing the entry below makes a second call do nothing, so MW_K is not overwritten again
  // later.
  if (chosen == 0) return;
  setValue("MW_K", Value(chosen));
  chosen = 0;
}

void runApprovedChangeMenu() {
  const int chosen = redirected();
  console::Console* console = console::currentConsole();
  screen::RegisterRun* run = screen::currentRegister();
  if (chosen == 0 || console == nullptr || run == nullptr) return;
  const bool header = inHeaderRegister();
  if (!actionAllowedOrRefused(actionOf(chosen, header))) return;
  if (const std::optional<std::string> refusal = kindRefusal(chosen, header)) {
    refuse(*refusal);
    return;
  }
  if (!recordInHand(chosen, header)) return;
  // Lives to the end of the function, so it spans the menu, the called routine and the redrawing.
  const RegisterKeysOff keysOff;
  {
    // Two items of twelve in a frame at the right edge of the register's,
    // the whole of it put back when the menu closes.
    const console::Rect frame{3, 63, 6, console::Screen::kCols - 2};
    const console::ScreenRegionGuard block(console->screen(), frame);
    const Value items = Value::makeArray({Value(polish(menuLabel(chosen))), Value(polish("Rezygnacja  "))});
    // Any answer but the first item leaves without a change. The guard's block closes before the
    // routine runs, so the menu is gone when a form opens.
    if (screen::verticalMenu(*console, frame.top, frame.left, items, 2, "") != 1) return;
  }
  // With Update chosen and NT holding "DP" the name is "AKTUJ_DP". A name not in the function
  // table ends the action quietly.
  const std::string routine = routinePrefix(chosen) + textValue("NT");
  if (xbase::functions().find(routine) == nullptr) return;
  table::Table& shown = run->table();
  const std::uint32_t current = shown.recno();
  // Read before the call, while the shown record is still in its place; closeGap needs it once
  // that record is deleted.
  const std::uint32_t next = nextRecordNumber(shown);
  const bool changed = xbase::functions().call(routine, xbase::ValueList{}).logicalOr(false);
  if (!header) {
    recountTotals();
    showTotals();
  }
  // The routine may have moved the table, so it is set back before the test of deleted(), which
  // speaks of the current record. The gap is closed only if that record really went; otherwise the
  // rows are refreshed.
  shown.goTo(current);
  if (changed && chosen == entry::Delete && shown.deleted()) run->closeGap(next);
  else run->refresh();
}

void registerApprovedChangeFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("ZMIANA_OB", [](Args&) {
    runApprovedChangeMenu();
    return Value();
  }, Reach::Program);
  // These return a logical value, which runApprovedChangeMenu takes as whether anything was
  // changed.
  table.add("AKTUJ_DN", [](Args&) { return Value(updateApprovedHeader()); }, Reach::Program);
  table.add("AKTUJ_DP", [](Args&) { return Value(updateApprovedPosition()); }, Reach::Program);
  table.add("DOPIS_DP", [](Args&) { return Value(addPositionToApproved()); }, Reach::Program);
}

}  // namespace gm::documents
