// Throughput of the table engine on a stock-card-like table with two NTX
// orders: append (both orders open), random seeks, an indexed skip pass, a
// natural-order pass, replaces under record locks, reindex and pack. Shared
// opens where a multi-user program works shared; reindex and pack need the
// table exclusively.
//
// Per operation it prints the time (and the CPU time of all threads),
// records per second and system calls per record:
// the calls are counted at the seam of the boundary to the operating system
// (native/io_seam.h), which every file call of the engine passes, so the
// second figure does not depend on the machine (`strace -f -c` of a run
// agrees with the sum).
//
// Usage: table_bench [--keep DIR] [--whole] [N]   (N defaults to 200,000)
// --keep writes the table and its two index files into DIR and leaves them;
// --whole appends each record whole instead of blank and then filled.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/codepage/unicode.h"
#include "platform/native/io_seam.h"
#include "platform/table/record_locks.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"

namespace {

using gm::table::FieldList;
using gm::table::OpenOptions;
using gm::table::Table;
using gm::table::WorkAreas;
using gm::xbase::Value;

const FieldList kStockCard = {
    {"UNIT", 'C', 1, 0},   {"MAG", 'C', 3, 0},    {"SWW", 'C', 20, 0},  {"NAZWA", 'C', 40, 0}, {"STAN", 'N', 14, 3},
    {"CENA", 'N', 14, 4},  {"WART", 'N', 14, 2},  {"DATA", 'D', 8, 0},  {"AKT", 'L', 1, 0},
};
enum Field { kUnit, kMag, kSww, kNazwa, kStan, kCena, kWart, kData, kAkt };

using gm::native::IoCall;

// Counts the system calls of the engine by kind, and apart from them the
// stores into a file's memory map, which are none.
constexpr std::size_t kCounts = gm::native::kIoCallKinds + 1;
constexpr std::size_t kMappedStores = gm::native::kIoCallKinds;

class CallCounter final : public gm::native::IoSeam {
 public:
  int before(const gm::native::IoRequest& request, std::size_t&) override {
    const std::size_t kind = request.mapped ? kMappedStores : static_cast<std::size_t>(request.call);
    counts_[kind].fetch_add(1, std::memory_order_relaxed);
    return 0;
  }
  std::array<std::uint64_t, kCounts> snapshot() const {
    std::array<std::uint64_t, kCounts> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = counts_[i].load(std::memory_order_relaxed);
    return out;
  }

 private:
  std::array<std::atomic<std::uint64_t>, kCounts> counts_{};
};

CallCounter counter;

const char* const kCallNames[gm::native::kIoCallKinds] = {"open",  "create", "close", "read", "write",
                                                          "stat",  "truncate", "sync", "lock", "rename",
                                                          "remove", "link",  "list"};

// CPU seconds of the process (all threads), user and system.
double cpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class Stopwatch {
 public:
  // `bareCalls`: calls made around the engine, which the seam does not see.
  void report(const char* operation, std::uint64_t records, std::uint64_t bareCalls = 0) const {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double cpu = cpuSeconds() - cpu_;
    const auto calls = counter.snapshot();
    std::uint64_t total = bareCalls;
    std::string kinds;
    for (std::size_t i = 0; i < kMappedStores; ++i) {
      const std::uint64_t n = calls[i] - calls_[i];
      total += n;
      if (n * 100 < records) continue;
      kinds += ' ';
      kinds += kCallNames[i];
      kinds += ' ';
      kinds += perRecord(n, records);
    }
    const std::uint64_t stores = calls[kMappedStores] - calls_[kMappedStores];
    std::printf("%-28s %8llu records %7.3f s (cpu %6.3f s) %10.0f records/s %6s calls/record (%s ) %s mapped stores\n",
                operation, static_cast<unsigned long long>(records), seconds, cpu,
                static_cast<double>(records) / seconds, perRecord(total, records).c_str(), kinds.c_str(),
                perRecord(stores, records).c_str());
    std::fflush(stdout);
  }

 private:
  static std::string perRecord(std::uint64_t calls, std::uint64_t records) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(calls) / static_cast<double>(records));
    return text;
  }
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  double cpu_ = cpuSeconds();
  std::array<std::uint64_t, kCounts> calls_ = counter.snapshot();
};

struct Row {
  std::string unit, mag, sww;
};

