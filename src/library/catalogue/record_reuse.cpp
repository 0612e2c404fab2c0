#include "library/catalogue/record_reuse.h"

#include <string>

#include "library/catalogue/lock_loop.h"
#include "platform/table/field_codec.h"
#include "platform/xbase/functions.h"

namespace gm::catalogue {
namespace {

using xbase::Args;
using xbase::Value;

table::WorkAreas& workAreas() { return xbase::context().extension<table::WorkAreas>(); }

Value blankOf(char type) {
  switch (type) {
    case 'N': case 'F': return Value(0);
    case 'L': return Value(false);
    case 'D': return Value(xbase::Date());
    default: return Value("");
  }
}

// The first deleted record from the top of the current order that could be
// locked, seen without filter and with deleted records shown; 0 when none.
std::uint32_t lockFirstDeleted(table::Table& table, bool keepOthers) {
  DeletedRecordsShown shown(workAreas());
  const std::string filter = table.filterText();
  table.setFilter("");
  std::uint32_t locked = 0;
  for (table.first(); !table.eof() && table.deleted(); table.skip()) {
    if (!keepOthers) table.unlockAll();
    if (!table.lockRecord(table.recno())) continue;
    if (table.deleted()) {
      locked = table.recno();
      break;
    }
    table.unlockRecord(table.recno());  // taken again meanwhile
  }
  table.setFilter(filter);
  return locked;
}

}  // namespace

void blankRecord(table::Table& table) {
  const table::RecordLayout& layout = table.layout();
  // Each field's blank bytes are made in one buffer (texts are spaces) and
  // stored as they are; a memo is emptied through its value. Fields that
  // hold their blank bytes already are left alone, but the first is always
  // stored: the record is written (and must be locked) all the same.
  std::string blank(static_cast<std::size_t>(layout.recordLength()), ' ');
  bool stored = false;
  for (int i = 0; i < layout.fieldCount(); ++i) {
    const table::FieldDef& field = layout.field(i);
    const std::size_t offset = static_cast<std::size_t>(layout.offset(i)), width = static_cast<std::size_t>(field.width);
    if (field.type == 'C' || (field.type != 'M' && table::encodeField(field, blankOf(field.type), blank.data() + offset))) {
      const std::string_view bytes = std::string_view(blank).substr(offset, width);
      if (stored && table.recordBytes().substr(offset, width) == bytes) continue;
      table.setStoredField(i, bytes);
      stored = true;
    } else {
      table.setField(i, blankOf(field.type));
    }
  }
}

bool removeCurrentRecord(bool ask, bool refuseDeleted, bool keepOthers) {
  if (!lockCurrentRecord(ask, refuseDeleted, keepOthers)) return false;
  table::Table& table = workAreas().requireCurrent();
  blankRecord(table);
  table.deleteRecord();
  return true;
}

bool reuseOrAppendRecord(bool ask, bool keepOthers) {
  table::Table& table = workAreas().requireCurrent();
  const std::uint32_t before = table.eof() ? 0 : table.recno();
  if (lockFirstDeleted(table, keepOthers) != 0) {
    table.recall();
    blankRecord(table);
    return true;
  }
  if (appendLockedRecord(ask, keepOthers)) return true;
  table.goTo(before);
  return false;
}

void registerRecordReuseFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("CZYSCREK", [](Args&) {
    blankRecord(workAreas().requireCurrent());
    return Value();
  }, Reach::Program);
  table.add("REMOVEREC", [](Args& a) {
    return Value(removeCurrentRecord(a[0].logicalOr(false), a[1].logicalOr(false), a[2].logicalOr(false)));
  }, Reach::Program);
  table.add("ADDRECALL", [](Args& a) {
    return Value(reuseOrAppendRecord(a[0].logicalOr(false), a[1].logicalOr(false)));
  }, Reach::Program);
}

}  // namespace gm::catalogue
