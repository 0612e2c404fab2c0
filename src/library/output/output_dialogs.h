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

// A text typed into a one-field dialog (`picture` as the field's), the
// proposed text filled in; none on Esc or an empty answer.
std::optional<std::string> askText(const std::string& question, std::string proposed, const char* picture);

// A file to write asked for in a one-field dialog with the question: the
// name typed, with the extension added when it has none; asked again after
// "Brak dostępu do zbioru: " + name + ";" + the system's text for a file
// that exists but cannot be written. Empty when the question was left.
std::string askWritableFile(const std::string& question, std::string proposed, std::string_view extension);
// The name with "." + extension added when it has no extension.
std::string withExtension(std::string name, std::string_view extension);

// Writes the bytes as the whole new file; false after "Brak dostępu do
// zbioru: " + name + ";" + the system's text when it cannot.
bool saveFile(const std::string& name, const std::string& bytes);

// A UTF-8 literal of the source as PL852 text.
std::string pl(std::string_view utf8);

}  // namespace gm::output
