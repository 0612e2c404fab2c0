// User-defined forms built by code for tests: the definition "{N.mem", the
// lines table "{N.DBF" (LINIA as wide as the form, NRLINII, ZNAKI) and the
// graphics table "[N.DBF" written through the memory-file encoder and the
// table engine.
#pragma once

#include <string>
#include <vector>

#include "platform/table/table.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/mem_file.h"
#include "support/file_contents.h"

namespace gm::testing {

struct TestFormField {
  std::string expression;
  std::string picture;
  int line = 1;
  int column = 1;
  std::string kind = "   ";  // "SPE", "EMP" or blanks
};

struct TestFormLine {
  std::string text;
  std::string slots;  // ZNAKI: 3-digit column + code of 4, per slot
};

// One ZNAKI slot.
inline std::string codeSlot(int column, const std::string& code) {
  std::string digits = std::to_string(column);
  return std::string(3 - digits.size(), '0') + digits + (code + "    ").substr(0, 4);
}

// A table of the fields with the rows, in record order.
inline void writeTestTable(const std::string& path, const table::FieldList& fields,
                           const std::vector<std::vector<xbase::Value>>& rows) {
  table::WorkAreas::createTable(path, fields);
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  const int previous = areas.current();
  areas.select(0);
  const int area = areas.current();
  areas.use({path, "", true, false});
  table::Table& t = *areas.table(area);
  for (const std::vector<xbase::Value>& row : rows) {
    t.appendBlank();
    for (std::size_t field = 0; field < row.size(); ++field) t.setField(static_cast<int>(field), row[field]);
  }
  t.flush();
  areas.close(area);
  areas.select(previous);
}

// Writes "{name.mem" and "{name.DBF" into the folder (ending with "/").
// `extra` adds definition variables such as F_LW.
inline void writeTestForm(const std::string& folder, const std::string& name, int width,
                          const std::vector<TestFormLine>& lines, const std::vector<TestFormField>& fields,
                          std::vector<xbase::MemVariable> extra = {}) {
  const auto three = [](int n) {
    std::string digits = std::to_string(n);
    return std::string(3 - digits.size(), '0') + digits;
  };
  std::string expressions, pictures, rows, columns, kinds;
  for (const TestFormField& field : fields) {
    expressions += field.expression + '\x01';
    pictures += field.picture + '\x01';
    rows += three(field.line);
    columns += three(field.column);
    kinds += field.kind;
  }
  std::vector<xbase::MemVariable> variables = {{"F_ZMMAX", xbase::Value(std::to_string(fields.size()))},
                                               {"F_ZM", xbase::Value(expressions)},
                                               {"F_PI", xbase::Value(pictures)},
                                               {"F_WI", xbase::Value(rows)},
                                               {"F_KO", xbase::Value(columns)},
                                               {"F_DR", xbase::Value(kinds)}};
  for (xbase::MemVariable& variable : extra) variables.push_back(std::move(variable));
  writeFile(folder + "{" + name + ".mem", xbase::encodeMemFile(variables));

  std::vector<std::vector<xbase::Value>> records;
  int number = 0;
  for (const TestFormLine& line : lines)
    records.push_back({xbase::Value(line.text), xbase::Value::number(++number, 4, 0), xbase::Value(line.slots)});
  writeTestTable(folder + "{" + name + ".DBF", {{"LINIA", 'C', width, 0}, {"NRLINII", 'N', 4, 0}, {"ZNAKI", 'C', 42, 0}},
                 records);
}

struct TestFormImage {
  std::string file;
  int left = 0, top = 0, width = 1, height = 1;
  bool underText = false;
  std::string flags = " ";
};

// Writes the form's graphics table "[name.DBF" into the folder.
inline void writeTestFormImages(const std::string& folder, const std::string& name, const std::vector<TestFormImage>& images) {
  std::vector<std::vector<xbase::Value>> rows;
  const auto n = [](int value) { return xbase::Value::number(value, 5, 0); };
  for (const TestFormImage& image : images)
    rows.push_back({xbase::Value(image.flags), xbase::Value(image.file), n(image.left), n(image.top), n(image.width),
                    n(image.height), n(image.width * 10), n(image.height * 10), xbase::Value(image.underText)});
  writeTestTable(folder + "[" + name + ".DBF",
                 {{"FLAGS", 'C', 1, 0}, {"PATHF", 'C', 80, 0}, {"LEFT", 'N', 5, 0}, {"TOP", 'N', 5, 0},
                  {"WIDTH_CH", 'N', 5, 0}, {"HEIGHT_CH", 'N', 5, 0}, {"WIDTH", 'N', 5, 0}, {"HEIGHT", 'N', 5, 0},
                  {"UNDER_TXT", 'L', 1, 0}},
                 rows);
}

}  // namespace gm::testing
