/*
 * Keeps the list of stocktaking or repricing numbers in a small table that is searched record by
 * record. Adding and dropping both go through findNumberEntry, so a number already present is not
 * added again and a missing one is not dropped. The functions move the table's current record and
 * do not put it back.
 */
#include "warehouse/periods/stocktaking/number_register.h"

#include "library/catalogue/record_reuse.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"

namespace gm::stocktaking {

std::optional<catalogue::Held<NumberEntry>> findNumberEntry(NumberRegister& list, const std::string& number) {
  table::Table& t = list.table();
  for (std::uint32_t recno = 1; recno <= t.recordCount(); ++recno) {
    NumberEntry entry = list.read(recno);
    // The deletion mark belongs to the current record, so it is asked for after the read. Numbers
    // are compared with their padding: "1" does not match "    1".
    if (!t.deleted() && entry.number == number) return catalogue::Held<NumberEntry>{recno, std::move(entry)};
  }
  return std::nullopt;
}

void addNumberEntry(NumberRegister& list, const NumberEntry& entry) {
  if (findNumberEntry(list, entry.number)) return;
  // When the append fails the list stays as it was, with no message. The new record is committed
  // before its lock is released.
  if (const auto appended = list.append(entry, false)) {
    list.table().commit();
    list.table().unlockRecord(*appended);
  }
}

void dropNumberEntry(NumberRegister& list, const std::string& number) {
  const auto found = findNumberEntry(list, number);
  // If the record cannot be locked, the entry stays in the list.
  if (!found || !list.lock(found->recno, false)) return;
  table::Table& t = list.table();
  t.goTo(found->recno);
  // The contents are blanked before the record is marked deleted, and both are flushed while the
  // lock is still held.
  catalogue::blankRecord(t);
  t.deleteRecord();
  t.flush();
  t.unlockRecord(found->recno);
}

std::optional<NumberEntry> chosenNumber(console::Console& console, NumberRegister& list, const std::string& title) {
  std::vector<NumberEntry> entries;
  for (std::uint32_t recno = 1; recno <= list.table().recordCount(); ++recno) {
    NumberEntry entry = list.read(recno);
    if (!catalogue::trimmed(entry.number).empty() && !list.table().deleted()) entries.push_back(std::move(entry));
  }
  if (entries.empty()) return std::nullopt;
  std::vector<screen::DialogItem> items;
  for (const NumberEntry& e : entries)
    items.push_back({e.number + " " + e.description, true, static_cast<int>(items.size()) + 1});
  const int chosen = screen::listDialog(console, title, items, 1, {});
  if (chosen <= 0) return std::nullopt;
  // Dialog items are numbered from 1 in the order of `entries`, so choice 3 is entries[2].
  return entries[static_cast<std::size_t>(chosen - 1)];
}

}  // namespace gm::stocktaking
