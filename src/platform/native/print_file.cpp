/*
 * Writes a report through a buffer into an exclusively opened file, and probes and lists such
 * files. end_ is the offset up to which the file is known to be written; flush() writes the buffer
 * there and moves end_ only on success. After a failure error_ stops further writing while write()
 * goes on collecting, until retry() or unwritten() clears it.
 */
#include "platform/native/print_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <utility>

#include "platform/native/os_error.h"
#include "platform/xbase/name_mask.h"

namespace gm::native {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

bool lessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // Folds ASCII letters only: 'B' (66) compares as 98, so "B.PRN" sorts after "a.prn".
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(x) < lower(y);
  });
}

xbase::LocalNow localTime(std::time_t seconds) {
  std::tm parts{};
  localtime_r(&seconds, &parts);
  xbase::LocalNow local;
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 give January 2024.
  local.date = xbase::Date::fromYmd(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
  local.hour = parts.tm_hour;
  local.minute = parts.tm_min;
  // tm_sec can be 60 in a leap second; it is held to 59.
  local.second = std::min(parts.tm_sec, 59);
  return local;
}

}  // namespace

// The result is lost here, so a caller who needs the last write's error calls close() first.
PrintFileWriter::~PrintFileWriter() { close(); }

IoStatus PrintFileWriter::open(const std::string& path, Mode mode, PrintFileWriter& out) {
  out.close();
  out.error_ = {};
  out.end_ = 0;
  if (mode == Mode::Replace) return File::create(path, File::Share::Exclusive, false, out.file_);
  IoStatus status = File::open(path, File::Access::ReadWrite, File::Share::Exclusive, out.file_);
  // A missing file is created for Append too, with end_ left at 0; an existing one of 5000 bytes
  // gets its first write at 5000.
  if (status.osCode == kOsFileNotFound) return File::create(path, File::Share::Exclusive, false, out.file_);
  if (status.ok()) status = out.file_.size(out.end_);
  if (!status.ok()) out.file_.close();
  return status;
}

IoStatus PrintFileWriter::write(std::string_view bytes) {
  // Appended before the error is looked at, so bytes that arrive after a failure stay held in
  // order behind the earlier ones.
  buffer_.append(bytes);
  if (!error_.ok()) return error_;
  if (buffer_.size() >= kBufferSize) return flush();
  return {};
}

IoStatus PrintFileWriter::flush() {
  if (error_.ok() && !buffer_.empty()) {
    // A write cut short is written whole again by retry(), at the same place.
    error_ = file_.writeAt(end_, buffer_.data(), buffer_.size());
    if (error_.ok()) {
      end_ += buffer_.size();
      buffer_.clear();
    }
  }
  return error_;
}

IoStatus PrintFileWriter::retry() {
  error_ = {};
  return flush();
}

std::string PrintFileWriter::unwritten() {
  if (error_.ok()) return {};
  error_ = {};
  // What a write cut short left beyond the written part goes too.
  file_.truncate(end_);
  return std::exchange(buffer_, {});
}

IoStatus PrintFileWriter::close() {
  if (!file_.isOpen()) return {};
  IoStatus status = flush();
  file_.close();
  // Bytes a failed flush could not write are dropped here; retry() or unwritten() must come before
  // close() to save them.
  buffer_.clear();
  error_ = {};
  return status;
}

int printFileAvailable(const std::string& path) {
  // Answered before the open, which would report an absent file as not found.
  if (::access(path.c_str(), F_OK) != 0) return kOsOk;
  File probe;
  return File::open(path, File::Access::ReadWrite, File::Share::Exclusive, probe).osCode;
}

std::vector<DirectoryFile> listFiles(const std::string& directory, std::string_view mask) {
  std::vector<DirectoryFile> files;
  std::error_code ec;
  // With `ec` a directory that cannot be opened gives an end iterator, so the loop is skipped.
  for (const auto& entry : std::filesystem::directory_iterator(directory.empty() ? "." : directory, ec)) {
    const std::string name = entry.path().filename().string();
    if (!xbase::matchesMask(name, mask)) continue;
    struct stat info {};
    // stat() follows links, so a link to a regular file is listed, while a file that vanished
    // meanwhile is passed over.
    if (::stat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    files.push_back({name, static_cast<std::uint64_t>(info.st_size), localTime(info.st_mtime)});
  }
  std::sort(files.begin(), files.end(), [](const DirectoryFile& a, const DirectoryFile& b) {
    return lessIgnoringCase(a.name, b.name);
  });
  return files;
}

}  // namespace gm::native
