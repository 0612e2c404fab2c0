#include "menu_walk_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <utility>

#include "library/screen/form_field.h"
#include "library/screen/form_reader.h"
#include "platform/console/keys.h"
#include "screen_boxes.h"
#include "support/file_contents.h"

namespace gm::e2e {
namespace {

namespace key = console::key;

constexpr int kMostEscapes = 15;
constexpr int kMostFields = 40;
constexpr int kMostEdgeFaults = 5;
constexpr const char* kScreenEnd = "\n--- end of the screen reached\n";
constexpr const char* kFaults[] = {"Undefined function", "Funkcja niedostępna w tej wersji programu."};

// The keys of a run, each followed by a look at the screen the program
// shows when it next waits for a key; at some of them the walker decides
// what to press next.
class KeyScript {
 public:
  explicit KeyScript(ProgramRun& run) : run_(run) {}

  void press(int code) {
    run_.key(code);
    mark();
  }
  void type(const std::string& text) {
    run_.type(text);
    mark();
  }
  // The walker decides at the look after the keys pressed so far.
  void decide() {
    if (looks_.empty()) mark();
    looks_.back() = true;
  }
  // How many looks the keys so far take.
  std::size_t looks() const { return marks_; }
  // Whether the walker decides at the look just taken.
  bool decidesNow() {
    const bool decides = looks_.front();
    looks_.pop_front();
    return decides;
  }

 private:
  void mark() {
    run_.key(kSnapshot);
    looks_.push_back(false);
    ++marks_;
  }
  ProgramRun& run_;
  std::deque<bool> looks_;  // of the marks not yet reached
  std::size_t marks_ = 0;
};

// The script of one run after its keys, driven by the snapshots it takes:
// the fields of a form, then the way out.
class Walker {
 public:
  Walker(ProgramRun& run, KeyScript& keys, std::ostream& out, const Visit& visit)
      : run_(run),
        keys_(keys),
        out_(out),
        inForm_(visit.form != FormWalk::None),
        otherFirst_(visit.form == FormWalk::OtherAnswer) {
    if (visit.form == FormWalk::Search) sought_ = visit.sought;
    if (visit.form == FormWalk::Fill) filler_.emplace(visit.values, out, visit.forms);
  }

  // The visit's keys begin after `looks` looks.
  void keysAfter(std::size_t looks) { beforeKeys_ = looks; }

  void onSnapshot() {
    const std::string& screen = run_.snapshots().back();
    if (first_) out_ << screen << kScreenEnd;
    first_ = false;
    for (const char* fault : kFaults)
      if (holds(screen, fault)) out_ << "FAULT " << fault << "\n" << screen;
    if (filler_) fillField(screen);
    else if (sought_) search(screen);
    else if (inForm_) walkField(screen);
    else leave(screen);
  }

 private:
  // One step of Tab, Esc out of what it opened, Down, field by field,
  // until Down no longer moves the cursor.
  void walkField(const std::string& screen) {
    switch (step_) {
      case Step::OnField:
        onField_ = screen;
        cursor_ = run_.snapshotCursor();
        keys_.press(key::Tab);
        step_ = Step::AfterTab;
        break;
      case Step::AfterTab:
        if (screen != onField_) keys_.press(key::Esc);
        keys_.press(key::Down);
        step_ = Step::AfterDown;
        break;
      case Step::AfterDown:
        if (run_.snapshotCursor() != cursor_ && ++fields_ < kMostFields) {
          step_ = Step::OnField;
          walkField(screen);
          return;
        }
        for (int k : {key::CtrlHome, key::CtrlEnd, key::CtrlPgUp, key::CtrlPgDn}) keys_.press(k);
        out_ << kFieldsWalked << fields_ + 1 << "\n";
        inForm_ = false;
        break;
    }
    keys_.decide();
  }

  // The filler's keys while it fills the form, then the way out.
  void fillField(const std::string& screen) {
    const std::optional<std::vector<int>> next = filler_->next(screen);
    if (!next) {
      filler_.reset();
      inForm_ = false;
      leave(screen);
      return;
    }
    for (int k : *next) keys_.press(k);
    keys_.decide();
  }

