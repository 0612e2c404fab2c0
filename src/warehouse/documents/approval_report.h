// The approval text report (MEMRAP): a text file in the current directory,
// lines in the system's code page ending with CR LF - the run's title, one
// line per failed position (kind, sign and number, " poz.", position,
// " indeks:", index, the error text) and, for warehouse and list runs, an
// end line with the time.
//
// Its name is "B" + the day of the year counted from 0 (three digits) +
// the time as HHMM, as users know it, followed by "-" + the year + "-" +
// the user's number, so that two users approving in one directory in the
// same minute, or the same day of another year, never replace each
// other's report; a name already taken gets "-2", "-3" and so on.
// One thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/native/file.h"
#include "platform/xbase/clock.h"
#include "warehouse/documents/document_records.h"

namespace gm::documents {

class ApprovalReport {
 public:
  // Makes the file in `directory` ("." for the current one); nothing
  // happens when it cannot be made.
  ApprovalReport(const std::string& directory, std::string_view user);

  bool open() const { return file_.isOpen(); }
  const std::string& path() const { return path_; }

  void line(std::string_view text);
  void failure(const DocumentKey& key, std::string_view position, std::string_view index, std::string_view text);

 private:
  native::File file_;
  std::string path_;
  std::uint64_t size_ = 0;
};

// The name of the report for a moment and a user (without the "-n" of a
// name already taken).
std::string approvalReportName(const xbase::LocalNow& now, std::string_view user);

}  // namespace gm::documents
