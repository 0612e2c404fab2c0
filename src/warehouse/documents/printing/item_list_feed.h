// What the item list fields of a document's form receive (LSPEC): the
// header lines, a rule of "=", then the body line by line - or, when the
// body does not fit into the item list fields left on the form, a
// notice that the item list is in the attachment and the document's
// total, and nothing in the remaining fields. Past the body, blank lines of
// the form's width.
//
// Fields are counted as the form meets them (the counter n): 1 to the
// number of header lines get those lines, the next the rule, the next the
// first body line, where the fit is decided: the body (all but the blank
// lines) must fit into the fields from there on less one.
//
// Plain value; one per printed copy.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gm::documents {

class ItemListFeed {
 public:
  struct Texts {
    std::vector<std::string> header;
    std::vector<std::string> body;
    int formWidth = 80;
    std::string attachmentNotice;  // "SPECYFIKACJA DOKUMENTU WZ nr 1 W ZAŁĄCZNIKU"
    std::string totalLine;         // "Razem wartość dokumentu: " + the total
  };

  ItemListFeed(Texts texts, int fieldsOnForm) : texts_(std::move(texts)), fields_(fieldsOnForm) {}

  // The text of the n-th item list field (1-based).
  std::string text(int counter);
  // Whether the body went to the attachment.
  bool inAttachment() const { return attachment_; }
  // The body line the last text was, if it was one.
  std::optional<std::size_t> bodyLine() const { return bodyLine_; }

 private:
  Texts texts_;
  int fields_;
  bool attachment_ = false;
  std::optional<std::size_t> bodyLine_;
};

}  // namespace gm::documents
