/*
 * Issues document numbers from the counters table and corrects the counters afterwards. A draw
 * finds or makes the counter under a lock on the whole table, steps it, writes it, and repeats
 * until no header uses the number. Giving a number back and moving a counter lock just the one
 * record and change it only if it still holds a fitting number. The registered functions offer
 * this to programs; several of them build the counter key from session values, so those must
 * already describe the document in hand.
 */
#include "warehouse/documents/numbering.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/record_reuse.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/number_text.h"
#include "warehouse/documents/numbering_prompts.h"

namespace gm::documents {
namespace {

using catalogue::padded;
using catalogue::polish;
using xbase::Value;

constexpr int kCounterOrder = 1;
constexpr int kHeaderKeyOrder = 1;
// Part of the seek key as well as of the record: a counter written without it would not be found
// again.
constexpr std::string_view kCounterFlag = "N";

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

// A variable that is missing or does not hold text reads as empty.
std::string textOf(std::string_view name) {
  const Value* v = xbase::context().memvars.find(name);
  return v && v->isText() ? v->str() : std::string();
}

void message(const std::string& text) { catalogue::ask(text, {}); }

std::string noNumber() { return std::string(kNoNumber); }

// The first number of a kind: this year's, or for stocktaking differences
// the year of the warehouse month.
std::string firstNumberOf(std::string_view kind) {
  // For an IW the first two characters of MKCMC are the year, so a value starting with "24" gives
  // "24/0000001". If they are not both digits, today's year is used as for the other kinds.
  const std::string month = textOf("MKCMC");
  if (kind == kindCode(DocumentKind::IW) && month.size() >= 2 && month[0] >= '0' && month[0] <= '9' &&
      month[1] >= '0' && month[1] <= '9')
    return firstNumber((month[0] - '0') * 10 + (month[1] - '0'));
  return firstNumber(xbase::today().year());
}

// The whole table held while the object lives. A draw holds the table for
// a moment only, so a short wait is waited out quietly with a few quick
// tries before the lock loop shows its countdown.
class TableLock {
 public:
  // The lock may fail to come, so whoever creates the object must ask held() before touching the
  // table.
  explicit TableLock(table::Table& table) : table_(table) { take(); }
  ~TableLock() { release(); }
  TableLock(const TableLock&) = delete;
  TableLock& operator=(const TableLock&) = delete;

  bool take() {
    held_ = quickTries() || lockLoop();
    return held_;
  }
  void release() {
    // The flag makes a second release harmless: drawNumber lets go early, and the destructor then
    // has nothing left to do.
    if (held_) table_.unlockAll();
    held_ = false;
  }
  bool held() const { return held_; }

 private:
  // The pauses double from 100 microseconds up to the cap of 5 milliseconds. All 24 together come
  // to about a tenth of a second before the user sees anything.
  static constexpr int kQuickTries = 24;
  static constexpr std::chrono::microseconds kFirstPause{100}, kLongestPause{5000};

  bool quickTries() {
    std::chrono::microseconds pause = kFirstPause;
    for (int i = 0; i < kQuickTries; ++i) {
      if (table_.lockFile()) return true;
      std::this_thread::sleep_for(pause);
      pause = std::min(pause * 2, kLongestPause);
    }
    return false;
  }
  bool lockLoop() {
    // The lock loop works on the current area, so the counters table has to be selected for the
    // call.
    table::AreaSelection in(areas(), table_.area());
    return catalogue::lockCurrentTable(true);
  }

