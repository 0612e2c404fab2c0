// A user-defined form as its files describe it: the fields of the
// definition file "{N.mem" (expression, picture, form line, column, kind),
// the page layout values it may set, and the control-code slots of a form
// line (field ZNAKI of the lines table "{N.DBF").
//
// Definition variables: F_ZMMAX the number of fields (text); F_ZM and F_PI
// the expressions and pictures, each followed by the character of code 1;
// F_WI and F_KO three digits per field (line = record number, column
// 1-based); F_DR three characters per field ("SPE" an item list line the
// caller supplies, "EMP" the line is dropped when it ends up empty, any
// other a plain field; missing: all plain); optional F_MAR (left margin),
// F_WYS (lines fed at the top of a page), F_LW (lines per page).
//
// Pure functions of the values; safe from any thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/mem_file.h"

namespace gm::output::forms {

enum class FieldKind { Plain, ItemList, DropWhenEmpty };

struct FormField {
  std::string expression;
  std::string picture;
  int line = 0;    // record number of the form line
  int column = 1;  // 1-based
  FieldKind kind = FieldKind::Plain;
};

struct FormDefinition {
  std::vector<FormField> fields;
  int margin = 0;                     // F_MAR
  int topFeed = 0;                    // F_WYS
  std::optional<int> linesPerPage;    // F_LW; none: the printer's page length
};

// Gives the text value of a name when one is visible (a picture naming a
// text value is replaced by it).
using TextValueLookup = std::function<std::optional<std::string>(std::string_view name)>;

FormDefinition parseDefinition(const std::vector<xbase::MemVariable>& variables, const TextValueLookup& textValue);

// One slot of ZNAKI: a 3-digit column and a code of up to 4 characters.
struct CodeSlot {
  int column = 0;
  std::string code;
};
// The slots of a line, at most six, up to the first column of 0.
std::vector<CodeSlot> codeSlots(std::string_view znaki);

// What a slot's code stands for: the control code at a table position,
// followed by characters sent as they are. Two characters of code 255 and
// a third name the position alone; any other code names it by its first
// character, followed by its last three.
struct SlotCode {
  int position = 0;
  std::string trailing;
};
SlotCode slotCode(std::string_view code);

}  // namespace gm::output::forms
