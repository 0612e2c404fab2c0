/*
 * Runs each FTP transfer as one whole session: handle prepared, body written through a FileSink,
 * result stored, handle released. Both getDir and downLoad differ only in the URL and the target
 * file they pass to transfer().
 */
#include "library/registers/ftp_client.h"

#include "library/registers/file_sink.h"
#include "library/registers/http_client.h"
#include "platform/native/directories.h"

namespace gm::registers {
namespace {

std::size_t toSink(char* data, std::size_t size, std::size_t count, void* user) {
  // A count other than the one offered makes libcurl stop with a write error.
  return static_cast<FileSink*>(user)->write(std::string_view(data, size * count)) ? size * count : 0;
}

}  // namespace

FtpClient::FtpClient(std::string url) : url_(std::move(url)) {
  // Global libcurl set-up has to come before the first handle.
  native::curl::initialiseOnce();
  handle_.reset(curl_easy_init());
}

FtpClient::~FtpClient() = default;

bool FtpClient::initSession() {
  if (!handle_) handle_.reset(curl_easy_init());
  if (!handle_) return false;
  prepareTransfer(handle_.get(), url_);
  curl_easy_setopt(handle_.get(), CURLOPT_WRITEFUNCTION, toSink);
  return true;
}

void FtpClient::reset() {
  if (handle_) curl_easy_reset(handle_.get());
}

void FtpClient::getDir() {
  // The closing slash makes libcurl list the directory instead of fetching a file.
  transfer(url_.ends_with('/') ? url_ : url_ + "/", kFtpListingFile);
}

void FtpClient::downLoad() {
  native::createDirectories("ftp");
  transfer(url_, kFtpDownloadFile);
}

bool FtpClient::endSession() {
  if (!handle_) return false;
  handle_.reset();
  return true;
}

void FtpClient::transfer(const std::string& url, const std::string& file) {
  if (!initSession()) return;
  FileSink sink(file);
  curl_easy_setopt(handle_.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle_.get(), CURLOPT_WRITEDATA, &sink);
  // When the file could not be made, nothing is sent and the write error stands as the result.
  const CURLcode result = sink.problem().empty() ? curl_easy_perform(handle_.get()) : CURLE_WRITE_ERROR;
  error = static_cast<int>(result);
  errorMsg = result == CURLE_OK ? std::string() : std::string(curl_easy_strerror(result));
  sink.finish(result == CURLE_OK);
  // The handle still points at the local sink, so it is released before the sink goes out of
  // scope.
  endSession();
}

}  // namespace gm::registers
