// Choosing a form among the files of a folder (READFORM): the files
// matching a mask such as "{WZ*.dbf", listed by name without extension,
// sorted; one is taken at once, several are offered in a list.
//
// The list reads the current console; the session's thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gm::output::forms {

// The names, without extension, of the folder's files matching the mask.
std::vector<std::string> formFileNames(std::string_view folder, std::string_view mask);

// The only name, or the one chosen in a list under the title; none for Esc
// or an empty list.
std::optional<std::string> chooseName(const std::vector<std::string>& names, std::string_view title);

// A chosen file's name as a form name: without its first character ("{"),
// at most 8 characters.
std::string formNameOf(std::string_view fileName);

// READFORM: the chosen form's name; none found says "Brak formularza: " +
// folder + mask and gives the empty text.
std::string chooseForm(std::string_view folder, std::string_view mask);

}  // namespace gm::output::forms
