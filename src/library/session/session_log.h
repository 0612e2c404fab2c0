// The session log of the installation: "RejStart.ini" in the installation
// directory holds the running sessions (section: program file + "*" +
// module long name; key: process id + "-" + start stamp; value: the user's
// identifier); "LOGS/RejLog" + yyyymm + ".ini" the month's log (section:
// the identifier; key: session section + "*" + process id; value
// "Login-" + start stamp, to which the end of work appends "-Logout-" +
// date and time). STARTREJMOD and ENDREJMOD.
//
// Writes go through IniFile::updateFile, so sessions of several
// workstations ending at once lose no entry. Not thread-safe.
#pragma once

#include <string>
#include <string_view>

namespace gm::session {

struct SessionLogSite {
  std::string installDirectory;  // host directory of the installation
  std::string programFile;       // the program's full file name
  std::string moduleLongName;
  long processId = 0;
  std::string startStamp;        // session date format, a blank, "hh:mm:ss"
};

inline constexpr const char* kRunningSessionsFile = "RejStart.ini";

// The monthly log's file for the date stamp "yyyymm" ("LOGS/RejLog202412.ini").
std::string monthlyLogFile(const std::string& installDirectory, std::string_view yearMonth);

class SessionLog {
 public:
  explicit SessionLog(SessionLogSite site) : site_(std::move(site)) {}

  std::string sessionSection() const { return site_.programFile + "*" + site_.moduleLongName; }
  std::string sessionKey() const { return std::to_string(site_.processId) + "-" + site_.startStamp; }

  // The login; `yearMonth` names the monthly log ("yyyymm").
  bool start(std::string_view identifier, std::string_view yearMonth);
  // The logout at `now` (date and time text) in the month's log of the start.
  bool end(std::string_view identifier, std::string_view now);

 private:
  SessionLogSite site_;
  std::string yearMonth_;
};

}  // namespace gm::session
