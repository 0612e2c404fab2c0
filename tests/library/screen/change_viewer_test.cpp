// The change register's viewer: nothing without the table; the date order
// shows dates as YYYYMMDD and leaves no index file and the date format as
// it was.
#include <filesystem>

#include "library/changes/change_register.h"
#include "platform/console/keys.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/date.h"
#include "register_fixture.h"

namespace gm::screen {
namespace {

namespace key = console::key;
using test::RegisterTest;
using xbase::Value;

class ChangeViewerTest : public RegisterTest {
 protected:
  ChangeViewerTest() {
    xbase::context().memvars.declarePublic("DIRINST", Value(dir.path() + "/"));
    script().onMarker([this] {
      for (int r = 0; r < 25; ++r) seen.push_back(row(r));
    });
  }
  bool seenText(std::string_view text) const {
    for (const std::string& line : seen)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::size_t indexFiles() const {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path().extension() == ".ntx") ++count;
    return count;
  }

  std::vector<std::string> seen;
};

TEST_F(ChangeViewerTest, WithoutTheTableNothingIsShown) {
  keys({kSnapshot});
  call("POKAZZMIA");
  EXPECT_FALSE(seenText("wg daty"));
}

TEST_F(ChangeViewerTest, TheDateOrderShowsDatesAsDigitsAndLeavesNothingBehind) {
  ASSERT_TRUE(changes::createChangeTable());
  changes::changeRegister().append({{"NAZWA", Value("Stara"), Value("Nowa")}}, {"towary", "A001", "", "", "", 1});
  keys({key::Down, key::Down, key::Enter, kSnapshot, key::Esc});
  const std::string format = xbase::context().settings.dateFormat;
  call("POKAZZMIA");
  EXPECT_TRUE(seenText(xbase::toDtos(xbase::today())));
  EXPECT_TRUE(seenText("A001"));
  EXPECT_TRUE(seenText(">>"));  // the columns after Godz are panned to
  EXPECT_EQ(indexFiles(), 0u);
  EXPECT_EQ(xbase::context().settings.dateFormat, format);
  EXPECT_EQ(areas().current(), kArea);
}

}  // namespace
}  // namespace gm::screen