  table::Table& table_;
  bool held_ = false;
};

// The number chosen in the overflow dialog: the proposal, a typed number,
// or the number itself when the user gave up.
std::string askOnOverflow(std::string_view number, const std::optional<std::string>& proposal) {
  std::string text = polish("UWAGA! Przepełnienie numeracji: ") + std::string(number);
  std::vector<std::string> buttons{polish("Rezygnacja"), polish("Modyfikacja")};
  if (proposal) {
    text += polish(";Proponuję nowy numer: ") + *proposal;
    buttons.push_back(polish("Akceptacja"));
  } else {
    text += polish(";Zaproponuj nowy numer");
  }
  // Answers count from 1 in button order. The third button exists only when there is a proposal.
  const int choice = catalogue::ask(text, buttons);
  if (choice == 3 && proposal) return *proposal;
  // The prompt starts from the proposal, or from the old number if there is none. An abandoned
  // prompt falls through to the old number, which drawNumber takes as giving up.
  if (choice == 2)
    if (const auto typed = numberingPrompts().startingNumber(proposal.value_or(std::string(number)))) return *typed;
  return std::string(number);
}

// A counter record made for the key: a deleted record reused, else a new one.
std::optional<std::uint32_t> makeCounter(table::Table& table, catalogue::TableRecords<NumberCounter>& counters,
                                         const CounterKey& key) {
  table::AreaSelection in(areas(), table.area());
  table.setOrder(kCounterOrder);
  // The caller must hold the table lock here; otherwise two workstations could both miss the
  // counter and each make one.
  if (!catalogue::reuseOrAppendRecord(true, true)) return std::nullopt;
  const std::uint32_t recno = table.recno();
  // The number is left empty; drawNumber fills it in before it lets the table go.
  counters.write(recno,
                 {key.unit, key.warehouse, key.kind, std::string(1, key.sign), std::string(kCounterFlag), {}});
  return recno;
}

std::string structureText(std::string_view candidate) {
  return polish("Zła struktura numeru: ") + std::string(candidate) +
         polish(" -Automatyczna numeracja niemożliwa;Dopisz w Rejestracji dokumentów magazynowych; dokument o "
                "numerze zawierającym część numeryczną");
}

// Whether a header of the set has the key (kind, sign and number after the
// unit and warehouse); the table's record and order are given back.
bool headerExists(DocumentSet set, const std::string& key) {
  catalogue::TableUse headers(tablesOf(set).headers, "");
  if (!headers) return false;
  // Order and position are noted before the seek moves them. At the end of the file there is no
  // current record, so 0 stands in for it.
  const int order = headers->order();
  const std::uint32_t recno = headers->eof() ? 0 : headers->recno();
  headers->setOrder(kHeaderKeyOrder);
  const bool found = headers->seek(Value(key), false, false);
  headers->setOrder(order);
  headers->goTo(recno);
  return found;
}

// Any value other than "O" counts as the working set.
DocumentSet editedSet() { return textOf("RODZ_DOK") == "O" ? DocumentSet::Approved : DocumentSet::Working; }

// The counter of the key's record, whose lock the caller takes.
std::optional<catalogue::Held<NumberCounter>> findCounter(catalogue::TableRecords<NumberCounter>& counters,
                                                    const CounterKey& key) {
  return counters.seek(kCounterOrder, key.text() + std::string(kCounterFlag));
}

}  // namespace

std::string NumberCounter::key() const { return kindKey(unit, warehouse, kind, sign) + padded(flag, 1); }

std::string CounterKey::text() const { return kindKey(unit, warehouse, kind, std::string_view(&sign, 1)); }

CounterKey CounterKey::fromText(std::string_view text) {
  // Padding guarantees that the seventh character exists: "M01 PZ" gets a blank sign, "M01 MM-"
  // gets '-'.
  const std::string key = padded(text, kUnitWidth + kWarehouseWidth + kKindWidth + kSignWidth);
  return {key.substr(0, 1), key.substr(1, 3), key.substr(4, 2), key[6]};
}

CounterKey sessionCounterKey() {
  CounterKey key{textOf("R_WYR"), textOf("R_MAGAZYN"), textOf("TYP_DOK"), ' '};
  const std::string sign = textOf("R_PRZYROZ");
  const char documentSign = sign.empty() ? ' ' : sign[0];
  const std::optional<DocumentKind> kind = kindFromCode(key.kind);
  // A known kind maps the document's sign to the sign its counters are kept under; for an unknown
  // kind the document's sign is used as it is.
  key.sign = kind ? counterSign(*kind, documentSign) : documentSign;
  xbase::MemvarStore& memvars = xbase::context().memvars;
  // Programs read these two variables after the call. UST_KLNR is called for this effect alone,
  // and each function that uses the session key sets them too.
  memvars.assign("R_SEEK", Value(key.text()));
  memvars.assign("PRZYR", Value(std::string(1, key.sign)));
  return key;
}

std::string nextNumber(std::string_view number, int step) {
  const NumberStep stepped = stepNumber(number, step);
  // A number that could not be stepped comes back as given, so callers must compare to notice it.
  if (stepped.kind != NumberStep::Kind::Overflow) return stepped.number;
  return askOnOverflow(number, stepped.proposal);
}

std::string drawNumber(const CounterKey& counter) {
  // Declared first so that it is destroyed last: the lock goes, then the table use ends, and only
  // then is the caller's area restored.
  table::SavedAreaState saved(areas());
  catalogue::TableUse use(kCountersTable, "");
  if (!use) return noNumber();
  catalogue::TableRecords<NumberCounter> counters(*use);
  TableLock lock(*use);
  if (!lock.held()) return noNumber();
  const DocumentSet edited = editedSet();
  const std::string key = counter.text() + std::string(kCounterFlag);
  // Each pass moves the counter by one number. If it holds 24/0000007 and a header already uses
  // 24/0000008, the first pass writes 8, finds it taken and goes round; the second reads 8, writes
  // 9 and returns it.
  for (;;) {
    std::optional<catalogue::Held<NumberCounter>> found = findCounter(counters, counter);
    std::string current, candidate;
    std::uint32_t recno = 0;
    if (!found) {
      const std::optional<std::uint32_t> made = makeCounter(*use, counters, counter);
      if (!made) return noNumber();
      recno = *made;
      candidate = firstNumberOf(counter.kind);
    } else {
      // The index led to a record whose fields do not match the key, so index and data disagree.
      // Stepping it would move some other counter.
      if (found->record.key() != key) {
        message(polish("Błąd w numeracji. Przeindeksuj zbiory!"));
        return noNumber();
      }
      recno = found->recno;
      current = found->record.number;
      const NumberStep step = stepNumber(current, 1);
      candidate = step.number;
      if (step.kind == NumberStep::Kind::Overflow) {
        // Nobody waits on this user's answer: the table is let go meanwhile.
        lock.release();
        candidate = askOnOverflow(catalogue::rightTrimmed(current), step.proposal);
        if (!lock.take()) return noNumber();
        const auto again = findCounter(counters, counter);
        // The answer was given for the old number. If the counter has moved or gone since, the
        // answer is dropped and the draw starts again, with the lock held.
        if (!again || again->record.number != current) continue;
      }
      // An unchanged number means that it has no digits to step or that the user gave up on the
      // overflow. Going on would issue the last number again. Both sides are padded so that
      // trailing blanks make no difference.
      if (paddedNumber(candidate) == paddedNumber(current)) {
        message(structureText(catalogue::rightTrimmed(candidate)));
        return noNumber();
      }
    }
    // Read back first so that the key fields and the flag are written again as they stand.
    NumberCounter record = counters.read(recno);
    record.number = candidate;
    // Written before the test for use, because the next pass steps from what the record holds.
    counters.write(recno, record);
    if (!numberFree(counter, candidate, edited)) continue;
    lock.release();
    use->commit();
    return paddedNumber(candidate);
  }
}

bool numberFree(const CounterKey& counter, std::string_view number, DocumentSet edited) {
  const DocumentSet first = edited == DocumentSet::Working ? DocumentSet::Working : DocumentSet::Approved;
  const DocumentSet second = otherSet(first);
  const std::string tail = paddedNumber(number);
  // Builds the header key as unit, warehouse, kind, sign and padded number; the sign is the part
  // that varies below.
  auto used = [&](DocumentSet set, char sign) {
    return headerExists(set, kindKey(counter.unit, counter.warehouse, counter.kind, std::string_view(&sign, 1)) + tail);
  };
  const bool transfer = counter.kind == kindCode(DocumentKind::MM);
  const bool repricing = counter.kind == kindCode(DocumentKind::PC);
  // An IW is looked for only in the set that is not being edited.
  if (counter.kind == kindCode(DocumentKind::IW)) return !used(second, counter.sign);
  char last = counter.sign;
  // A transfer whose sign is not '+' may stand in the edited set under a blank or under '-', so
  // both are tried there; the other set is searched under '-' only.
  if (transfer && counter.sign != '+') {
    if (used(first, ' ')) return false;
    last = '-';
  } else if (repricing) {
    last = ' ';
  }
  if (used(first, last)) return false;
  // Repricing headers are looked for under a blank in the edited set. For a counter with a blank
  // sign the other set is searched under both '-' and '+' instead.
  if (repricing && counter.sign == ' ') return !used(second, '-') && !used(second, '+');
  return !used(second, last);
}

void giveNumberBack(const CounterKey& counter, std::string_view number) {
  table::SavedAreaState saved(areas());
  catalogue::TableUse use(kCountersTable, "");
  if (!use) return;
  catalogue::TableRecords<NumberCounter> counters(*use);
  const auto found = findCounter(counters, counter);
  // A first look without a lock: if the counter has moved on, the number stays unused and nobody
  // is made to wait.
  if (!found || found->record.number != paddedNumber(number)) return;
  // Another user may have drawn a number since the test: it is made again
  // under the lock, which reads the record afresh.
  std::optional<NumberCounter> locked = counters.lock(found->recno);
  if (!locked) return;
  if (locked->number == paddedNumber(number)) {
    const NumberStep back = stepNumber(number, -1);
    // A run of nines or of zeros cannot step down; the counter then keeps the number.
    if (back.kind == NumberStep::Kind::Stepped) {
      locked->number = back.number;
      counters.write(found->recno, *locked);
      use->commit();
    }
  }
  use->unlockRecord(found->recno);
}

void moveCounter(const CounterKey& counter, std::string_view proposed, std::string_view typed) {
  if (catalogue::trimmed(proposed).empty() || catalogue::trimmed(typed).empty()) return;
  table::SavedAreaState saved(areas());
  catalogue::TableUse use(kCountersTable, "");
  if (!use) return;
  catalogue::TableRecords<NumberCounter> counters(*use);
  const std::string limit = paddedNumber(proposed);
  // Compares as text over the full width, not by value. With 24/0000008 proposed, a counter at 8
  // or below moves to the typed number, while one already at 24/0000009 stays.
  auto notPast = [&](const NumberCounter& c) { return codepage::compare(c.number, limit) <= 0; };
  const auto found = findCounter(counters, counter);
  if (!found) {
    const auto made = counters.append({counter.unit, counter.warehouse, counter.kind, std::string(1, counter.sign),
                                       std::string(kCounterFlag), std::string(typed)});
    if (!made) return;
    use->commit();
    // The new record comes back locked and is let go only after its data has been committed.
    use->unlockRecord(*made);
    return;
  }
  if (!notPast(found->record)) return;
  std::optional<NumberCounter> locked = counters.lock(found->recno);
  if (!locked) return;
  if (notPast(*locked)) {
    locked->number = std::string(typed);
    counters.write(found->recno, *locked);
    use->commit();
  }
  use->unlockRecord(found->recno);
}

void registerNumberingFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  // A text argument is taken as a complete key; anything else means the counter of the session's
  // document.
  auto keyOf = [](const Value& given) {
    return given.isText() ? CounterKey::fromText(given.str()) : sessionCounterKey();
  };
  table.add("UST_KLNR", [](Args&) {
    sessionCounterKey();
    return Value();
  }, Reach::Program);
  table.add("NOWY_NR", [keyOf](Args& a) { return Value(drawNumber(keyOf(a[0]))); }, Reach::Program);
  table.add("NAST_NUM", [](Args& a) {
    // Without a numeric second argument the number moves up by one.
    return Value(nextNumber(a[0].strOr(""), static_cast<int>(a[1].numOr(1))));
  }, Reach::Program);
  table.add("SPR_NUM", [](Args& a) {
    return Value(numberFree(sessionCounterKey(), a[0].strOr(""), editedSet()));
  }, Reach::Program);
  table.add("ZWR_NR", [](Args& a) {
    giveNumberBack(sessionCounterKey(), a[0].strOr(""));
    return Value();
  }, Reach::Program);
  table.add("ZMIEN_NR", [](Args& a) {
    moveCounter(sessionCounterKey(), a[0].strOr(""), a[1].strOr(""));
    return Value();
  }, Reach::Program);
  table.add("F_NRDOK1", [](Args& a) {
    const std::optional<std::string> refusal = numberRefusal(a[0].strOr(""));
    if (refusal) message(*refusal);
    // True accepts the field; a refusal has already been shown by then.
    return Value(!refusal);
  }, Reach::Program);
}

}  // namespace gm::documents
