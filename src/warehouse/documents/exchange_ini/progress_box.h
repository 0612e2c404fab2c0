// The box an exchange run shows while it works: a framed box in the
// message colour with its title and one line of what is being done (the
// document being read or written, the index being listed), redrawn on
// each step; the screen under it comes back when the box is closed or
// goes out of scope. Without a console nothing is drawn. One thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/console/console.h"

namespace gm::documents {

class ProgressBox {
 public:
  ProgressBox() = default;
  explicit ProgressBox(std::string_view title) { open(title); }
  ~ProgressBox() { close(); }
  ProgressBox(const ProgressBox&) = delete;
  ProgressBox& operator=(const ProgressBox&) = delete;

  void open(std::string_view title);  // PL852
  void show(std::string_view line);   // PL852
  void close();

 private:
  console::Console* console_ = nullptr;
  std::optional<console::SavedRegion> saved_;
};

}  // namespace gm::documents
