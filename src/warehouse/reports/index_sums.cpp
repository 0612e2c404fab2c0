#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/codepage/pl852.h"
#include "platform/native/file.h"
#include "platform/native/file_names.h"
#include "platform/table/table_error.h"
#include "warehouse/reports/report_computation.h"

// The groups of 22 and 23 (warehouse, index, price and for 23 the date) are
// summed in memory up to options.groupsHeld at a time; each such run is
// sorted into print order and written to a work file beside the work table,
// and the runs are merged at the end. So the memory a report needs does not
// grow with the positions it reads. Only the groups of one warehouse and
// index are held together, to be put in the order of their first dates.

namespace gm::reports {

namespace {

using documents::DocumentHeader;
using documents::DocumentPosition;

// One row in the making.
struct Group {
  // The print order: warehouse, index by collation weights, then the
  // price as the report tells prices apart (and the date for 23).
  std::string order;
  std::string warehouse, index;
  double price = 0;  // of the group's first position
  std::int32_t firstDate = 0;
  std::uint64_t firstSeen = 0;  // the number of its first position in the walk
  Amounts amounts;
  double receipt2 = 0, receipt3 = 0, issue2 = 0, issue3 = 0;
  // The product as the lookup gave it when the group was made (the lookup
  // keeps it for the report), and its factors, while the group is summed.
  const ProductFacts* product = nullptr;
  double factor2 = 0, factor3 = 0;

  // Adds the sums of the same group from later positions.
  void absorb(const Group& other) {
    if (other.firstSeen < firstSeen) {
      price = other.price;
      firstSeen = other.firstSeen;
    }
    firstDate = std::min(firstDate, other.firstDate);
    amounts.add(other.amounts);
    receipt2 += other.receipt2;
    receipt3 += other.receipt3;
    issue2 += other.issue2;
    issue3 += other.issue3;
  }
  // The warehouse and index part of the order.
  std::string_view block() const {
    return std::string_view(order).substr(0, order.find('\0', order.find('\0') + 1) + 1);
  }
};

std::string orderOf(const Group& group, bool byDate) {
  std::string order = group.warehouse;
  order += '\0';
  for (const char c : group.index) order += static_cast<char>(codepage::weight(static_cast<unsigned char>(c)));
  order += '\0';
  char price[400];  // room for the largest double in fixed notation
  order.append(price, std::to_chars(price, price + sizeof price, group.price, std::chars_format::fixed, 6).ptr);
  if (byDate) order.append(reinterpret_cast<const char*>(&group.firstDate), sizeof group.firstDate);
  return order;
}

bool beforeInOrder(const Group& a, const Group& b) {
  if (a.order != b.order) return a.order < b.order;
  return a.firstSeen < b.firstSeen;
}

// --- the work file of runs --------------------------------------------

template <class T>
void put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void putText(std::string& out, const std::string& text) {
  put(out, static_cast<std::uint32_t>(text.size()));
  out += text;
}

template <class T>
T take(const char*& in) {
  T value;
  std::memcpy(&value, in, sizeof value);
  in += sizeof value;
  return value;
}

std::string takeText(const char*& in) {
  const auto length = take<std::uint32_t>(in);
  std::string text(in, length);
  in += length;
  return text;
}

void encode(const Group& g, std::string& out) {
  const std::size_t start = out.size();
  put(out, std::uint32_t{0});
  putText(out, g.order);
  putText(out, g.warehouse);
  putText(out, g.index);
  put(out, g.price);
  put(out, g.firstDate);
  put(out, g.firstSeen);
  // the runs live and die with this process, as the facts do
  put(out, reinterpret_cast<std::uintptr_t>(g.product));
  for (const double sum : {g.amounts.receiptQuantity, g.amounts.receiptValue, g.amounts.issueQuantity,
                           g.amounts.issueValue, g.receipt2, g.receipt3, g.issue2, g.issue3})
    put(out, sum);
  const auto length = static_cast<std::uint32_t>(out.size() - start);
  std::memcpy(out.data() + start, &length, sizeof length);
}

Group decode(const char* in) {
  Group g;
  in += sizeof(std::uint32_t);
  g.order = takeText(in);
  g.warehouse = takeText(in);
  g.index = takeText(in);
  g.price = take<double>(in);
  g.firstDate = take<std::int32_t>(in);
  g.firstSeen = take<std::uint64_t>(in);
  g.product = reinterpret_cast<const ProductFacts*>(take<std::uintptr_t>(in));
  for (double* sum : {&g.amounts.receiptQuantity, &g.amounts.receiptValue, &g.amounts.issueQuantity,
                      &g.amounts.issueValue, &g.receipt2, &g.receipt3, &g.issue2, &g.issue3})
    *sum = take<double>(in);
  return g;
}

void checked(const native::IoStatus& status, const std::string& path) {
  table::check(status, xbase::GenCode::Write, path);
}

// Runs of groups in print order, one after another in a temporary file
// that goes when the runs do.
class RunFile {
 public:
  ~RunFile() {
    if (!file_.isOpen()) return;
    const std::string path = file_.path();
    file_ = native::File();
    native::removeFile(path);
  }

