// The mail dialogs: the user's settings (ARVOPARSMAIL, "Obsługa poczty"),
// the sending of files (ARVOSENDMAIL, "Przygotowanie wiadomości") with the
// full-screen text editor (MOREBODY), the choice of the files to attach
// (GETFILETOSEND) and of recipients among the customers (GETADRESS).
//
// The operating system's open-file dialog of the original is a marked list
// of the files of the settings' folder here. Alt+S is let go while either
// dialog runs, so neither opens twice. The password is unscrambled only
// for the masked entry's check and for the send, and wiped after; it is
// never shown. Needs the current console; one thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::output {

// ARVOPARSMAIL: true when the settings were stored.
bool editMailSettings();

// ARVOSENDMAIL: true when the mail was sent. Empty recipients or subject
// are typed in the dialog; no files: GETFILETOSEND.
bool sendFilesByMail(const std::string& recipients, const std::string& subject, std::vector<std::string> files);

// MOREBODY: the edited text (trimmed on the right); none after Esc.
std::optional<std::string> editMessageText(const std::string& text);

// GETFILETOSEND: the host paths of the files marked in the folder.
std::vector<std::string> chooseFilesToSend(const std::string& folder);

// GETADRESS: the e-mail addresses of the customers marked appended.
void addCustomerAddresses(std::string& recipients);

// ARVOPARSMAIL, ARVOSENDMAIL, MOREBODY, GETFILETOSEND, GETADRESS.
void registerMailDialogFunctions(xbase::FunctionTable& table);

}  // namespace gm::output
