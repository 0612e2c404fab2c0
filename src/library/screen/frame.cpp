/*
 * Draws the fixed parts of the text screen and offers them to programs as registered functions.
 * Header drawing gathers its texts from screenState(), the public memory variables and the
 * session's status function, writes rows 0 and 1 and sets the menu row to 2; drawing the full
 * frame ends with the same header code. Screen regions travel as a five-element array, which is
 * checked before a restore touches the screen.
 */
#include "library/screen/frame.h"

#include <algorithm>
#include <string>

#include "library/screen/colour_roles.h"
#include "library/screen/kit_support.h"
#include "library/screen/screen_state.h"
#include "platform/codepage/unicode.h"
#include "platform/native/system_info.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

namespace {

using console::Console;
using console::Rect;
using console::Screen;
using xbase::Value;

constexpr unsigned char kUpMark = 0xAE;
constexpr unsigned char kDownMark = 0xAF;
constexpr unsigned char kTrack = 0xB0;
constexpr unsigned char kThumb = 0xDB;
constexpr int kFirstWorkRow = 3;
constexpr int kLastWorkRow = 23;

// Looked up afresh at each call, so a changed S shows at the next drawing; an S that is absent or
// not text gives an empty name.
std::string companyName() {
  const Value* company = xbase::context().memvars.find("S");
  return company != nullptr && company->isText() ? company->str() : std::string();
}

std::string singleBlanks(std::string text) {
  // The search goes on from the same position after an erase, so longer runs shrink too: three
  // blanks become two, then one.
  for (auto pos = text.find("  "); pos != std::string::npos; pos = text.find("  ", pos)) text.erase(pos, 1);
  return text;
}

// Row 0 with `left` before the centred title and the company name after it.
void drawTitleRow(Console& console, std::string_view left, std::string_view title) {
  const console::Attr attr = roleAttr(role::Message);
  const std::string company = companyName();
  // With a left part of 10 characters and a company name of 20, 48 columns stay for the title. A
  // title of 48 or more gets a blank before it and 47 columns, so the company name keeps its
  // place.
  int titleWidth = kHeaderWidth - static_cast<int>(left.size()) - static_cast<int>(company.size());
  // A title that fills its room is cut, and kept a blank apart from the status.
  std::string row(left);
  if (static_cast<int>(title.size()) >= titleWidth && titleWidth > 0) {
    row += ' ';
    --titleWidth;
  }
  Screen& screen = console.screen();
  screen.fill(Rect{0, 0, 0, Screen::kCols - 1}, ' ', attr);
  screen.write(0, 0, row + centred(title, titleWidth) + " " + company, attr);
}

// The module's status text ("M-C" and the warehouse month), which the
// session keeps and registers as GCFGNSSSS; empty without it.
std::string moduleStatus() {
  // Looked up before the call, because the session may not have registered the function.
  const xbase::FunctionTable& table = xbase::functions();
  return table.find("GCFGNSSSS") != nullptr ? std::string(table.call("GCFGNSSSS", xbase::ValueList{}).strOr("")) : std::string();
}

// The free memory in kilobytes and "k", right-aligned to `width`.
std::string freeMemoryText(std::size_t width) {
  std::string text = std::to_string(native::freeMemoryKilobytes()) + "k";
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

Rect rectFromArgs(const xbase::Args& args) {
  return Rect{static_cast<int>(args[0].numOr(0)), static_cast<int>(args[1].numOr(0)),
              static_cast<int>(args[2].numOr(Screen::kRows - 1)), static_cast<int>(args[3].numOr(Screen::kCols - 1))};
}

// Saved cells as text: three bytes a cell (character, foreground, background).
std::string encodeCells(const console::SavedRegion& region) {
  std::string out;
  for (const console::Cell& cell : region.cells) {
    out += static_cast<char>(cell.ch);
    out += static_cast<char>(cell.attr.fg);
    out += static_cast<char>(cell.attr.bg);
  }
  return out;
}

// The array holds top, left, bottom, right and the cell text. The rectangle comes from the saved
// region, the same source as the cells, so that the length check in restoreScreen can hold.
// Without a console the result is empty.
Value saveScreen(xbase::Args& args) {
  Console* console = console::currentConsole();
  if (console == nullptr) return Value();
  const console::SavedRegion region = console->screen().save(rectFromArgs(args));
  return Value::makeArray({region.rect.top, region.rect.left, region.rect.bottom, region.rect.right,
                           encodeCells(region)});
}

Value restoreScreen(xbase::Args& args) {
  Console* console = console::currentConsole();
  if (console == nullptr || !args[0].isArray() || args[0].array().size() != 5) return false;
  const xbase::ValueList& saved = args[0].array();
  for (int i = 0; i < 4; ++i)
    if (!saved[i].isNumber()) return false;
  if (!saved[4].isText()) return false;
  console::SavedRegion region;
  region.rect = Rect{static_cast<int>(saved[0].num()), static_cast<int>(saved[1].num()),
                     static_cast<int>(saved[2].num()), static_cast<int>(saved[3].num())};
  const std::string& bytes = saved[4].str();
  // A region of 2 rows by 10 columns needs 60 bytes. The exact match also keeps the loop below,
  // which reads three bytes a step, within the text.
  if (region.rect.empty() || bytes.size() != static_cast<std::size_t>(region.rect.height() * region.rect.width() * 3))
    return false;
  for (std::size_t i = 0; i < bytes.size(); i += 3)
    region.cells.push_back({static_cast<unsigned char>(bytes[i]),
                            {static_cast<std::uint8_t>(bytes[i + 1]), static_cast<std::uint8_t>(bytes[i + 2])}});
  console->screen().restore(region);
  return true;
}

}  // namespace

void drawHeader(Console& console, std::string_view title, std::string_view status) {
  ScreenState& state = screenState();
  const FrameHeader& header = state.header;
  const std::string left = header.moduleLabel + " " + (status.empty() ? moduleStatus() : std::string(status));
  drawTitleRow(console, left, title);
  std::string branch = header.branchName.empty() ? std::string() : codepage::pl852(" Oddział:") + header.branchName;
  std::string dataSet = codepage::pl852("Zestaw danych:") + singleBlanks(header.dataSetName);
  // The blanks that push the branch to the right edge. When both texts together are wider than the
  // row, pad is negative and is taken as 0, so the branch follows the data set directly.
  const int pad = Screen::kCols - static_cast<int>(dataSet.size()) - static_cast<int>(branch.size());
  const console::Attr attr = roleAttr(role::Message);
  console.screen().fill(Rect{1, 0, 1, Screen::kCols - 1}, ' ', attr);
  console.screen().write(1, 0, dataSet + std::string(static_cast<std::size_t>(std::max(pad, 0)), ' ') + branch, attr);
  state.menuRow = 2;
}

void drawFrame(Console& console, std::string_view title, std::string_view status) {
  console.screen().box(Rect{kFirstWorkRow, 0, kLastWorkRow, Screen::kCols - 1}, std::string(console::kSingleFrame) + " ",
                       roleAttr(role::Normal));
  drawHeader(console, title, status);
}

// current counts from 1 and offset is the number of list rows shown above it, so the window starts
// at current - offset. For rows 5 to 14, 50 entries, current 20 and offset 4, it shows entries 16
// to 25, and both end marks are on.
void drawScrollBar(Console& console, int top, int column, int bottom, int count, int current, int offset) {
  Screen& screen = console.screen();
  const console::CursorGuard cursor(screen);
  const console::Attr attr = console.colors().standard;
  const int height = bottom - top + 1;
  // A list that fits needs no bar; the column is blanked to remove one drawn before.
  if (count <= height) {
    screen.fill(Rect{top, column, bottom, column}, ' ', attr);
    return;
  }
  const auto mark = [](bool on, unsigned char glyph) { return std::string(1, static_cast<char>(on ? glyph : '*')); };
  screen.write(top, column, mark(current > offset + 1, kUpMark), attr);
  screen.write(bottom, column, mark(count > bottom - top - offset + current, kDownMark), attr);
  screen.fill(Rect{top + 1, column, bottom - 1, column}, kTrack, attr);
  // The factor height - 3 keeps the thumb between the end marks: in that example 20 / 50 * 7 is
  // cut to 2, which puts it on row 8, and with current equal to count it stands on bottom - 1. It
  // overwrites the track, so it comes last.
  const int thumb = top + 1 + static_cast<int>(static_cast<double>(current) / count * (height - 3));
  screen.write(thumb, column, std::string(1, static_cast<char>(kThumb)), attr);
}

void registerFrameFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("RAMA", onConsole([](Console& c, xbase::Args& a) { drawFrame(c, a[0].strOr(""), a[1].strOr("")); }),
            Reach::Program);
  table.add("RAMA0", onConsole([](Console& c, xbase::Args& a) { drawHeader(c, a[0].strOr(""), a[1].strOr("")); }),
            Reach::Program);
  table.add("RAMA1", onConsole([](Console& c, xbase::Args& a) {
              drawTitleRow(c, " ", a[0].strOr(""));
              c.screen().fill(Rect{1, 0, 1, Screen::kCols - 1}, ' ', roleAttr(role::Message));
              screenState().menuRow = 2;
            }), Reach::Program);
  // The menu row before the call; a number given becomes the row.
  table.add("MW_LINIA", [](xbase::Args& a) {
    // The reference reaches the shared state, so the old value is copied before the assignment.
    int& row = screenState().menuRow;
    const Value before(row);
    if (a[0].isNumber()) row = static_cast<int>(a[0].num());
    return before;
  }, Reach::Program);
  table.add("DISPMEMO", onConsole([](Console& c, xbase::Args&) {
              const console::CursorGuard cursor(c.screen());
              const std::string company = companyName();
              const Value* memory = xbase::context().memvars.find("MEMMEMO");
              // A figure longer than the name is cleared again when the name comes back.
              const std::string figure = freeMemoryText(company.size());
              std::string shown = memory && memory->logicalOr(false) ? figure : company;
              // For a 4-character name and the figure 123456k, the name gets three blanks in front
              // and so covers the seven cells of the figure.
              if (shown.size() < figure.size()) shown.insert(0, figure.size() - shown.size(), ' ');
              c.screen().write(0, Screen::kCols - 1 - static_cast<int>(shown.size()), shown,
                               roleAttr(role::Message, "w/n"));
            }), Reach::Program);
  table.add("SSCREEN", saveScreen, Reach::Program);
  table.add("RSCREEN", restoreScreen, Reach::Program);
  // 0 hides the cursor, 1 or no argument gives the normal shape, and other numbers the insert
  // shape.
  table.add("CURSOR", onConsole([](Console& c, xbase::Args& a) {
              const int shape = static_cast<int>(a[0].numOr(1));
              c.screen().setCursorShape(shape == 0   ? console::CursorShape::None
                                        : shape == 1 ? console::CursorShape::Normal
                                                     : console::CursorShape::Insert);
            }), Reach::Program);
  table.add("VSCROLLBAR", onConsole([](Console& c, xbase::Args& a) {
              drawScrollBar(c, static_cast<int>(a[0].numOr(0)), static_cast<int>(a[1].numOr(0)),
                            static_cast<int>(a[2].numOr(0)), static_cast<int>(a[3].numOr(0)),
                            static_cast<int>(a[4].numOr(0)), static_cast<int>(a[5].numOr(0)));
            }), Reach::Program);
}

}  // namespace gm::screen
