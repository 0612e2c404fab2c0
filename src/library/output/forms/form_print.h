// Printing a user-defined form (W_FORM with its page loop WYDRFOR, page
// head WNAGFR and line WLINFR): the form of a folder filled once from the
// values its caller prepared and printed on the current printer through the
// output path, so it prints alike on a text printer, a page printer, the
// PDF emulator and into a print file.
//
// The printer: the current printer is opened for forms (printer_session.h)
// under the report name, unless output goes into a print file (the PDF
// emulator is opened all the same). Unless asked to keep it, the default
// printer is current again afterwards.
//
// While the form prints, its expressions see the caller's values,
// MEMUZYTA to MEMUZYTG (the data set's company lines 1 to 7), LS (page), LW
// (line), NR_SP (item list lines so far) and every variable of the form's
// definition file, with F_MAR, F_WYS, F_LW and F_STRK (the page number's
// column, half the form's width unless the definition gives it) - all
// private values of the print, gone when it ends. The expressions are
// stored text: compiled in the pure mode, so they read values and call
// only side-effect-free functions; one that fails prints its own text in
// its place. A form with a graphics table has its images registered on a
// printer that draws pages (the PDF emulator, a page printer), which draws
// them on every page beneath or over the text; a text printer and a print
// file have none. Each form line in turn: the
// line's text (blanks in mode DataOnly), the fields of that line (none in
// mode Blank) - an item list field takes the caller's text for the next
// counter - then the codes (form_line.h); a non-empty line is written at
// row LW, column F_MAR; LW moves on unless the line came out empty and has
// a field of kind "EMP". Past F_LW + 1 lines a new page begins, with the
// paper question. Esc asks "Wciśnięto klawisz ESC;Przerwać wydruk ?"; a
// stopped print sets the caller's UCIECZKA and STWYDR when visible.
//
// The session's thread, with the output path and dialog port of the
// current context.
#pragma once

#include <functional>
#include <string>

namespace gm::output::forms {

enum class FormMode : char { Full = '1', DataOnly = '2', Blank = '3' };

struct FormCallbacks {
  // The text of an item list field: the form line, the field's number
  // (1-based, in the definition's order), the counter of item list
  // fields met so far and how many the form has.
  std::function<std::string(int line, int field, int counter, int fieldsOnForm)> itemList;
  // Called once before printing; may change the mode.
  std::function<void(FormMode&)> beforePrint;
};

struct FormRequest {
  std::string folder;  // in the data's path form, ending with "\" or "/"
  std::string name;    // without the leading "{"
  bool keepPrinter = false;
  std::string reportName;  // names the PDF file
  FormCallbacks callbacks;
};

enum class FormOutcome { Printed, Stopped, NotPrinted };

FormOutcome printForm(const FormRequest& request);

// NAMEFOR: the document name forms are printed under ("Formularze" until
// set); returns the previous one.
std::string setFormDocumentName(std::string name);
std::string formDocumentName();

}  // namespace gm::output::forms
