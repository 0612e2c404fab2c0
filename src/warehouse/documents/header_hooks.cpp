/*
 * Carries a header through add, update and deletion as hooks that the register calls in turn.
 * US_DN fills the R_ buffers, GT_DN lets the user edit them, SP_DN accepts or refuses them and
 * RP_DN stores them in the current record. State between the calls lives outside the functions:
 * position locks taken by SP_DN stay held for RP_DN, R_NUMER keeps the number drawn for an add
 * until it is written, and DN_NOWY holds the record number of a header just added, which stops the
 * next add. KAS_DN works from the stored record and removes the positions itself.
 */
#include "warehouse/documents/header_hooks.h"

#include "library/catalogue/dialogs.h"
#include "library/catalogue/record_reuse.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/session/session_user.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/carry_over.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/entry_form.h"
#include "warehouse/documents/header_buffers.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/header_form.h"
#include "warehouse/documents/header_panel.h"
#include "warehouse/documents/menu_state.h"
#include "warehouse/documents/operation_kinds.h"
#include "warehouse/documents/position_buffers.h"
#include "warehouse/documents/register_screen.h"
#include "warehouse/documents/reservation_ledger.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Args;
using xbase::Value;

table::Table& headers() { return *headerTable(SetSide::Browsed); }

// The positions of the header being updated, locked: the date change
// waits here between the check and the write.
struct HeldPositions {
  explicit HeldPositions(xbase::Context&) {}
  std::vector<std::uint32_t> records;
  void release() {
    if (table::Table* positions = positionTable(SetSide::Browsed))
      for (std::uint32_t recno : records) positions->unlockRecord(recno);
    records.clear();
  }
};
// Kept with the context and not in a local, because the check fills the list and the write uses
// and empties it in a later call.
HeldPositions& heldPositions() { return xbase::context().extension<HeldPositions>(); }

// Locks every position of the document (keeping other locks); false when
// one is held elsewhere - then none stays locked by this call.
bool lockPositions(const DocumentKey& key, std::vector<std::uint32_t>& locked, bool ask) {
  // On failure everything in the list is unlocked, including entries the caller put there, so it
  // must come in empty. A register without a positions table counts as success with nothing
  // locked.
  table::Table* positions = positionTable(SetSide::Browsed);
  if (positions == nullptr) return true;
  catalogue::TableRecords<DocumentPosition> rows(*positions);
  for (const StoredPosition& p : documentPositions(*positions, key)) {
    if (!rows.lock(p.recno, ask)) {
      for (std::uint32_t recno : locked) positions->unlockRecord(recno);
      locked.clear();
      return false;
    }
    locked.push_back(p.recno);
  }
  return true;
}

void prepareNewHeader() {
  table::Table& table = headers();
  // The highlighted header lends its operation kind and both accounts to the new one; at end of
  // file a default record stands in for it.
  const DocumentHeader current = table.eof() ? DocumentHeader{} : currentRecord<DocumentHeader>(table);
  blankBuffers(kHeaderBuffers, table.layout());
  setValue("TYP_DOK", Value(textValue("WYB_DOK")));
  const std::optional<DocumentKind> kind = currentKind();
  setValue("R_PRZYROZ", Value(kind ? signForNewHeader(*kind) : std::string("+")));
  if (kind == DocumentKind::MM) setValue("R_NRFAKT", Value(std::string(7, ' ')));
  setValue("R_DATAD", Value(xbase::today()));
  setValue("R_RODZOPN", Value(current.operationKind));
  setValue("R_KONTOPRZEN", Value(current.counterAccount));
  setValue("R_KONTO4N", Value(current.classFourAccount));
  setValue("R_NUMER", Value(""));
  const WarehouseLimit limit = warehouseLimit();
  if (limit.any()) setValue("R_WYR", Value(limit.unit));
  // Copied after the limit has filled R_WYR; done earlier, R_WYR1 would miss the limit's unit.
  if (kind == DocumentKind::MM) setValue("R_WYR1", Value(textValue("R_WYR")));
  if (limit.any() && !trimmed(limit.warehouse).empty()) {
    setValue("R_MAGAZYN", Value(limit.warehouse));
    // A number is drawn here only when the limit names a warehouse; otherwise R_NUMER stays empty
    // and the key is left to the form.
    const std::string drawn = proposeNumber();
    setValue("R_NRDOK", Value(drawn));
    // An abandoned drawing leaves R_NUMER empty, so there is no number to give back, and queues an
    // Esc for the next reader of the keyboard.
    if (drawn == kNoNumber) {
      if (console::Console* console = console::currentConsole()) console->keyboard().put(console::key::Esc);
    } else {
      // R_NUMER keeps the drawn number beside R_NRDOK, which the user may overtype; the write
      // compares the two.
      setValue("R_NUMER", Value(drawn));
    }
  }
  if (switchOn("MEMOP")) proposeOperationKind(true);
}