  // The search form's fields, each the value sought or Enter; then, where
  // the register does not stand on the record yet, Enter on the entry a
  // list of what was found highlights; then the way out.
  void search(const std::string& screen) {
    screen::FormField* field = screen::activeField();
    if (field != nullptr && !searched_) {
      if (!searchFields_.insert(field).second) {
        out_ << "FAULT the search form read " << field->get->name() << " again\n" << screen;
        endSearch(screen);
        return;
      }
      const auto value = sought_->typed.find(field->get->name());
      if (value != sought_->typed.end()) {
        for (int k : {key::Home, key::CtrlY}) keys_.press(k);
        keys_.type(value->second);
        ++valuesTyped_;
      }
      keys_.press(valuesTyped_ == sought_->values ? key::PgDn : key::Enter);
      keys_.decide();
      return;
    }
    searched_ = true;
    const std::optional<int> row = rowShowing(screen, sought_->shown, sought_->onALine);
    if (row && boxesOf(screen) == boxesOf(registerScreen())) {
      out_ << kFoundOnRow << *row << "\n";
      endSearch(screen);
    } else if (!std::exchange(listTaken_, true)) {
      keys_.press(key::Enter);
      keys_.decide();
    } else {
      out_ << "FAULT the register does not stand on the record sought, \"" << sought_->shown << "\""
           << (sought_->onALine ? " highlighted\n" : " shown\n") << screen;
      endSearch(screen);
    }
  }

  // The look at the register before the visit's keys (none: the first).
  const std::string& registerScreen() const {
    return run_.snapshots().at(beforeKeys_ == 0 ? 0 : beforeKeys_ - 1);
  }

  void endSearch(const std::string& screen) {
    sought_.reset();
    inForm_ = false;
    leave(screen);
  }

  // The row on which the latest look shows `text`, highlighted where
  // `onALine`: in a colour its rows above and below do not have there.
  std::optional<int> rowShowing(const std::string& screen, const std::string& text, bool onALine) const {
    const std::vector<std::string> rows = screenRows(screen);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
      for (std::size_t at = rows[row].find(text); at != std::string::npos; at = rows[row].find(text, at + 1)) {
        const int col = utf8Columns(rows[row].substr(0, at));
        const console::Attr attr = run_.snapshotAttr(row, col);
        const auto differs = [&](int other) {
          return other < 0 || other >= console::Screen::kRows || run_.snapshotAttr(other, col) != attr;
        };
        if (!onALine || (differs(row - 1) && differs(row + 1))) return row;
      }
    return std::nullopt;
  }

  // The boxes a screen shows: those of the register alone, or a box over
  // it too (the search's list of what it found).
  static std::vector<Box> boxesOf(const std::string& screen) {
    std::vector<Box> boxes;
    for (const FoundBox& found : boxesOn(screenGrid(screen))) boxes.push_back(found.box);
    return boxes;
  }

  static int utf8Columns(const std::string& text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
  }

  // Esc until the end-of-work question, answered yes. Where Esc changed
  // nothing, the question's proposed answer; where it goes round between a
  // form and its question, the question's proposed answer, then the other
  // one ("Czy przerwać ...?"). A form walked with the other answer first
  // takes the other answer at its first question.
  void leave(const std::string& screen) {
    if (holds(screen, "Koniec pracy modułu")) {
      keys_.press(key::Enter);
      return;
    }
    if (++escapes_ > kMostEscapes) {
      out_ << "FAULT Esc does not leave\n" << screen;
      return;
    }
    if (screen == seen_[1]) {
      answer(false);
    } else if (screen == seen_[0]) {
      keys_.press(key::Esc);
      answer(++rounds_ % 2 == 0);
    } else {
      keys_.press(key::Esc);
    }
    seen_ = {seen_[1], screen};
    keys_.decide();
  }

  void answer(bool other) {
    if (other || std::exchange(otherFirst_, false)) keys_.press(key::Left);
    keys_.press(key::Enter);
  }

  enum class Step { OnField, AfterTab, AfterDown };

