// How the output library puts its messages, questions and lists to the
// user. Messages and questions go through the context's dialog port (the
// screen kit's dialogs in a session, a scripted port in tests); lists are
// the screen kit's list dialog on the current console. ";" breaks a line.
// Without a port or a console every question and list answers 0, as Esc
// would.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gm::output {

// Shows the text with the buttons; the 1-based button chosen, 0 for Esc.
// No buttons: a message.
int ask(std::string_view text, const std::vector<std::string>& buttons = {});

// A vertical list below the text in a dialog titled `title` ("" for the
// standard title), the 1-based `initial` item highlighted (0: the first);
// the 1-based item chosen, 0 for Esc.
int chooseFromList(std::string_view text, const std::vector<std::string>& items, int initial = 0,
                   std::string_view title = {});

// One line typed in a dialog titled `title` after the prompt (PL852), up to
// `width` characters; the text typed (trimmed on the right), none for Esc.
std::optional<std::string> askText(std::string_view prompt, int width, std::string_view title = {},
                                   std::string_view initial = {});

// A UTF-8 literal of the source as PL852 text.
std::string pl(std::string_view utf8);

}  // namespace gm::output
