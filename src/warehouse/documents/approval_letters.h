// The approval error letters: the first letter collected while a working
// position is checked and posted is stored in its BLEDY, and DAJ_BLADY
// shows its text. Pure; safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace gm::documents {

// The text of the letter that begins `letters` ("" for anything else).
std::string letterText(std::string_view letters);

// The letters collected for one position (BBLAD): the first one counts.
class CollectedLetters {
 public:
  void add(char letter) {
    if (letter != '\0') letters_.push_back(letter);
  }
  bool empty() const { return letters_.empty(); }
  char first() const { return letters_.empty() ? '\0' : letters_.front(); }
  void clear() { letters_.clear(); }

 private:
  std::string letters_;
};

}  // namespace gm::documents
