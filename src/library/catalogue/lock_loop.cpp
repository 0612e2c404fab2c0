/*
 * Takes locks that other workstations may be holding, by trying again until one succeeds or the
 * wait is used up. The lock and append functions read the current table and the budget, then hand
 * retryWithCountdown a small function that makes one try. While it waits, a LockWaitScope makes
 * the lock registry keep its conflict message, which then becomes the text of the final question.
 * quickTries is the silent, short form of the same idea.
 */
#include "library/catalogue/lock_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/lock_registry.h"
#include "library/catalogue/status_line.h"
#include "library/catalogue/text_utilities.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"

namespace gm::catalogue {
namespace {

using xbase::Args;
using xbase::Value;

constexpr double kStep = 0.5;
constexpr double kDefaultBudget = 5;
// The tone between tries: 200 Hz for 5.1 clock ticks of 1/18.2 s. A
// terminal cannot sound it, so its length remains as the pause.
constexpr double kToneSeconds = 5.1 / 18.2;
// Quick tries: a short wait is waited out with pauses from 100 µs doubling
// to 5 ms, about 100 ms in all.
constexpr int kQuickTries = 24;
// The pauses run 100, 200, 400, 800, 1600 and 3200 µs, then 18 times 5000 µs: 96.3 ms over the 24
// tries.
constexpr std::chrono::microseconds kFirstQuickPause{100}, kLongestQuickPause{5000};

// A budget of zero or less leaves a single try, with no countdown and no question.
double budgetOf(const char* variable) {
  const Value* budget = xbase::context().memvars.find(variable);
  return budget && budget->isNumber() ? budget->num() : kDefaultBudget;
}

void soundTone() {
  std::this_thread::sleep_for(std::chrono::duration<double>(kToneSeconds));
}

std::string countdown(std::string_view waiting, double budget) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", budget);
  return std::string(waiting) + " (" + seconds + " s., ESC-rezygnacja)";
}

table::Table& currentTable() { return xbase::context().extension<table::WorkAreas>().requireCurrent(); }

}  // namespace

bool quickTries(const std::function<bool()>& attempt) {
  LockWaitScope waiting;
  std::chrono::microseconds pause = kFirstQuickPause;
  for (int i = 0; i < kQuickTries; ++i) {
    if (attempt()) return true;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, kLongestQuickPause);
  }
  return false;
}

// The budget counts steps rather than real time. With 5 and no question there are 10 countdown
// passes, from 5.0 down to 0.5, and 11 tries in all, but the pauses add up to about 2.8 s.
bool retryWithCountdown(double budget, const WaitTexts& texts, bool ask, const std::function<bool()>& attempt) {
  LockWaitScope waiting;
  LockRegistry& registry = lockRegistry();
  registry.clearConflictMessage();
  if (attempt()) return true;  // the usual case: nothing to show or save
  BottomRowGuard bottomRow;
  double left = budget;
  bool first = true;
  while (true) {
    // The first pass skips the try because one has just failed above; later passes try again after
    // the pause.
    if (!first && attempt()) return true;
    first = false;
    if (left <= 0 || escapeTyped()) return false;
    const std::string conflict = registry.conflictMessage();
    showStatus(countdown(texts.waiting, left));
    soundTone();
    left -= kStep;
    if (left <= 0 && ask) {
      showStatus("");
      const std::string question = polish("UWAGA!;") + (conflict.empty() ? std::string(texts.final) : conflict);
      // With another answer the budget stays spent, yet the loop still goes round once more, so a
      // last try is made before giving up.
      if (catalogue::ask(question, {polish("Ponowić dostęp"), polish("Rezygnacja")}) == 1) left = budget;
    }
  }
}

bool lockCurrentRecord(bool ask, bool refuseDeleted, bool keepOthers) {
  table::Table& table = currentTable();
  // This test comes before unlockAll, so refusing a deleted record leaves the table's other locks
  // as they were.
  if (refuseDeleted && table.deleted()) {
    if (ask) catalogue::ask(polish("UWAGA !;Rekord skasowany."), {});
    return false;
  }
  if (!keepOthers) table.unlockAll();
  // The texts are converted once: records are locked many times a second.
  static const std::string kWaiting = polish("Proszę czekać na dostęp do rekordu z ");
  static const std::string kFinal = polish("Rekord chwilowo niedostępny");
  const std::string waiting = kWaiting + table.alias();
  // The record number is taken once, so each try is for the same record. WaitTexts only views its
  // texts, so the strings must live until the loop returns.
  const std::uint32_t recno = table.recno();
  return retryWithCountdown(budgetOf("PRNTR"), {waiting, kFinal}, ask, [&] { return table.lockRecord(recno); });
}

bool lockCurrentTable(bool ask) {
  table::Table& table = currentTable();
  const std::string waiting = polish("Proszę czekać na dostęp do zbioru");
  const std::string final = polish("Zbiór chwilowo niedostępny");
  return retryWithCountdown(budgetOf("PRNTF"), {waiting, final}, ask, [&] { return table.lockFile(); });
}

bool appendLockedRecord(bool ask, bool keepOthers, std::string_view stored) {
  table::Table& table = currentTable();
  // The position is noted before the tries, since a successful append moves the table to the new
  // record. At the end of the table 0 is noted instead of a record number, and goTo receives it on
  // failure.
  const std::uint32_t before = table.eof() ? 0 : table.recno();
  if (!keepOthers) table.unlockAll();
  static const std::string kWaiting = polish("Proszę czekać na dostęp do rekordu");
  static const std::string kFinal = polish("Zapisanie danych chwilowo niemożliwe");
  if (retryWithCountdown(budgetOf("PRNTR"), {kWaiting, kFinal}, ask, [&] {
        return stored.empty() ? table.appendBlank() : table.appendStoredRecord(stored, true);
      }))
    return true;
  table.goTo(before);
  return false;
}

void registerLockLoopFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  // Arguments that are not logical count as false: a plain LOCKREC() asks nothing, accepts a
  // deleted record and releases the table's other locks first.
  table.add("LOCKREC", [](Args& a) {
    return Value(lockCurrentRecord(a[0].logicalOr(false), a[1].logicalOr(false), a[2].logicalOr(false)));
  }, Reach::Program);
  table.add("LOCKFILE", [](Args& a) { return Value(lockCurrentTable(a[0].logicalOr(false))); }, Reach::Program);
  // No stored record is passed here, so ADDREC appends a blank one.
  table.add("ADDREC", [](Args& a) {
    return Value(appendLockedRecord(a[0].logicalOr(false), a[1].logicalOr(false)));
  }, Reach::Program);
}

}  // namespace gm::catalogue
