// The orders of a Table: opening index files, choosing the controlling
// order, building new index files from one scan, and rebuilding them.
#include <cstring>
#include <future>
#include <optional>

#include "platform/table/dbf_copy.h"
#include "platform/table/ntx_build.h"
#include "platform/table/ntx_key.h"
#include "platform/table/table.h"
#include "platform/table/table_error.h"
#include "platform/table/table_paths.h"
#include "platform/table/table_rewrite.h"
#include "platform/xbase/operators.h"

namespace gm::table {

using xbase::GenCode;

namespace {

Order& existingOrder(OrderSet& orders, int number, const std::string& path) {
  if (number < 1 || number > orders.count()) {
    failWith(tableError(GenCode::NoOrder, "no order number " + std::to_string(number), path));
  }
  return orders.at(number);
}

// The first `count` records' bytes in turn, read in chunks small enough to
// come from the heap again and again.
template <typename Visit>  // void(std::uint32_t recno, const char* record)
void readInChunks(const DbfFile& dbf, std::size_t length, std::uint32_t count, Visit visit) {
  const std::uint32_t perChunk = static_cast<std::uint32_t>(std::max<std::size_t>(1, (64u << 10) / length));
  std::string chunk(perChunk * length, '\0');
  for (std::uint32_t start = 1; start <= count; start += perChunk) {
    const std::uint32_t n = std::min(perChunk, count - start + 1);
    dbf.readRecords(start, n, chunk.data());
    for (std::uint32_t i = 0; i < n; ++i) visit(start + i, chunk.data() + i * length);
  }
}

}  // namespace

int Table::openOrder(const std::string& path) {
  const auto access = readOnly() ? native::File::Access::ReadOnly : native::File::Access::ReadWrite;
  const auto share = shared() ? native::File::Share::Shared : native::File::Share::Exclusive;
  flush();  // the buffer's saved keys belong to the present orders
  orderSynced_ = false;
  NtxIndex index = NtxIndex::open(tableFilePath(path, ".NTX"), access, share);
  // The file does not record the key's type: it is the key expression's.
  IndexDefinition described;
  describeKey(evaluateOnBlank(*xbase::compilePure(index.definition().keyExpression)), described);
  index.setKeyType(described.keyType);
  const int number = orders_.add(withEntrySource(std::move(index)), layout());
  checkLastRecord(orders_.at(number));
  return number;
}

NtxIndex Table::withEntrySource(NtxIndex index) {
  index.setEntrySource([this](const IndexDefinition& definition) { return entriesOf(definition); });
  return index;
}

// Every record's entry in the order whose index asks (its file was found
// with changes cut short, ntx_index.h), read in chunks; the record buffer
// and position are left as they were - the index may ask in the middle of
// any operation of the table, one that writes the buffer too. The index
// lock is held: a shared table's records are all the file holds, counted
// or not, since waiting for the append lock here could wait for ever for
// an appender that waits for the index lock (an entry of a record that
// is then cut off is passed over as stale).
EntryBuffer Table::entriesOf(const IndexDefinition& definition) {
  int number = 1;
  while (number <= orders_.count() && &orders_.at(number).index.definition() != &definition) ++number;
  Order& order = existingOrder(orders_, number, path());
  EntryBuffer entries(definition.keyLength);
  const std::uint32_t count = shared() ? dbf_.recordsInFile() : dbf_.refreshRecordCount();
  readInChunks(dbf_, record_.size(), count, [&](std::uint32_t recno, const char* record) {
    if (const std::optional<std::string> key = keyOfRecord(order, recno, std::string(record, record_.size())))
      entries.add(*key, recno);
  });
  return entries;
}

// A process killed between appending a record and writing it leaves a
// blank last record without index entries: found when an order is opened,
// and mended (or, without the right to write, reported) - unless the record
// is locked, that is an append still at work. (Only a blank record is
// looked at: an order built for part of the table lacks other records on
// purpose.)
void Table::checkLastRecord(Order& order) {
  const std::uint32_t last = dbf_.recordCount();
  if (last == 0) return;
  std::string record(record_.size(), ' ');
  dbf_.readRecords(last, 1, record.data());
  if (record != blank_) return;
  bool locked = false;
  if (shared()) check(dbf_.file().lockedElsewhere(kLockBase + last, 1, locked), GenCode::Lock, path());
  if (locked) return;
  const std::optional<std::string> key = keyOfRecord(order, last, std::move(record));
  if (!key || order.index.find(*key, last)) return;
  if (readOnly()) {
    failWith(tableError(GenCode::Corruption,
                        "the index " + order.index.path() + " lacks the last record (an append was cut short)", path()));
  }
  order.index.insert(*key, last);
}

std::optional<std::string> Table::keyOfRecord(Order& order, std::uint32_t recno, std::string record) {
  record_.swap(record);
  struct Restore {
    Table& table;
    std::string& record;
    std::uint32_t recno;
    bool eof, unread;
    ~Restore() {
      table.record_.swap(record);
      table.recno_ = recno;
      table.eof_ = eof;
      table.unread_ = unread;
    }
  } restore{*this, record, recno_, eof_, unread_};
  recno_ = recno;
  eof_ = unread_ = false;
  return orders_.keyOf(order);
}

void Table::closeOrders() {
  flush();
  orders_.closeAll();
  orderSynced_ = false;
}

void Table::setOrder(int number) {
  flush();
  orders_.setControlling(number);
  orderSynced_ = false;
}

const IndexDefinition& Table::orderDefinition(int number) {
  return existingOrder(orders_, number, path()).index.definition();
}

const std::string& Table::orderPath(int number) { return existingOrder(orders_, number, path()).index.path(); }

xbase::Value Table::keyValue() {
  Order* order = orders_.active();
  if (!order || eof_) return {};
  return orders_.keyValue(*order);
}

void Table::scanAll(const std::function<void(std::uint32_t recno)>& visit) {
  flush();
  readInChunks(dbf_, record_.size(), dbf_.refreshRecordCount(), [&](std::uint32_t recno, const char* record) {
    std::memcpy(record_.data(), record, record_.size());
    unread_ = false;
    recno_ = recno;
    eof_ = false;
    visit(recno_);
  });
  orderSynced_ = false;
}

// The entries of a new order: every record in one scan of the file, or,
// with a scope (WHILE, NEXT, REST), the records from the current one on
// in the controlling order, as the filter and the deleted switch show them.
EntryBuffer Table::scanEntries(const OrderSpec& spec, IndexDefinition& definition) {
  definition.keyExpression = spec.key;
  definition.forExpression = spec.forCondition;
  definition.unique = spec.unique;
  definition.descending = spec.descending;
  // The key and FOR texts go into the file, which is read back in the pure
  // mode: they are held to it from the start.
  const xbase::ExpressionRef key = xbase::compilePure(spec.key);
  const xbase::ExpressionRef condition =
      spec.forCondition.empty() || spec.forTest ? nullptr : xbase::compilePure(spec.forCondition);
  const xbase::ExpressionRef whileCondition =
      spec.whileCondition.empty() || spec.whileTest ? nullptr : xbase::compile(spec.whileCondition);
  const auto passes = [&](const xbase::ExpressionRef& text, const std::function<bool()>& test, const char* what) {
    if (test) return test();
    return !text || xbase::truth(evaluate(*text), what);
  };

  flush();
  const std::uint32_t start = recno_;
  // The key's type and length are those of a blank record's key.
  describeKey(evaluateOnBlank(*key), definition);
  if (definition.keyLength <= 0) failWith(tableError(GenCode::Arg, "empty index key", path()));

  EntryBuffer entries(definition.keyLength);
  const auto take = [&](std::uint32_t recno) {
    if (!passes(condition, spec.forTest, "FOR")) return;
    entries.add(makeKey(evaluate(*key), definition), recno);
  };
  if (!spec.rest && spec.next == 0 && !whileCondition && !spec.whileTest) {
    entries.reserve(dbf_.recordCount());
    scanAll(take);
    return entries;
  }
  goTo(start);
  for (std::uint32_t n = 0; !eof_ && (spec.next == 0 || n < spec.next); ++n, next()) {
    if (!passes(whileCondition, spec.whileTest, "WHILE")) break;
    take(recno_);
  }
  return entries;
}

NtxIndex Table::buildIndexFile(const OrderSpec& spec) {
  IndexDefinition definition;
  const EntryBuffer entries = scanEntries(spec, definition);
  // An index another process has open is never replaced under it (the
  // create fails with code 32).
  NtxIndex index = NtxIndex::create(tableFilePath(spec.path, ".NTX"), definition, entries,
                                    shared() ? native::File::Share::Shared : native::File::Share::Exclusive);
  if (!readOnly()) return index;
  const std::string path = index.path();
  index.close();
  NtxIndex reopened = NtxIndex::open(path, native::File::Access::ReadOnly,
                                     shared() ? native::File::Share::Shared : native::File::Share::Exclusive);
  // The file does not record the key's type: the scan found it.
  reopened.setKeyType(definition.keyType);
  return reopened;
}

void Table::buildOrder(const OrderSpec& spec) {
  const std::uint32_t start = recno_;
  buildIndexFile(spec).close();
  goTo(start);
}

int Table::createOrder(const OrderSpec& spec) {
  const int number = orders_.add(withEntrySource(buildIndexFile(spec)), layout());
  setOrder(number);
  first();
  return number;
}

std::vector<EntryBuffer> Table::scanKeys(DbfCopy* copy) {
  std::vector<EntryBuffer> entries;
  for (int number = 1; number <= orders_.count(); ++number) {
    entries.emplace_back(orders_.at(number).index.definition().keyLength);
    entries.back().reserve(dbf_.recordCount());
  }
  scanAll([&](std::uint32_t) {
    if (copy) {
      if (deleted()) return;
      copy->add(record_.data());
      recno_ = copy->count();  // the number the record gets, for keys that use it
    }
    for (int number = 1; number <= orders_.count(); ++number)
      if (const std::optional<std::string_view> key = orders_.currentKey(orders_.at(number)))
        entries[static_cast<std::size_t>(number - 1)].add(*key, recno_);
  });
  return entries;
}

std::vector<NtxIndex> Table::buildOrderFiles(TableRewrite& rewrite, std::vector<EntryBuffer> entries) {
  // Each file is sorted and written by a thread of its own: the files are
  // independent and writing them is most of a rebuild. A failure there is
  // raised here, in the session's thread, so its handler sees it. Index
  // files are not forced to disk before the swap: they are made from the
  // table again, and a file the power cut short is found damaged.
  std::vector<std::future<NtxIndex>> builds;
  for (int number = 1; number <= orders_.count(); ++number) {
    NtxIndex& index = orders_.at(number).index;
    builds.push_back(std::async(std::launch::async,
                                [definition = index.definition(), file = rewrite.create(index.path()),
                                 list = std::move(entries[static_cast<std::size_t>(number - 1)])]() mutable {
                                  return NtxIndex::build(std::move(file), definition, list,
                                                         native::File::Share::Exclusive);
                                }));
  }
  std::vector<NtxIndex> built;
  std::optional<xbase::Error> failure;
  for (auto& build : builds) {
    try {
      built.push_back(build.get());
    } catch (const xbase::RuntimeError& e) {
      if (!failure) failure = e.error();
    }
  }
  if (failure) failWith(*failure);
  return built;
}

}  // namespace gm::table
