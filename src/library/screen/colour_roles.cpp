/*
 * Turns the eight colour slots into named role colours and applies them. The slots are read from
 * and written to a one-line text file; buildColourRoles combines them into public script
 * variables, and roleColours and selectRole read those variables back. The roles are therefore
 * copies: after a slot changes, they must be built again before the change can show.
 */
#include "library/screen/colour_roles.h"

#include <vector>

#include "library/screen/kit_support.h"
#include "platform/console/console.h"
#include "platform/native/posix_file.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

namespace {

// The parts are views into the line and are valid only while its text lives.
std::vector<std::string_view> splitParts(std::string_view line) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto comma = line.find(',', start);
    const auto part = line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    parts.push_back(trimmed(part, " \t\r\n"));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // Drops one empty part at the end, left by the closing comma that writeColourFile writes; empty
  // parts further in stay and keep their positions.
  if (!parts.empty() && parts.back().empty()) parts.pop_back();
  return parts;
}

// Each role: the slots (1-based) of its standard, enhanced and unselected colours.
struct RoleRecipe {
  // The three numbers are positions in the slots counted from 1, hence the subtraction in
  // buildColourRoles.
  std::string_view name;
  int standard;
  int enhanced;
  int unselected;
};
constexpr RoleRecipe kRecipes[] = {
    {role::Normal, 1, 3, 4},       {role::Highlighted, 2, 3, 4}, {role::Input, 4, 1, 1},
    {role::CurrentInput, 3, 1, 1}, {role::MenuInactive, 8, 3, 4}, {role::MenuActive, 7, 3, 4},
    {role::Message, 5, 3, 4},      {role::Help, 6, 3, 4},
};

}  // namespace

ColourSlots readColourFile(const std::string& file, ColourSlots slots) {
  std::string text;
  // An unreadable file counts as empty, so the slots passed in survive.
  if (native::readWholeFile(file, text) != 0) text.clear();
  for (std::size_t start = 0; start < text.size();) {
    // When no newline is found the minimum gives the text's size, so a last line without one is
    // still read.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = std::string_view(text).substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.front() == ';') continue;
    const auto parts = splitParts(line);
    // A line without exactly eight parts is skipped whole. Of several valid lines the later wins,
    // and an empty part keeps the colour already there.
    if (parts.size() != kColourSlots) continue;
    for (int i = 0; i < kColourSlots; ++i)
      if (!parts[i].empty()) slots[i] = std::string(parts[i]);
  }
  // The current field and the other fields would look alike if both were "N/W", so the current one
  // gets a bright foreground. This applies even when no file was read.
  if (slots[2] == "N/W" && slots[3] == "N/W") slots[2] = "W+/W";
  return slots;
}

bool writeColourFile(const std::string& file, const ColourSlots& slots) {
  std::string line;
  // Each slot is followed by a comma, so reading back gives nine parts, of which the empty ninth
  // is dropped.
  for (const std::string& slot : slots) line += slot + ", ";
  return native::replaceFileAtomically(file, line + "\r\n") == 0;
}

void buildColourRoles(const ColourSlots& slots) {
  xbase::MemvarStore& memvars = xbase::context().memvars;
  for (const RoleRecipe& recipe : kRecipes) {
    // Follows the xBase colour string: standard, enhanced, border, background, unselected. The
    // normal role takes slots 1, 3 and 4, with "N/N" filling the two middle places.
    std::string text = slots[recipe.standard - 1] + ", " + slots[recipe.enhanced - 1] + ", N/N, N/N, " +
                       slots[recipe.unselected - 1];
    memvars.declarePublic(recipe.name);
    memvars.assign(recipe.name, std::move(text));
  }
}

// The pointer refers to the variable's own text, so use it before the variable is assigned again.
// Null means the variable is missing or does not hold text.
const std::string* roleText(std::string_view name) {
  const xbase::Value* value = xbase::context().memvars.find(name);
  return value != nullptr && value->isText() ? &value->str() : nullptr;
}

console::ColorSpec roleColours(std::string_view name, std::string_view fallback) {
  const std::string* text = roleText(name);
  return console::parseColorString(text != nullptr ? std::string_view(*text) : fallback);
}

void selectRole(std::string_view name) {
  if (console::Console* console = console::currentConsole()) console->colors() = roleColours(name);
}

namespace {

void addSelector(xbase::FunctionTable& table, std::string_view function, std::string_view roleName) {
  // The closure keeps a view of the role's name, not a copy, so the name must outlive the function
  // table.
  table.add(function, [roleName](xbase::Args&) {
    selectRole(roleName);
    return xbase::Value();
  }, xbase::Reach::Program);
}

}  // namespace

void registerColourFunctions(xbase::FunctionTable& table) {
  table.add("UST_KOLORC", [](xbase::Args&) {
    ScreenState& state = screenState();
    // The roles are built from the slots just read, and only then is the normal one selected;
    // selecting earlier would apply the old colours.
    state.colourSlots = readColourFile("COLOR.CFG", state.colourSlots);
    buildColourRoles(state.colourSlots);
    selectRole(role::Normal);
    return xbase::Value();
  }, xbase::Reach::Program);
  // Several function names may select the same role.
  constexpr std::pair<std::string_view, std::string_view> kSelectors[] = {
      {"KOLORS", role::Normal},          {"COLSTANDARD", role::Normal},
      {"KOLOR1", role::Highlighted},     {"COLENHANCED", role::Highlighted},
      {"KOLORI", role::Input},           {"COLGETINACTIVE", role::Input},
      {"COLGETACTIVE", role::CurrentInput},
      {"KOLORR", role::MenuInactive},    {"COLMENUINACTIVE", role::MenuInactive},
      {"KOLORR1", role::MenuActive},     {"COLMENUACTIVE", role::MenuActive},
      {"KOLORUW", role::Message},        {"COLCOMMENT", role::Message},
      {"KOLORPODP", role::Help},         {"COLHELP", role::Help},
  };
  for (const auto& [function, roleName] : kSelectors) addSelector(table, function, roleName);
  table.add("COLORGET", [](xbase::Args&) {
    const ColourSlots& slots = screenState().colourSlots;
    // Gives slot 4 before slot 3, that is, the colour of the other input fields ahead of the
    // current one's.
    return xbase::Value(slots[3] + ", " + slots[2]);
  }, xbase::Reach::Program);
}

}  // namespace gm::screen
