#include "warehouse/cards/work_messages.h"

#include <memory>
#include <optional>

#include "library/catalogue/catalogue.h"
#include "library/catalogue/dbf_open.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/colour_roles.h"
#include "library/screen/table_list.h"
#include "platform/console/keys.h"
#include "platform/native/file_names.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"

namespace gm::cards {
namespace {

constexpr int kWorkArea = 502;
constexpr int kFirstRow = 5;
constexpr int kLastRow = 22;

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

// The table PRZYDRUK opened for the xBase callers.
struct SessionMessages {
  explicit SessionMessages(xbase::Context&) {}
  std::unique_ptr<WorkMessages> open;
};

}  // namespace

WorkMessages::WorkMessages() {
  const int caller = areas().current();
  catalogue::TableDescriptor descriptor = catalogue::adHocTable(
      kWorkArea, "ROB", std::nullopt, "ROBTEKST.DBF", std::nullopt, "05_BA2", {}, {catalogue::charField("TEKST", 78)});
  valid_ = catalogue::dbfOpen(catalogue::prepare(std::move(descriptor)), "APEX") && areas().table(kWorkArea) != nullptr;
  areas().select(caller);
  if (!valid_) {
    catalogue::ask(catalogue::polish("Nie otwarto pomocniczego zbioru komunikatów"), {});
    return;
  }
  table::Table& t = *areas().table(kWorkArea);
  t.zap();
  path_ = t.path();
}

WorkMessages::~WorkMessages() {
  if (!valid_) return;
  areas().close(kWorkArea);
  native::removeFile(path_);
}

bool WorkMessages::add(std::string_view text) {
  console::Console* console = console::currentConsole();
  if (console != nullptr) {
    console::Screen& screen = console->screen();
    const console::Attr attr = screen::roleAttr(screen::role::Normal);
    if (row_ > kLastRow) {
      screen.scroll(console::Rect{kFirstRow, 1, kLastRow, 78}, 1, attr);
      row_ = kLastRow;
    }
    screen.fill(console::Rect{row_, 1, row_, 78}, ' ', attr);
    screen.write(row_, 1, text, attr);
    ++row_;
  }
  if (valid_) {
    table::Table& t = *areas().table(kWorkArea);
    t.appendBlank();
    t.setField(0, xbase::Value(catalogue::padded(text, 78)));
    t.flush();
  }
  return console == nullptr || console->keyboard().lastKey() != console::key::Esc;
}

void WorkMessages::showList(console::Console& console, std::string_view title) {
  if (!valid_) return;
  table::Table& t = *areas().table(kWorkArea);
  t.first();
  screen::TableListOptions options;
  options.columns = {{"", xbase::Value("TEKST"), "", false, 78}};
  options.titles.title = std::string(title);
  options.titles.footer = {std::string(1, static_cast<char>(25)) + "," + std::string(1, static_cast<char>(24)) +
                           catalogue::polish(",Home,End,PgDn,PgUp -przeglądanie  W-wydruk  Esc-koniec przeglądania")};
  screen::browseRecords(console, t, options);
}

void registerWorkMessageFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  using xbase::Value;
  table.add("PRZYDRUK", [](Args&) {
    auto& session = xbase::context().extension<SessionMessages>();
    session.open.reset();
    session.open = std::make_unique<WorkMessages>();
    return Value(session.open->valid());
  }, Reach::Program);
  table.add("KOME", [](Args& a) {
    auto& session = xbase::context().extension<SessionMessages>();
    if (!session.open) return Value(true);
    return Value(session.open->add(a[0].strOr("")));
  }, Reach::Program);
  table.add("ZAMDRUK", [](Args&) {
    xbase::context().extension<SessionMessages>().open.reset();
    return Value();
  }, Reach::Program);
}

}  // namespace gm::cards
