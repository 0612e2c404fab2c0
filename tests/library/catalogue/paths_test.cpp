#include "library/catalogue/paths.h"

#include <filesystem>
#include <fstream>

#include "app/program_functions.h"
#include "catalogue_fixture.h"
#include "library/catalogue/file_resources.h"
#include "library/catalogue/host_path.h"
#include "library/catalogue/text_files.h"
#include "library/catalogue/text_utilities.h"
#include "platform/native/file_handles.h"
#include "platform/xbase/functions.h"

namespace gm::catalogue {
namespace {

using testing::CatalogueTest;
using xbase::Value;

class PathsTest : public CatalogueTest {
 protected:
  PathsTest() { app::registerProgramFunctions(); }
  Value call(const char* name, xbase::ValueList args = {}) { return xbase::functions().call(name, args); }
};

TEST(PathText, NormalisingAndSplitting) {
  struct Case {
    const char* function;
    const char* input;
    const char* expected;
  };
  xbase::Context context;
  xbase::ContextScope scope(context);
  app::registerProgramFunctions();
  // A bare drive and an empty path get no separator, since adding one would turn them into a root
  // folder. The name ends at the first dot but the extension starts after the last one, so
  // REP.2024.TXT splits into REP and TXT, and 2024 belongs to neither.
  for (const Case& c : {Case{"PATHSLASH", "C:", "C:"}, Case{"PATHSLASH", "  D:\\DATA  ", "D:\\DATA\\"},
                        Case{"PATHSLASH", "", ""}, Case{"PATHNOTSLASH", " C:\\A\\ ", "C:\\A"},
                        Case{"EXTRACTPATH", "C:\\A\\B.TXT", "C:\\A\\"}, Case{"EXTRACTPATH", "B.TXT", ""},
                        Case{"EXTRACTFILE", "C:\\A\\B.TXT", "B.TXT"}, Case{"EXTRACTNAME", "REP.2024.TXT", "REP"},
                        Case{"EXTRACTEXT", "REP.2024.TXT", "TXT"}, Case{"EXTRACTEXT", "REP", ""},
                        Case{"CHKGENFNAME", "FV 1/2024", "FV 1_2024"}, Case{"CHKGENFNAME", "a*b?c:d|e", "a_b_c_d_e"}}) {
    EXPECT_EQ(xbase::functions().call(c.function, {Value(c.input)}).str(), c.expected) << c.function << " " << c.input;
  }
  // An argument that is not text, here a number and then nil, gives an empty text instead of an
  // error.
  EXPECT_EQ(xbase::functions().call("EXTRACTNAME", {Value(5)}).str(), "");
  EXPECT_EQ(xbase::functions().call("CHKGENFNAME", {Value()}).str(), "");
  EXPECT_EQ(xbase::functions().call("CHKGENFNAME", {Value("a/b"), Value("-")}).str(), "a-b");
  // Directories come innermost first. The root's separator stays with the topmost directory, a
  // drive follows as an entry of its own, and a closing separator adds no empty entry.
  EXPECT_EQ(pathToDirectories("\\A\\B"), (std::vector<std::string>{"B", "\\A"}));
  EXPECT_EQ(pathToDirectories("C:\\A\\B\\"), (std::vector<std::string>{"B", "\\A", "C:"}));
}

// A folder typed as the host writes it keeps the host's separator; a part
// in the data's form joined on it is the host's too.
TEST(PathText, HostFormPathsKeepTheHostsSeparator) {
  struct Case {
    std::string (*function)(std::string_view);
    const char* input;
    const char* expected;
  };
  // The separator added is the one the path already uses; a path with none, such as EXP, gets the
  // host's. A lone "/" is not stripped, as that would leave an empty path.
  for (const Case& c : {Case{pathSlash, " /x/expdir ", "/x/expdir/"}, Case{pathSlash, "/x/imp/", "/x/imp/"},
                        Case{pathSlash, "EXP", "EXP/"}, Case{pathSlash, "../", "../"}, Case{pathSlash, "\\A", "\\A\\"},
                        Case{pathNotSlash, "/x/imp/", "/x/imp"}, Case{pathNotSlash, "/", "/"}})
    EXPECT_EQ(c.function(c.input), c.expected) << c.input;
  EXPECT_EQ(pathToDirectories("/a/b/"), (std::vector<std::string>{"b", "/a"}));
  xbase::Context context;
  xbase::ContextScope scope(context);
  EXPECT_EQ(hostPath("/x/expdir\\TEST2.ini"), "/x/expdir/TEST2.ini");
  EXPECT_EQ(hostFile(pathSlash("/x/expdir"), "TEST2.ini"), "/x/expdir/TEST2.ini");
}

TEST(PathText, ATypedFileNameIsAPlainNameOrNone) {
  struct Case {
    const char* typed;
    const char* name;
  };
  // The typed name is trimmed and put in upper case. A separator, a dot or a ninth character voids
  // the whole name; nothing is cut to fit, so ABCDEFGHI gives an empty text and not ABCDEFGH.
  for (const Case& c : {Case{" nowy ", "NOWY"}, Case{"A_1-b", "A_1-B"}, Case{"../../EX", ""}, Case{"..", ""},
                        Case{"a/b", ""}, Case{"a\\b", ""}, Case{"", ""}, Case{"ABCDEFGHI", ""}, Case{"A.INI", ""}})
    EXPECT_EQ(plainFileName(c.typed, 8), c.name) << c.typed;
}

TEST(PathText, EmptyValuesByType) {
  // An emptied text keeps its length, so it still fills the same field width. An array has no
  // empty form and becomes nil.
  EXPECT_EQ(emptyValueOf(Value("abc")).str(), "   ");
  EXPECT_EQ(emptyValueOf(Value(3.5)).num(), 0);
  EXPECT_TRUE(emptyValueOf(Value(xbase::Date::fromYmd(2024, 1, 2))).date().empty());
  EXPECT_FALSE(emptyValueOf(Value(true)).logical());
  EXPECT_TRUE(emptyValueOf(Value::makeArray()).isNil());
}

TEST_F(PathsTest, DirectoriesAreTestedCreatedAndProbed) {
  EXPECT_TRUE(pathExists(""));
  // Surrounding blanks and letter case do not matter: the folder on the host is DATA.
  EXPECT_TRUE(pathExists(" \\data\\ "));
  EXPECT_FALSE(pathExists("\\A\\"));
  EXPECT_TRUE(pathPrepare("C:\\A\\B\\"));
  EXPECT_TRUE(std::filesystem::is_directory(root_.file("A/B")));
  EXPECT_TRUE(pathAccessible("\\A\\B"));
  // Probing a folder for access must leave nothing behind in it.
  EXPECT_TRUE(std::filesystem::is_empty(root_.file("A/B")));
  EXPECT_FALSE(pathAccessible("\\NOPE\\"));
  // F is a plain file, so no folder can be made beneath it and the preparation has to fail.
  std::ofstream(dataFile("F")) << "a file";
  EXPECT_FALSE(pathPrepare("\\DATA\\F\\X\\"));
}

TEST_F(PathsTest, AFolderToReadFromMustExist) {
  EXPECT_TRUE(directoryExistsOrSay(""));
  EXPECT_TRUE(directoryExistsOrSay(root_.file("DATA")));
  EXPECT_FALSE(directoryExistsOrSay(root_.file("nope")));
  // The message shows the path with its separator added, although it was passed without one.
  EXPECT_EQ(dialogs_.shown.back(), polish("Brak dostępu do katalogu: ") + root_.file("nope") + "/");
}

TEST_F(PathsTest, DirectoryEntryIsSlashedPaddedAndCheckedWhenAsked) {
  DirectoryEntryCheck entry = checkDirectoryEntry("\\DATA", 10, true);
  // Six characters with the added separator, then four blanks to fill the width of 10.
  EXPECT_EQ(entry.text, "\\DATA\\    ");
  EXPECT_TRUE(entry.accepted);
  EXPECT_FALSE(checkDirectoryEntry("\\NOPE", 10, true).accepted);
  EXPECT_EQ(dialogs_.shown.back(), polish("Brak dostępu do katalogu: ") + "\\NOPE\\");
  // Without the check the same missing folder is accepted.
  EXPECT_TRUE(checkDirectoryEntry("\\NOPE", 10, false).accepted);
}

TEST_F(PathsTest, ModuleMemoryFileNames) {
  catalogueState().classDirectories.set("05_PAR", "\\DANE\\");
  EXPECT_EQ(call("PATHMEM", {Value("05_PAR")}).str(), "\\DANE\\GMMEM.MEM");
  EXPECT_EQ(call("PATHDEF").str(), "GMDEF.MEM");
}

TEST_F(PathsTest, ReadLineReturnsLongLinesInPiecesAndStopsAtTheEndMark) {
  {
    // The inner block closes the stream, so the bytes are on disk before the file is opened for
    // reading.
    std::ofstream out(dataFile("T.TXT"), std::ios::binary);
    out << std::string(5000, 'x') << "\r\ntail\r\n\x1A";
  }
  const int handle = native::FileHandles::current().open(dataFile("T.TXT"), native::kFileRead);
  ASSERT_GE(handle, 0);
  std::vector<std::size_t> lengths;
  xbase::ValueList args{Value(handle), Value(), Value(3072)};
  // The values go in as a span because FREADLINE puts the line it read into args[1]. A result of 0
  // alone does not prove a line was read, so the loop also asks for a text there.
  while (xbase::functions().call("FREADLINE", std::span<Value>(args)).num() == 0 && args[1].isText())
    lengths.push_back(args[1].str().size());
  // With a limit of 3072 a piece holds up to 3073 characters: 5000 splits into 3073 and 1927. Then
  // comes "tail" without its line end, and the end mark yields no line.
  EXPECT_EQ(lengths, (std::vector<std::size_t>{3073, 1927, 4}));
  native::FileHandles::current().close(handle);
}

TEST_F(PathsTest, TextFileValuesAreSplitTrimmedAndNumbered) {
  {
    std::ofstream out(dataFile("V.TXT"), std::ios::binary);
    out << "; comment\r\n a, b,,c, \r\n\r\nx;y\r\nstop\r\nnever\r\n";
  }
  std::vector<TextLine> lines;
  EXPECT_TRUE(readTextFile("\\DATA\\V.TXT", [&](const TextLine& line) {
    lines.push_back(line);
    // Returning true ends the reading. Lines are numbered from 0, so number 4 is "stop", the fifth
    // line, and "never" is not delivered.
    return line.number == 4;
  }, true));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(std::get<std::string>(lines[0].content), "; comment");
  EXPECT_EQ(lines[0].number, 0);
  // Items are trimmed and an empty one between two commas is kept, but the blank after the last
  // comma adds no item.
  EXPECT_EQ(std::get<std::vector<std::string>>(lines[1].content), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_TRUE(std::get<std::vector<std::string>>(lines[2].content).empty());
  EXPECT_EQ(lines[4].number, 4);
  EXPECT_FALSE(readTextFile("\\DATA\\MISSING.TXT", [](const TextLine&) { return false; }, true));
  // Finding the text at position 0 tests only how the message begins; what follows the semicolon
  // is left open.
  EXPECT_EQ(dialogs_.shown.back().rfind(polish("Brak dostępu do zbioru ") + "\\DATA\\MISSING.TXT;", 0), 0u);
}

TEST_F(PathsTest, FileHandlesCanBeCounted) {
  EXPECT_TRUE(call("CAN_OPEN", {Value(3)}).logical());
  EXPECT_TRUE(call("CAN_OPEN", {Value("x")}).logical());
  EXPECT_GT(call("FILES").num(), 3);
}

}  // namespace
}  // namespace gm::catalogue
