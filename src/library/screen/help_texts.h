// Help topics: a one-line help for the bottom row and a full text shown in
// a box on F1, kept per topic and suite module in the shared help table
// "ARVOHELP.DBF" (POLE topic C10, SYSTEM module N2 - 0 is the general text
// for every module -, LINIA the line, TEKST the full text; index on POLE +
// STR(SYSTEM, 2)). A line "#TOPIC" borrows another topic's help; a text
// may include another topic's text ("#" + its 10-character key) or a text
// the program put under a name ("$" + the name, HLPPUT).
//
// The session's help state is a context extension: the module number, the
// help-available flag (off for the session once the table cannot be
// opened) and the named texts. Needs the current context; showing needs
// the console.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "platform/xbase/context.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::table {
class Table;
}

namespace gm::screen {

struct HelpRecord {
  std::string line;
  std::uint32_t textRecord = 0;  // 0 when the topic has no full text
};

struct HelpState {
  explicit HelpState(xbase::Context&) {}
  int module = 0;                            // the session's suite module number
  bool available = true;                     // SETHELPING
  std::map<std::string, std::string> named;  // HLPPUT
  int area = 0;                              // the help table's work area once open
  bool keyTextsStored = false;               // the form keys' texts (field_key_help.h)
};

HelpState& helpState();

// The help table, opened on first use; nullptr (and help off) when it
// cannot be opened.
table::Table* helpTable();
// Positions the help table on the topic's record for the module, or else
// on its general record; false when neither exists.
bool findHelpRecord(std::string_view topic, int module);
// The topic's help for the session's module; nullopt without help.
std::optional<HelpRecord> helpItem(std::string_view topic);
// The bottom-row text: the line centred, " F1-POMOC " after it when the
// topic has a full text.
std::string helpLine(const HelpRecord& record);
// Shows the line on the bottom row (not while a dialog window is open).
void showHelpLine(console::Console& console, const std::optional<HelpRecord>& record);
// The full text with its inclusions expanded.
std::string expandedHelpText(const HelpRecord& record);
// Shows the full text in a box over the lower screen; false when there is none.
bool showHelpText(console::Console& console, const std::optional<HelpRecord>& record);

// A topic whose help is fetched once, on first use.
class TopicHelp {
 public:
  TopicHelp() = default;
  explicit TopicHelp(std::string topic) : topic_(std::move(topic)) {}
  const std::optional<HelpRecord>& record();
  // The line on the bottom row, unless a key is already waiting.
  void showLine(console::Console& console);
  // F1: the full text.
  bool showText(console::Console& console) { return showHelpText(console, record()); }
  // Shift+F1: maintenance of the topic (help_editor.h), then the new line.
  void edit(console::Console& console);

 private:
  std::string topic_;
  bool fetched_ = false;
  std::optional<HelpRecord> record_;
};

// GETHELPITEM, GETHELPLINE, DISPHELPLINE, DISPHELPTEXT, FINDHELPRECORD,
// HLPINIT, HLPPUT, HLPDEL, HLPGET, SETHELPING.
void registerHelpFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
