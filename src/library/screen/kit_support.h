// Small helpers shared by the screen kit's files: trimming, centring, the wrapper
// that turns a console action into a registered xBase function, and the
// scope guards that put a table's controlling order and record back.
//
// Header only; used from the session's thread.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "platform/table/table.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

// The text without the given characters at either end.
inline std::string_view trimmed(std::string_view text, std::string_view blanks = " ") {
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The text cut to `width` and centred in blanks of that width (a blank
// more on the right where the room is odd).
inline std::string centred(std::string_view text, int width) {
  if (width <= 0) return {};
  const std::string_view shown = text.substr(0, std::min(text.size(), static_cast<std::size_t>(width)));
  std::string out(static_cast<std::size_t>(width), ' ');
  out.replace(static_cast<std::size_t>((width - static_cast<int>(shown.size())) / 2), shown.size(), shown);
  return out;
}

// A function that runs `action(console, args)` on the current console (and
// nothing without one) and returns NIL.
template <typename Action>
xbase::NativeFunction onConsole(Action action) {
  return [action](xbase::Args& args) {
    if (console::Console* console = console::currentConsole()) action(*console, args);
    return xbase::Value();
  };
}

// Puts the table's controlling order back when the scope ends.
class OrderGuard {
 public:
  explicit OrderGuard(table::Table& table) : table_(table), order_(table.order()) {}
  ~OrderGuard() { table_.setOrder(order_); }
  OrderGuard(const OrderGuard&) = delete;
  OrderGuard& operator=(const OrderGuard&) = delete;

 private:
  table::Table& table_;
  int order_;
};

// Puts the record back when the scope ends.
class RecordGuard {
 public:
  explicit RecordGuard(table::Table& table) : table_(table), recno_(table.recno()) {}
  ~RecordGuard() { table_.goTo(recno_); }
  RecordGuard(const RecordGuard&) = delete;
  RecordGuard& operator=(const RecordGuard&) = delete;

 private:
  table::Table& table_;
  std::uint32_t recno_;
};

}  // namespace gm::screen
