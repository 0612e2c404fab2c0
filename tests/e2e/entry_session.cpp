/*
 * Builds a demo installation on disk and lets a test drive one program run over it with queued
 * keys. A test makes an Installation, adds the users it needs, constructs a ProgramRun on it,
 * queues keys and snapshot marks, and then calls run, which plays them until the entry returns.
 * Marks come back through the script's marker callback into takeSnapshot, so text, colours and
 * cursor are recorded in the middle of the run and can be read after it.
 */
#include "entry_session.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "app/program_functions.h"
#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/open_api.h"
#include "library/output/printer_record.h"
#include "library/session/parameter_store.h"
#include "library/session/session_start.h"
#include "library/session/session_user.h"
#include "platform/codepage/unicode.h"
#include "platform/table/table.h"
#include "platform/table/work_areas.h"
#include "platform/native/registry.h"
#include "platform/xbase/serialise.h"
#include "warehouse/demo/demo_installation.h"
#include "warehouse/module/run_modes.h"
#include "support/data_set_builder.h"
#include "support/file_contents.h"
#include "support/mem_file_values.h"

namespace gm::e2e {

// The path is relative, so the values go to the installation whose directory is current: with two
// alive, the one made last.
void setModuleParameters(const std::vector<xbase::MemVariable>& changed) {
  testing::setMemFileValues("DANE/F01/GMMEM.MEM", changed);
}

CurrentDirectory::CurrentDirectory(const std::string& path) : saved_(std::filesystem::current_path()) {
  std::filesystem::current_path(path);
}
// Installation declares its CurrentDirectory after its TempDir, so the process leaves the
// directory before the TempDir is destroyed.
CurrentDirectory::~CurrentDirectory() { std::filesystem::current_path(saved_); }

// The directory members are initialised before this body, so the demo is made with the process
// already standing in its directory.
Installation::Installation(const warehouse::DemoDataSize& size) {
  app::registerProgramFunctions();
  xbase::Context context;
  xbase::ContextScope scope(context);
  const auto made = warehouse::makeDemoInstallation(directory_.path(), size);
  if (!made) throw std::runtime_error("the demo installation was not made");
  for (const auto& user : made->users) passwords_.emplace_back(user.identifier, user.password);
}

std::string Installation::password(const std::string& identifier) const {
  for (const auto& [id, password] : passwords_)
    if (id == identifier) return password;
  // An unknown identifier gives the same empty result as a user without a password, and login then
  // queues no password at all.
  return {};
}

void Installation::addUser(const std::string& number, const std::string& identifier, int level,
                           const std::string& password, bool active) {
  xbase::Context context;
  xbase::ContextScope scope(context);
  catalogue::catalogueState().pathRoot = root();
  if (!catalogue::openTable(3, "")) throw std::runtime_error("the users table did not open");
  table::Table& users = *context.extension<table::WorkAreas>().table(3);
  users.appendBlank();
  // Twenty one-digit levels, all 6 except index 4, which takes the given level: level 1 gives
  // 66661 followed by fifteen sixes. The level must be 0 to 9 to stay a digit.
  std::string levels(20, '6');
  levels[4] = static_cast<char>('0' + level);
  // The stored check value is computed from the password and the user's number together, so a
  // row's HASLO fits only its own NR_UZYTK.
  const std::pair<const char*, xbase::Value> fields[] = {
      {"NR_UZYTK", xbase::Value(number)}, {"IDENT", xbase::Value(identifier)}, {"NAZWISKO", xbase::Value(identifier)},
      {"HASLO", xbase::Value(session::passwordCheck(password, number))}, {"UPR", xbase::Value(levels)},
      {"SETS", xbase::Value("1")}, {"GROUPS", xbase::Value("1")}, {"AKTYWNY", xbase::Value(active)}};
  for (const auto& [name, value] : fields) users.setField(users.layout().find(name), value);
  users.commit();
  catalogue::closeTable(3);
  passwords_.emplace_back(identifier, password);
}

// The qualified name is needed: an unqualified call would find this member function itself.
void Installation::allowPrinting(const std::string& identifier) const { testing::allowPrinting(root(), identifier); }

// script_ refers into the backend that console_ owns. The cast holds because that backend was just
// created as a HeadlessBackend, and console_ is declared, and so initialised, before script_.
ProgramRun::ProgramRun(const Installation& installation)
    : console_(std::make_unique<console::HeadlessBackend>()),
      script_(static_cast<console::HeadlessBackend&>(console_.backend())) {
  catalogue::catalogueState().pathRoot = installation.root();
  script_.onMarker([this] { takeSnapshot(); });
}

void ProgramRun::takeSnapshot() {
  // The screen of the thread reading the keys: a register window's own.
  const console::Console* reading = console::currentConsole();
  const console::Screen& screen = reading != nullptr ? reading->screen() : console_.screen();
  std::string text;
  snapshotAttrs_.clear();
  for (int row = 0; row < console::Screen::kRows; ++row) {
    std::string line = screen.rowUtf8(row);
    // On a blank row find_last_not_of gives npos, and npos + 1 is 0, so the row becomes a bare
    // newline and later rows keep their numbers.
    text += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    // Stored row by row: the cell at row, col is element row * kCols + col, which snapshotAttr
    // relies on.
    for (int col = 0; col < console::Screen::kCols; ++col) snapshotAttrs_.push_back(screen.at(row, col).attr);
  }
  snapshots_.push_back(text);
  snapshotCursor_ = {screen.cursorRow(), screen.cursorCol()};
  // Comes last, so the action already finds this snapshot counted in snapshots().
  if (snapshotAction_) snapshotAction_();
}

ProgramRun::~ProgramRun() = default;

void ProgramRun::handOver(const std::string& identifier, const std::string& password) {
  session::SessionRun::current().handOver = session::HandOver{identifier, password};
}

void ProgramRun::bindKey(int code, std::function<void()> action) {
  console_.keyboard().bind(code, [action = std::move(action)](int) { action(); });
}

void ProgramRun::onDrawnPastEdges(std::function<void(const console::Rect&, const std::string&)> action) {
  // The screen hands over text in code page 852, while the tests compare UTF-8.
  console_.screen().setEdgeObserver([action = std::move(action)](const console::Rect& area, std::string_view text) {
    action(area, codepage::utf8FromPl852(text));
  });
}

void ProgramRun::watchFor(const std::string& fragment) {
  script_.onPresent([this, fragment](const console::Screen& screen) {
    // Once seen_ is true the loop no longer runs, so a later screen without the fragment cannot
    // clear it. The search goes row by row and does not find a fragment that spans two rows.
    for (int row = 0; row < console::Screen::kRows && !seen_; ++row) seen_ = holds(screen.rowUtf8(row), fragment);
  });
}

void ProgramRun::type(const std::string& text) { script_.pushText(text); }
void ProgramRun::key(int code) { script_.push(code); }

void ProgramRun::login(const std::string& identifier, const std::string& password) {
  type(identifier);
  key(console::key::Enter);
  // An Enter for an empty password would stay in the queue and answer whatever screen comes next.
  if (!password.empty()) {
    type(password);
    key(console::key::Enter);
  }
}

int ProgramRun::run(const std::vector<std::string>& arguments) {
  return warehouse::runEntry(console_, warehouse::readEntryArguments(arguments), "gm");
}

std::string ProgramRun::screenText() const {
  std::string text;
  // Unlike a snapshot, the rows keep their trailing blanks, and they come from this run's own
  // console even if another one is current.
  for (int row = 0; row < console::Screen::kRows; ++row) text += console_.screen().rowUtf8(row) + "\n";
  return text;
}

bool holds(const std::string& text, const std::string& fragment) { return text.find(fragment) != std::string::npos; }

// Splits at newlines and keeps empty rows: "a\n\nb\n" gives "a", "" and "b", with no extra row
// after the last newline.
std::vector<std::string> screenRows(const std::string& snapshot) {
  std::vector<std::string> rows;
  for (std::size_t start = 0; start < snapshot.size();) {
    const std::size_t end = snapshot.find('\n', start);
    rows.push_back(snapshot.substr(start, end == std::string::npos ? std::string::npos : end - start));
    start = end == std::string::npos ? snapshot.size() : end + 1;
  }
  return rows;
}

std::uint32_t errorLogRows(const Installation& installation) {
  std::ifstream log(installation.root() + "/QD/INSTAL/ERRORLOG.DBF", std::ios::binary);
  unsigned char header[8] = {};
  // A log that is absent or shorter than eight bytes counts as having no rows.
  if (!log.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
  // Bytes 4 to 7 of a DBF header hold the record count, lowest byte first: 3, 1, 0, 0 is 3 + 256 =
  // 259. The top byte is widened to unsigned first so that its shift by 24 stays out of an int's
  // sign bit.
  return header[4] | header[5] << 8 | header[6] << 16 | std::uint32_t{header[7]} << 24;
}

void allowPrinting(const Installation& installation, const std::string& identifier) {
  testing::allowPrinting(installation.root(), identifier);
}

std::string installDevicePrinter(const Installation& installation) {
  const std::string device = installation.root() + "/DRUKARKA.OUT";
  testing::writeFile(device, "");
  output::PrinterRecord printer;
  printer.kind = output::PrinterKind::RawText;
  printer.target = device;
  printer.listName = "DRUKARKA";
  printer.driver = "EPSON";
  printer.autoFeed = true;
  // The driver row must carry the same name as printer.driver above, here EPSON.
  testing::writeFile(installation.root() + "/QD/INSTAL/PRINTERS.CFG",
                     "1,2,3,4,5,6\r\nnazwa,opis,init,reset\r\nEPSON,Epson LQ,27 64,27 64 18,13 10,12\r\n");
  // The list is written as a whole with this single record in it, which makes it the only printer.
  native::registry::write(session::ParameterStore::printersPath(""),
                          xbase::Value(xbase::a2s(xbase::Value::makeArray({printer.toValue()}))));
  return device;
}

}  // namespace gm::e2e
