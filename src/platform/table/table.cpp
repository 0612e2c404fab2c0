#include "platform/table/table.h"

#include <cstring>
#include <exception>
#include <stdexcept>
#include <utility>

#include "platform/native/file_names.h"
#include "platform/table/field_codec.h"
#include "platform/table/table_error.h"
#include "platform/table/table_rewrite.h"
#include "platform/table/work_areas.h"

namespace gm::table {

using xbase::GenCode;

Table::Table(WorkAreas& areas, int area, const OpenOptions& options)
    : areas_(areas),
      area_(area),
      alias_(options.alias),
      locks_(dbf_, area),
      orders_([this](const xbase::Expression& e) { return evaluate(e); },
              [this]() -> std::string_view {
                ensureRead();
                return record_;
              },
              [this](Order& order, std::string_view record) {
                return keyOfRecord(order, recno_, std::string(record));
              }) {
  const auto access = options.readOnly ? native::File::Access::ReadOnly : native::File::Access::ReadWrite;
  const auto share = options.exclusive ? native::File::Share::Exclusive : native::File::Share::Shared;
  recoverTableFiles(options.path);
  dbf_.open(options.path, access, share);
  if (dbf_.layout().hasMemo() || dbf_.version() == kVersionWithMemo) {
    memo_.open(native::resolveCaseInsensitive(native::withExtension(options.path, ".DBT")), access, share);
  }
  blank_.assign(static_cast<std::size_t>(dbf_.layout().recordLength()), ' ');
  record_ = blank_;
  recno_ = dbf_.recordCount() + 1;
  locks_.setObserver(areas.lockObserver());
  if (options.exclusive) locks_.reportExclusiveUse(true);
}

Table::~Table() {
  try {
    close();
  } catch (...) {
    // Closing during unwinding or after a failed close: the error was
    // reported to the handler already, or will be by the failure in flight.
  }
}

void Table::close() {
  if (!dbf_.file().isOpen()) return;
  std::exception_ptr failure;
  const auto attempt = [&failure](auto&& action) {
    try {
      action();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  };
  attempt([this] { flush(); });
  attempt([this] { dbf_.endBlockWrites(); });
  attempt([this] { locks_.unlockAll(); });
  if (!dbf_.shared()) attempt([this] { locks_.reportExclusiveUse(false); });
  attempt([this] { orders_.closeAll(); });
  memo_.close();
  dbf_.close();
  if (failure) std::rethrow_exception(failure);
}

xbase::Value Table::evaluate(const xbase::Expression& expression) {
  AreaSelection selection(areas_, area_);
  return expression.eval();
}

xbase::Value Table::evaluateOnBlank(const xbase::Expression& expression) {
  record_.swap(blank_);
  struct SwapBack {
    Table& table;
    bool unread;
    ~SwapBack() {
      table.record_.swap(table.blank_);
      table.unread_ = unread;
    }
  } swapBack{*this, std::exchange(unread_, false)};
  return evaluate(expression);
}

// --- fields -------------------------------------------------------------

namespace {

void checkIndex(const RecordLayout& layout, int index, const std::string& path) {
  if (index < 0 || index >= layout.fieldCount()) {
    failWith(tableError(GenCode::Bound, "no field number " + std::to_string(index + 1), path));
  }
}

// The current record's key in each order (nullopt where the FOR condition
// leaves it out), into `keys`, whose texts keep their room for the next record.
void currentKeys(OrderSet& orders, KeyList& keys) {
  keys.resize(static_cast<std::size_t>(orders.count()));
  for (int number = 1; number <= orders.count(); ++number) {
    KeySlot& slot = keys[static_cast<std::size_t>(number - 1)];
    if (const std::optional<std::string_view> key = orders.currentKey(orders.at(number))) {
      slot.fill().assign(*key);
    } else {
      slot.reset();
    }
  }
}

}  // namespace

xbase::Value Table::field(int index) {
  checkIndex(layout(), index, path());
  ensureRead();
  const FieldDef& f = layout().field(index);
  const std::string_view bytes(record_.data() + layout().offset(index), static_cast<std::size_t>(f.width));
  if (f.type != 'M') return decodeField(f, bytes);
  const std::optional<std::uint32_t> block = decodeMemoBlock(bytes);
  if (!block) {
    failWith(tableError(GenCode::Corruption,
                        "damaged memo pointer in field " + f.name + " of record " + std::to_string(recno_), path()));
  }
  return xbase::Value::memo(memo_.read(*block));
}

std::string_view Table::recordBytes() const {
  ensureRead();
  return record_;
}

void Table::setField(int index, const xbase::Value& value) {
  if (!startFieldChange(index)) return;
  storeField(index, value, record_);
  dirty_ = true;
}

void Table::setStoredField(int index, std::string_view stored) {
  if (!startFieldChange(index)) return;
  const FieldDef& f = layout().field(index);
  if (f.type == 'M' || stored.size() != static_cast<std::size_t>(f.width))
    throw std::logic_error("stored bytes that do not fit field " + f.name);
  std::memcpy(record_.data() + layout().offset(index), stored.data(), stored.size());
  dirty_ = true;
}

bool Table::startFieldChange(int index) {
  checkIndex(layout(), index, path());
  if (eof_) return false;
  checkWritable();
  ensureRead();
  saveKeys();
  return true;
}

void Table::storeField(int index, const xbase::Value& value, std::string& record) {
  const FieldDef& f = layout().field(index);
  char* out = record.data() + layout().offset(index);
  bool stored = false;
  if (f.type == 'M' && value.isText()) {
    const std::optional<std::uint32_t> old = decodeMemoBlock(std::string_view(out, 10));
    encodeMemoBlock(memo_.write(value.str(), old.value_or(0)), out);
    stored = true;
  } else if (f.type != 'M') {
    stored = encodeField(f, value, out);
  }
  if (!stored) {
    xbase::Error e = tableError(GenCode::DataType, "data type error", path());
    e.operation = f.name;
    e.args = {value};
    failWith(std::move(e));
  }
}

bool Table::deleted() const {
  ensureRead();
  return record_[0] == '*';
}

void Table::ensureRead() const {
  if (!unread_) return;
  readCurrent();
  unread_ = false;
}

// Natural-order passes read ahead; ordered ones jump about the file. A
// record this table holds locked and has read or written since is not
// read again (record_locks.h).
void Table::readCurrent() const {
  if (const std::string* copy = locks_.heldCopy(recno_)) {
    record_ = *copy;
    return;
  }
  if (orders_.controlling() != 0) {
    dbf_.readRecords(recno_, 1, record_.data());
  } else {
    dbf_.readRecordAhead(recno_, record_.data());
  }
  locks_.keepCopy(recno_, record_.data());
}

void Table::setDeleted(bool deleted) {
  if (eof_) return;
  checkWritable();
  ensureRead();
  record_[0] = deleted ? '*' : ' ';
  dirty_ = true;
}

void Table::checkWritable() {
  if (readOnly()) failWith(tableError(GenCode::ReadOnly, "table opened read-only", path()));
  if (!locks_.holdsRecord(recno_)) {
    failWith(tableError(GenCode::Unlocked, "record " + std::to_string(recno_) + " is not locked", path()));
  }
}

// --- buffer -------------------------------------------------------------

void Table::saveKeys() {
  if (keysSaved_) return;
  orders_.keysBeforeChange(savedKeys_);
  savedRecord_.assign(record_);
  keysSaved_ = keysPartial_ = true;
}

// The writes of a change are ordered so that a record is never missing
// from an order, even when the process is killed between them: the new
// entries, then the record, then the removal of the old entries. A failed
// write (a full disk) takes the change back as a whole: the entries made
// are removed, an appended record is withdrawn, a changed one read again.
void Table::flush() {
  if (!dirty_) return;
  KeyList& after = afterKeys_;
  if (!keysSaved_) {
    after.clear();
  } else if (keysPartial_) {
    orders_.keysAfterChange(savedKeys_, savedRecord_, after);
  } else {
    currentKeys(orders_, after);
  }
  try {
    if (keysSaved_) orders_.addEntries(savedKeys_, after, recno_);
    try {
      dbf_.writeRecord(recno_, record_.data(), diskImage());
    } catch (...) {
      if (keysSaved_) removeQuietly(after, savedKeys_);
      throw;
    }
    locks_.keepCopy(recno_, record_.data());
  } catch (...) {
    abandonChange();
    throw;
  }
  dirty_ = appended_ = false;
  if (!keysSaved_) return;
  keysSaved_ = false;
  orderSynced_ = false;
  orders_.removeEntries(savedKeys_, after, recno_);
}

// What the file holds for the current record, when that is known: the
// blank record an append wrote, the copy a record lock keeps, or the
// bytes the change started from.
const char* Table::diskImage() const {
  if (appended_) return blank_.data();
  if (const std::string* copy = locks_.heldCopy(recno_)) return copy->data();
  return keysSaved_ && keysPartial_ ? savedRecord_.data() : nullptr;
}

void Table::removeQuietly(const KeyList& entries, const KeyList& others) {
  try {
    orders_.removeEntries(entries, others, recno_);
  } catch (const xbase::RuntimeError&) {
    // Left behind, an entry that does not match its record is passed over.
  }
}

void Table::abandonChange() {
  locks_.dropCopy(recno_);
  dirty_ = keysSaved_ = false;
  orderSynced_ = false;
  try {
    if (!appended_) {
      dbf_.readRecords(recno_, 1, record_.data());
      locks_.keepCopy(recno_, record_.data());
      return;
    }
    appended_ = false;
    // Another process appended after it: the record stays, deleted.
    if (!locks_.withdrawAppend(recno_)) {
      record_ = blank_;
      record_[0] = '*';
      dbf_.writeRecord(recno_, record_.data());
    }
    locks_.unlockRecord(recno_);
    toPhantom(false);
  } catch (const xbase::RuntimeError&) {
    // The failure that made the change go back is the one to report.
  }
}

void Table::beginBlockWrites() {
  requireExclusive("block writes");
  flush();
  dbf_.beginBlockWrites();
}

void Table::endBlockWrites() {
  flush();
  dbf_.endBlockWrites();
}

void Table::commit() {
  flush();
  dbf_.sync();
  if (memo_.isOpen()) memo_.sync();
}

std::uint32_t Table::recordCount() { return dbf_.refreshRecordCount(); }

// --- locks and append ---------------------------------------------------

void Table::reloadIfCurrent(std::uint32_t recno) {
  if (recno != recno_ || eof_ || dirty_) return;
  dbf_.readRecords(recno_, 1, record_.data());
  locks_.keepCopy(recno_, record_.data());
  unread_ = false;
}

bool Table::lockRecord(std::uint32_t recno) {
  if (!locks_.lockRecord(recno)) return false;
  reloadIfCurrent(recno);
  return true;
}

bool Table::lockFile() {
  if (!locks_.lockFile()) return false;
  reloadIfCurrent(recno_);
  return true;
}

void Table::unlockRecord(std::uint32_t recno) {
  if (recno == recno_) flush();
  locks_.unlockRecord(recno);
}

void Table::unlockAll() {
  flush();
  locks_.unlockAll();
}

bool Table::appendBlank() {
  checkAppendable();
  const std::uint32_t recno = locks_.append(blank_.data());
  if (recno == 0) return false;
  recno_ = recno;
  record_ = blank_;
  unread_ = false;
  eof_ = bof_ = found_ = false;
  orderSynced_ = false;
  // The new record gets its index entries when the buffer is written, with
  // the values given to it by then.
  dirty_ = appended_ = true;
  savedKeys_.assign(static_cast<std::size_t>(orders_.count()), KeySlot{});  // the slots keep their room
  keysSaved_ = true;
  keysPartial_ = false;
  afterLoad();
  return true;
}

void Table::checkAppendable() {
  if (readOnly()) failWith(tableError(GenCode::ReadOnly, "table opened read-only", path()));
  flush();
}

// The index entries are made under the append lock, once the number is
// known and before the record is written: until the header counts the
// record they point past the end and are passed over, and a later append
// of that number finds them made (or, with another key, passes over them).
bool Table::appendRecord(const FieldValues& values) {
  checkAppendable();
  return appendStoredRecord(composeRecord(values));
}

bool Table::appendStoredRecord(std::string_view composed, bool keepLocked) {
  checkAppendable();
  if (composed.size() != blank_.size())
    failWith(tableError(GenCode::DataWidth, "record of " + std::to_string(composed.size()) + " bytes", path()));
  const KeyList none(static_cast<std::size_t>(orders_.count()));
  KeyList made;
  try {
    const std::uint32_t recno = locks_.append(
        composed.data(),
        [&](std::uint32_t number) {
          becomeAppended(number, std::string(composed));
          const KeyList keys = orders_.keys();
          orders_.addEntries(none, keys, number);
          made = keys;
        },
        keepLocked);
    if (recno == 0) return false;
  } catch (...) {
    if (!made.empty()) removeQuietly(made, none);
    toPhantom(false);
    throw;
  }
  afterLoad();
  return true;
}

std::string Table::composeRecord(const FieldValues& values) {
  std::string composed = blank_;
  for (const auto& [index, value] : values) {
    checkIndex(layout(), index, path());
    storeField(index, value, composed);
  }
  return composed;
}

void Table::becomeAppended(std::uint32_t recno, std::string record) {
  record_ = std::move(record);
  recno_ = recno;
  unread_ = eof_ = bof_ = found_ = orderSynced_ = false;
}

// The entries are made first, pointing past the counted records until the
// count is written, as appendRecord makes them.
void Table::appendRecords(const std::vector<FieldValues>& records) {
  requireExclusive("append in bulk");
  checkAppendable();
  std::string composed;
  composed.reserve(records.size() * static_cast<std::size_t>(layout().recordLength()));
  for (const FieldValues& values : records) composed += composeRecord(values);
  appendStoredRecords(composed);
}

void Table::appendStoredRecords(std::string_view composed) {
  requireExclusive("append in bulk");
  checkAppendable();
  const auto length = static_cast<std::size_t>(layout().recordLength());
  const std::size_t count = composed.size() / length;
  if (count == 0) return;
  const std::uint32_t first = dbf_.recordCount() + 1;
  const KeyList none(static_cast<std::size_t>(orders_.count()));
  std::vector<KeyList> made;
  try {
    for (std::size_t i = 0; orders_.count() > 0 && i < count; ++i) {
      becomeAppended(first + static_cast<std::uint32_t>(i), std::string(composed.substr(i * length, length)));
      made.push_back(orders_.keys());
      orders_.addEntries(none, made.back(), recno_);
    }
    dbf_.appendRecords(composed.data(), static_cast<std::uint32_t>(count));
  } catch (...) {
    for (std::size_t i = 0; i < made.size(); ++i) {
      recno_ = first + static_cast<std::uint32_t>(i);
      removeQuietly(made[i], none);
    }
    toPhantom(false);
    throw;
  }
  becomeAppended(first + static_cast<std::uint32_t>(count - 1), std::string(composed.substr(composed.size() - length)));
  afterLoad();
}

}  // namespace gm::table
