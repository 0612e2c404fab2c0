/*
 * Keeps one-line messages on the last screen row, puts that row back afterwards, and reads keys
 * during waits. Each function asks for the current console afresh and copes with there being none.
 * Progress holds only a title and counters and passes its text to showStatus.
 */
#include "library/catalogue/status_line.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/console/console.h"

namespace gm::catalogue {
namespace {

constexpr console::Rect kBottomRow{console::Screen::kRows - 1, 0, console::Screen::kRows - 1,
                                   console::Screen::kCols - 1};

}  // namespace

BottomRowGuard::BottomRowGuard() {
  if (console::Console* c = console::currentConsole()) saved_ = c->screen().save(kBottomRow);
}

BottomRowGuard::~BottomRowGuard() {
  if (console::Console* c = console::currentConsole(); c && saved_) c->screen().restore(*saved_);
}

void showStatus(std::string_view text) {
  console::Console* c = console::currentConsole();
  if (!c) return;
  // Cut first and padded second, so the write covers the full row and no tail of a longer earlier
  // message stays behind.
  std::string row(text.substr(0, console::Screen::kCols));
  row.resize(console::Screen::kCols, ' ');
  c->screen().write(kBottomRow.top, 0, row, c->colors().standard);
  c->refresh();
}

int waitForKey(double seconds) {
  // Taken before the key wait, so the sleep below fills only the time left over; after a wait that
  // ran its full length it returns at once.
  const auto start = std::chrono::steady_clock::now();
  int key = 0;
  if (console::Console* c = console::currentConsole()) key = c->keyboard().wait(seconds);
  if (key == 0) std::this_thread::sleep_until(
        start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)));
  return key;
}

bool escapeTyped() {
  console::Console* c = console::currentConsole();
  return c && c->keyboard().escapePending();
}

// A total of 1000 gives an interval of 25. Below 80 the interval is 1, and the lower bound also
// keeps step() from taking a remainder by zero.
Progress::Progress(std::string title, std::uint64_t total)
    : title_(std::move(title)), total_(total), interval_(std::max<std::uint64_t>(1, total / 40)) {}

void Progress::step() {
  ++done_;
  // The first test catches a last record that is no multiple of the interval: with a total of 130
  // the interval is 3, and 130 leaves a remainder of 1.
  if (done_ == total_ || done_ % interval_ == 0)
    showStatus(title_ + " " + std::to_string(done_) + " / " + std::to_string(total_));
}

}  // namespace gm::catalogue
