// The native side of printing: jobs handed to a CUPS queue through `lp`
// (a stand-in on PATH records its arguments and input), device files, the
// queue list and state from `lpstat`, and print files that only one writer
// - in this process or another - may hold and that lose nothing on a full
// disk.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/native/os_error.h"
#include "platform/native/directories.h"
#include "platform/native/print_file.h"
#include "platform/native/printer_channel.h"
#include "support/child_process.h"
#include "support/fake_cups.h"
#include "support/fault_seam.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace gm::native {
namespace {

using testing::FakeCups;

TEST(PrinterChannel, QueueJobGetsArgumentsAsTheyAreAndTheBytesUntouched) {
  FakeCups cups;
  // The title is full of characters a shell would act on. It has to reach lp as one argument,
  // which rules out building a shell command line.
  const std::string title = "Raport; rm -rf / $(echo x) 'q'";
  // E is a hex digit, so the literal is split after \x1b to keep it out of the escape. The NUL is
  // added on its own, and the job must carry it on instead of ending there.
  const std::string bytes = std::string("\x1b" "E\xA5 ab\r\n\f\r", 9) + std::string(1, '\0') + "end";
  PrinterChannel channel;
  ASSERT_TRUE(PrinterChannel::open("TESTQ", title, channel).ok());
  ASSERT_TRUE(channel.write(bytes).ok());
  ASSERT_TRUE(channel.close().ok());
  // "-o raw" asks CUPS to pass the data on without filtering, as the text already holds printer
  // codes.
  EXPECT_EQ(cups.lastArguments(), (std::vector<std::string>{"-d", "TESTQ", "-o", "raw", "-t", title}));
  EXPECT_EQ(cups.lastJob(), bytes);
}

TEST(PrinterChannel, RefusedJobReportsTheQueueMessage) {
  FakeCups cups;
  cups.failWith("lp: The printer or class does not exist.");
  PrinterChannel channel;
  // Opening succeeds even for a queue that does not exist: the refusal comes from lp while it
  // runs, and close reports it with the message lp gave.
  ASSERT_TRUE(PrinterChannel::open("NOSUCH", "x", channel).ok());
  // The size exceeds the usual 64 KiB of a Linux pipe, so the data cannot simply wait there
  // unread. The status is not checked because it depends on when lp ends.
  channel.write(std::string(200000, 'a'));  // may meet the ended program; never SIGPIPE
  const IoStatus status = channel.close();
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.message.find("does not exist"), std::string::npos);
}

TEST(PrinterChannel, WithoutLpTheOpenFails) {
  const char* saved = std::getenv("PATH");
  // setenv may invalidate the pointer that getenv returned, so the old PATH is copied before it is
  // changed.
  const std::string path = saved ? saved : "";
  ::setenv("PATH", "/nonexistent", 1);
  PrinterChannel channel;
  // EXPECT and not ASSERT, so that a failure still reaches the line that restores PATH for the
  // tests after this one.
  EXPECT_FALSE(PrinterChannel::open("TESTQ", "x", channel).ok());
  ::setenv("PATH", path.c_str(), 1);
}

TEST(PrinterChannel, DeviceFileIsWrittenButNeverCreated) {
  testing::TempDir dir;
  const std::string device = dir.file("lp0");
  PrinterChannel channel;
  EXPECT_FALSE(PrinterChannel::open(device, "x", channel).ok());
  EXPECT_FALSE(testing::readFile(device).size());
  // Once the file exists, the same open call succeeds.
  testing::writeFile(device, "");
  ASSERT_TRUE(PrinterChannel::open(device, "x", channel).ok());
  ASSERT_TRUE(channel.write("line\r\n").ok());
  ASSERT_TRUE(channel.close().ok());
  EXPECT_EQ(testing::readFile(device), "line\r\n");
  EXPECT_TRUE(printerReady(device));
}

TEST(PrinterChannel, QueuesDefaultAndStateComeFromLpstat) {
  // LPT1 stands in both lists: it still counts as a queue, but printerReady answers false for it.
  FakeCups cups({"KYOCERA", "LPT1"}, {"LPT1"});
  EXPECT_EQ(printerQueues(), (std::vector<std::string>{"KYOCERA", "LPT1"}));
  EXPECT_EQ(defaultPrinterQueue(), "KYOCERA");
  EXPECT_TRUE(printerReady("KYOCERA"));
  EXPECT_FALSE(printerReady("LPT1"));
}

