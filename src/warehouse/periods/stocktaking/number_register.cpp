#include "warehouse/periods/stocktaking/number_register.h"

#include "library/catalogue/record_reuse.h"

namespace gm::stocktaking {

std::optional<catalogue::Held<NumberEntry>> findNumberEntry(NumberRegister& list, const std::string& number) {
  table::Table& t = list.table();
  for (std::uint32_t recno = 1; recno <= t.recordCount(); ++recno) {
    NumberEntry entry = list.read(recno);
    if (!t.deleted() && entry.number == number) return catalogue::Held<NumberEntry>{recno, std::move(entry)};
  }
  return std::nullopt;
}

void addNumberEntry(NumberRegister& list, const NumberEntry& entry) {
  if (findNumberEntry(list, entry.number)) return;
  if (const auto appended = list.append(entry, false)) {
    list.table().commit();
    list.table().unlockRecord(*appended);
  }
}

void dropNumberEntry(NumberRegister& list, const std::string& number) {
  const auto found = findNumberEntry(list, number);
  if (!found || !list.lock(found->recno, false)) return;
  table::Table& t = list.table();
  t.goTo(found->recno);
  catalogue::blankRecord(t);
  t.deleteRecord();
  t.flush();
  t.unlockRecord(found->recno);
}

}  // namespace gm::stocktaking
