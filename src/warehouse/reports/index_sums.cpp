#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/codepage/pl852.h"
#include "platform/native/file.h"
#include "platform/native/file_names.h"
#include "platform/table/table_error.h"
#include "warehouse/reports/report_computation.h"
#include "warehouse/reports/text_memo.h"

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

// One row in the making. Its warehouse and index are the numbers Keys gave
// their texts, so a group is plain bytes: held in an array and written to
// and read from the runs as it is (the runs live and die with the Keys of
// their computation).
struct Group {
  std::uint32_t warehouse = 0, index = 0;
  double price = 0;  // of the group's first position
  std::int32_t firstDate = 0;
  std::uint64_t firstSeen = 0;  // the number of its first position in the walk
  Amounts amounts;
  double receipt2 = 0, receipt3 = 0, issue2 = 0, issue3 = 0;
  double factor2 = 0, factor3 = 0;  // the index's, at hand while the group is summed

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
  // Whether the two are of one warehouse and index.
  bool sameBlock(const Group& other) const { return warehouse == other.warehouse && index == other.index; }
};
static_assert(std::is_trivially_copyable_v<Group>);

// <0, 0, >0: two prices as the print order tells them apart, by their
// texts in fixed notation with six decimals.
int comparePrices(double a, double b) {
  if (std::memcmp(&a, &b, sizeof a) == 0) return 0;
  char textA[400], textB[400];  // room for the largest double in fixed notation
  const char* endA = std::to_chars(textA, textA + sizeof textA, a, std::chars_format::fixed, 6).ptr;
  const char* endB = std::to_chars(textB, textB + sizeof textB, b, std::chars_format::fixed, 6).ptr;
  return std::string_view(textA, static_cast<std::size_t>(endA - textA))
      .compare(std::string_view(textB, static_cast<std::size_t>(endB - textB)));
}

// The warehouses and indexes met, numbered as they are met, with what the
// print order and the rows need of each: the memory they take grows with
// the products, not with the positions.
class Keys {
 public:
  struct Index {
    std::string text;
    std::string weights;  // the text's collation weights, byte by byte
    // The product as the lookup gave it (the lookup keeps it for the report).
    const ProductFacts* product = nullptr;
  };

  explicit Keys(const ProductLookup& products) : products_(products) {}

  std::uint32_t warehouseOf(std::string_view text) {
    // the positions of a document come together
    if (lastWarehouse_ < warehouses_.size() && warehouses_[lastWarehouse_] == text) return lastWarehouse_;
    lastWarehouse_ = numberOf(warehouseNumbers_, text, [&] { warehouses_.emplace_back(text); });
    return lastWarehouse_;
  }

  std::uint32_t indexOf(std::string_view text) {
    return numberOf(indexNumbers_, text, [&] {
      Index& index = indexes_.emplace_back();
      index.text = text;
      for (const char c : text) index.weights += static_cast<char>(codepage::weight(static_cast<unsigned char>(c)));
      index.product = products_ ? products_(text) : nullptr;
    });
  }

  const std::string& warehouse(std::uint32_t number) const { return warehouses_[number]; }
  const Index& index(std::uint32_t number) const { return indexes_[number]; }

  // <0, 0, >0: two groups in print order - warehouse, index by collation
  // weights, price, and for 23 date; 0 for the groups that make one row.
  int compare(const Group& a, const Group& b, bool byDate) const {
    if (a.warehouse != b.warehouse) return warehouses_[a.warehouse].compare(warehouses_[b.warehouse]);
    if (a.index != b.index) return indexes_[a.index].weights.compare(indexes_[b.index].weights);
    if (const int price = comparePrices(a.price, b.price); price != 0) return price;
    return byDate ? (a.firstDate > b.firstDate) - (a.firstDate < b.firstDate) : 0;
  }

 private:
  template <class Make>
  static std::uint32_t numberOf(TextMemo<std::uint32_t>& numbers, std::string_view text, Make&& make) {
    if (const std::uint32_t* known = numbers.find(text)) return *known;
    const auto number = static_cast<std::uint32_t>(numbers.size());
    make();
    numbers.add(text, number);
    return number;
  }

  const ProductLookup& products_;
  TextMemo<std::uint32_t> warehouseNumbers_, indexNumbers_;
  std::vector<std::string> warehouses_;
  std::vector<Index> indexes_;
  std::uint32_t lastWarehouse_ = 0;
};

// --- the work file of runs --------------------------------------------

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
      buffer.append(reinterpret_cast<const char*>(&groups[at]), sizeof(Group));
      if (buffer.size() >= kChunk) flush(buffer);
    }
    flush(buffer);
    runs_.emplace_back(begin, end_);
  }

  const native::File& file() const { return file_; }
  const std::vector<std::pair<std::uint64_t, std::uint64_t>>& runs() const { return runs_; }

  static constexpr std::size_t kChunk = (1 << 18) / sizeof(Group) * sizeof(Group);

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
    if (at_ == buffer_.size()) {
      if (next_ == end_) return false;
      const std::size_t more = static_cast<std::size_t>(std::min<std::uint64_t>(RunFile::kChunk, end_ - next_));
      if (more % sizeof(Group) != 0)
        table::failWith(table::tableError(xbase::GenCode::Read, "work file cut short", file_.path()));
      buffer_.resize(more);
      table::check(file_.readExactAt(next_, buffer_.data(), more), xbase::GenCode::Read, file_.path());
      next_ += more;
      at_ = 0;
    }
    std::memcpy(&out, buffer_.data() + at_, sizeof out);
    at_ += sizeof out;
    return true;
  }

 private:
  const native::File& file_;
  std::uint64_t next_, end_;
  std::string buffer_;
  std::size_t at_ = 0;
};