TEST(PrintFile, OneWriterAtATimeInThisProcessAndAnother) {
  testing::TempDir dir;
  const std::string path = dir.file("WYDRUK.PRN");
  PrintFileWriter first;
  ASSERT_TRUE(PrintFileWriter::open(path, PrintFileWriter::Mode::Replace, first).ok());
  PrintFileWriter second;
  // The first writer holds the file from open to close. Locks owned by a process would not stop a
  // second open within it, so this case is tried as well as the child process below.
  EXPECT_EQ(PrintFileWriter::open(path, PrintFileWriter::Mode::Append, second).osCode, kOsSharingViolation);
  EXPECT_EQ(printFileAvailable(path), kOsSharingViolation);
  testing::ChildProcess other([&] {
    PrintFileWriter theirs;
    // With Replace, a child that got in would empty the file under the first writer.
    return PrintFileWriter::open(path, PrintFileWriter::Mode::Replace, theirs).osCode == kOsSharingViolation;
  });
  EXPECT_TRUE(other.wait());
  ASSERT_TRUE(first.write("page 1\r\n").ok());
  ASSERT_TRUE(first.close().ok());
  EXPECT_EQ(printFileAvailable(path), kOsOk);
  ASSERT_TRUE(PrintFileWriter::open(path, PrintFileWriter::Mode::Append, second).ok());
  ASSERT_TRUE(second.write("page 2\r\n").ok());
  ASSERT_TRUE(second.close().ok());
  EXPECT_EQ(testing::readFile(path), "page 1\r\npage 2\r\n");
  // Replace empties the file at opening, so both pages go although nothing new is written.
  ASSERT_TRUE(PrintFileWriter::open(path, PrintFileWriter::Mode::Replace, second).ok());
  ASSERT_TRUE(second.close().ok());
  EXPECT_EQ(testing::readFile(path), "");
}

TEST(PrintFile, BytesADiskCutShortAreHeldToBeWrittenAgainOrHandedOver) {
  testing::TempDir dir;
  // Both ways out of a full disk are tried: writing the held bytes again, or handing them to the
  // caller.
  for (const bool handOver : {false, true}) {
    const std::string path = dir.file(handOver ? "OVER.PRN" : "AGAIN.PRN");
    PrintFileWriter writer;
    ASSERT_TRUE(PrintFileWriter::open(path, PrintFileWriter::Mode::Replace, writer).ok());
    ASSERT_TRUE(writer.write("page 1\r\n").ok());
    // The flush puts page 1 on disk before the fault is set, so it must survive in both cases.
    ASSERT_TRUE(writer.flush().ok());
    testing::FaultSeam seam;
    {
      // The fault lasts for this block only; the calls after it find room on the disk again.
      const ScopedIoSeam installed(seam);
      seam.fillDiskAfter(4);  // "page 2" is cut after "page"
      // This write succeeds because it only takes the bytes in; the flush is the first to meet the
      // full disk.
      ASSERT_TRUE(writer.write("page 2\r\n").ok());
      EXPECT_FALSE(writer.flush().ok());
      EXPECT_FALSE(writer.write("page 3\r\n").ok());  // held after the others
    }
    if (handOver) {
      // Page 2 is handed over whole, although its first 4 bytes had fitted on the disk. The file
      // must then end after page 1, or "page" would appear twice once the caller writes the bytes
      // elsewhere.
      EXPECT_EQ(writer.unwritten(), "page 2\r\npage 3\r\n");
      EXPECT_TRUE(writer.close().ok());
      EXPECT_EQ(testing::readFile(path), "page 1\r\n");
    } else {
      // The held bytes go out in the order they were written, with no piece of page 2 left doubled
      // from the failed flush.
      EXPECT_TRUE(writer.retry().ok());
      EXPECT_TRUE(writer.close().ok());
      EXPECT_EQ(testing::readFile(path), "page 1\r\npage 2\r\npage 3\r\n");
    }
  }
}

TEST(PrintFile, ListingMatchesTheMaskWithoutCaseAndSortsByName) {
  testing::TempDir dir;
  testing::writeFile(dir.file("b.prn"), std::string(1024, 'x'));
  testing::writeFile(dir.file("A.PRN"), "");
  testing::writeFile(dir.file("c.txt"), "x");
  const std::vector<DirectoryFile> files = listFiles(dir.path(), "*.PRN");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].name, "A.PRN");
  EXPECT_EQ(files[1].name, "b.prn");
  EXPECT_EQ(files[1].size, 1024u);
  EXPECT_FALSE(files[1].modified.date.empty());
  EXPECT_EQ(eraseFile(dir.file("A.PRN")), kOsOk);
  // The first erase removed the name, so the second reports that the file is not found.
  EXPECT_EQ(eraseFile(dir.file("A.PRN")), kOsFileNotFound);
}

}  // namespace
}  // namespace gm::native
