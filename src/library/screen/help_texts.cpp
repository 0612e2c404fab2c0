/*
 * Finds help records and turns them into a centred bottom-row line or a scrollable box. A lookup
 * builds a fixed-width key from the topic, seeks it for the module and then for the general
 * module, and reduces the hit to a line and a record number. The full text is read by that number
 * and expanded only when it is shown. All lookups share one help table and its record pointer, so
 * helpItem and expandedHelpText put the pointer back, while findHelpRecord leaves it on the hit
 * for its caller to read.
 */
#include "library/screen/help_texts.h"

#include <algorithm>

#include "library/catalogue/open_api.h"
#include "library/screen/colour_roles.h"
#include "library/screen/frame.h"
#include "library/screen/help_editor.h"
#include "library/screen/kit_support.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/console/memo_editor.h"
#include "platform/console/overlay.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/numbers.h"

namespace gm::screen {

namespace {

constexpr int kHelpTableNumber = 1;

using console::Console;
using console::Rect;
using console::Screen;
using xbase::Value;

constexpr std::size_t kTopicLength = 10;
constexpr int kTopicField = 0;
constexpr int kLineField = 2;
constexpr int kTextField = 3;
constexpr int kMaxTextRows = 18;
constexpr int kMinTextRows = 4;
constexpr std::string_view kTextSuffix = " F1-POMOC ";

// Drops everything up to the first "->", then CR, LF and BEL, and pads or cuts the upper-cased
// rest to ten characters. The width is fixed because the module number follows it in the index
// key: "KLI->nazwa" gives "NAZWA" and five blanks.
std::string topicKey(std::string_view topic) {
  if (const auto arrow = topic.find("->"); arrow != std::string_view::npos) topic.remove_prefix(arrow + 2);
  std::string key;
  for (char c : topic)
    if (c != '\r' && c != '\n' && c != '\x07') key += c;
  key = codepage::upper(key);
  key.resize(kTopicLength, ' ');
  return key;
}

// Opens the help table (catalogue number 1) shared and without messages,
// into its own work area; the caller's area stays current.
table::Table* openHelpTable(HelpState& state) {
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  // Brings the caller's area back on either return. The area number and table pointer below are
  // taken before that happens, while the help table is still current.
  const table::AreaSelection keep(areas, areas.current());
  if (!catalogue::openTable(kHelpTableNumber, "EH")) return nullptr;
  state.area = areas.current();
  return areas.currentTable();
}

}  // namespace

HelpState& helpState() { return xbase::context().extension<HelpState>(); }

table::Table* helpTable() {
  HelpState& state = helpState();
  if (!state.available) return nullptr;
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  // The remembered area is checked on each call, so a table closed in the meantime is opened
  // again. After a failed opening, later calls give nullptr without another try until the flag is
  // set again.
  if (state.area != 0 && areas.table(state.area) != nullptr) return areas.table(state.area);
  table::Table* help = openHelpTable(state);
  if (help == nullptr) state.available = false;
  return help;
}

bool findHelpRecord(std::string_view topic, int module) {
  table::Table* help = helpTable();
  if (help == nullptr) return false;
  const std::string key = topicKey(topic);
  // The module's own record wins over the general one. For NAZWA in module 3 the seeks use the
  // padded topic plus " 3", then plus " 0". A hit leaves the table on the record found.
  return help->seek(Value(key + xbase::formatNumber(module, 2, 0)), false, false) ||
         help->seek(Value(key + " 0"), false, false);
}

std::optional<HelpRecord> helpItem(std::string_view topic) {
  table::Table* help = helpTable();
  if (help == nullptr || topic.empty()) return std::nullopt;
  const std::uint32_t position = help->recno();
  std::optional<HelpRecord> record;
  const int module = helpState().module;
  if (findHelpRecord(topic, module)) {
    std::string line = help->field(kLineField).str();
    // The borrowed topic becomes the current record, so both the line and the text below come from
    // it. Only one step is followed: a "#" line in the borrowed record is returned as it stands. A
    // reference to an unknown topic counts as no help.
    if (line.starts_with('#') && !findHelpRecord(std::string_view(line).substr(1), module)) {
      help->goTo(position);
      return std::nullopt;
    }
    const Value text = help->field(kTextField);
    // Only the record number of the text is kept, with 0 standing for an empty memo.
    record = HelpRecord{std::string(trimmed(help->field(kLineField).str())),
                        text.isText() && !text.str().empty() ? help->recno() : 0};
  }
  help->goTo(position);
  return record;
}

std::string helpLine(const HelpRecord& record) {
  const bool withText = record.textRecord != 0;
  // The suffix takes ten columns from the room for the line. On 80 columns a 20-character line
  // with a full text is centred in 70, so 25 blanks go before it and 25 after it, then the suffix.
  const int width = Screen::kCols - (withText ? static_cast<int>(kTextSuffix.size()) : 0);
  std::string line = record.line.substr(0, static_cast<std::size_t>(width));
  line.insert(0, static_cast<std::size_t>((width - static_cast<int>(line.size())) / 2), ' ');
  line.resize(static_cast<std::size_t>(width), ' ');
  return withText ? line + std::string(kTextSuffix) : line;
}

void showHelpLine(Console& console, const std::optional<HelpRecord>& record) {
  if (!record || console.overlayDepth() > 0) return;
  const console::CursorGuard cursor(console.screen());
  console.screen().fill(Rect{kBottomRow, 0, kBottomRow, Screen::kCols - 1}, ' ', roleAttr(role::Message));
  console.screen().write(kBottomRow, 0, helpLine(*record), roleAttr(role::Message));
}

// Works in two passes, topics first and names second, so a "$" name inside an included topic is
// expanded, but a "#" topic inside a named text is not. The lookups move the help table, hence the
// saved position.
std::string expandedHelpText(const HelpRecord& record) {
  table::Table* help = helpTable();
  if (help == nullptr || record.textRecord == 0) return {};
  const std::uint32_t position = help->recno();
  help->goTo(record.textRecord);
  std::string text = help->field(kTextField).str();
  for (auto at = text.find('#'); at != std::string::npos; at = text.find('#', at + 1)) {
    const std::string topic = text.substr(at + 1, kTopicLength);
    // A marker with fewer than ten characters after it, or with an unknown topic, stays in the
    // text as typed.
    if (topic.size() < kTopicLength || !findHelpRecord(topic, helpState().module)) continue;
    const std::string included = help->field(kTextField).str();
    if (included.empty()) continue;
    text.replace(at, kTopicLength + 1, included);
    // Steps to the last inserted character, so the search goes on behind the included text. Its
    // own "#" markers are not expanded, which keeps two topics that include each other from
    // looping forever.
    at += included.size() - 1;
  }
  const auto& named = helpState().named;
  for (auto at = text.find('$'); at != std::string::npos; at = text.find('$', at + 1)) {
    // Walking the map backwards tries a longer name before its own prefix: with A and AB stored,
    // "$AB" takes the text of AB.
    for (auto it = named.rbegin(); it != named.rend(); ++it) {
      if (text.compare(at + 1, it->first.size(), it->first) != 0) continue;
      text.replace(at, it->first.size() + 1, it->second);
      at += it->second.size() - 1;
      break;
    }
  }
  // Removes the memo's soft line breaks, leaving the wrapping to the viewer. The search resumes at
  // the same place because the erased pair's followers have moved there.
  for (auto soft = text.find("\x8D\n"); soft != std::string::npos; soft = text.find("\x8D\n", soft)) text.erase(soft, 2);
  help->goTo(position);
  return text;
}

bool showHelpText(Console& console, const std::optional<HelpRecord>& record) {
  if (!record) return false;
  const std::string text = expandedHelpText(*record);
  if (text.empty() || text.starts_with("\r\n")) return false;
  int lines = 0;
  // Counts lines up to the first empty one, at most 18, just to size the box; the viewer still
  // gets the whole text. Two lines followed by an empty one count as 2, which the clamp raises to
  // 4.
  for (std::size_t at = 0; at < text.size() && lines < kMaxTextRows; ++lines) {
    const auto end = text.find("\r\n", at);
    if (end == at) break;
    at = end == std::string::npos ? text.size() : end + 2;
  }
  const int height = std::clamp(lines, kMinTextRows, kMaxTextRows);
  // Declared before the overlay and so destroyed after it: the box closes first, then the screen
  // beneath, bottom row included, is put back.
  const console::ScreenRegionGuard screen(console.screen(), Screen::kFull);
  const console::CursorGuard cursor(console.screen());
  const console::ColorSpec saved = console.colors();
  const console::ColorSpec colours = roleColours(role::Help);
  // The box needs three rows besides the text: two for the frame and one for the title. With four
  // text rows it is seven rows high and ends just above the bottom row.
  const int top = kBottomRow - height - 3;
  console.screen().fill(Rect{kBottomRow, 0, kBottomRow, Screen::kCols - 1}, ' ', roleAttr(role::Message));
  console.screen().write(kBottomRow, 0, codepage::pl852("Strzałki - przewijanie, Esc - wyjście"), roleAttr(role::Message));
  // The box is a window of its own, so that it shows over a dialog too.
  const console::Overlay box(console, Rect{top, 0, kBottomRow - 1, Screen::kCols - 1}, colours.standard, {false, {}});
  console.screen().box(Rect{top, 0, kBottomRow - 1, Screen::kCols - 1}, std::string(console::kSingleFrame) + " ",
                       colours.standard);
  const std::string title = "P O M O C";
  console.screen().write(top + 1, (Screen::kCols - static_cast<int>(title.size())) / 2, title, colours.standard);
  console.colors() = colours;
  // The rows count from the box's top: 0 is the frame, 1 the title, and the text takes 2 to height
  // + 1.
  console::editMemo(console, Rect{2, 1, kBottomRow - 2 - top, Screen::kCols - 2}, text, console::MemoMode::View);
  console.colors() = saved;
  return true;
}

const std::optional<HelpRecord>& TopicHelp::record() {
  // A separate flag is needed because an empty record is a valid answer; a topic without help is
  // not looked up again.
  if (!fetched_) {
    record_ = helpItem(topic_);
    fetched_ = true;
  }
  return record_;
}

void TopicHelp::showLine(Console& console) {
  // With a key waiting the lookup is skipped too, not just the drawing.
  if (console.keyboard().nextKey() == 0) showHelpLine(console, record());
}

void TopicHelp::edit(Console& console) {
  if (!mayEditHelp()) return;
  editHelp(console, topic_);
  // Forgets the stored record so that the line drawn next is read from the table after the
  // maintenance.
  fetched_ = false;
  showHelpLine(console, record());
}

void registerHelpFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  // Programs see a help record as the array {line, text record number}, or NIL for no help.
  const auto recordValue = [](const std::optional<HelpRecord>& record) {
    return record ? Value::makeArray({record->line, static_cast<double>(record->textRecord)}) : Value();
  };
  // The way back from that array. Any other shape counts as no help, so DISPHELPLINE then draws
  // nothing and DISPHELPTEXT gives false.
  const auto recordOf = [](const Value& v) -> std::optional<HelpRecord> {
    if (!v.isArray() || v.array().size() < 2 || !v.array()[0].isText()) return std::nullopt;
    return HelpRecord{v.array()[0].str(), static_cast<std::uint32_t>(v.array()[1].numOr(0))};
  };
  table.add("GETHELPITEM", [recordValue](xbase::Args& a) { return recordValue(helpItem(a[0].strOr(""))); }, Reach::Program);
  table.add("GETHELPLINE", [recordOf](xbase::Args& a) {
    const auto record = recordOf(a[0]);
    return record ? Value(helpLine(*record)) : Value("");
  }, Reach::Program);
  table.add("DISPHELPLINE", [recordOf](xbase::Args& a) {
    if (Console* console = console::currentConsole()) showHelpLine(*console, recordOf(a[0]));
    return Value();
  }, Reach::Program);
  table.add("DISPHELPTEXT", [recordOf](xbase::Args& a) {
    Console* console = console::currentConsole();
    return Value(console != nullptr && showHelpText(*console, recordOf(a[0])));
  }, Reach::Program);
  table.add("FINDHELPRECORD", [](xbase::Args& a) {
    return Value(findHelpRecord(a[0].strOr(""), static_cast<int>(a[1].numOr(helpState().module))));
  }, Reach::Program);
  table.add("HLPINIT", [](xbase::Args&) {
    helpState().named.clear();
    return Value();
  }, Reach::Program);
  table.add("HLPPUT", [](xbase::Args& a) {
    // Empty names and texts are ignored. An empty name would match at every "$", and the step over
    // an inserted text counts on at least one character.
    if (a[0].isText() && !a[0].str().empty() && a[1].isText() && !a[1].str().empty())
      helpState().named[a[0].str()] = a[1].str();
    return Value();
  }, Reach::Program);
  table.add("HLPDEL", [](xbase::Args& a) {
    helpState().named.erase(std::string(a[0].strOr("")));
    return Value();
  }, Reach::Program);
  table.add("HLPGET", [](xbase::Args& a) {
    const auto& named = helpState().named;
    const auto it = named.find(std::string(a[0].strOr("")));
    return it == named.end() ? Value() : Value(it->second);
  }, Reach::Program);
  // Returns the former setting. An argument that is not logical only asks for it; switching on
  // also lets helpTable try again after a failed opening.
  table.add("SETHELPING", [](xbase::Args& a) {
    HelpState& state = helpState();
    const bool previous = state.available;
    if (a[0].isLogical()) state.available = a[0].logical();
    return Value(previous);
  }, Reach::Program);
}

}  // namespace gm::screen