// --- summing and merging ----------------------------------------------

class GroupSums {
 public:
  GroupSums(const ComputationOptions& options, const ProductLookup& products, bool byDate)
      : options_(options), keys_(products), byDate_(byDate), limit_(std::max<std::size_t>(options.groupsHeld, 1)) {
    std::size_t slots = 2;
    while (slots < 2 * limit_) slots *= 2;
    slots_.assign(slots, Slot{});
  }

  const Keys& keys() const { return keys_; }

  void add(const DocumentPosition& position) {
    const std::int32_t date = position.date.julian();
    const std::uint32_t index = keys_.indexOf(position.index);
    Group& group = groupOf(keys_.warehouseOf(position.key.warehouse), index, position.price, date);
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
        if (live[source]) heads[source] = held_[sorted[nextHeld++]];
      } else {
        live[source] = readers[source]->next(heads[source]);
      }
    };
    for (std::size_t s = 0; s < heads.size(); ++s) advance(s);
    std::optional<Group> current;
    for (;;) {
      std::size_t least = heads.size();
      for (std::size_t s = 0; s < heads.size(); ++s)
        if (live[s] && (least == heads.size() || keys_.compare(heads[s], heads[least], byDate_) < 0)) least = s;
      if (least == heads.size()) break;
      if (current && keys_.compare(*current, heads[least], byDate_) == 0) {
        current->absorb(heads[least]);
      } else {
        if (current) visit(*current);
        current = heads[least];
      }
      advance(least);
    }
    if (current) visit(*current);
  }

 private:
  static double inUnit(double quantity, double factor) { return quantity / (factor == 0 ? 1 : factor); }

  // The numbers of the held groups in print order (the groups stay put).
  std::vector<std::uint32_t> sortedHeld() const {
    std::vector<std::uint32_t> sorted(held_.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    std::sort(sorted.begin(), sorted.end(), [this](std::uint32_t a, std::uint32_t b) {
      const int order = keys_.compare(held_[a], held_[b], byDate_);
      return order != 0 ? order < 0 : held_[a].firstSeen < held_[b].firstSeen;
    });
    return sorted;
  }

  void spill() {
    runs_.write(held_, sortedHeld());
    held_.clear();
    std::fill(slots_.begin(), slots_.end(), Slot{});
  }

  // The held group of the warehouse, index, price (as stored) and for 23
  // date, made when there is none: open addressing over the held groups,
  // told apart by hash, then by their fields.
  Group& groupOf(std::uint32_t warehouse, std::uint32_t index, double price, std::int32_t date) {
    constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ULL;
    std::uint64_t priceBits = 0;
    std::memcpy(&priceBits, &price, sizeof priceBits);
    std::uint64_t hash = ((std::uint64_t{index} << 32) | warehouse) * kMix;
    hash = (hash ^ priceBits) * kMix;
    if (byDate_) hash = (hash ^ static_cast<std::uint32_t>(date)) * kMix;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = (hash ^ (hash >> 29)) & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.group == Slot::kEmpty) {
        slot = {hash, static_cast<std::uint32_t>(held_.size())};
        Group& group = held_.emplace_back();
        group.warehouse = warehouse;
        group.index = index;
        group.price = price;
        group.firstDate = date;
        group.firstSeen = seen_;
        if (const ProductFacts* product = keys_.index(index).product) {
          group.factor2 = product->factor2;
          group.factor3 = product->factor3;
        }
        return group;
      }
      Group& group = held_[slot.group];
      if (slot.hash == hash && group.index == index && group.warehouse == warehouse &&
          std::memcmp(&group.price, &price, sizeof price) == 0 && (!byDate_ || group.firstDate == date))
        return group;
    }
  }

  const ComputationOptions& options_;
  Keys keys_;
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
void emitBlock(std::vector<Group>& block, const Keys& keys, ReportTotals& totals, const IndexSumsSink& emit) {
  std::sort(block.begin(), block.end(), [](const Group& a, const Group& b) {
    if (a.firstDate != b.firstDate) return a.firstDate < b.firstDate;
    return a.firstSeen < b.firstSeen;
  });
  const Keys::Index& index = keys.index(block.front().index);
  IndexSumsRow row;
  row.index = index.text;
  row.warehouse = keys.warehouse(block.front().warehouse);
  if (const ProductFacts* product = index.product) {
    row.name = product->name;
    row.secondName = product->secondName;
    row.unit = product->unit;
    row.unit2 = product->unit2;
    row.unit3 = product->unit3;
  }
  for (const Group& group : block) {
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
  sums.merged([&](const Group& group) {
    if (!block.empty() && !block.front().sameBlock(group)) emitBlock(block, sums.keys(), totals, emit);
    block.push_back(group);
  });
  if (!block.empty()) emitBlock(block, sums.keys(), totals, emit);
  return totals;
}

}  // namespace gm::reports
