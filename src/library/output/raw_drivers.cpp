/*
 * Reads the installation's driver file into a list of drivers and turns the chosen one into a
 * control-code table. The text is cut into lines, the lines into comma-separated items, and each
 * control string into raw bytes, so the rest of the program handles bytes only. Nothing is cached:
 * both public readers go back to the file on every call. They differ on failure, one giving an
 * empty list and the other asking the user and returning nothing.
 */
#include "library/output/raw_drivers.h"

#include <cctype>

#include "library/output/output_dialogs.h"
#include "library/session/session_start.h"
#include "platform/native/file_names.h"
#include "platform/native/posix_file.h"

namespace gm::output {
namespace {

constexpr const char* kDriverFile = "PRINTERS.CFG";
constexpr std::size_t kMaxLine = 3072;

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// There is at least one item, even for an empty line, so parseDriverFile may take fields[0]
// unchecked. Empty items between commas are kept because an item's place decides its table
// position.
std::vector<std::string> items(std::string_view line) {
  std::vector<std::string> result;
  for (;;) {
    const std::size_t comma = line.find(',');
    result.emplace_back(trimmed(line.substr(0, comma)));
    if (comma == std::string_view::npos) return result;
    line.remove_prefix(comma + 1);
  }
}

}  // namespace

std::string parseControlString(std::string_view text) {
  std::string bytes;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view part = text.substr(0, blank);
    if (!part.empty() && std::isdigit(static_cast<unsigned char>(part.front()))) {
      int value = 0;
      for (char c : part) {
        // Digits end at the first other character and the rest of the part is dropped: "27x" gives
        // byte 27.
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        value = value * 10 + (c - '0');
      }
      // Only the low eight bits are kept, so 283 also gives 27.
      bytes += static_cast<char>(value & 0xFF);
    } else {
      bytes += part;
    }
    if (blank == std::string_view::npos) break;
    text.remove_prefix(blank + 1);
  }
  return bytes;
}

std::vector<RawDriver> parseDriverFile(std::string_view text) {
  std::vector<RawDriver> drivers;
  int headings = 2;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // An overlong line is cut at kMaxLine, but the next step still removes it up to its newline,
    // so its tail is not read as another driver.
    std::string_view line = trimmed(text.substr(0, std::min(end, kMaxLine)));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Tested before the headings are counted, so comments and blank lines above or between them do
    // not use one up.
    if (line.empty() || line.front() == ';') continue;
    if (headings > 0) {
      --headings;
      continue;
    }
    std::vector<std::string> fields = items(line);
    RawDriver driver;
    driver.name = fields[0];
    if (fields.size() > 1) driver.description = fields[1];
    for (std::size_t i = 2; i < fields.size(); ++i) driver.codes.push_back(parseControlString(fields[i]));
    drivers.push_back(std::move(driver));
  }
  return drivers;
}

const RawDriver* findDriver(const std::vector<RawDriver>& drivers, std::string_view name) {
  for (const RawDriver& driver : drivers) {
    // File order decides between names with the same beginning, and an empty name matches the
    // first driver.
    if (driver.name.compare(0, name.size(), name) == 0) return &driver;
  }
  return nullptr;
}

ControlCodes driverTable(const RawDriver& driver) {
  std::array<std::string, ControlCodes::kPositions> entries{};
  entries[0] = driver.name;
  // codes[0] goes to entries[2], which is position 3; position 2 stays empty, and codes beyond the
  // table's end are dropped.
  for (std::size_t i = 0; i < driver.codes.size() && i + 2 < entries.size(); ++i) entries[i + 2] = driver.codes[i];
  return ControlCodes::rawDriver(entries);
}

namespace {

// The drivers of the installation's file; none when it cannot be read.
std::optional<std::vector<RawDriver>> readDriverFile() {
  std::string text;
  // The two names are joined without a separator, so the directory must already end with one.
  if (native::readWholeFile(native::resolveCaseInsensitive(session::installDirectory() + kDriverFile), text) != 0)
    return std::nullopt;
  return parseDriverFile(text);
}

}  // namespace

std::vector<RawDriver> installedDrivers() { return readDriverFile().value_or(std::vector<RawDriver>{}); }

std::optional<ControlCodes> loadRawDriver(std::string_view name) {
  const std::optional<std::vector<RawDriver>> drivers = readDriverFile();
  if (!drivers) {
    const std::string directory = session::installDirectory();
    ask(pl("U W A G A;;Brak lub brak dostępu do zbioru sterowników drukarek;") + directory + kDriverFile +
        pl(";Wydruki będą nieprawidłowe !"));
    return std::nullopt;
  }
  if (const RawDriver* driver = findDriver(*drivers, name)) return driverTable(*driver);
  ask(pl("Nieznany sterownik drukarki: ") + std::string(name));
  return std::nullopt;
}

}  // namespace gm::output
