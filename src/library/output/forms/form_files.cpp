/*
 * Loads a form into memory from its definition file, lines table and optional graphics table.
 * readForm parses the definition first, then opens the lines table, asking again after each
 * failure, and reads the images while that table is still open. The tables are opened through
 * OpenLines, which works in the caller's work areas and must put the caller's selection back. A
 * missing or unreadable graphics table just means no images, while the other two files are
 * required.
 */
#include "library/output/forms/form_files.h"

#include <algorithm>
#include <tuple>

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
  // The caller's area is noted before area 0, the request for a free one, is selected. A runtime
  // error while opening is kept as open_ = false, so table() gives null and the caller decides
  // what to do.
  OpenLines(const std::string& path, const char* alias)
      : areas_(xbase::context().extension<table::WorkAreas>()), previous_(areas_.current()) {
    areas_.select(0);
    area_ = areas_.current();
    session::ErrorTrap trap;
    try {
      open_ = areas_.use({path, alias, false, true});
    } catch (const xbase::RuntimeError&) {
      open_ = false;
    }
  }
  // The selection is restored even when opening failed. Scopes may nest: the graphics table's
  // scope ends first and reselects the lines table's area, whose own scope then returns to the
  // caller's.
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

// Deleted records are read as well, because a field refers to its line by record number and
// skipping one would shift the lines after it. A missing column gives empty text.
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

double number(table::Table& images, const char* name) {
  const int field = images.layout().find(name);
  return field >= 0 ? images.field(field).numOr(0) : 0;
}

std::string text(table::Table& images, const char* name) {
  const int field = images.layout().find(name);
  return field >= 0 ? std::string(images.field(field).strOr("")) : std::string();
}

// The graphics table's images in the order of FLAGS, TOP and LEFT.
std::vector<FormImage> readImages(const std::string& path) {
  std::vector<std::pair<std::string, FormImage>> flagged;
  if (!native::fileExists(path)) return {};
  const OpenLines graphics(path, "FORM_G");
  table::Table* images = graphics.table();
  if (images == nullptr) return {};
  const int under = images->layout().find("UNDER_TXT");
  for (std::uint32_t recno = 1; recno <= images->recordCount(); ++recno) {
    images->goTo(recno);
    if (images->deleted()) continue;
    // The values follow the member order of FormImage: file, left, top, width, height, underText.
    FormImage image{catalogue::trimmed(text(*images, "PATHF")), number(*images, "LEFT"), number(*images, "TOP"),
                    number(*images, "WIDTH_CH"), number(*images, "HEIGHT_CH"),
                    under >= 0 && images->field(under).logicalOr(false)};
    if (!image.file.empty()) flagged.emplace_back(text(*images, "FLAGS"), std::move(image));
  }
  // FLAGS is compared as text, so "10" sorts before "2". Images equal in all three keys keep their
  // record order.
  std::stable_sort(flagged.begin(), flagged.end(), [](const auto& a, const auto& b) {
    return std::tie(a.first, a.second.top, a.second.left) < std::tie(b.first, b.second.top, b.second.left);
  });
  std::vector<FormImage> result;
  for (auto& [flags, image] : flagged) result.push_back(std::move(image));
  return result;
}

// This is the declared width of the column, not the length of some line's text; without the column
// it is 0.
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
  form.variables = *variables;
  form.definition = parseDefinition(*variables, [&](std::string_view picture) -> std::optional<std::string> {
    // A variable of the definition hides a memory variable of the same name even when it is not
    // text; the picture then stays as written. Unlike the lookups in form_definition.cpp, this one
    // ignores case.
    const auto own = std::find_if(variables->begin(), variables->end(),
                                  [&](const xbase::MemVariable& v) { return catalogue::equalIgnoringCase(v.name, picture); });
    const xbase::Value* value = own != variables->end() ? &own->value : xbase::context().memvars.find(picture);
    if (value == nullptr || !value->isText()) return std::nullopt;
    return value->str();
  });
  const std::string path = catalogue::hostFile(folder, base + ".DBF");
  // Each round makes a new OpenLines, so the failed attempt has given back its area before the
  // next one starts.
  for (;;) {
    const OpenLines lines(path, "FORM_IN");
    if (table::Table* table = lines.table()) {
      form.lines = readLines(*table);
      form.width = lineWidth(*table);
      form.images = readImages(catalogue::hostFile(folder, "[" + std::string(name) + ".DBF"));
      return form;
    }
    // "Tak" is choice 1; any other answer gives up without a form.
    if (catalogue::ask(polish("Brak dostępu do zbioru ") + base + polish(".;Próbować ponownie ?"), {"Tak", "Nie"}) != 1)
      return std::nullopt;
  }
}

std::optional<std::size_t> formWidth(const std::string& tablePath) {
  if (!native::fileExists(tablePath)) return std::nullopt;
  const OpenLines lines(tablePath, "FORM_IN");
  if (table::Table* table = lines.table()) return lineWidth(*table);
  return std::nullopt;
}

}  // namespace gm::output::forms
