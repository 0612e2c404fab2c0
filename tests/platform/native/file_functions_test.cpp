/*
 * Calls the file functions by name through a FunctionTable, as a program would, and checks the
 * results together with the files left on disk. Handles travel as numeric Values and are looked up
 * in the current context, which the fixture puts in scope. Failure shows in the return value, such
 * as -1, 0 or false, and FERROR then gives the reason.
 */
#include "platform/native/file_functions.h"


#include <gtest/gtest.h>

#include "platform/native/file_handles.h"
#include "platform/native/os_error.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace gm::native {
namespace {

using xbase::Value;
using xbase::ValueList;

using gm::testing::readFile;

class FileFunctionsTest : public ::testing::Test {
 protected:
  FileFunctionsTest() { registerFileFunctions(table); }
  // The argument list ends with this call, so whatever a function stores back into its arguments
  // is lost here. FREAD is therefore called on the table directly.
  Value call(std::string_view name, ValueList args) { return table.call(name, std::move(args)); }
  int ferror() { return static_cast<int>(call("FERROR", {}).num()); }

  testing::TempDir dir;
  xbase::Context ctx;
  xbase::ContextScope scope{ctx};
  xbase::FunctionTable table;
};

TEST_F(FileFunctionsTest, WriteSeekAndReadThroughAHandle) {
  const Value h = call("FCREATE", {Value(dir.file("Dane.TXT"))});
  ASSERT_GT(h.num(), 0);
  EXPECT_EQ(call("FWRITE", {h, Value(std::string("abc\0def", 7))}).num(), 7);
  // The third argument limits the write to one byte, so only X is added and the file is 8 bytes
  // long.
  EXPECT_EQ(call("FWRITE", {h, Value("XYZ"), Value(1)}).num(), 1);
  EXPECT_EQ(call("FSEEK", {h, Value(0), Value(2)}).num(), 8);
  // Origin 1 counts from the current position: 8 - 9 is -1, which is refused.
  EXPECT_EQ(call("FSEEK", {h, Value(-9), Value(1)}).num(), -1);  // before the start
  EXPECT_EQ(ferror(), kOsInvalidParameter);
  // Without an origin the offset counts from the start.
  EXPECT_EQ(call("FSEEK", {h, Value(1)}).num(), 1);

  // FREAD fills the caller's buffer in place, so the list must outlive the call. Ten bytes are
  // asked for but the buffer holds four: bytes 1 to 4 are read and the position becomes 5.
  ValueList args = {h, Value(std::string(4, '.')), Value(10)};
  EXPECT_EQ(table.call("FREAD", std::span<Value>(args)).num(), 4);  // at most the buffer's length
  EXPECT_EQ(args[1].str(), std::string("bc\0d", 4));
  // Bytes 5 to 7 are all that is left, so the string is shorter than the ten asked for.
  EXPECT_EQ(call("FREADSTR", {h, Value(10)}).str(), "efX");
  EXPECT_EQ(call("FREADSTR", {h, Value(10)}).str(), "");  // at the end
  EXPECT_TRUE(call("FCLOSE", {h}).logical());
  EXPECT_FALSE(call("FCLOSE", {h}).logical());
  EXPECT_EQ(ferror(), kOsInvalidHandle);

  // Names are found without regard to case and without trailing blanks.
  const Value r = call("FOPEN", {Value(dir.file("dane.txt  "))});
  ASSERT_GT(r.num(), 0);
  EXPECT_EQ(call("FREADSTR", {r, Value(3)}).str(), "abc");
  // The successful calls on the new handle have replaced the invalid-handle error of the second
  // FCLOSE.
  EXPECT_EQ(ferror(), 0);
  EXPECT_EQ(call("FWRITE", {r, Value("no")}).num(), 0);  // opened for reading
  EXPECT_NE(ferror(), 0);
}

TEST_F(FileFunctionsTest, FailuresSetFerror) {
  EXPECT_EQ(call("FOPEN", {Value(dir.file("missing.txt"))}).num(), -1);
  EXPECT_EQ(ferror(), kOsFileNotFound);
  EXPECT_EQ(call("FERASE", {Value(dir.file("missing.txt"))}).num(), -1);
  EXPECT_EQ(ferror(), kOsFileNotFound);
  // No handle 77 was opened. The result looks the same as a read at the end of a file, so FERROR
  // has to be checked too.
  EXPECT_EQ(call("FREADSTR", {Value(77), Value(1)}).str(), "");
  EXPECT_EQ(ferror(), kOsInvalidHandle);
}

TEST_F(FileFunctionsTest, HandlesBelongToTheirContextAndCloseWithIt) {
  const std::string path = dir.file("excl.dat");
  // Stays open until the last line and does not prevent the exclusive opens below.
  const Value kept = call("FCREATE", {Value(path)});
  {
    xbase::Context other;
    xbase::ContextScope otherScope(other);
    EXPECT_FALSE(call("FCLOSE", {kept}).logical());  // not a handle of this context
    EXPECT_GT(call("FOPEN", {Value(path), Value(kFileReadWrite | kShareExclusive)}).num(), 0);
  }
  // The other context ended and its exclusive open with it.
  EXPECT_GT(call("FOPEN", {Value(path), Value(kFileReadWrite | kShareExclusive)}).num(), 0);
  // The exclusive handle from the call before is still open, so this open is refused although it
  // comes from the same context.
  EXPECT_EQ(call("FOPEN", {Value(path), Value(kFileRead | kShareDenyWrite)}).num(), -1);
  EXPECT_EQ(ferror(), kOsSharingViolation);
  EXPECT_TRUE(call("FCLOSE", {kept}).logical());
}

TEST_F(FileFunctionsTest, FileEraseAndRename) {
  call("FCLOSE", {call("FCREATE", {Value(dir.file("Raport1.PRN"))})});
  call("FCLOSE", {call("FCREATE", {Value(dir.file("other.prn"))})});
  EXPECT_TRUE(call("FILE", {Value(dir.file("RAPORT1.prn"))}).logical());
  EXPECT_TRUE(call("FILE", {Value(dir.file("rap*.p?n"))}).logical());
  EXPECT_FALSE(call("FILE", {Value(dir.file("*.dbf"))}).logical());
  // The new name matches other.prn when case is ignored. An existing target is not replaced, and
  // raport1 keeps its name for the next rename.
  EXPECT_EQ(call("FRENAME", {Value(dir.file("raport1.prn")), Value(dir.file("OTHER.PRN"))}).num(), -1);
  EXPECT_EQ(ferror(), kOsAccessDenied);
  EXPECT_EQ(call("FRENAME", {Value(dir.file("raport1.prn")), Value(dir.file("r2.prn"))}).num(), 0);
  EXPECT_TRUE(call("FILE", {Value(dir.file("r2.prn"))}).logical());
  EXPECT_EQ(call("FERASE", {Value(dir.file("R2.PRN"))}).num(), 0);
  EXPECT_FALSE(call("FILE", {Value(dir.file("r2.prn"))}).logical());
}

TEST_F(FileFunctionsTest, ZaplinWritesConvertedLines) {
  const std::string path = dir.file("lines.txt");
  const Value h = call("FCREATE", {Value(path)});
  EXPECT_TRUE(call("ZAPLIN", {h, Value("Za\xA5")}).logical());        // unchanged
  EXPECT_TRUE(call("ZAPLIN", {h, Value("Za\xA5"), Value(1)}).logical());  // PL852 to Windows-1250
  EXPECT_TRUE(call("ZAPLIN", {h, Value(""), Value(99)}).logical());   // no such row: unchanged
  call("FCLOSE", {h});
  // Each call ended its line with CR LF. Only row 1 changed the text: A5 in PL852 is the letter
  // that Windows-1250 has at B9.
  EXPECT_EQ(readFile(path), "Za\xA5\r\nZa\xB9\r\n\r\n");
  EXPECT_FALSE(call("ZAPLIN", {h, Value("x")}).logical());  // closed handle
}

}  // namespace
}  // namespace gm::native
