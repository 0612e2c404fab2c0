/*
 * Drives one BinaryFile through create, write, seek, read, close, append and erase, and checks the
 * state it keeps after each step. That state is the name, handle, position, byte count, buffer and
 * last error. Its handle belongs to the handle table of the current context, so a context must be
 * in scope before a file is opened. A failing call returns false, and the error code is then read
 * from the object.
 */
#include "platform/native/binary_file.h"

#include <gtest/gtest.h>

#include "platform/native/file_functions.h"
#include "platform/native/file_handles.h"
#include "platform/native/file_names.h"
#include "platform/native/os_error.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "support/temp_dir.h"

namespace gm::native {
namespace {

class BinaryFileTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
  xbase::Context ctx;
  // Members are destroyed in reverse order, so the file goes while its context is still current.
  xbase::ContextScope scope{ctx};
  BinaryFile file;
};

TEST_F(BinaryFileTest, WritesReadsAndKeepsItsState) {
  const std::string path = dir.file("Wydruk.prn");
  ASSERT_TRUE(file.create("  " + path + "  "));
  EXPECT_EQ(file.fileName(), xbase::upperName(path));
  EXPECT_TRUE(fileExists(path));  // the file itself keeps the given spelling
  EXPECT_FALSE(file.open(path));  // only while closed
  EXPECT_TRUE(file.write("0123456789"));
  EXPECT_EQ(file.count(), 10u);
  EXPECT_EQ(file.position(), 10);
  // The handle is an ordinary handle of the context.
  EXPECT_EQ(FileHandles::current().write(file.handle(), "AB"), 2u);
  // The file now holds 12 bytes, ten from the object and two through its raw handle. Four back
  // from the end is 8.
  EXPECT_TRUE(file.seek(-4, 2));
  EXPECT_EQ(file.position(), 8);
  EXPECT_FALSE(file.read(10));  // only 4 bytes came
  EXPECT_EQ(file.buffer(), "89AB");
  EXPECT_EQ(file.count(), 4u);
  EXPECT_TRUE(file.close());
  EXPECT_EQ(file.handle(), -1);
  EXPECT_FALSE(file.close());
  EXPECT_EQ(file.error(), kOsInvalidHandle);

  // Opens the existing file at its end, byte 12, so earlier contents stay.
  ASSERT_TRUE(file.append(path));
  EXPECT_EQ(file.position(), 12);
  EXPECT_TRUE(file.write("!"));
  EXPECT_TRUE(file.erase());
  EXPECT_FALSE(fileExists(path));
  EXPECT_EQ(file.handle(), -1);
}

TEST_F(BinaryFileTest, FailuresRecordTheError) {
  EXPECT_FALSE(file.open(dir.file("none.bin")));
  EXPECT_EQ(file.error(), kOsFileNotFound);
  EXPECT_EQ(file.handle(), -1);
  EXPECT_FALSE(file.write("x"));
  EXPECT_EQ(file.error(), kOsInvalidHandle);
  ASSERT_TRUE(file.append(dir.file("new.bin")));  // absent: created
  EXPECT_TRUE(file.write("x"));
  // The file is open and the offset is valid, so it is the origin 7 that is refused.
  EXPECT_FALSE(file.seek(0, 7));
}

TEST_F(BinaryFileTest, FilenewMakesTheObject) {
  xbase::FunctionTable table;
  registerFileFunctions(table);
  const xbase::Value made = table.call("FILENEW", xbase::ValueList{});
  ASSERT_TRUE(made.isObject());
  EXPECT_EQ(made.object()->className(), "BINARYFILE");
  EXPECT_EQ(static_cast<BinaryFile&>(*made.object()).handle(), -1);
}

}  // namespace
}  // namespace gm::native