// A header was added in this add: the add ends so that its positions open.
bool headerJustAdded() { return numberValue("DN_NOWY") > 0; }

Value prepare(Args& a) {
  // Right after an add the buffers are left as they are, since GT_DN will not open the form
  // either.
  if (headerJustAdded()) return Value();
  if (isAddLetter(a[0].strOr(""))) {
    prepareNewHeader();
  } else {
    loadBuffers(kHeaderBuffers, headers());
    setValue("TYP_DOK", Value(currentRecord<DocumentHeader>(headers()).key.kind));
    setValue("R_NUMER", Value(""));  // an update proposes no number to give back
    rememberHeaderEntry();            // the date before the update, for ZMIANAOB
  }
  return Value();
}

Value check(Args& a) {
  // A check that was not followed by a write may have left positions locked, so each check starts
  // by letting them go. The locks are taken last, after the right and the duplicate test, so a
  // refusal by those leaves nothing held.
  heldPositions().release();
  if (!actionAllowedOrRefused(isAddLetter(a[0].strOr("")) ? DocumentAction::AddHeader : DocumentAction::UpdateHeader)) return false;
  if (const std::optional<std::string> refusal = duplicateRefusal(false, !isAddLetter(a[0].strOr("")))) return refuse(*refusal);
  if (isAddLetter(a[0].strOr(""))) return true;
  const DocumentHeader before = currentRecord<DocumentHeader>(headers());
  // The date is the one header field copied into the positions here, so with an unchanged date no
  // position needs a lock.
  if (before.date == dateValue("R_DATAD")) return true;
  if (!lockPositions(before.key, heldPositions().records, true))
    return refuse(polish("Nie zaktualizowano daty w pozycjach dokumentu ") + trimmed(before.key.number) +
                  polish(";pozycja jest używana przez innego użytkownika"));
  return true;
}

// AKTU_POZ: the new date in every position held since the check.
void writePositionDates(xbase::Date date) {
  table::Table* positions = positionTable(SetSide::Browsed);
  HeldPositions& held = heldPositions();
  if (positions != nullptr && !held.records.empty()) {
    const int field = positions->layout().find("DATAD");
    for (std::uint32_t recno : held.records) {
      positions->goTo(recno);
      positions->setField(field, Value(date));
      positions->flush();
    }
    positions->commit();
  }
  // The locks go only after the commit, so that no other user can take a position whose new date
  // is still being written.
  held.release();
}

