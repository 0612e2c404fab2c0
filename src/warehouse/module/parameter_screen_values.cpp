/*
 * Converts stored parameter texts into the values a form edits and back, driven by a list of
 * ShownParameter entries. screenValues fills a new map; storeScreenValues rewrites the copies in
 * place and looks at the old copy where its type or its untouched flags must survive. Both
 * directions need the same list, because split parameters are found again only through the keys
 * partKey builds. A box missing from the screen map counts as unchecked.
 */
#include "warehouse/module/parameter_screen_values.h"

#include <cmath>

#include "library/catalogue/text_utilities.h"

namespace gm::warehouse {
namespace {

using catalogue::rightTrimmed;
using catalogue::trimmed;
using xbase::Value;

constexpr std::string_view kAmountPrefix = "@E ";

// A missing name and a value that is not text both give "", so callers cannot tell them from an
// empty text.
std::string textOf(const ParameterMap& copies, const std::string& name) {
  const auto found = copies.find(name);
  return found != copies.end() && found->second.isText() ? std::string(found->second.str()) : std::string();
}

bool isSet(const ParameterMap& map, const std::string& key) {
  const auto found = map.find(key);
  return found != map.end() && found->second.logicalOr(false);
}

Value flag(bool on) { return Value(on ? "T" : "N"); }

// The blank belongs to the prefix: "@E 999.99" becomes "999.99", while a bare "@E" stays as it is.
std::string withoutPrefix(std::string picture) {
  picture = trimmed(picture);
  if (picture.starts_with(kAmountPrefix)) picture = trimmed(picture.substr(kAmountPrefix.size()));
  return picture;
}

// A position that is blank or past the end takes `whenEmpty`, or one blank when that is empty too.
// Stored "A" read at 1 with "N" gives "N"; "" read at 0 with "" gives " ".
std::string letter(const std::string& text, std::size_t at, std::string_view whenEmpty) {
  const std::string part = at < text.size() ? text.substr(at, 1) : std::string();
  return trimmed(part).empty() && !whenEmpty.empty() ? std::string(whenEmpty) : part.empty() ? " " : part;
}

// A text padded with blanks to `width`, never cut.
std::string paddedToAtLeast(std::string text, int width) {
  if (text.size() < static_cast<std::size_t>(width)) text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

// Text has to be exactly "T"; "t" or a padded "T " counts as unchecked.
bool boxChecked(const ParameterMap& copies, const std::string& name) {
  const auto found = copies.find(name);
  if (found == copies.end()) return false;
  return found->second.isLogical() ? found->second.logical() : textOf(copies, name) == "T";
}

// Handles the kinds that keep one screen value per parameter; the split kinds are taken apart in
// screenValues. An AmountPicture "@E 999.99" of width 10 comes out as "999.99" and four blanks.
Value shownValue(const ParameterMap& copies, const ShownParameter& p) {
  const std::string text = textOf(copies, p.name);
  switch (p.shown) {
    case Shown::Box: return Value(boxChecked(copies, p.name));
    case Shown::InvertedBox: return Value(!boxChecked(copies, p.name));
    case Shown::FlagBox: return Value(text == "T");
    case Shown::Text: return Value(paddedToAtLeast(rightTrimmed(text), p.width));
    case Shown::AmountPicture: return Value(paddedToAtLeast(withoutPrefix(text), p.width));
    case Shown::UpperCaseBox: return Value(trimmed(text) == "@!");
    case Shown::NotMixedCaseBox: return Value(trimmed(text) != "@X");
    case Shown::UnitLength: return Value(static_cast<double>(trimmed(text).size()));
    default: break;
  }
  const auto found = copies.find(p.name);
  return found != copies.end() ? found->second : Value();
}

// A box's state stored in the type the parameter had.
Value boxValue(bool checked, const Value& stored) { return stored.isLogical() ? Value(checked) : flag(checked); }

// `stored` is the old copy and matters only to Box and InvertedBox, which keep its type; the other
// kinds are rebuilt from the screen alone.
Value storedValue(const ParameterMap& screen, const ShownParameter& p, const Value& stored) {
  const auto found = screen.find(p.name);
  const Value value = found != screen.end() ? found->second : Value();
  switch (p.shown) {
    case Shown::Box: return boxValue(value.logicalOr(false), stored);
    case Shown::InvertedBox: return boxValue(!value.logicalOr(false), stored);
    case Shown::FlagBox: return flag(value.logicalOr(false));
    case Shown::Text:
    case Shown::AmountPicture: return Value(rightTrimmed(value.strOr("")));
    case Shown::UpperCaseBox:
    // Only two pictures can be written, so any other one is replaced on saving: "" shows as
    // checked in a NotMixedCaseBox and is saved as "@!".
    case Shown::NotMixedCaseBox: return Value(value.logicalOr(false) ? "@!" : "@X");
    // A negative length is raised to 0 before the cast to an unsigned size, and a fraction is
    // dropped: 3 gives "XXX", -1 gives "".
    case Shown::UnitLength: return Value(std::string(static_cast<std::size_t>(std::max(0.0, value.numOr(0))), 'X'));
    default: return value;
  }
}

// Flags past the end of a short text read as "0".
char flagAt(const std::string& flags, std::size_t at) { return at < flags.size() ? flags[at] : '0'; }

// Each flag whose box was changed becomes "1" or "0"; the others keep
// their characters.
std::string storedFlags(const ParameterMap& screen, const ShownParameter& p, const std::string& stored) {
  std::string flags;
  for (int i = 0; i < p.width; ++i) {
    const char was = flagAt(stored, static_cast<std::size_t>(i));
    const bool on = isSet(screen, partKey(p.name, std::to_string(i + 1)));
    // Stored "1x0" with boxes on, off, on gives "1x1": the first two boxes agree with their
    // characters, so "x" survives, and only the third is rewritten.
    flags += on == (was == '1') ? was : on ? '1' : '0';
  }
  return flags;
}

}  // namespace

std::string partKey(std::string_view name, std::string_view part) {
  return std::string(name) + ":" + std::string(part);
}

// A plain substring search, so no kind in a list may be contained in another one.
bool kindListed(std::string_view list, std::string_view kind) { return list.find(kind) != std::string_view::npos; }

ParameterMap screenValues(const ParameterMap& copies, const std::vector<ShownParameter>& shown) {
  ParameterMap screen;
  for (const ShownParameter& p : shown) {
    const std::string text = textOf(copies, p.name);
    if (p.shown == Shown::LetterPair) {
      screen[partKey(p.name, "1")] = Value(letter(text, 0, ""));
      screen[partKey(p.name, "2")] = Value(letter(text, 1, p.emptySecond));
    } else if (p.shown == Shown::KindList) {
      for (const std::string& kind : p.kinds) screen[partKey(p.name, kind)] = Value(kindListed(text, kind));
    } else if (p.shown == Shown::FlagString) {
      for (int i = 0; i < p.width; ++i)
        screen[partKey(p.name, std::to_string(i + 1))] = Value(flagAt(text, static_cast<std::size_t>(i)) == '1');
    } else {
      screen[p.name] = shownValue(copies, p);
    }
  }
  return screen;
}

void storeScreenValues(const ParameterMap& screen, const std::vector<ShownParameter>& shown, ParameterMap& copies) {
  for (const ShownParameter& p : shown) {
    if (p.shown == Shown::LetterPair) {
      // Each part gives at most its first character, and a missing part gives none. The default
      // second letter is saved like a typed one: "A" shown with "N" goes back as "AN".
      copies[p.name] = Value(textOf(screen, partKey(p.name, "1")).substr(0, 1) +
                             textOf(screen, partKey(p.name, "2")).substr(0, 1));
    } else if (p.shown == Shown::KindList) {
      // Rebuilt in the order of p.kinds, not in the stored order: PZ and WZ checked give " PZ WZ",
      // with the leading blank.
      std::string list;
      for (const std::string& kind : p.kinds)
        if (isSet(screen, partKey(p.name, kind))) list += " " + kind;
      copies[p.name] = Value(list);
    } else if (p.shown == Shown::FlagString) {
      copies[p.name] = Value(storedFlags(screen, p, textOf(copies, p.name)));
    } else {
      copies[p.name] = storedValue(screen, p, copies[p.name]);
    }
  }
}

// Zero and negative values are settled first because log10 has no finite result for them.
bool roundingAccepted(double rounding) {
  if (rounding == 0) return true;
  if (rounding < 0) return false;
  // Scaled in whole steps of ten towards 1; a power of ten lands on it.
  const double exponent = std::round(std::log10(rounding));
  // The tolerance absorbs the binary error of values such as 0.01. 0.05 has the rounded exponent
  // -1, its ratio is 0.5, and it is refused.
  return std::fabs(rounding / std::pow(10.0, exponent) - 1) < 1e-9;
}

}  // namespace gm::warehouse
