/*
 * Shows a text file in a frame and runs the key loop that moves, shifts and searches it. One
 * FileLinesSource holds the current byte offset, shared by the browse, which moves it through
 * skip(), and by findLine, which steps it until a line matches. The horizontal offset belongs to
 * viewText and is applied when the column's text is fetched. Each pass of the loop restores the
 * hint, redraws and then waits for one key, so a branch only changes state and leaves the drawing
 * to the next pass.
 */
#include "library/output/text_viewer.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "library/catalogue/status_line.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/output_dialogs.h"
#include "library/output/text_file_lines.h"
#include "library/screen/alert.h"
#include "library/screen/buttons.h"
#include "library/screen/colour_roles.h"
#include "library/screen/key_macros.h"
#include "library/screen/screen_state.h"
#include "library/session/error_texts.h"
#include "platform/codepage/pl852.h"
#include "platform/console/browse.h"
#include "platform/console/console.h"
#include "platform/console/get.h"
#include "platform/console/overlay.h"

namespace gm::output {
namespace {

namespace key = console::key;
using xbase::Value;

constexpr int kOffsetStep = 10;
constexpr int kSearchLength = 20;

// The lines of the file as a browse source: the current line's offset.
class FileLinesSource final : public console::BrowseSource {
 public:
  explicit FileLinesSource(TextFileLines& lines) : lines_(lines) {}

  void goTop() override { offset_ = 0; }
  void goBottom() override { offset_ = lines_.lastStart(); }
  // Moves up to n lines and returns the signed count really moved, which is smaller at either end
  // of the file. From the second line, skip(-3) reaches offset 0 and returns -1. For each sign of
  // n just one of the two loops runs.
  long skip(long n) override {
    long moved = 0;
    for (; moved < n; ++moved) {
      const std::uint64_t next = lines_.lineAt(offset_).next;
      // A next offset at the size means no line follows, so the position stays on the last line
      // instead of going past it.
      if (next >= lines_.size()) break;
      offset_ = next;
    }
    for (; moved > n; --moved) {
      if (offset_ == 0) break;
      offset_ = lines_.previousStart(offset_);
    }
    return moved;
  }
  bool empty() const override { return lines_.size() == 0; }

  std::uint64_t offset() const { return offset_; }
  void setOffset(std::uint64_t offset) { offset_ = offset; }
  std::string text() { return lines_.lineAt(offset_).text; }

