/*
 * Records a session's login and logout in two INI files: an entry that exists only while the
 * session runs, and a monthly entry that stays. Both calls build the same section and key from the
 * site data, which is how the logout finds its login, so start must come before end on the same
 * object.
 */
#include "library/session/session_log.h"

#include <filesystem>

#include "library/session/ini_file.h"
#include "platform/native/directories.h"

namespace gm::session {

namespace {

std::string joined(const std::string& directory, std::string_view file) {
  return (std::filesystem::path(directory) / std::string(file)).string();
}

}  // namespace

std::string monthlyLogFile(const std::string& installDirectory, std::string_view yearMonth) {
  return joined(joined(installDirectory, "LOGS"), "RejLog" + std::string(yearMonth) + ".ini");
}

bool SessionLog::start(std::string_view identifier, std::string_view yearMonth) {
  yearMonth_ = std::string(yearMonth);
  IniFile running(joined(site_.installDirectory, kRunningSessionsFile));
  running.writeString(sessionSection(), sessionKey(), identifier);
  bool written = running.updateFile();
  native::createDirectories(joined(site_.installDirectory, "LOGS"));
  IniFile month(monthlyLogFile(site_.installDirectory, yearMonth_));
  month.writeString(identifier, sessionSection() + "*" + std::to_string(site_.processId), "Login-" + site_.startStamp);
  // The update stands first so that the monthly log is written even when the running list failed;
  // either failure gives false.
  return month.updateFile() && written;
}

bool SessionLog::end(std::string_view identifier, std::string_view now) {
  IniFile running(joined(site_.installDirectory, kRunningSessionsFile));
  running.deleteKey(sessionSection(), sessionKey());
  bool written = running.updateFile();
  // The month is the one kept by start: work begun on 31 December and ended after midnight is
  // closed in December's file.
  IniFile month(monthlyLogFile(site_.installDirectory, yearMonth_));
  const std::string key = sessionSection() + "*" + std::to_string(site_.processId);
  // Without a login entry the value is just "-Logout-" and the time.
  month.writeString(identifier, key, month.readString(identifier, key, "") + "-Logout-" + std::string(now));
  return month.updateFile() && written;
}

}  // namespace gm::session