std::string name(std::mt19937& random) {
  static const std::vector<std::string> words = {
      gm::codepage::pl852("Śruba"),  gm::codepage::pl852("nakrętka"), gm::codepage::pl852("ŁOŻYSKO"),
      gm::codepage::pl852("żarówka"), gm::codepage::pl852("Ćwiek"),    gm::codepage::pl852("zawór"),
      gm::codepage::pl852("KÓŁKO"),  gm::codepage::pl852("uszczelka"), gm::codepage::pl852("źródło"),
  };
  std::string text = words[random() % words.size()] + " " + words[random() % words.size()] + " " +
                     std::to_string(random() % 100000);
  return text;
}

class Bench {
 public:
  Bench(std::string dir, std::uint32_t n, bool whole) : dir_(std::move(dir)), n_(n), whole_(whole) {}

  void run() {
    gm::xbase::Context context;
    gm::xbase::ContextScope scope(context);
    areas_ = &context.extension<WorkAreas>();
    append();
    seeks();
    indexedPass();
    naturalPass();
    replaces();
    replaceFloor();
    reindex();
    pack();
    areas_->closeAll();
  }

 private:
  Table& open(bool exclusive) {
    areas_->closeAll();
    areas_->select(1);
    OpenOptions options;
    options.path = path("STOCK.DBF");
    options.exclusive = exclusive;
    if (!areas_->use(options)) std::abort();
    Table& t = areas_->requireCurrent();
    t.openOrder(path("STOCK1.NTX"));
    t.openOrder(path("STOCK2.NTX"));
    t.setOrder(1);
    return t;
  }
  std::string path(const char* file) const { return dir_ + "/" + file; }

  void append() {
    WorkAreas::createTable(path("STOCK.DBF"), kStockCard);
    areas_->select(1);
    if (!areas_->use({path("STOCK.DBF"), "", true, false})) std::abort();
    Table& empty = areas_->requireCurrent();
    empty.createOrder({path("STOCK1.NTX"), "UNIT+MAG+SWW"});
    empty.createOrder({path("STOCK2.NTX"), "UPPER(NAZWA)+SWW"});
    Table& t = open(false);
    std::mt19937 random(42);
    rows_.reserve(n_);
    const gm::xbase::Date date = gm::xbase::Date::fromYmd(2024, 1, 1);
    Stopwatch watch;
    for (std::uint32_t i = 0; i < n_; ++i) {
      Row row{std::to_string(random() % 2), std::to_string(100 + random() % 9),
              "SWW" + std::to_string(10'000'000 + random() % 90'000'000) + "-" + std::to_string(i)};
      const Table::FieldValues values{
          {kUnit, Value(row.unit)},
          {kMag, Value(row.mag)},
          {kSww, Value(row.sww)},
          {kNazwa, Value(name(random))},
          {kStan, Value(static_cast<double>(random() % 100000) / 1000)},
          {kCena, Value(static_cast<double>(random() % 1000000) / 10000)},
          {kWart, Value(static_cast<double>(random() % 10000000) / 100)},
          {kData, Value(date.plusDays(static_cast<std::int64_t>(random() % 1000)))},
          {kAkt, Value(random() % 2 == 0)}};
      if (whole_) {
        if (!t.appendRecord(values)) std::abort();
      } else {
        if (!t.appendBlank()) std::abort();
        for (const auto& [field, value] : values) t.setField(field, value);
        t.unlockAll();
      }
      rows_.push_back(std::move(row));
    }
    watch.report(whole_ ? "append whole (2 orders, sh.)" : "append (2 orders, shared)", n_);
  }

  void seeks() {
    Table& t = open(false);
    std::mt19937 random(7);
    std::uint32_t found = 0;
    Stopwatch watch;
    for (std::uint32_t i = 0; i < n_; ++i) {
      const Row& row = rows_[random() % rows_.size()];
      found += t.seek(Value(row.unit + row.mag + row.sww)) ? 1 : 0;
    }
    watch.report("seek (shared)", n_);
    if (found != n_) std::fprintf(stderr, "seek found only %u of %u\n", found, n_);
  }

  void indexedPass() {
    Table& t = areas_->requireCurrent();
    std::uint64_t count = 0;
    Stopwatch watch;
    for (t.first(); t.valid(); t.next()) ++count;
    watch.report("skip in order (shared)", count);
  }

