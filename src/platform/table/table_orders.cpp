// The orders of a Table: opening index files, choosing the controlling
// order, building new index files from one scan, and rebuilding them.
#include <cstring>
#include <future>
#include <optional>

#include "platform/table/ntx_key.h"
#include "platform/table/table.h"
#include "platform/table/table_error.h"
#include "platform/table/table_paths.h"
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

}  // namespace

int Table::openOrder(const std::string& path) {
  const auto access = readOnly() ? native::File::Access::ReadOnly : native::File::Access::ReadWrite;
  const auto share = shared() ? native::File::Share::Shared : native::File::Share::Exclusive;
  flush();  // the buffer's saved keys belong to the present orders
  orderSynced_ = false;
  NtxIndex index = NtxIndex::open(tableFilePath(path, ".NTX"), access, share);
  // The file does not record the key's type: it is the key expression's.
  IndexDefinition described;
  describeKey(evaluateOnBlank(*xbase::compile(index.definition().keyExpression)), described);
  index.setKeyType(described.keyType);
  return orders_.add(std::move(index));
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
  return evaluate(*order->key);
}

void Table::scanAll(const std::function<void(std::uint32_t recno)>& visit) {
  flush();
  const std::uint32_t count = dbf_.refreshRecordCount();
  const std::size_t length = record_.size();
  const std::uint32_t perChunk = static_cast<std::uint32_t>(std::max<std::size_t>(1, (256u << 10) / length));
  std::string chunk(perChunk * length, '\0');
  for (std::uint32_t start = 1; start <= count; start += perChunk) {
    const std::uint32_t n = std::min(perChunk, count - start + 1);
    dbf_.readRecords(start, n, chunk.data());
    for (std::uint32_t i = 0; i < n; ++i) {
      std::memcpy(record_.data(), chunk.data() + i * length, length);
      recno_ = start + i;
      eof_ = false;
      visit(recno_);
    }
  }
  orderSynced_ = false;
}

// The entries of a new order: every record in one scan of the file, or,
// with a scope (WHILE, NEXT, REST), the records from the current one on
// in the controlling order, as the filter and the deleted switch show them.
std::vector<IndexEntry> Table::scanEntries(const OrderSpec& spec, IndexDefinition& definition) {
  definition.keyExpression = spec.key;
  definition.forExpression = spec.forCondition;
  definition.unique = spec.unique;
  definition.descending = spec.descending;
  const xbase::ExpressionRef key = xbase::compile(spec.key);
  const xbase::ExpressionRef condition =
      spec.forCondition.empty() || spec.forTest ? nullptr : xbase::compile(spec.forCondition);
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

  std::vector<IndexEntry> entries;
  const auto take = [&](std::uint32_t recno) {
    if (!passes(condition, spec.forTest, "FOR")) return;
    entries.push_back({makeKey(evaluate(*key), definition), recno});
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
  std::vector<IndexEntry> entries = scanEntries(spec, definition);
  // Exclusive while it is written: an index another process has open is
  // never replaced under it.
  NtxIndex index = NtxIndex::create(tableFilePath(spec.path, ".NTX"), definition, std::move(entries),
                                    native::File::Share::Exclusive);
  if (!shared()) return index;
  const std::string path = index.path();
  index.close();
  NtxIndex shared = NtxIndex::open(path, readOnly() ? native::File::Access::ReadOnly : native::File::Access::ReadWrite,
                                   native::File::Share::Shared);
  // The file does not record the key's type: the scan found it.
  shared.setKeyType(definition.keyType);
  return shared;
}

void Table::buildOrder(const OrderSpec& spec) {
  const std::uint32_t start = recno_;
  buildIndexFile(spec).close();
  goTo(start);
}

int Table::createOrder(const OrderSpec& spec) {
  const int number = orders_.add(buildIndexFile(spec));
  setOrder(number);
  first();
  return number;
}

void Table::rebuildOrders() {
  std::vector<std::vector<IndexEntry>> entries(static_cast<std::size_t>(orders_.count()));
  for (auto& list : entries) list.reserve(dbf_.recordCount());
  scanAll([&](std::uint32_t recno) {
    KeyList keys = orders_.keys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i]) entries[i].push_back({std::move(*keys[i]), recno});
    }
  });
  // Each file is sorted and written by a thread of its own: the files are
  // independent and writing them is most of a rebuild. A failure there is
  // raised here, in the session's thread, so its handler sees it.
  std::vector<std::future<NtxIndex>> builds;
  for (int number = 1; number <= orders_.count(); ++number) {
    NtxIndex& index = orders_.at(number).index;
    IndexDefinition definition = index.definition();
    std::string path = index.path();
    index.close();
    builds.push_back(std::async(std::launch::async, [definition = std::move(definition), path = std::move(path),
                                                     list = std::move(entries[static_cast<std::size_t>(number - 1)])]() mutable {
      return NtxIndex::create(path, definition, std::move(list), native::File::Share::Exclusive);
    }));
  }
  std::optional<xbase::Error> failure;
  for (int number = 1; number <= orders_.count(); ++number) {
    try {
      orders_.at(number).index = builds[static_cast<std::size_t>(number - 1)].get();
    } catch (const xbase::RuntimeError& e) {
      if (!failure) failure = e.error();
    }
  }
  if (failure) failWith(*failure);
}

void Table::reindex() {
  requireExclusive("REINDEX");
  rebuildOrders();
  first();
}

}  // namespace gm::table
