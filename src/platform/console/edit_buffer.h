// The edit buffer of the field editor: the text being typed into a field,
// one character per template place, with the cursor and the editing
// operations (typing in insert or overwrite mode, deleting, word moves).
//
// Which places take input and what they take follows the value's type and
// the template: in numbers 9 # $ * are digit places and everything else
// ("." "," literals) is skipped; in dates the 9s; in text X 9 A N ! # L Y
// (no template: every place takes anything); a logical has one place. The
// cursor always stands on a place that takes input, or just past the last
// one after typing filled the field ("typed out").
//
// A plain value type; it knows nothing of the screen.
#pragma once

#include <string>

namespace gm::console {

class EditBuffer {
 public:
  EditBuffer() = default;
  // `type` is the value's type letter (C N D L); `mask` holds one template
  // character per place (the text is cut or padded to it; an empty mask
  // lets every place of the text take anything); `upper` forces upper case
  // (the "@!" function).
  EditBuffer(char type, std::string mask, bool upper, std::string text);

  const std::string& text() const { return text_; }
  const std::string& mask() const { return mask_; }
  int size() const { return static_cast<int>(text_.size()); }
  int pos() const { return pos_; }
  bool typedOut() const { return typedOut_; }
  bool editable(int place) const;

  void setText(std::string text);

  // Cursor moves; each clears the typed-out state.
  void home();
  void end();
  void left();
  void right();
  void wordLeft();
  void wordRight();
  // Puts the cursor on the first input place at or after `place`.
  void moveTo(int place);

  // Types a character at the cursor; false when the place refuses it.
  bool type(unsigned char c, bool insert);
  void backspace();
  void deleteAtCursor();
  void deleteWordLeft();
  void deleteWordRight();
  // Blanks every input place from the cursor on (Ctrl+Y).
  void clearToEnd();
  // Blanks every input place and puts the cursor on the first.
  void clearAll();

 private:
  int nextEditable(int from) const;      // first at or after `from`, or -1
  int previousEditable(int from) const;  // last at or before `from`, or -1
  int runEnd(int from) const;            // last place of the input run starting at `from`
  void removeAt(int place);
  char accept(int place, unsigned char c) const;  // the character to store, or 0

  char type_ = 'C';
  std::string mask_;
  bool upper_ = false;
  std::string text_;
  int pos_ = 0;
  bool typedOut_ = false;
};

}  // namespace gm::console
