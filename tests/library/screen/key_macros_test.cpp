// The function-key macros: compiling, the macro file, the key bindings and
// their editor; the directory and file picker.
#include <filesystem>
#include <fstream>
#include <string>

#include "library/screen/file_picker.h"
#include "library/screen/key_macros.h"
#include "library/screen/screen_state.h"
#include "platform/console/keys.h"
#include "platform/native/mem_file_io.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/date.h"
#include "screen_fixture.h"
#include "support/current_directory.h"
#include "support/temp_dir.h"

namespace gm::screen {
namespace {

namespace key = console::key;
using test::ScreenTest;
using xbase::Value;

// The tests check that macro texts turn into blocks, that stored macros load from a file and type
// their text when a function key is pressed, and that the editor writes them back; the last test
// drives the file picker. Loading takes two calls, one to read the macros and one to bind the
// keys, and the press helpers then collect what lands in the keyboard queue. Both parts work on
// real files in a temporary directory.
std::string typedBy(const Value& macro) {
  if (!macro.isBlock()) return "-";
  const Value typed = xbase::evalBlock(macro);
  // The "?" marks a block whose value is not text, apart from the "-" for no block at all.
  return std::string(typed.strOr("?"));
}

class KeyMacroTest : public ScreenTest {
 protected:
  gm::testing::TempDir dir_;
  // GMDEF.MEM is named without a path, so the tests must run inside the temporary directory.
  // Declared after dir_, this member is destroyed first, before the directory object.
  gm::testing::CurrentDirectory inside_{dir_.path()};

