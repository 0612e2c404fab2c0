// A session for the screen kit's tests: its own context with the colour
// roles built from the default slots, a headless console made current, and
// the program's functions in the function table. Keys are scripted; the screen
// is read back as UTF-8 rows.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "app/program_functions.h"
#include "library/screen/colour_roles.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"

namespace gm::screen::test {

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() : console_(std::make_unique<console::HeadlessBackend>()), contextScope_(context_), consoleScope_(console_) {
    app::registerProgramFunctions();
    buildColourRoles(kDefaultColourSlots);
    selectRole(role::Normal);
    // The tests' own tables open into an area above the catalogue's, whose
    // help table (area 1) a menu or list may open while it waits.
    xbase::context().extension<table::WorkAreas>().select(kTestArea);
  }
  static constexpr int kTestArea = 500;

  console::Console& console() { return console_; }
  console::HeadlessBackend& script() { return static_cast<console::HeadlessBackend&>(console_.backend()); }
  // The script mark at which the routine given to script().onMarker runs.
  static constexpr int kSnapshot = console::HeadlessBackend::kMarker;
  void keys(std::initializer_list<int> codes) {
    for (int c : codes) script().push(c);
  }
  // Screen row as UTF-8 with trailing blanks removed.
  std::string row(int r) const {
    std::string text = console_.screen().rowUtf8(r);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  // Calls a registered function by name.
  xbase::Value call(std::string_view name, xbase::ValueList args = {}) {
    return xbase::functions().call(name, std::move(args));
  }
  static std::string pl(std::string_view utf8) { return codepage::pl852(utf8); }

 private:
  xbase::Context context_;
  console::Console console_;
  xbase::ContextScope contextScope_;
  console::ConsoleScope consoleScope_;
};

}  // namespace gm::screen::test
