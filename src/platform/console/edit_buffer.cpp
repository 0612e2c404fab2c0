/*
 * Keeps a field's text and mask side by side, one character per place, and edits only the places
 * that type and mask open to input. Cursor moves look for the nearest such place with nextEditable
 * and previousEditable. Typing and deleting shift characters only inside one unbroken run of input
 * places, so a decimal point or a date separator stays where it is. Text and mask must stay
 * equally long, because the loops use one index for both.
 */
#include "platform/console/edit_buffer.h"

#include <algorithm>
#include <cctype>

#include "platform/codepage/pl852.h"

namespace gm::console {

namespace {

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool isTextPlace(char m) {
  switch (std::toupper(static_cast<unsigned char>(m))) {
    case 'X': case '9': case 'A': case 'N': case '!': case '#': case 'L': case 'Y':
      return true;
    default:
      return false;
  }
}

}  // namespace

EditBuffer::EditBuffer(char type, std::string mask, bool upper, std::string text)
    : type_(type), mask_(std::move(mask)), upper_(upper), text_(std::move(text)) {
  // Both branches end with text and mask of one length: text AB under the mask 999 gains a blank,
  // and an empty mask grows to one X (or L) per character.
  if (mask_.empty())
    mask_.assign(text_.size(), type_ == 'L' ? 'L' : 'X');
  else
    text_.resize(mask_.size(), ' ');
  home();
}

bool EditBuffer::editable(int place) const {
  if (place < 0 || place >= size()) return false;
  const char m = mask_[place];
  switch (type_) {
    case 'N': return m == '9' || m == '#' || m == '$' || m == '*';
    case 'D': return m == '9';
    case 'L': return place == 0;
    default: return isTextPlace(m);
  }
}

char EditBuffer::accept(int place, unsigned char c) const {
  const char m = static_cast<char>(std::toupper(static_cast<unsigned char>(mask_[place])));
  const char up = codepage::toUpper(static_cast<char>(c));
  // A minus is taken at any digit place, not just the first, and a blank may be typed over a
  // digit.
  if (type_ == 'N') return isDigit(c) || c == '-' || c == ' ' ? static_cast<char>(c) : 0;
  if (type_ == 'D') return isDigit(c) ? static_cast<char>(c) : 0;
  // The mask letter decides the spelling: under Y the keys t and y store Y and f and n store N;
  // otherwise they store T and F.
  if (type_ == 'L' || m == 'L' || m == 'Y') {
    if (up == 'T' || up == 'Y') return m == 'Y' ? 'Y' : 'T';
    if (up == 'F' || up == 'N') return m == 'Y' ? 'N' : 'F';
    return 0;
  }
  char stored = static_cast<char>(c);
  switch (m) {
    case '9': if (!isDigit(c)) return 0; break;
    case '#': if (!isDigit(c) && c != ' ' && c != '+' && c != '-') return 0; break;
    case 'A': if (!codepage::isAlpha(stored)) return 0; break;
    case 'N': if (!codepage::isAlpha(stored) && !isDigit(c)) return 0; break;
    case '!': stored = up; break;
    default: break;
  }
  return upper_ ? codepage::toUpper(stored) : stored;
}

int EditBuffer::nextEditable(int from) const {
  for (int i = std::max(from, 0); i < size(); ++i)
    if (editable(i)) return i;
  return -1;
}

int EditBuffer::previousEditable(int from) const {
  for (int i = std::min(from, size() - 1); i >= 0; --i)
    if (editable(i)) return i;
  return -1;
}

// Expects an input place. The walk needs no bounds check, since editable() is false beyond the
// text: under 999.99 the run from place 1 ends at 2.
int EditBuffer::runEnd(int from) const {
  int last = from;
  while (editable(last + 1)) ++last;
  return last;
}

void EditBuffer::setText(std::string text) {
  text.resize(text_.size(), ' ');
  text_ = std::move(text);
}

void EditBuffer::home() {
  typedOut_ = false;
  pos_ = std::max(nextEditable(0), 0);
}

void EditBuffer::end() {
  typedOut_ = false;
  int last = -1;
  for (int i = 0; i < size(); ++i)
    if (editable(i) && text_[i] != ' ') last = i;
  // For AB followed by three blanks, last is 1 and the cursor lands on 2. A blank field gives last
  // -1 and so its first input place; a full one has nothing after last and falls back to its final
  // input place.
  const int after = nextEditable(last + 1);
  pos_ = after >= 0 ? after : std::max(previousEditable(size() - 1), 0);
}

void EditBuffer::left() {
  typedOut_ = false;
  const int p = previousEditable(pos_ - 1);
  if (p >= 0) pos_ = p;
}

void EditBuffer::right() {
  typedOut_ = false;
  const int n = nextEditable(pos_ + 1);
  if (n >= 0) pos_ = n;
}

void EditBuffer::moveTo(int place) {
  typedOut_ = false;
  const int n = nextEditable(place);
  pos_ = n >= 0 ? n : std::max(previousEditable(size() - 1), 0);
}

void EditBuffer::wordLeft() {
  typedOut_ = false;
  int p = pos_ - 1;
  while (p > 0 && text_[p] == ' ') --p;
  while (p > 0 && text_[p - 1] != ' ') --p;
  moveTo(std::max(p, 0));
}

void EditBuffer::wordRight() {
  typedOut_ = false;
  int p = pos_;
  while (p < size() && text_[p] != ' ') ++p;
  while (p < size() && text_[p] == ' ') ++p;
  // When no further word follows, the cursor stays where it was.
  if (p < size()) moveTo(p);
}

bool EditBuffer::type(unsigned char c, bool insert) {
  if (!editable(pos_)) return false;
  const char stored = accept(pos_, c);
  if (stored == 0) return false;
  if (insert) {
    // The rest of the run moves right and its last character drops out: X inserted at place 1 of
    // ABCD gives AXBC. Refused keys have returned before this, so they shift nothing.
    for (int i = runEnd(pos_); i > pos_; --i) text_[i] = text_[i - 1];
  }
  text_[pos_] = stored;
  const int n = nextEditable(pos_ + 1);
  if (n >= 0) {
    pos_ = n;
  } else {
    // The cursor stays on the last input place; this mark alone tells a full field from one whose
    // cursor was moved there.
    typedOut_ = true;
  }
  return true;
}

void EditBuffer::removeAt(int place) {
  // The gap closes within the run only: removing place 0 of 12.34 under 99.99 moves the 2 left,
  // blanks place 1 and leaves the decimals alone.
  const int last = runEnd(place);
  for (int i = place; i < last; ++i) text_[i] = text_[i + 1];
  text_[last] = ' ';
}

void EditBuffer::backspace() {
  typedOut_ = false;
  const int p = previousEditable(pos_ - 1);
  if (p < 0) return;
  pos_ = p;
  removeAt(p);
}

void EditBuffer::deleteAtCursor() {
  typedOut_ = false;
  if (editable(pos_)) removeAt(pos_);
}

void EditBuffer::deleteWordLeft() {
  // A copy finds the word's start, so the real cursor has not moved yet. The target is an input
  // place, so each backspace gets closer to it and the loop ends.
  const int target = [&] {
    EditBuffer probe = *this;
    probe.wordLeft();
    return probe.pos_;
  }();
  while (pos_ > target) backspace();
}

void EditBuffer::deleteWordRight() {
  typedOut_ = false;
  if (!editable(pos_)) return;
  const int last = runEnd(pos_);
  int p = pos_;
  while (p <= last && text_[p] != ' ') ++p;
  while (p <= last && text_[p] == ' ') ++p;
  // The count is fixed beforehand because each removal pulls the rest of the run to the cursor:
  // from place 0 of "ab cd" three removals leave cd.
  for (int n = p - pos_; n > 0; --n) removeAt(pos_);
}

void EditBuffer::clearToEnd() {
  typedOut_ = false;
  for (int i = pos_; i < size(); ++i)
    if (editable(i)) text_[i] = ' ';
}

void EditBuffer::clearAll() {
  home();
  clearToEnd();
}

}  // namespace gm::console
