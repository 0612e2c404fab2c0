// The FTP client against a local FTP responder: the directory listing into
// "dir_ftp.111", the download into "ftp/wsez.zip" (the folder made), each
// transfer ending its session, and a missing file kept as the error
// without a dialog and without a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "library/registers/ftp_client.h"
#include "support/current_directory.h"
#include "support/fake_ftp_server.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace gm::registers {
namespace {

const std::string kListing = "-rw-r--r-- 1 ftp ftp 5 Dec 15 10:00 wsez.zip\n";
const std::string kArchive = std::string("PK\x03\x04", 4) + std::string(1000, '\0') + "end";

class FtpClientTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
  testing::CurrentDirectory here{dir.path()};
  testing::FakeFtpServer server{{{"/pub/wsez.zip", kArchive}}, {{"/pub/", kListing}}};
};

TEST_F(FtpClientTest, DirectoryIsListedAndTheFileDownloaded) {
  FtpClient listing(server.url() + "/pub/");
  ASSERT_TRUE(listing.initSession());
  listing.getDir();
  EXPECT_EQ(listing.error, 0) << listing.errorMsg;
  EXPECT_EQ(testing::readFile(kFtpListingFile), kListing);
  EXPECT_FALSE(listing.endSession()) << "the listing ended the session";

  FtpClient file(server.url() + "/pub/wsez.zip");
  ASSERT_TRUE(file.initSession());
  file.downLoad();
  EXPECT_EQ(file.error, 0) << file.errorMsg;
  EXPECT_EQ(testing::readFile(kFtpDownloadFile), kArchive);
  const std::vector<std::string> sent = server.commands();
  EXPECT_NE(std::find(sent.begin(), sent.end(), "RETR wsez.zip"), sent.end());
}

TEST_F(FtpClientTest, FailedDownloadIsKeptAsTheErrorAndLeavesNoFile) {
  FtpClient file(server.url() + "/pub/brak.zip");
  file.reset();
  ASSERT_TRUE(file.initSession());
  file.downLoad();
  EXPECT_NE(file.error, 0);
  EXPECT_FALSE(file.errorMsg.empty());
  EXPECT_FALSE(std::filesystem::exists(kFtpDownloadFile)) << "a failed download leaves no file";
}

}  // namespace
}  // namespace gm::registers
