/*
 * Writes values to files and reads them back, through open handles, through whole-file calls and
 * through the function table. Values on a handle lie one after another, and each read starts where
 * the last one stopped, so a test must seek back after writing. The cases also fix what the
 * caller's variable holds after the end of the file, a missing file or damaged data.
 */
#include "platform/native/typed_file.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/native/file_functions.h"
#include "platform/native/file_handles.h"
#include "platform/native/file_names.h"
#include "platform/native/os_error.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/serialise.h"
#include "support/temp_dir.h"

namespace gm::native {
namespace {

using xbase::Value;

class TypedFileTest : public ::testing::Test {
 protected:
  void writeRaw(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

  testing::TempDir dir;
  xbase::Context ctx;
  // Declared after ctx because it refers to it: members are built in this order and destroyed in
  // reverse.
  xbase::ContextScope scope{ctx};
};

TEST_F(TypedFileTest, ValuesFollowOneAnotherOnAHandle) {
  FileHandles& files = FileHandles::current();
  const int h = files.create(dir.file("last.cfg"));
  const Value list = Value::makeArray({Value(33), Value("K001")});
  EXPECT_EQ(a2f(h, list), kOsOk);
  EXPECT_EQ(a2f(h, Value(true)), kOsOk);
  files.seek(h, 0, SeekOrigin::Begin);
  Value first, second, third;
  EXPECT_EQ(f2a(h, first), kOsOk);
  EXPECT_EQ(f2a(h, second), kOsOk);
  EXPECT_EQ(f2a(h, third), kOsOk);  // the end of the file: NIL
  EXPECT_EQ(xbase::a2s(first), xbase::a2s(list));
  EXPECT_TRUE(second.logical());
  EXPECT_TRUE(third.isNil());
  EXPECT_EQ(a2f(99, list), kOsInvalidHandle);
}

TEST_F(TypedFileTest, WholeFilesAndDictionaries) {
  xbase::FunctionTable table;
  registerFileFunctions(table);
  const std::string path = dir.file("Slownik.DAT");
  const Value dict = Value::makeArray({Value::makeArray({Value("A"), Value(1)})});
  EXPECT_TRUE(table.call("DICTWRITE", {Value(path), dict}).logical());
  // The name differs from the written one in case only. The arguments go in as a span over this
  // list, so the result comes back in its second element.
  xbase::ValueList args = {Value(dir.file("SLOWNIK.dat")), Value()};
  EXPECT_TRUE(table.call("DICTREAD", std::span<Value>(args)).logical());
  EXPECT_EQ(xbase::a2s(args[1]), xbase::a2s(dict));

  // Starts from 5 to show that a failed read sets the variable to NIL.
  args = {Value(dir.file("missing.dat")), Value(5)};
  EXPECT_FALSE(table.call("READARRAY", std::span<Value>(args)).logical());
  EXPECT_TRUE(args[1].isNil());

  // A file that cannot be made leaves nothing behind.
  EXPECT_FALSE(writeArray(dir.file("no_such_dir/x.dat"), dict));
}

TEST_F(TypedFileTest, DamagedFilesRaiseAndChangeNothing) {
  const std::string path = dir.file("bad.dat");
  writeRaw(path, "LTA2 N1 1");  // a logical, then an array that ends early
  FileHandles& files = FileHandles::current();
  const int h = files.open(path, kFileRead);
  Value kept("kept");
  EXPECT_EQ(f2a(h, kept), kOsOk);
  EXPECT_TRUE(kept.logical());
  kept = Value("kept");
  EXPECT_THROW(f2a(h, kept), xbase::RuntimeError);
  EXPECT_EQ(kept.str(), "kept");
  // The logical took two bytes, and the failed read puts the handle back at the start of the
  // damaged array.
  EXPECT_EQ(files.seek(h, 0, SeekOrigin::Current), 2);

  writeRaw(path, "A2 N1 1");
  EXPECT_THROW(readArray(path, kept), xbase::RuntimeError);
  EXPECT_EQ(kept.str(), "kept");

  // With a handler that answers Default, the same damage is reported by the return value instead
  // of an exception, and the variable becomes NIL rather than keeping its old value.
  ctx.setErrorHandler([](xbase::Error&) { return xbase::ErrorAnswer{xbase::ErrorAnswer::Action::Default, {}}; });
  files.seek(h, 0, SeekOrigin::Begin);
  EXPECT_EQ(f2a(h, kept), kOsInvalidData);
  EXPECT_TRUE(kept.isNil());
  EXPECT_FALSE(readArray(path, kept));
}

}  // namespace
}  // namespace gm::native