Value write(Args& a) {
  table::Table& table = headers();
  // Read before the buffers are stored: afterwards the record already holds the new date and the
  // comparison below would find no change.
  const DocumentHeader before = currentRecord<DocumentHeader>(table);
  const bool added = isAddLetter(a[0].strOr(""));
  storeBuffers(kHeaderBuffers, table);
  table.setField(table.layout().find("RODZDOK"), Value(textValue("TYP_DOK")));
  if (!added && before.date != dateValue("R_DATAD")) {
    TablePlace place(*positionTable(SetSide::Browsed));
    writePositionDates(dateValue("R_DATAD"));
  }
  // The counter moves only for an add among working documents whose number was overtyped: drawn
  // 120 and saved as 125, both go to moveCounter; saved as 120, nothing happens. Trimming keeps
  // padding from counting as a difference.
  if (!approvedSetShown() && added && trimmed(textValue("R_NUMER")) != trimmed(textValue("R_NRDOK")))
    moveCounter(counterOf(keyFromBuffers()), textValue("R_NUMER"), textValue("R_NRDOK"));
  const int user = table.layout().find("LASTUZ");
  // A negative field index means that the table has no such column, and the stamp is left out.
  if (user >= 0) table.setField(user, Value(userNumber()));
  const int changed = table.layout().find("DATZMIA");
  if (changed >= 0) table.setField(changed, Value(xbase::today()));
  setValue("R_NUMER", Value(""));  // written: nothing to give back
  // Record numbers start at 1, so a header added as record 57 makes headerJustAdded true.
  if (added) setValue("DN_NOWY", Value(static_cast<double>(table.recno())));
  rememberHeaderEntry();
  return Value();
}

// Works from the least binding step to the final one: right, question, position locks,
// reservations, and only then the deletion. A refusal on the way returns false with the positions
// unlocked. The header record is not deleted here; true only permits it.
Value allowDelete(Args&) {
  if (!actionAllowedOrRefused(DocumentAction::DeleteHeader)) return false;
  const DocumentHeader header = currentRecord<DocumentHeader>(headers());
  table::Table* positions = positionTable(SetSide::Browsed);
  const std::vector<StoredPosition> stored =
      positions ? documentPositions(*positions, header.key) : std::vector<StoredPosition>{};
  if (!stored.empty()) {
    if (switchOn("MEMDNKAS"))
      return refuse(polish("Dokument posiada pozycje. Skasuj najpierw pozycje specyfikacji"));
    if (catalogue::ask(polish("Dokument posiada pozycje. Czy skasować cały dokument? "), {"TAK", "NIE"}) != 1)
      return false;
    std::vector<std::uint32_t> locked;
    if (!lockPositions(header.key, locked, true))
      return refuse(polish("Brak dostępu do rekordu. Dokument nie skasowany"));
    std::vector<ReservationChange> released;
    // Each stored reservation is changed to none, and the changes are merged so that they are
    // applied in one call that succeeds or fails for the whole document.
    for (const StoredPosition& p : stored)
      for (const ReservationChange& c : reservationChanges(storedReservation(p.position), std::nullopt))
        released.push_back(c);
    if (!changeReservations(mergedChanges(released))) {
      for (std::uint32_t recno : locked) positions->unlockRecord(recno);
      return false;
    }
    for (std::uint32_t recno : locked) {
      positions->goTo(recno);
      // The record is blanked before it is marked deleted, so its old key and quantities do not
      // remain in the file.
      catalogue::blankRecord(*positions);
      positions->deleteRecord();
      positions->unlockRecord(recno);
    }
    positions->commit();
  }
  // Reached also by a header without positions, whose number is given back in the same way.
  giveNumberBack(counterOf(header.key), header.key.number);
  return true;
}

// The first argument is the list row; the third, when true, repaints the side panel too.
Value paintRow(Args& a) {
  if (console::currentConsole() == nullptr) return Value();
  const DocumentHeader header = currentRecord<DocumentHeader>(headers());
  putListRow(static_cast<int>(a[0].numOr(0)),
             [&](std::size_t width) { return headerRowText(header, allKindsShown(), width); });
  if (a[2].logicalOr(false)) paintHeaderPanel(header);
  return Value();
}

}  // namespace

