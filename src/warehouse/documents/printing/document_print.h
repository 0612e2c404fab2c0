// Printing the register's current document onto a form of its kind
// (DRUK_DOK, F9) and its attachment alone (DRUK_ZAL, Shift+F9).
//
// DRUK_DOK: without a document "Brak dokumentu do emisji"; else the menu
// at row 2, column 55 - "0 Rezygnacja z emisji", "1 Pełny dokument",
// "2 Dane", "3 Pusty formularz", "4 Ilość kopii (n)" (one digit, more than
// 0, kept for the session from MEMILKOP), "Drukarki..." (the printer for
// this print). After a choice, with MEMDRUK on, a document printed before
// says "Dokument był już drukowany!!! " + the count + " razy". With
// MEMPRZED the printer list comes first. The form is chosen among the
// files "{" + kind ("W1" for WZ) + "*.dbf" of the forms folder (class
// ZR_FMG): none "Brak formularzy", several a list "FORMULARZE ". Each copy
// is printed (document_form.h) and the header marked printed (DRUK, DRUKIL
// + 1, under its lock; a header that cannot be locked is printed
// unmarked); an item list that went to the attachment asks
// "Specyfikacja dokumentu w załączniku." / "   Czy wydrukować załącznik ?"
// and prints it. The menu comes back until "0" or Esc; the default printer
// is current again at the end.
//
// DRUK_WZ: DRUK_DOK for a WZ without prices (MEMFWZC1 blank meanwhile).
// DRUK_PW: the production sheet of a PW (production_sheet.h).
// WYBCEN (price code) the price of the register's current position;
// WDOL (quantity, conversion) the quantity in the alternative unit - both
// read only, for the expressions of forms.
//
// DRUK_ZAL: "0 Rezygnacja z emisji" / "1 Emisja załącznika", the printer
// list (Esc ends), the width of the kind's attachment form "{" + kind +
// "form.dbf" ("{w1form.dbf" for WZ; missing: "Brak zbioru " + name + ".
// Emisja nie jest możliwa."), then the attachment.
//
// For "1" and "2" of a kind listed in MEMMARZA a box asks the margin
// ("Marża" as a percent or an amount; Esc goes back to the menu).
//
// Not built: the free-handles check.
//
// Needs the console and the register's tables; one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// DRUK_DOK, DRUK_WZ, DRUK_PW, DRUK_ZAL, WYBCEN, WDOL and EMIODDO
// (range_print.h).
void registerDocumentPrinting(xbase::FunctionTable& table);

}  // namespace gm::documents
