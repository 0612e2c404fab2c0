// The host helpers the library and the module reach the system through:
// directories and file facts, whole small files, process facts, secrets.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/native/directories.h"
#include "platform/native/file_writes.h"
#include "platform/native/os_error.h"
#include "platform/native/posix_file.h"
#include "platform/native/secret_wipe.h"
#include "platform/native/system_info.h"
#include "platform/xbase/clock.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace gm::native {
namespace {

using testing::TempDir;

// Permission bits only, as the mask drops the file type. stat follows links, so for a link this
// would be the mode of its target.
int modeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return static_cast<int>(info.st_mode & 0777);
}

TEST(HostFiles, DirectoriesAreMadeAndFilesErasedWithTheReasonOfAFailure) {
  TempDir dir;
  EXPECT_TRUE(createDirectories(dir.file("a/b/c")));
  EXPECT_TRUE(isDirectory(dir.file("a/b/c")));
  EXPECT_TRUE(createDirectories(dir.file("a/b/c")));  // there already: still true
  // Unlike createDirectories, the single-level call fails when the directory is already there.
  EXPECT_FALSE(createDirectory(dir.file("a/b/c")));
  EXPECT_FALSE(createDirectory(dir.file("x/y")));  // no parent
  EXPECT_EQ(absolutePath(dir.file("a")), dir.file("a"));
  EXPECT_EQ(absolutePath("rel").front(), '/');

  ASSERT_EQ(appendToFile(dir.file("a/f.txt"), "x"), kOsOk);
  EXPECT_EQ(modificationDay(dir.file("a/f.txt")), xbase::today());
  EXPECT_FALSE(modificationDay(dir.file("a/none.txt")));
  EXPECT_EQ(eraseFile(dir.file("a/f.txt")), kOsOk);
  EXPECT_EQ(eraseFile(dir.file("a/f.txt")), kOsFileNotFound);  // gone already
  EXPECT_NE(eraseFile(dir.file("a/b")), kOsOk);       // a directory is no file
  EXPECT_TRUE(freeDiskSpace(dir.path()));
}

TEST(HostFiles, AppendsGrowAFileAndAPrivateFileIsItsOwnersOnly) {
  TempDir dir;
  EXPECT_EQ(appendToFile(dir.file("ERRORS.TXT"), "one\r\n"), kOsOk);
  EXPECT_EQ(appendToFile(dir.file("ERRORS.TXT"), "two\r\n"), kOsOk);
  EXPECT_EQ(gm::testing::readFile(dir.file("ERRORS.TXT")), "one\r\ntwo\r\n");
  EXPECT_NE(appendToFile(dir.file("none/ERRORS.TXT"), "x"), kOsOk);

  // The file has to exist with a wider mode first: a mode given to open applies only when the file
  // is created, so an existing one must be narrowed separately. 0644 must become 0600.
  ASSERT_EQ(appendToFile(dir.file("secret.txt"), "old, wider mode"), kOsOk);
  ::chmod(dir.file("secret.txt").c_str(), 0644);
  EXPECT_EQ(writePrivateFile(dir.file("secret.txt"), "ADMIN x1\n"), kOsOk);
  EXPECT_EQ(gm::testing::readFile(dir.file("secret.txt")), "ADMIN x1\n");
  EXPECT_EQ(modeOf(dir.file("secret.txt")), 0600);
  // The link points to a file this process may write, so a refusal can only come from the link
  // itself.
  ASSERT_EQ(::symlink(dir.file("secret.txt").c_str(), dir.file("link.txt").c_str()), 0);
  EXPECT_NE(writePrivateFile(dir.file("link.txt"), "x"), kOsOk);  // never through a link
}

TEST(HostFiles, ProcessFactsComeFromTheSystem) {
  EXPECT_EQ(processId(), static_cast<int>(::getpid()));
  // Tied to the name of the test program, so renaming that target breaks this check.
  EXPECT_TRUE(programFile().ends_with("native_tests")) << programFile();
  EXPECT_GT(kernelVersion().major, 0);
  EXPECT_GT(openFileLimit(), 0);
  EXPECT_GT(processMemoryPages()[0], 0);
  EXPECT_GT(freeMemoryKilobytes(), 0);
  // An unset variable gives no value at all, which callers can tell from one that is set.
  EXPECT_EQ(environmentValue("GM_NO_SUCH_VARIABLE"), std::nullopt);
  ::setenv("GM_HOST_FILES_TEST", "value", 1);
  EXPECT_EQ(environmentValue("GM_HOST_FILES_TEST"), "value");
  ::unsetenv("GM_HOST_FILES_TEST");
}

TEST(HostFiles, AWipedSecretLeavesNothingBehind) {
  // The length matters: a short string would sit inside the string object, while this one has its
  // bytes in a separate allocation.
  std::string secret = "a password longer than the small buffer";
  // Address and length are taken before the wipe, because the string is empty afterwards. Reading
  // through this pointer later relies on wipeSecret keeping the allocation, so it must not shrink
  // or replace the string's storage.
  const char* bytes = secret.data();
  const std::size_t length = secret.size();
  wipeSecret(secret);
  EXPECT_TRUE(secret.empty());
  EXPECT_EQ(std::string(bytes, length), std::string(length, '\0'));

  std::optional<std::string> typed = "tajne";
  std::optional<std::string> none;
  {
    // The wiping happens when these objects are destroyed at the closing brace. They need names,
    // as an unnamed temporary would wipe at the end of its own statement.
    const SecretWipe wipeTyped(typed);
    const SecretWipe wipeNone(none);
  }
  // The optional still holds a string, now empty, while the one that held nothing stays without a
  // value.
  EXPECT_EQ(typed, "");
  EXPECT_FALSE(none);
}

}  // namespace
}  // namespace gm::native
