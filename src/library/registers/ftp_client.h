// The FTP client (GetFTP) of the suite's modules: a transfer handle made
// for one URL, whose directory listing goes to the file "dir_ftp.111" and
// whose download goes to "ftp/wsez.zip" of the current directory (the
// folder made when missing). Each transfer ends the session; InitSession
// starts a new one. Server certificates are verified for ftps. Transfer
// errors are kept in `error` and `errorMsg` and not shown; the results are
// the two files, and a transfer that failed leaves no file (never a part).
//
// The URL is the calling module's configuration value. One thread per
// client.
#pragma once

#include <string>

#include "platform/native/curl_handles.h"

namespace gm::registers {

inline constexpr const char* kFtpListingFile = "dir_ftp.111";
inline constexpr const char* kFtpDownloadFile = "ftp/wsez.zip";

class FtpClient {
 public:
  // New: the handle made and the URL kept.
  explicit FtpClient(std::string url);
  ~FtpClient();
  FtpClient(const FtpClient&) = delete;
  FtpClient& operator=(const FtpClient&) = delete;

  // The URL and the download mode set on the handle (made again when a
  // transfer ended the last session); false without a handle.
  bool initSession();
  // The handle's options back to their defaults.
  void reset();
  // The directory's listing into kFtpListingFile.
  void getDir();
  // The URL's file into kFtpDownloadFile.
  void downLoad();
  // The handle released; false when there was none.
  bool endSession();

  int error = 0;  // libcurl's code of the last transfer
  std::string errorMsg;

 private:
  void transfer(const std::string& url, const std::string& file);

  std::string url_;
  native::curl::Easy handle_;
};

}  // namespace gm::registers
