// A whole program run for the end-to-end tests: a demo installation in a
// temporary directory (the current directory while the test runs), users
// added at chosen access levels, and the entry run on a headless console
// with scripted keys. A script may hold snapshot marks besides keys: at
// each the screen is recorded when the program next waits for input, so a
// script can record what a menu or message showed at that moment without
// pressing any key the program could see.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/xbase/context.h"
#include "platform/xbase/mem_file.h"
#include "support/temp_dir.h"
#include "warehouse/demo/demo_data.h"

namespace gm::e2e {

// The snapshot mark, pushed by ProgramRun::key like a key.
inline constexpr int kSnapshot = console::HeadlessBackend::kMarker;

// Keeps the process in a directory for the scope's life.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::string& path);
  ~CurrentDirectory();
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;

 private:
  std::filesystem::path saved_;
};

// The installation of a test; users are added through a context of its own.
class Installation {
 public:
  // With the demo's products, stock cards and approved documents of `size`.
  explicit Installation(const warehouse::DemoDataSize& size = {});
  const std::string& root() const { return directory_.path(); }
  std::string password(const std::string& identifier) const;
  // Adds a user with the access level for the module and a password (empty:
  // none); `active` false makes an inactive user.
  void addUser(const std::string& number, const std::string& identifier, int level, const std::string& password,
               bool active = true);
  // Gives the users whose identifier begins so the right to print in
  // every module.
  void allowPrinting(const std::string& identifier) const;

 private:
  testing::TempDir directory_;
  CurrentDirectory cwd_{directory_.path()};
  std::vector<std::pair<std::string, std::string>> passwords_;
};

// Gives the user the right to print in every module.
void allowPrinting(const Installation& installation, const std::string& identifier);

// Makes the installation's only printer a text printer "DRUKARKA" (driver
// EPSON) whose target is a device file, written empty; returns its path.
std::string installDevicePrinter(const Installation& installation);

// Gives the module's parameters of the demo firm of the installation in
// the current directory the values (names as the parameter file holds
// them).
void setModuleParameters(const std::vector<xbase::MemVariable>& changed);

// One run of the program in its own context and console.
class ProgramRun {
 public:
  explicit ProgramRun(const Installation& installation);
  ~ProgramRun();

  void type(const std::string& text);  // characters, then nothing else
  void key(int code);  // a key, or kSnapshot
  int beeps() const { return script_.beeps(); }  // heard so far
  void login(const std::string& identifier, const std::string& password);
  int run(const std::vector<std::string>& arguments);

  // The rows (UTF-8, trailing blanks removed) of every snapshot taken.
  const std::vector<std::string>& snapshots() const { return snapshots_; }
  // Where the cursor stood at the latest snapshot (row, column).
  std::pair<int, int> snapshotCursor() const { return snapshotCursor_; }
  // The colour of a cell of the latest snapshot.
  console::Attr snapshotAttr(int row, int col) const {
    return snapshotAttrs_[static_cast<std::size_t>(row * console::Screen::kCols + col)];
  }
  std::string screenText() const;
  // A launcher's hand-over of identifier and password.
  void handOver(const std::string& identifier, const std::string& password);
  // Binds another key to an action of the script.
  void bindKey(int code, std::function<void()> action);
  // Whether any screen the program showed (each refresh of the terminal,
  // also one that did not wait for a key) held the fragment; watched from
  // this call on.
  void watchFor(const std::string& fragment);
  bool seen() const { return seen_; }
  // Runs at every snapshot after it is taken.
  void onSnapshot(std::function<void()> action) { snapshotAction_ = std::move(action); }
  // Runs with each drawing of the session's screen lost past its edges
  // (its area and text, UTF-8; no text for a frame).
  void onDrawnPastEdges(std::function<void(const console::Rect&, const std::string&)> action);

 private:
  xbase::Context context_;
  xbase::ContextScope contextScope_{context_};
  console::Console console_;
  console::ConsoleScope consoleScope_{console_};
  console::HeadlessBackend& script_;
  void takeSnapshot();

  std::vector<std::string> snapshots_;
  std::pair<int, int> snapshotCursor_;
  std::vector<console::Attr> snapshotAttrs_;
  std::function<void()> snapshotAction_;
  bool seen_ = false;
};

// Whether the text holds the UTF-8 fragment.
bool holds(const std::string& text, const std::string& fragment);
// The rows of a snapshot, from row 0 (UTF-8, trailing blanks removed).
std::vector<std::string> screenRows(const std::string& snapshot);

// The rows of the installation's error log (none while there is no log),
// from its header.
std::uint32_t errorLogRows(const Installation& installation);

}  // namespace gm::e2e
