// Reading a user-defined form from its folder: the definition "{N.mem"
// (form_definition.h) with all its variables, the lines table "{N.DBF" -
// LINIA (the line text, as wide as the form), ZNAKI (the code slots) in
// record order - and, when the folder has it, the graphics table "[N.DBF"
// (FLAGS, PATHF the image file, LEFT, TOP, WIDTH_CH, HEIGHT_CH in character
// cells, UNDER_TXT) in the order of FLAGS, TOP and LEFT; all held in memory
// for the print, so the tables are open only while they are read. A
// picture naming a text value finds the definition's own variables first.
//
// Messages through the dialog port: a missing definition "Brak zbioru {N.mem!";
// a lines table that cannot be opened "Brak dostępu do zbioru {N.;Próbować
// ponownie ?" ("Tak" tries again).
//
// The current context (memory variables for pictures that name a text
// value, the work areas); the session's thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/output/forms/form_definition.h"

namespace gm::output::forms {

struct FormLineRecord {
  std::string text;   // LINIA
  std::string slots;  // ZNAKI
};

// An image of the form's graphics table, placed in character cells.
struct FormImage {
  std::string file;  // as the table names it (the data's path form)
  double left = 0, top = 0, width = 0, height = 0;
  bool underText = false;
};

struct Form {
  FormDefinition definition;
  std::vector<xbase::MemVariable> variables;  // the whole definition file
  std::vector<FormImage> images;
  std::vector<FormLineRecord> lines;  // line n is lines[n - 1]
  std::size_t width = 0;              // the width of LINIA
};

// The folder (in the data's path form) and the form's name without "{".
std::optional<Form> readForm(std::string_view folder, std::string_view name);

// The width of a form's lines table, for prints that use only that; none
// when the table cannot be read (nothing is said).
std::optional<std::size_t> formWidth(const std::string& tablePath);

}  // namespace gm::output::forms