  // The keys the keyboard gives until it has nothing more queued.
  std::string typedKeys() {
    std::string typed;
    for (int code = console().keyboard().poll(); code != 0; code = console().keyboard().poll()) {
      // A code outside 0 to 255 is no character; it is written as a number in angle brackets, and
      // reading stops there.
      if (code < 0 || code > 255) return typed + "<" + std::to_string(code) + ">";
      typed += static_cast<char>(code);
    }
    return typed;
  }
  // Presses the key through the wait of forms and menus.
  std::string press(int code) {
    console().keyboard().put(code);
    // The wait runs the key's binding. A macro's first character comes back here and the rest is
    // still queued; an unbound key comes back as its own code.
    const int first = console().keyboard().waitKey(0.01);
    if (first < 0 || first > 255) return "<" + std::to_string(first) + ">" + typedKeys();
    return std::string(1, static_cast<char>(first)) + typedKeys();
  }
  void storeMacros(std::initializer_list<std::pair<int, const char*>> macros) {
    // The private variables belong to this routine and end with it, so the macros loaded later can
    // come only from the file.
    const xbase::Routine routine("TEST");
    for (const auto& [number, text] : macros)
      xbase::context().memvars.declarePrivate("DEFMEM" + std::to_string(number), Value(text));
    ASSERT_TRUE(native::saveMemFile("GMDEF.MEM", xbase::NameFilter{"DEFMEM*"}));
  }
};

TEST(KeyMacroCompile, BlocksTypeTheirValueAnyOtherTextItself) {
  const struct {
    const char* text;
    std::string typed;
  } cases[] = {
      {"", "-"},
      {"{|| 'ab' + 'c'}", "abc"},
      {"Magazyn główny", "Magazyn główny"},
      {"{|| 'a'", "{|| 'a'"},            // not a block
      {"{nie blok}", "{nie blok}"},      // braces, but no valid block
      {"{|| x := 'a'}", "{|| x := 'a'}"},  // a block that would assign is not run
  };
  // This test has no fixture, so it sets up the context for the compiled blocks itself.
  xbase::Context context;
  xbase::ContextScope scope(context);
  for (const auto& c : cases) EXPECT_EQ(typedBy(compileKeyMacro(c.text)), c.typed) << c.text;
  // An empty macro stays a text value, which is how it is told apart from a key that should type
  // something.
  EXPECT_TRUE(compileKeyMacro("").isText());
}

TEST_F(KeyMacroTest, StoredMacrosAreTypedByTheirKeysAndEmptyOnesLeaveTheKey) {
  storeMacros({{2, "WZ"}, {5, "{|| DTOS(DATE())}"}, {12, "koniec"}});
  call("READTKLAW");
  call("CZYT_DEF_KLAW");
  EXPECT_EQ(press(key::f(2)), "WZ");
  // The block is evaluated when the key is pressed, so it types the day's date and not its own
  // source.
  EXPECT_EQ(press(key::f(5)), xbase::toDtos(xbase::today()));
  EXPECT_EQ(press(key::f(12)), "koniec");
  EXPECT_EQ(press(key::f(3)), "<" + std::to_string(key::f(3)) + ">");  // no macro: the screen gets the key
  {
    const console::ScopedKeyBinding own(console().keyboard(), key::f(4), [](int) {});
    // Only macro bindings are suspended, and they return at the end of this block; the next check
    // after it relies on that.
    const MacroKeysOff off(console().keyboard());
    EXPECT_EQ(press(key::f(2)), "<" + std::to_string(key::f(2)) + ">");
    EXPECT_TRUE(console().keyboard().binding(key::f(4)));  // the screen's own binding stays
  }
  EXPECT_EQ(press(key::f(2)), "WZ");
  call("ZER_DEF_KLAW");
  EXPECT_EQ(press(key::f(12)), "<" + std::to_string(key::f(12)) + ">");
}

TEST_F(KeyMacroTest, EditorSavesConfirmedMacrosAndEscKeepsThoseInForce) {
  storeMacros({{2, "stary"}});
  call("READTKLAW");
  call("CZYT_DEF_KLAW");
  // Esc: the texts are trimmed, the macro in force stays.
  keys({key::CtrlY, 'n', 'o', 'w', 'y', key::Esc});
  call("DEFF");
  EXPECT_EQ(press(key::f(2)), "stary");

  std::string dialog;
  script().onMarker([&] {
    for (int r = 0; r < console::Screen::kRows; ++r) dialog += row(r) + "\n";
  });
  // Ctrl-Y clears the F2 field before typing. Three Downs lead from F2 to F5, and PgDn confirms
  // the whole form.
  keys({kSnapshot, key::CtrlY, 'W', 'Z', key::Down, key::Down, key::Down, 'x', key::PgDn});
  call("DEFF");
  EXPECT_NE(dialog.find("Podaj definicje klawiszy funkcyjnych:"), std::string::npos) << dialog;
  EXPECT_NE(dialog.find(" F9: "), std::string::npos) << dialog;
  EXPECT_NE(dialog.find("F12: "), std::string::npos) << dialog;
  EXPECT_EQ(press(key::f(2)), "WZ");
  EXPECT_EQ(press(key::f(5)), "x");
  const auto stored = native::readMemFile("GMDEF.MEM");
  ASSERT_TRUE(stored);
  // F2 to F12 make eleven entries, so macros left empty are stored as well.
  ASSERT_EQ(stored->size(), 11u);
  EXPECT_EQ((*stored)[0].name, "DEFMEM10");
  // The names are in text order: DEFMEM10, DEFMEM11 and DEFMEM12 come before DEFMEM2, which puts
  // F2 at index 3.
  EXPECT_EQ((*stored)[3].name, "DEFMEM2");
  EXPECT_EQ((*stored)[3].value.str(), "WZ");
}

TEST_F(ScreenTest, FilePickerWalksDirectoriesAndRemembersTheLastOne) {
  gm::testing::TempDir dir;
  std::filesystem::create_directory(dir.file("sub"));
  for (const char* name : {"a.txt", "b.dbf", "sub/c.txt"}) std::ofstream(dir.file(name)) << "x";
  std::string list;
  script().onMarker([&] {
    for (int r = 0; r < console::Screen::kRows; ++r) list += row(r) + "|";
  });
  // "..", "sub/", "a.txt": into sub, up again, then a.txt.
  keys({kSnapshot, key::Down, key::Enter, key::Enter, key::Down, key::Down, key::Enter});
  // The mask matches without regard to case, and directories are listed whatever the mask.
  const std::string chosen = call("SZPERACZ", {"*.TXT", dir.path(), false}).str();
  EXPECT_EQ(std::filesystem::path(chosen), std::filesystem::path(dir.file("a.txt")));
  EXPECT_NE(list.find("sub/"), std::string::npos) << list;
  EXPECT_EQ(list.find("b.dbf"), std::string::npos) << list;

  keys({key::Esc});
  // With an empty start directory the picker opens in the last one used, and Esc gives an empty
  // name without forgetting it.
  EXPECT_EQ(call("SZPERACZ", {"*", "", true}).str(), "");
  EXPECT_EQ(std::filesystem::path(screenState().lastPickedDirectory), std::filesystem::path(dir.path() + "/"));

  std::string rootTitle;
  std::string rootFirst;
  script().onMarker([&] {
    for (int r = 0; r < console::Screen::kRows; ++r)
      if (row(r).find("Katalog : /") != std::string::npos) rootTitle = row(r), rootFirst = row(r + 1);
  });
  keys({kSnapshot, key::Esc});
  EXPECT_EQ(pickFile(console(), "*", "/", false), "");
  EXPECT_NE(rootTitle.find("Katalog : /"), std::string::npos);
  // The root has no parent, so the row under the title must not offer "..".
  EXPECT_EQ(rootFirst.find(".."), std::string::npos) << rootFirst;
}

}  // namespace
}  // namespace gm::screen
