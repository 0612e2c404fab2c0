// The attachment of a document whose item list did not fit on its
// form: the whole item list on pages of its own.
//
// Page 1 begins with the title centred ("ZAŁĄCZNIK DO DOKUMENTU " + kind +
// " nr " + number) and, two lines down, the warehouse lines; every page
// then has its head - "Strona:" with the page number in 3 characters
// ending at the width, a rule of "=", the item list's header lines and
// another rule - and as many body lines as the page length leaves. Two
// lines after the last comes the closing line, centred.
//
// attachmentPages is pure; printAttachment writes the pages through the
// output path (a printer opened for forms, or the print file in force),
// asks for paper before each page and stops on Esc with "Przerwano!!!!".
// The session's thread.
#pragma once

#include <string>
#include <vector>

namespace gm::documents {

struct AttachmentText {
  std::string kindSymbol, number;
  std::vector<std::string> warehouseLines;
  std::vector<std::string> header, body;
  int width = 80;
  int pageLength = 66;
};

std::vector<std::vector<std::string>> attachmentPages(const AttachmentText& text);

// False when the printer could not be opened or the print was stopped.
bool printAttachment(const AttachmentText& text);

}  // namespace gm::documents
