// One line of a form as it goes to paper: the form's text with the field
// texts laid over it, the control codes put between its characters, and
// whether it is dropped or breaks the page.
//
// Field texts overwrite the line from their 1-based column and the line is
// cut to the form width. Codes go in at their column: each is inserted
// before the character of that column, after any code of the same column
// inserted before it (the designer writes a line's slots in column order,
// so every code lands after the characters the codes before it added). A
// code whose control code is empty inserts nothing; the page-break code is
// not inserted but breaks the page. Trailing blanks go, except those before
// a code.
//
// Pure; safe from any thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "library/output/forms/form_definition.h"

namespace gm::output::forms {

struct PlacedText {
  int column = 1;
  std::string text;
};

// The line with the texts over it, cut to the width.
std::string overlay(std::string line, const std::vector<PlacedText>& texts, std::size_t width);

struct LineCode {
  std::size_t offset = 0;  // before this character of the text
  int position = 0;        // control-code table position
  std::string trailing;    // characters sent after the code
};

struct FormLine {
  std::string text;
  std::vector<LineCode> codes;
  bool breaksPage = false;
};

// Which control code a table position stands for in the table in force
// (empty: the code inserts nothing).
using ControlCodeText = std::function<std::string(int position)>;
inline constexpr int kPageBreakPosition = 6;

FormLine placeCodes(std::string text, const std::vector<CodeSlot>& slots, const ControlCodeText& controlCode);

// Whether nothing would reach the paper.
inline bool isEmpty(const FormLine& line) { return line.text.empty() && line.codes.empty(); }

}  // namespace gm::output::forms
