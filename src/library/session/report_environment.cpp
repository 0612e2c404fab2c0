/*
 * Collects the surroundings of an error from the running session: open tables, process and disk
 * figures, screen text and registry keys. Each section opens with a star rule and depends on no
 * other section. Work areas and console are looked up, not created, so when one is absent its
 * section shrinks or shows "Unknown" and the report can still be built.
 */
#include "library/session/report_layout.h"
#include "library/session/report_sections.h"
#include "platform/console/console.h"
#include "platform/native/directories.h"
#include "platform/native/registry.h"
#include "platform/native/system_info.h"
#include "platform/table/work_areas.h"

namespace gm::session {
namespace {

constexpr const char* kSettingsVariable = "GM_SETTINGS_DIR";
constexpr const char* kRegistryRoot = "HKCU\\Software\\RUVIZIZ\\";
constexpr std::size_t kTableStateWidth = 25;

// "9,999,999,999" for a byte count.
std::string withThousands(std::uintmax_t value) {
  std::string digits = std::to_string(value);
  // Works from the right so that earlier insertions do not shift later positions: "1234567" gets a
  // comma at 4, then at 1, giving "1,234,567". The signed index lets a number of three digits or
  // fewer skip the loop.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

// The process's memory in pages: total, resident, shared, text and data.
std::string memoryFigures() {
  std::string text;
  for (long pages : native::processMemoryPages()) text += (text.empty() ? "" : "/") + std::to_string(pages);
  return text;
}

// The key must end with a backslash, because value and subkey names are appended to it directly. A
// key's values are listed before its subkeys, depth first.
void listRegistryKey(const std::string& key, std::string& text) {
  text += reportLine(key);
  std::string name;
  for (int i = 0; native::registry::enumValue(key, i, name) == 0; ++i) {
    const xbase::Value value = native::registry::read(key + name);
    // Masking goes by the value's name and comes before the type test, so a secret-looking entry
    // is masked whatever it holds; other values that are not text show as "?".
    const std::string shown = looksSecret(name) ? std::string(kMasked) : value.isText() ? value.str() : "?";
    text += reportLine(name + "=" + shown);
  }
  // Each recursive call has its own name buffer, so the enumeration at this level is not
  // disturbed.
  for (int i = 0; native::registry::enumKey(key, i, name) == 0; ++i) listRegistryKey(key + name + "\\", text);
}

}  // namespace

std::string tablesSection() {
  const auto* areas = xbase::context().findExtension<table::WorkAreas>();
  const int current = areas ? areas->current() : 1;
  std::string text = starRule() + reportLine("Databases:    (current: " + std::to_string(current) + ")");
  if (!areas) return text;
  for (int area = 1; area <= table::WorkAreas::kAreaCount; ++area) {
    table::Table* table = areas->table(area);
    // Unused areas are left out, but the others keep their real numbers, so gaps in the list are
    // normal.
    if (!table) continue;
    // Alias, current record, record count and order, as in "CUST 5/120[1]". padRight also cuts
    // this text to 25 characters, which keeps the paths in one column.
    const std::string state = table->alias() + " " + std::to_string(table->recno()) + "/" +
                              std::to_string(table->recordCount()) + "[" + std::to_string(table->order()) + "]";
    text += reportLine(std::string(area == current ? "-->" : "   ") + padLeft(std::to_string(area), 3) + ". " +
                       padRight(state, kTableStateWidth) + table->path());
  }
  return text;
}

std::string environmentSection() {
  const std::string directory = native::currentDirectory();
  const auto space = native::freeDiskSpace(directory);
  console::Console* console = console::currentConsole();
  std::string text = starRule();
  text += reportLine("curDir:      " + directory);
  // Free space that cannot be determined is shown as 0, the same as a full disk.
  text += reportLine("diskSpace:   " + (space ? withThousands(*space) : std::string("0")));
  text += reportLine("Memory:      " + memoryFigures());
  text += reportLine(std::string(kSettingsVariable) + "=" + native::environmentValue(kSettingsVariable).value_or(""));
  text += reportLine("canOpen:     " + std::to_string(native::openFileLimit()));
  text += reportLine("lastKey:     " + (console ? std::to_string(console->keyboard().lastKey()) : "Unknown"));
  return text + reportLine("cursorPos:   " + (console ? std::to_string(console->screen().cursorRow()) + "," +
                                                           std::to_string(console->screen().cursorCol())
                                                     : std::string("Unknown")));
}

std::string screenSection() {
  std::string text = starRule();
  // Without a console the section is just its star rule.
  if (const console::Console* console = console::currentConsole())
    for (int row = 0; row < console::Screen::kRows; ++row) text += reportLine(console->screen().rowText(row));
  return text;
}

std::string registrySection() {
  std::string text = starRule() + reportLine("Rjestr");
  listRegistryKey(kRegistryRoot, text);
  return text;
}

}  // namespace gm::session
