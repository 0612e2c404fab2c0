#include "library/output/forms/form_files.h"

#include "library/catalogue/dialogs.h"
#include "library/catalogue/host_path.h"
#include "library/catalogue/text_utilities.h"
#include "library/session/trapped_execution.h"
#include "platform/native/file_names.h"
#include "platform/native/mem_file_io.h"
#include "platform/table/table.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"

namespace gm::output::forms {
namespace {

using catalogue::polish;

// A table open in a free area for the scope, read only and shared.
class OpenLines {
 public:
  explicit OpenLines(const std::string& path)
      : areas_(xbase::context().extension<table::WorkAreas>()), previous_(areas_.current()) {
    areas_.select(0);
    area_ = areas_.current();
    session::ErrorTrap trap;
    try {
      open_ = areas_.use({path, "FORM_IN", false, true});
    } catch (const xbase::RuntimeError&) {
      open_ = false;
    }
  }
  ~OpenLines() {
    if (open_) areas_.close(area_);
    areas_.select(previous_);
  }
  OpenLines(const OpenLines&) = delete;
  OpenLines& operator=(const OpenLines&) = delete;

  table::Table* table() const { return open_ ? areas_.table(area_) : nullptr; }

 private:
  table::WorkAreas& areas_;
  int previous_;
  int area_ = 0;
  bool open_ = false;
};

std::vector<FormLineRecord> readLines(table::Table& lines) {
  const int text = lines.layout().find("LINIA"), slots = lines.layout().find("ZNAKI");
  std::vector<FormLineRecord> records;
  const std::uint32_t count = lines.recordCount();
  for (std::uint32_t recno = 1; recno <= count; ++recno) {
    lines.goTo(recno);
    records.push_back({text >= 0 ? std::string(lines.field(text).strOr("")) : std::string(),
                       slots >= 0 ? std::string(lines.field(slots).strOr("")) : std::string()});
  }
  return records;
}

std::size_t lineWidth(const table::Table& lines) {
  const int text = lines.layout().find("LINIA");
  return text >= 0 ? static_cast<std::size_t>(lines.layout().field(text).width) : 0;
}

}  // namespace

std::optional<Form> readForm(std::string_view folder, std::string_view name) {
  const std::string base = "{" + std::string(name);
  const std::optional<std::vector<xbase::MemVariable>> variables =
      native::readMemFile(catalogue::hostFile(folder, base + ".mem"));
  if (!variables) {
    catalogue::ask(polish("Brak zbioru ") + base + ".mem!", {});
    return std::nullopt;
  }
  Form form;
  form.definition = parseDefinition(*variables, [](std::string_view picture) -> std::optional<std::string> {
    const xbase::Value* value = xbase::context().memvars.find(picture);
    if (value == nullptr || !value->isText()) return std::nullopt;
    return value->str();
  });
  const std::string path = catalogue::hostFile(folder, base + ".DBF");
  for (;;) {
    const OpenLines lines(path);
    if (table::Table* table = lines.table()) {
      form.lines = readLines(*table);
      form.width = lineWidth(*table);
      return form;
    }
    if (catalogue::ask(polish("Brak dostępu do zbioru ") + base + polish(".;Próbować ponownie ?"), {"Tak", "Nie"}) != 1)
      return std::nullopt;
  }
}

std::optional<std::size_t> formWidth(const std::string& tablePath) {
  if (!native::fileExists(tablePath)) return std::nullopt;
  const OpenLines lines(tablePath);
  if (table::Table* table = lines.table()) return lineWidth(*table);
  return std::nullopt;
}

}  // namespace gm::output::forms