 private:
  TextFileLines& lines_;
  std::uint64_t offset_ = 0;
};

struct SearchSettings {
  std::string text;
  bool forward = true;
  bool matchCase = false;
};

// The "Szukanie" dialog; false for Esc.
bool askSearch(console::Console& console, SearchSettings& settings) {
  // The field edits a fixed width, so the old text is padded with blanks to 20: three letters get
  // 17 blanks. The min keeps the subtraction from wrapping when the text is longer.
  Value text(settings.text + std::string(kSearchLength - std::min<std::size_t>(kSearchLength, settings.text.size()), ' '));
  Value forward(settings.forward);
  Value matchCase(settings.matchCase);
  screen::FormField textField(std::make_unique<console::Get>(0, 0, console::bindTo(text), "LANCUCH", "@K"));
  textField.prompt = pl("Łańcuch ");
  std::unique_ptr<screen::FormField> forwardBox = screen::makeCheckBox(console::bindTo(forward), 1, 0);
  forwardBox->description = pl(" w przód");
  std::unique_ptr<screen::FormField> caseBox = screen::makeCheckBox(console::bindTo(matchCase), 2, 0);
  caseBox->description = pl(" rozróżniaj małe/duże");
  screen::DialogOptions options;
  options.title = "Szukanie";
  // Leaving here keeps the previous settings whole, because they are written only after the dialog
  // is accepted.
  if (screen::formDialog(console, "", {&textField, forwardBox.get(), caseBox.get()}, options) == 0) return false;
  // Takes the padding off again; otherwise the blanks would have to be found in the file too.
  settings.text = catalogue::trimmed(text.strOr(""));
  settings.forward = forward.logicalOr(true);
  settings.matchCase = matchCase.logicalOr(false);
  return true;
}

// Finds the next (or previous) line holding the text; false, the source
// where it was, when none does.
bool findLine(FileLinesSource& source, const SearchSettings& settings) {
  const std::uint64_t start = source.offset();
  // Without case matching both sides are put in upper case, the wanted text once and each line as
  // it is read.
  const std::string wanted = settings.matchCase ? settings.text : codepage::upper(settings.text);
  long passed = 0;
  // The search steps before it compares, so the current line is not tested and a repeated search
  // goes on to the next match.
  while (source.skip(settings.forward ? 1 : -1) != 0) {
    catalogue::showStatus("Przeszukano: " + std::to_string(++passed));
    const std::string line = settings.matchCase ? source.text() : codepage::upper(source.text());
    if (line.find(wanted) != std::string::npos) return true;
  }
  // The failed search has walked to an end of the file, so the starting line is put back.
  source.setOffset(start);
  return false;
}

void showKeysHint() { catalogue::showStatus(pl("Strzałki,PgUp,PgDn,Home,End, F2-szukaj, F3-ponów, Esc-wyjście")); }

}  // namespace

void viewFile(const std::string& path) {
  // One column is left free on each side and two rows at the bottom: one for the frame, one for
  // the status line.
  viewText(path, console::Rect{screen::screenState().menuRow + 2, 1, console::Screen::kRows - 3,
                               console::Screen::kCols - 2});
}

void viewText(const std::string& path, const console::Rect& inside) {
  console::Console* console = console::currentConsole();
  if (!console) return;
  TextFileLines lines;
  if (const native::IoStatus status = TextFileLines::open(path, lines); !status.ok()) {
    ask(pl("Brak dostępu do zbioru: ") + path + ";" + session::dosErrorText(status.osCode));
    return;
  }
  // Locals are destroyed in reverse order, so the frame goes before this guard, and the lines
  // outlive the source that refers to them.
  const console::ScreenRegionGuard bottomRow(console->screen(), {console::Screen::kRows - 1, 0,
                                                                 console::Screen::kRows - 1, console::Screen::kCols - 1});
  console::Overlay frame(*console, inside, screen::roleAttr(screen::role::Normal),
                         {true, pl("Przeglądanie zbioru: ") + path});
  FileLinesSource source(lines);
  int offset = 1;
  console::Browse browse(frame.window().local(), source);
  browse.setHeadingSeparator("");
  // The lambda holds references to source and offset, so it always reads their present values.
  browse.addColumn({"", [&] {
                      const std::string text = source.text();
                      // The offset counts from 1 and stays as it is when the user moves to a
                      // shorter line. Such a line shows as empty; substr would throw for a start
                      // beyond the end.
                      return static_cast<std::size_t>(offset - 1) < text.size() ? text.substr(offset - 1) : std::string();
                    },
                    inside.width(), ""});
  SearchSettings search;
  const screen::MacroKeysOff ownKeys(console->keyboard());
  for (;;) {
    showKeysHint();
    browse.stabilize(frame.window(), console->colors());
    const int code = console->keyboard().waitKey();
    if (code == key::Esc) return;
    if (code == key::Left) {
      offset = std::max(1, offset - kOffsetStep);
    } else if (code == key::Right) {
      // A line of 35 bytes lets the offset go 1, 11, 21, 31 and stop there. The length is cast to
      // int first, so a line shorter than 10 gives a negative limit rather than a huge unsigned
      // one.
      if (offset <= static_cast<int>(source.text().size()) - kOffsetStep) offset += kOffsetStep;
    } else if (code == key::f(2) || code == key::f(3)) {
      // F2 asks each time, F3 only while there is no text to repeat; leaving the dialog skips the
      // search.
      if ((code == key::f(2) || search.text.empty()) && !askSearch(*console, search)) continue;
      // An empty text is found in every string, so the search would merely step one line.
      if (search.text.empty()) continue;
      // The browse shows the found line at the highlighted row.
      if (!findLine(source, search)) ask("Brak: " + search.text);
    } else {
      browse.applyKey(code);
    }
  }
}

}  // namespace gm::output
