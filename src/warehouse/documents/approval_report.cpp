/*
 * Finds a free name for a text report, creates the file and appends lines to it. The constructor
 * does the search, and all writing goes through line(), which does nothing when no file could be
 * made.
 */
#include "warehouse/documents/approval_report.h"

#include <cstdio>

#include "library/catalogue/text_utilities.h"
#include "platform/native/os_error.h"
#include "platform/xbase/clock.h"

namespace gm::documents {
namespace {

constexpr int kMostNames = 100;

}  // namespace

std::string approvalReportName(const xbase::LocalNow& now, std::string_view user) {
  // The first of January gives 0; 1 February 2024 at 09:05 for user 7 gives "B0310905-2024-7.txt".
  const int dayOfYear = now.date.julian() - xbase::Date::fromYmd(now.date.year(), 1, 1).julian();
  char name[64];
  std::snprintf(name, sizeof name, "B%03d%02d%02d-%04d-%s.txt", dayOfYear, now.hour, now.minute, now.date.year(),
                catalogue::trimmed(user).c_str());
  return name;
}

ApprovalReport::ApprovalReport(const std::string& directory, std::string_view user) {
  const std::string name = approvalReportName(xbase::localNow(), user);
  const std::string stem = name.substr(0, name.size() - 4);
  for (int n = 1; n <= kMostNames; ++n) {
    path_ = directory + "/" + (n == 1 ? name : stem + "-" + std::to_string(n) + ".txt");
    const native::IoStatus made = native::File::create(path_, native::File::Share::Unlocked, true, file_);
    // A name already taken moves the loop on; success or a different error ends it, so an unusable
    // directory is not tried a hundred times.
    if (made.ok() || made.osCode != native::kOsFileExists) break;
  }
  if (!file_.isOpen()) path_.clear();
}

void ApprovalReport::line(std::string_view text) {
  if (!file_.isOpen()) return;
  std::string bytes(text);
  bytes += "\r\n";
  // The offset moves on after a successful write, so the next line takes the place of one that
  // failed.
  if (file_.writeAt(size_, bytes.data(), bytes.size()).ok()) size_ += bytes.size();
}

void ApprovalReport::failure(const DocumentKey& key, std::string_view position, std::string_view index,
                             std::string_view text) {
  std::string entry = key.kind + key.sign + key.number + " poz." + std::string(position) + " indeks:" + std::string(index);
  if (!text.empty() && text.front() != ' ') entry += ' ';
  line(entry + std::string(text));
}

}  // namespace gm::documents
