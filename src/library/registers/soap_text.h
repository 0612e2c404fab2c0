// Values taken out of the register services' SOAP answers. Pure.
#pragma once

#include <string>
#include <string_view>

namespace gm::registers {

// The text of the first element named `name` with or without a namespace
// prefix ("<Kod>" or "<a:Kod>"), its entities read back, as PL852; "" when there is none.
std::string elementText(std::string_view answer, std::string_view name);

// The text between `open` and `close` inside an answer's escaped result,
// its entities read back, as PL852.
std::string escapedText(std::string_view answer, std::string_view open, std::string_view close);

// The text of an escaped element inside an answer's result ("name&gt;"
// up to the next "&lt;/"), found by the tag's ending, as PL852.
std::string escapedElementText(std::string_view answer, std::string_view name);

}  // namespace gm::registers
