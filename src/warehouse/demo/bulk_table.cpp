#include "warehouse/demo/bulk_table.h"

#include <algorithm>

#include "library/catalogue/open_api.h"
#include "platform/table/table.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"

namespace gm::warehouse {

namespace {

// Exclusive, no messages, no orders opened (so none is kept up to date).
constexpr const char* kFillMode = "EXN";
// Exclusive, no messages, every index file built again, closed afterwards.
constexpr const char* kReindexMode = "EXIC";

}  // namespace

BulkTable::BulkTable(int number, std::initializer_list<const char*> fields, std::initializer_list<const char*> optional)
    : number_(number) {
  if (!catalogue::openTable(number, kFillMode)) return;
  table::Table* opened = xbase::context().extension<table::WorkAreas>().table(number);
  if (!opened) return;
  for (const char* name : fields) fieldIndexes_.push_back(opened->layout().find(name));
  if (std::ranges::find(fieldIndexes_, -1) != fieldIndexes_.end()) {
    catalogue::closeTable(number_);
    return;
  }
  for (const char* name : optional) fieldIndexes_.push_back(opened->layout().find(name));
  // A demo cut short is made again: its records go out in large blocks.
  opened->beginBlockWrites();
  table_ = opened;
}

BulkTable::~BulkTable() {
  if (table_) catalogue::closeTable(number_);
}

int BulkTable::width(int position) const {
  return table_->layout().field(fieldIndexes_[static_cast<std::size_t>(position)]).width;
}

void BulkTable::append(std::span<const xbase::Value> values) {
  table_->appendBlank();
  auto field = fieldIndexes_.begin();
  for (const xbase::Value& value : values) {
    if (*field >= 0) table_->setField(*field, value);
    ++field;
  }
  table_->flush();  // kept in the block, made durable once by finish()
}

bool BulkTable::finish() {
  if (!table_) return false;
  table_->commit();
  table_ = nullptr;
  catalogue::closeTable(number_);
  return catalogue::openTable(number_, kReindexMode);
}

}  // namespace gm::warehouse
