// What the tests of the printed period reports share: a headless console
// whose keys answer the report's forms and menus, the print pictures of
// the tests, and a report printed into a print file of the data set and
// read back as UTF-8 lines.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "library/output/print_target.h"
#include "library/output/printer_list.h"
#include "library/output/report_driver.h"
#include "library/screen/colour_roles.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "support/data_set_builder.h"
#include "support/print_file_lines.h"

namespace gm::testing {

class ReportConsole {
 public:
  explicit ReportConsole(DataSetBuilder& set)
      : set_(set), console_(std::make_unique<console::HeadlessBackend>()), scope_(console_) {
    screen::buildColourRoles(screen::kDefaultColourSlots);
    output::PrinterList::current().loaded = true;
    set.parameter("MEMIL1", xbase::Value("9999999.999")).parameter("MEMWAR1", xbase::Value("99999999.99"));
    set.parameter("MEMGR1", xbase::Value("9999999.99"));
    backend().onPresent([this](const console::Screen& screen) {
      for (int r = 0; r < console::Screen::kRows; ++r) shown_ += screen.rowUtf8(r) + "\n";
    });
  }
  void keys(std::initializer_list<int> codes) {
    for (int c : codes) backend().push(c);
  }
  void type(std::string_view text) { backend().pushText(text); }
  // Picks entry n of a light-bar menu.
  void entry(int n) {
    for (int i = 1; i < n; ++i) keys({console::key::Down});
    keys({console::key::Enter});
  }
  // Prints the report of the current work area into the print file; its lines.
  std::vector<std::string> print(const std::string& file, const output::ReportRequest& request) {
    EXPECT_TRUE(output::directOutputToFile(file, false));
    output::printReport(request);
    EXPECT_TRUE(output::endOutputToFile());
    return printFileLines(set_.root() + "/" + file);
  }
  // Whether a screen shown since the last `forgetShown` held the UTF-8
  // text: what a preview showed while it ran, whatever it gave back after.
  bool wasShown(std::string_view utf8) const { return shown_.find(utf8) != std::string::npos; }
  void forgetShown() { shown_.clear(); }

 private:
  console::HeadlessBackend& backend() { return static_cast<console::HeadlessBackend&>(console_.backend()); }

  DataSetBuilder& set_;
  console::Console console_;
  console::ConsoleScope scope_;
  std::string shown_;
};

inline std::vector<std::string> containing(const std::vector<std::string>& lines, std::string_view text) {
  std::vector<std::string> found;
  std::ranges::copy_if(lines, std::back_inserter(found),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
  return found;
}

}  // namespace gm::testing
