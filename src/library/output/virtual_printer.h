// The virtual printer: a text printer (kind 1) whose name begins "Drukarka
// wirtualna" prints into a file instead of a queue. The file is asked for
// when the printer opens ("Wybór pliku"; ".HTML" added to a name without
// an extension); a printer whose character set is 2 ("HTML") writes its
// text converted for a web page.
//
// Pure functions and the question; the session's thread.
#pragma once

#include <string>
#include <string_view>

namespace gm::output {

bool isVirtualPrinter(std::string_view printerName);

// The file a virtual printer's document goes into, made empty; empty when
// the question was left or the file cannot be made (after the message).
std::string askVirtualPrinterFile();

// HTMLCONVERT: the single and double frame corners and lines of PL852 as
// HTML character references, the characters of markup (& < > ") as
// entities, NUL characters dropped, the letters in Windows-1250.
std::string htmlConverted(std::string_view pl852);

}  // namespace gm::output