// An empty sign counts as a blank. For a known kind counterSign decides which sign the counter is
// kept under; an unknown kind keeps its own.
CounterKey counterOf(const DocumentKey& key) {
  const std::optional<DocumentKind> kind = kindFromCode(key.kind);
  const char sign = key.sign.empty() ? ' ' : key.sign[0];
  return CounterKey{key.unit, key.warehouse, key.kind, kind ? counterSign(*kind, sign) : sign};
}

// Looks the key up in both sets under each sign that would collide. An MM with a blank sign or a
// minus is sought under both; a PC with a blank sign is sought under the blank among working
// documents and under minus and plus among approved ones.
std::optional<std::string> duplicateRefusal(bool position, bool updating) {
  DocumentKey key = keyFromBuffers();
  const std::optional<DocumentKind> kind = currentKind();
  const char sign = currentSign();
  std::vector<char> workingSigns, approvedSigns;
  if (kind == DocumentKind::MM && sign != '+') workingSigns = {' ', '-'};
  else if (kind == DocumentKind::PC) workingSigns = {' '};
  else workingSigns = {sign};
  approvedSigns = workingSigns;
  if (kind == DocumentKind::PC && sign == ' ') approvedSigns = {'-', '+'};
  const std::string tail = position ? positionNumber(static_cast<int>(numberValue("R_LP"))) : std::string();
  const auto keyWith = [&](char s) {
    key.sign = std::string(1, s);
    // A position is compared on the whole key plus its R_LP, a header only on the key up to the
    // number.
    return position ? key.text() + tail : keyUpToNumber(key);
  };
  const bool approved = approvedSetShown();
  // Working documents are searched first, so a number taken in both sets is reported as a working
  // one.
  for (const bool workingSet : {true, false}) {
    // With approved documents on screen the working set is the other side and the approved one the
    // browsed side; with working documents on screen it is the reverse.
    const SetSide side = workingSet != approved ? SetSide::Browsed : SetSide::Other;
    table::Table* table = position ? positionTable(side) : headerTable(side);
    // An updated record must not collide with itself. It can only be met on the browsed side; 0
    // excludes nothing.
    const std::uint32_t self = side == SetSide::Browsed && updating && table && !table->eof() ? table->recno() : 0;
    for (const char s : workingSet ? workingSigns : approvedSigns)
      if (keyExists(table, keyWith(s), self)) {
        if (position) return polish("Taka pozycja już jest");
        return polish("Taki dokument już jest ") + polish(workingSet ? "w dokumentach roboczych" : "w obrotach");
      }
  }
  return std::nullopt;
}

void registerHeaderHooks(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("NAGDN", [](Args&) {
    drawHeaderLabels(kindFromCode(textValue("WYB_DOK")), allKindsShown());
    return Value();
  }, Reach::Program);
  table.add("DS_DN", paintRow, Reach::Program);
  table.add("STR_DN", [](Args& a) {
    applyMenuState(headerMenuState(a[0].strOr("") == "M"));
    return Value();
  }, Reach::Program);
  table.add("US_DN", prepare, Reach::Program);
  // The add letter comes as the second argument here, while US_DN, SP_DN and RP_DN read it from
  // the first.
  table.add("GT_DN", [](Args& a) {
    if (headerJustAdded()) endFormAsEscaped();
    else runHeaderForm(isAddLetter(a[1].strOr("")));
    return Value();
  }, Reach::Program);
  table.add("SP_DN", check, Reach::Program);
  table.add("RP_DN", write, Reach::Program);
  table.add("KAS_DN", allowDelete, Reach::Program);
  // P as the argument tests a position, anything else a header; whether it is an update is read
  // from F.
  table.add("SPR_DUPL", [](Args& a) {
    const std::optional<std::string> refusal = duplicateRefusal(a[0].strOr("") == "P", textValue("F") == "A");
    return refusal ? Value(refuse(*refusal)) : Value(true);
  }, Reach::Program);
}

}  // namespace gm::documents