  // Writes the groups in the order of their numbers `order` as one run.
  void write(const std::vector<Group>& groups, const std::vector<std::uint32_t>& order) {
    if (!file_.isOpen()) checked(native::File::createTemporary("", ".TMP", file_), "$.TMP");
    const std::uint64_t begin = end_;
    std::string buffer;
    for (const std::uint32_t at : order) {
      encode(groups[at], buffer);
      if (buffer.size() >= kChunk) flush(buffer);
    }
    flush(buffer);
    runs_.emplace_back(begin, end_);
  }

  const native::File& file() const { return file_; }
  const std::vector<std::pair<std::uint64_t, std::uint64_t>>& runs() const { return runs_; }

  static constexpr std::size_t kChunk = 1 << 18;

 private:
  void flush(std::string& buffer) {
    checked(file_.writeAt(end_, buffer.data(), buffer.size()), file_.path());
    end_ += buffer.size();
    buffer.clear();
  }

  native::File file_;
  std::uint64_t end_ = 0;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> runs_;
};

// Reads one run back group by group.
class RunReader {
 public:
  RunReader(const native::File& file, std::uint64_t begin, std::uint64_t end) : file_(file), next_(begin), end_(end) {}

  bool next(Group& out) {
    if (!have(sizeof(std::uint32_t))) return false;
    std::uint32_t length = 0;
    std::memcpy(&length, buffer_.data() + at_, sizeof length);
    if (!have(length)) table::failWith(table::tableError(xbase::GenCode::Read, "work file cut short", file_.path()));
    out = decode(buffer_.data() + at_);
    at_ += length;
    return true;
  }

 private:
  bool have(std::size_t bytes) {
    while (buffer_.size() - at_ < bytes) {
      if (next_ == end_) return false;
      buffer_.erase(0, at_);
      at_ = 0;
      const std::size_t more = static_cast<std::size_t>(std::min<std::uint64_t>(RunFile::kChunk, end_ - next_));
      const std::size_t kept = buffer_.size();
      buffer_.resize(kept + more);
      table::check(file_.readExactAt(next_, buffer_.data() + kept, more), xbase::GenCode::Read, file_.path());
      next_ += more;
    }
    return true;
  }

  const native::File& file_;
  std::uint64_t next_, end_;
  std::string buffer_;
  std::size_t at_ = 0;
};

// --- summing and merging ----------------------------------------------

class GroupSums {
 public:
  GroupSums(const ComputationOptions& options, const ProductLookup& products, bool byDate)
      : options_(options), products_(products), byDate_(byDate), limit_(std::max<std::size_t>(options.groupsHeld, 1)) {
    std::size_t slots = 2;
    while (slots < 2 * limit_) slots *= 2;
    slots_.assign(slots, Slot{});
  }

  void add(const DocumentPosition& position) {
    const std::int32_t date = position.date.julian();
    Group& group = groupOf(position, date);
    ++seen_;
    group.firstDate = std::min(group.firstDate, date);
    const double chosen =
        options_.unitOfMeasure == 2 ? group.factor2 : options_.unitOfMeasure == 3 ? group.factor3 : 1;
    const bool receipt = isReceipt(position);
    group.amounts.add(receipt, inUnit(position.quantity, chosen), valueOf(position.quantity, position.price, options_));
    (receipt ? group.receipt2 : group.issue2) += inUnit(position.quantity, group.factor2);
    (receipt ? group.receipt3 : group.issue3) += inUnit(position.quantity, group.factor3);
    if (held_.size() >= limit_) spill();
  }

  // Hands every group over in print order, merged across the runs.
  template <class Visit>
  void merged(Visit&& visit) {
    if (!runs_.runs().empty()) spill();
    const std::vector<std::uint32_t> sorted = sortedHeld();
    std::vector<std::unique_ptr<RunReader>> readers;
    for (const auto& [begin, end] : runs_.runs()) readers.push_back(std::make_unique<RunReader>(runs_.file(), begin, end));
    // The head of each source: the held groups, or one run each.
    std::vector<Group> heads(readers.empty() ? 1 : readers.size());
    std::vector<bool> live(heads.size());
    std::size_t nextHeld = 0;
    const auto advance = [&](std::size_t source) {
      if (readers.empty()) {
        live[source] = nextHeld < held_.size();
        if (live[source]) heads[source] = std::move(held_[sorted[nextHeld++]]);
      } else {
        live[source] = readers[source]->next(heads[source]);
      }
    };
    for (std::size_t s = 0; s < heads.size(); ++s) advance(s);
    std::optional<Group> current;
    for (;;) {
      std::size_t least = heads.size();
      for (std::size_t s = 0; s < heads.size(); ++s)
        if (live[s] && (least == heads.size() || heads[s].order < heads[least].order)) least = s;
      if (least == heads.size()) break;
      if (current && current->order == heads[least].order) {
        current->absorb(heads[least]);
      } else {
        if (current) visit(*current);
        current = std::move(heads[least]);
      }
      advance(least);
    }
    if (current) visit(*current);
  }

