#include "warehouse/cards/related_records.h"

#include "library/catalogue/lock_loop.h"
#include "library/catalogue/record_reuse.h"
#include "library/catalogue/text_utilities.h"
#include "platform/table/work_areas.h"

namespace gm::cards {
namespace {

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

}  // namespace

RelatedRecords::RelatedRecords(int tableNumber) : use_(tableNumber, "") {}

RelatedRecords::~RelatedRecords() { release(); }

std::string RelatedRecords::padded(std::string_view field, std::string_view text) const {
  const int index = use_->layout().find(field);
  return index < 0 ? std::string(text) : catalogue::padded(text, use_->layout().field(index).width);
}

std::vector<std::uint32_t> RelatedRecords::find(int order, const std::string& prefix) const {
  std::vector<std::uint32_t> found;
  table::Table& t = *use_;
  t.setOrder(order);
  t.seek(xbase::Value(prefix), true, false);
  for (; t.valid() && t.keyValue().strOr("").starts_with(prefix); t.next()) found.push_back(t.recno());
  return found;
}

bool RelatedRecords::lock(const std::vector<std::uint32_t>& recnos) {
  table::Table& t = *use_;
  const table::AreaSelection in(areas(), t.area());
  std::vector<std::uint32_t> taken;
  for (const std::uint32_t recno : recnos) {
    t.goTo(recno);
    if (!catalogue::lockCurrentRecord(false, false, true)) {
      for (const std::uint32_t held : taken) t.unlockRecord(held);
      return false;
    }
    taken.push_back(recno);
  }
  locked_.insert(locked_.end(), taken.begin(), taken.end());
  return true;
}

void RelatedRecords::erase(const std::vector<std::uint32_t>& recnos) {
  table::Table& t = *use_;
  for (const std::uint32_t recno : recnos) {
    t.goTo(recno);
    catalogue::blankRecord(t);
    t.deleteRecord();
  }
  t.flush();
}

void RelatedRecords::assign(const std::vector<std::uint32_t>& recnos, std::string_view field, std::string_view text) {
  table::Table& t = *use_;
  const int index = t.layout().find(field);
  if (index < 0) return;
  const std::string value = catalogue::padded(text, t.layout().field(index).width);
  for (const std::uint32_t recno : recnos) {
    t.goTo(recno);
    t.setField(index, xbase::Value(value));
  }
  t.flush();
}

void RelatedRecords::release() {
  if (!use_ || locked_.empty()) return;
  table::Table& t = *use_;
  for (const std::uint32_t recno : locked_) t.unlockRecord(recno);
  locked_.clear();
  t.commit();
}

RelatedTables::~RelatedTables() {
  while (!tables_.empty()) tables_.pop_back();
}

RelatedRecords* RelatedTables::get(int tableNumber) {
  for (auto& [number, records] : tables_)
    if (number == tableNumber) return records.get();
  auto records = std::make_unique<RelatedRecords>(tableNumber);
  if (!records->valid()) return nullptr;
  tables_.emplace_back(tableNumber, std::move(records));
  return tables_.back().second.get();
}

}  // namespace gm::cards