  void naturalPass() {
    Table& t = areas_->requireCurrent();
    t.setOrder(0);
    double sum = 0;
    std::uint64_t count = 0;
    Stopwatch watch;
    for (t.first(); t.valid(); t.next(), ++count) sum += t.field(kStan).num();
    watch.report("natural pass, sum (shared)", count);
    if (sum < 0) std::abort();
  }

  void replaces() {
    Table& t = areas_->requireCurrent();
    std::mt19937 random(9);
    Stopwatch watch;
    for (std::uint32_t i = 0; i < n_; ++i) {
      const std::uint32_t recno = 1 + static_cast<std::uint32_t>(random() % n_);
      t.goTo(recno);
      if (!t.lockRecord(recno)) std::abort();
      t.setField(kStan, Value(static_cast<double>(i % 1000)));
      t.unlockRecord(recno);
    }
    watch.report("replace under lock (shared)", n_);
  }

  // The replaces' three system calls alone (record lock, write, unlock) on
  // the same records in the same order, each record written back as it
  // is: what no engine keeping this lock protocol can go below.
  void replaceFloor() {
    const int fd = ::open(path("STOCK.DBF").c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) std::abort();
    unsigned char header[12];
    if (::pread(fd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header)) std::abort();
    const std::size_t headerLength = header[8] | (header[9] << 8), recordLength = header[10] | (header[11] << 8);
    std::vector<char> records(recordLength * n_);
    if (::pread(fd, records.data(), records.size(), static_cast<off_t>(headerLength)) != static_cast<ssize_t>(records.size()))
      std::abort();
    const auto lock = [fd](std::uint32_t recno, short type) {
      struct flock range{};
      range.l_type = type;
      range.l_whence = SEEK_SET;
      range.l_start = static_cast<off_t>(gm::table::kLockBase + recno);
      range.l_len = 1;
      if (::fcntl(fd, F_OFD_SETLK, &range) != 0) std::abort();
    };
    std::mt19937 random(9);
    Stopwatch watch;
    for (std::uint32_t i = 0; i < n_; ++i) {
      const std::uint32_t recno = 1 + static_cast<std::uint32_t>(random() % n_);
      const std::size_t at = (recno - 1) * recordLength;
      lock(recno, F_WRLCK);
      if (::pwrite(fd, records.data() + at, recordLength, static_cast<off_t>(headerLength + at)) !=
          static_cast<ssize_t>(recordLength))
        std::abort();
      lock(recno, F_UNLCK);
    }
    watch.report("  the same 3 calls, bare", n_, 3ull * n_);
    ::close(fd);
  }

  void reindex() {
    Table& t = open(true);
    Stopwatch watch;
    t.reindex();
    watch.report("reindex 2 orders (excl.)", n_);
  }

  void pack() {
    Table& t = areas_->requireCurrent();
    t.setOrder(0);
    for (std::uint32_t recno = 10; recno <= n_; recno += 10) {
      t.goTo(recno);
      t.deleteRecord();
    }
    Stopwatch watch;
    t.pack();
    watch.report("pack + reindex (excl.)", n_);
  }

  std::string dir_;
  std::uint32_t n_;
  bool whole_;  // records appended whole (appendRecord), not blank and filled
  WorkAreas* areas_ = nullptr;
  std::vector<Row> rows_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string keep;
  std::uint32_t n = 200'000;
  bool whole = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--keep" && i + 1 < argc) {
      keep = argv[++i];
    } else if (arg == "--whole") {
      whole = true;
    } else if (arg.find_first_not_of("0123456789") == std::string::npos && !arg.empty()) {
      n = static_cast<std::uint32_t>(std::stoul(arg));
    } else {
      std::fprintf(stderr, "usage: table_bench [--keep DIR] [--whole] [N]\n");
      return 2;
    }
  }
  std::string dir = keep;
  if (dir.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "table_bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    dir = pattern;
  } else {
    std::filesystem::create_directories(dir);
  }
  std::printf("table_bench: N = %u in %s\n", n, dir.c_str());
  gm::native::ScopedIoSeam counting(counter);
  try {
    Bench(dir, n, whole).run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "table_bench: %s\n", e.what());
    return 1;
  }
  if (keep.empty()) std::filesystem::remove_all(dir);
  return 0;
}