 private:
  static double inUnit(double quantity, double factor) { return quantity / (factor == 0 ? 1 : factor); }

  // The numbers of the held groups in print order (the groups stay put).
  std::vector<std::uint32_t> sortedHeld() {
    for (Group& group : held_) group.order = orderOf(group, byDate_);
    std::vector<std::uint32_t> sorted(held_.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    std::sort(sorted.begin(), sorted.end(),
              [this](std::uint32_t a, std::uint32_t b) { return beforeInOrder(held_[a], held_[b]); });
    return sorted;
  }

  void spill() {
    runs_.write(held_, sortedHeld());
    held_.clear();
    std::fill(slots_.begin(), slots_.end(), Slot{});
  }

  // The held group of the position's warehouse, index, price (as stored)
  // and for 23 date, made when there is none: open addressing over the
  // held groups, told apart by hash, then by their fields.
  Group& groupOf(const DocumentPosition& position, std::int32_t date) {
    std::uint64_t priceBits = 0;
    std::memcpy(&priceBits, &position.price, sizeof priceBits);
    std::uint64_t hash = std::hash<std::string_view>{}(position.index);
    hash = (hash ^ std::hash<std::string_view>{}(position.key.warehouse)) * 0x9E3779B97F4A7C15ULL;
    hash = (hash ^ priceBits) * 0x9E3779B97F4A7C15ULL;
    if (byDate_) hash = (hash ^ static_cast<std::uint32_t>(date)) * 0x9E3779B97F4A7C15ULL;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = (hash ^ (hash >> 29)) & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.group == Slot::kEmpty) {
        slot = {hash, static_cast<std::uint32_t>(held_.size())};
        return made(position, date);
      }
      Group& group = held_[slot.group];
      if (slot.hash == hash && std::memcmp(&group.price, &position.price, sizeof priceBits) == 0 &&
          group.index == position.index && group.warehouse == position.key.warehouse &&
          (!byDate_ || group.firstDate == date))
        return group;
    }
  }

  Group& made(const DocumentPosition& position, std::int32_t date) {
    Group& group = held_.emplace_back();
    group.warehouse = position.key.warehouse;
    group.index = position.index;
    group.price = position.price;
    group.firstDate = date;
    group.firstSeen = seen_;
    group.product = products_ ? products_(position.index) : nullptr;
    if (group.product != nullptr) {
      group.factor2 = group.product->factor2;
      group.factor3 = group.product->factor3;
    }
    return group;
  }

  const ComputationOptions& options_;
  const ProductLookup& products_;
  bool byDate_;
  std::size_t limit_;
  struct Slot {
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    std::uint64_t hash = 0;
    std::uint32_t group = kEmpty;
  };
  std::vector<Slot> slots_;
  std::vector<Group> held_;
  std::uint64_t seen_ = 0;
  RunFile runs_;
};

// The rows of one warehouse and index: by first date, then as first seen.
void emitBlock(std::vector<Group>& block, ReportTotals& totals, const IndexSumsSink& emit) {
  std::sort(block.begin(), block.end(), [](const Group& a, const Group& b) {
    if (a.firstDate != b.firstDate) return a.firstDate < b.firstDate;
    return a.firstSeen < b.firstSeen;
  });
  const ProductFacts* product = block.front().product;
  for (Group& group : block) {
    IndexSumsRow row;
    row.index = std::move(group.index);
    row.warehouse = std::move(group.warehouse);
    if (product != nullptr) {
      row.name = product->name;
      row.secondName = product->secondName;
      row.unit = product->unit;
      row.unit2 = product->unit2;
      row.unit3 = product->unit3;
    }
    row.price = group.price;
    row.firstDate = xbase::Date::fromJulian(group.firstDate);
    row.amounts = group.amounts;
    row.receipt2 = group.receipt2;
    row.receipt3 = group.receipt3;
    row.issue2 = group.issue2;
    row.issue3 = group.issue3;
    totals.amounts.add(row.amounts);
    emit(row);
  }
  block.clear();
}

}  // namespace

ReportTotals indexSums(const DocumentWalk& walk, const ComputationOptions& options, const ProductLookup& products,
                       bool byDate, const IndexSumsSink& emit) {
  GroupSums sums(options, products, byDate);
  walk([&](const DocumentHeader&, const DocumentPosition& position) { sums.add(position); });
  ReportTotals totals;
  std::vector<Group> block;
  sums.merged([&](Group& group) {
    if (!block.empty() && block.front().block() != group.block()) emitBlock(block, totals, emit);
    block.push_back(std::move(group));
  });
  if (!block.empty()) emitBlock(block, totals, emit);
  return totals;
}

}  // namespace gm::reports