  ProgramRun& run_;
  KeyScript& keys_;
  std::ostream& out_;
  std::optional<FormFiller> filler_;
  std::optional<SoughtRecord> sought_;
  std::set<const screen::FormField*> searchFields_;
  std::size_t valuesTyped_ = 0;
  bool searched_ = false;   // the search form is over
  bool listTaken_ = false;  // Enter pressed on what the search showed
  std::size_t beforeKeys_ = 0;
  bool first_ = true;
  bool inForm_;
  bool otherFirst_;
  Step step_ = Step::OnField;
  std::string onField_;
  std::pair<int, int> cursor_;
  int fields_ = 0;
  int escapes_ = 0;
  int rounds_ = 0;
  std::array<std::string, 2> seen_;  // the two screens before, the latest last
};

// Writes the screen the visit leads to and the faults of its walk to
// `report`, the faults of every screen seen (drawing past its edges, boxes;
// the path's screens too, before the visit's screen is written) to
// `screens`; the exit status.
int walkOnce(const Installation& installation, const std::vector<std::string>& arguments, const std::string& user,
             const Visit& visit, const std::string& report, const std::string& screens) {
  ProgramRun run(installation);
  std::ofstream out(report);
  std::ofstream seen(screens);
  int edgeFaults = 0;
  run.onDrawnPastEdges([&](const console::Rect& area, const std::string& text) {
    if (++edgeFaults > kMostEdgeFaults) return;
    seen << "FAULT drawn past the screen's edges at rows " << area.top << "-" << area.bottom << ", columns "
        << area.left << "-" << area.right << ": " << (text.empty() ? "a frame" : "\"" + text + "\"") << "\n";
    seen.flush();
  });
  KeyScript keys(run);
  Walker walker(run, keys, out, visit);
  BoxWatch boxes;
  run.onSnapshot([&] {
    seen << boxes.see(run.snapshots().back()) << std::flush;
    if (std::getenv("WALK_DEBUG")) std::cerr << "=== look " << run.snapshots().size() << "\n" << run.snapshots().back();
    if (keys.decidesNow()) walker.onSnapshot();
  });
  for (const std::string& typed : {user, installation.password(user)}) {
    if (typed.empty()) continue;
    keys.type(typed);
    keys.press(key::Enter);
  }
  for (const std::string& item : visit.path) {
    keys.type(item);
    keys.press(key::Enter);
  }
  walker.keysAfter(keys.looks());
  for (int k : visit.keys) keys.press(k);
  keys.decide();
  return run.run(arguments);
}

}  // namespace

Outcome inChild(const Installation& installation, const std::vector<std::string>& arguments, const std::string& user,
                const Visit& visit) {
  const std::uint32_t loggedBefore = errorLogRows(installation);
  const std::string report = installation.root() + "/walk-report.txt";
  const std::string screens = installation.root() + "/walk-screens.txt";
  std::remove(report.c_str());
  std::remove(screens.c_str());
  std::cout.flush();
  const pid_t child = ::fork();
  if (child == 0) {
    int status = 1;
    try {
      status = walkOnce(installation, arguments, user, visit, report, screens);
    } catch (const std::exception& e) {
      std::ofstream(report, std::ios::app) << "FAULT exception: " << e.what() << "\n";
    }
    ::_exit(status);
  }
  int raw = 0;
  ::waitpid(child, &raw, 0);
  Outcome outcome;
  outcome.status = WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : WEXITSTATUS(raw);
  const std::string text = testing::readFile(report);
  const std::size_t end = text.find(kScreenEnd);
  outcome.screen = text.substr(0, end);
  if (end != std::string::npos) outcome.report = text.substr(end + std::string(kScreenEnd).size());
  outcome.report += testing::readFile(screens);
  if (errorLogRows(installation) != loggedBefore) outcome.report += "FAULT a new row in the error log\n";
  return outcome;
}

std::string shown(const std::vector<std::string>& arguments, const std::string& user, const Visit& visit) {
  std::string text = "gm";
  for (const std::string& argument : arguments) text += " " + argument;
  text += ", " + user;
  for (const std::string& item : visit.path) text += " " + item + " Enter";
  for (const std::string& name : visit.names) text += " " + name;
  if (visit.form == FormWalk::ProposedAnswer) text += ", each field Tab Esc Down, Esc answered as proposed";
  if (visit.form == FormWalk::OtherAnswer) text += ", each field Tab Esc Down, Esc answered the other way";
  if (visit.form == FormWalk::Search) {
    for (const auto& [variable, value] : visit.sought.typed) text += ", " + variable + " \"" + value + "\"";
    text += ", PgDn, the register to stand on \"" + visit.sought.shown + "\"";
  }
  if (visit.form == FormWalk::Fill)
    text += visit.forms > 1 ? ", each field of " + std::to_string(visit.forms) + " forms in turn filled, Enter"
                            : std::string(", each field filled, Enter");
  return text;
}

}  // namespace gm::e2e
