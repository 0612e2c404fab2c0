// The screen values of the system-parameter form and their conversions:
// the form edits values derived from copies of the stored parameters (a
// check box for a "T"/"N" setting, one letter of a two-letter setting, a
// box per document kind of a kind list, a picture without its prefix) and
// turns them back into stored values when it saves or prints.
//
// Screen values are keyed by the parameter's name; the parts of a split
// parameter by the name, ":" and the part ("MKCMAR1:1", "MEMCEZKP:PZ").
// Pure functions over maps; no session state.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/value.h"

namespace gm::warehouse {

using ParameterMap = std::map<std::string, xbase::Value>;

enum class Shown {
  Box,              // a logical as it is; a text checked when "T", saved "T"/"N"
  InvertedBox,      // the opposite of Box
  FlagBox,          // checked when "T" (any other value, text or not, is "N"); saved "T"/"N"
  Text,             // trimmed, padded to at least the width; saved trimmed on the right
  AmountPicture,    // as Text, also trimmed on the left and without "@E "
  Plain,            // the value itself (numbers, drop-down and radio choices)
  LetterPair,       // two one-letter parts ":1" and ":2"
  KindList,         // one logical per kind ":PZ"; saved " PZ MM"
  UpperCaseBox,     // checked when "@!"; saved "@!" or "@X"
  NotMixedCaseBox,  // checked unless "@X"; saved "@!" or "@X"
  UnitLength,       // the length of a picture of "X"s; saved as that many "X"
  FlagString,       // one logical per character ":1" ... of "1"/"0" flags; a changed one saved "1"/"0"
};

struct ShownParameter {
  std::string name;
  Shown shown;
  int width = 0;                   // Text, AmountPicture, FlagString
  std::vector<std::string> kinds;  // KindList
  std::string emptySecond;         // LetterPair: the second letter of an empty value
};

// The screen key of a part of a split parameter.
std::string partKey(std::string_view name, std::string_view part);

// The screen values of the parameters, from the copies.
ParameterMap screenValues(const ParameterMap& copies, const std::vector<ShownParameter>& shown);
// The screen values converted back into the copies.
void storeScreenValues(const ParameterMap& screen, const std::vector<ShownParameter>& shown, ParameterMap& copies);

// The kinds of the list that occur in the stored text.
bool kindListed(std::string_view list, std::string_view kind);

// A sales-price rounding: 0, or a power of ten (0.01, 0.1, 1, 10 ...).
bool roundingAccepted(double rounding);

}  // namespace gm::warehouse
