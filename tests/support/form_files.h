// User-defined forms built by code for tests: the definition "{N.mem" and
// the lines table "{N.DBF" (LINIA as wide as the form, NRLINII, ZNAKI)
// written through the memory-file encoder and the table engine.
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

  const std::string table = folder + "{" + name + ".DBF";
  table::WorkAreas::createTable(table, {{"LINIA", 'C', width, 0}, {"NRLINII", 'N', 4, 0}, {"ZNAKI", 'C', 42, 0}});
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  const int previous = areas.current();
  areas.select(0);
  const int area = areas.current();
  areas.use({table, "", true, false});
  table::Table& t = *areas.table(area);
  int number = 0;
  for (const TestFormLine& line : lines) {
    t.appendBlank();
    t.setField(0, xbase::Value(line.text));
    t.setField(1, xbase::Value::number(++number, 4, 0));
    t.setField(2, xbase::Value(line.slots));
  }
  t.flush();
  areas.close(area);
  areas.select(previous);
}

}  // namespace gm::testing
