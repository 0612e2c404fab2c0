/*
 * Runs the mail dialogs on Value copies of the settings and the message, and passes the results on
 * only after the form is accepted. Edited settings go back into SessionMail and from there to the
 * parameter store. A message takes its files from the caller or from the marked list, may take
 * recipients from the customers table, and travels as a MailDraft through outgoingMail to the SMTP
 * client. The settings must have been read into SessionMail before a mail can be sent, and without
 * a current console each dialog ends at once with nothing done.
 */
#include "library/output/mail_dialogs.h"

#include <memory>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/host_path.h"
#include "library/catalogue/paths.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/mail_message.h"
#include "library/output/mail_settings.h"
#include "library/screen/alert.h"
#include "library/screen/buttons.h"
#include "library/screen/dialog_form.h"
#include "library/screen/field_checks.h"
#include "library/screen/masked_entry.h"
#include "library/screen/messages.h"
#include "library/screen/multiple_choice.h"
#include "library/screen/table_list.h"
#include "library/session/data_set.h"
#include "library/session/parameter_store.h"
#include "library/session/session_user.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/console/memo_editor.h"
#include "platform/native/file_names.h"
#include "platform/native/print_file.h"
#include "platform/native/secret_wipe.h"
#include "platform/xbase/functions.h"

namespace gm::output {
namespace {

constexpr int kCustomersTable = 33;
// The conversation log of the SMTP client, in the installation directory.
constexpr const char* kLogFile = "SMTP.LOG";

using catalogue::padded;
using catalogue::polish;
using catalogue::rightTrimmed;
using catalogue::trimmed;
using screen::FormField;
using xbase::Value;

// A text of any length shown in a window of `width`: padded, never cut.
std::string paddedToAtLeast(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// Alt+S let go for the life of a mail dialog.
class MailKeyOff {
 public:
  explicit MailKeyOff(console::Console& console) : binding_(console.keyboard(), console::key::AltS, {}) {}

 private:
  console::ScopedKeyBinding binding_;
};

// The order matters: filledText puts the first of these for "%f1", the second for "%f2" and the
// third for "%f3".
std::array<std::string, 3> companyLines() {
  const session::DataSetRecord& set = session::DataSetState::current().record();
  return {set.text(7), set.text(8), set.text(9)};
}

// Both numbers must be above zero; sendFilesByMail offers the choice among the customers only
// then.
bool dataSetChosen() {
  const session::DataSetRecord& set = session::DataSetState::current().record();
  return set.number > 0 && set.departmentNumber > 0;
}

// The plain password of the settings; none when the installation's key
// cannot be had.
std::optional<std::string> plainPassword(const MailSettings& settings) {
  // An empty password is a valid setting and is answered before the key is asked for, so a server
  // without a password needs no key file.
  if (settings.password.empty()) return std::string();
  const std::optional<std::string> key = mailKey();
  if (!key) return std::nullopt;
  return codePassword(settings.password, *key);
}

// "Więcej": the text of the window of `width` edited in MOREBODY.
std::unique_ptr<FormField> moreButton(Value& text, std::size_t width, int row, int col) {
  // The handler keeps a reference to the text, so the Value must outlive the form that holds the
  // button; both dialogs declare their Values before the form. After Esc in the editor the text
  // stays as it was.
  return screen::makeActionButton(polish("Więcej"), [&text, width](FormField&) {
    if (const std::optional<std::string> edited = editMessageText(rightTrimmed(text.strOr(""))))
      text = Value(paddedToAtLeast(*edited, width));
  }, row, col);
}

// Shows a message and gives false, so that a failing path can report and return in one statement.
bool told(const char* message) {
  catalogue::ask(polish(message), {});
  return false;
}

// The send itself, with the message on the bottom row meanwhile.
bool deliver(console::Console& console, const MailSettings& settings, const MailDraft& draft) {
  std::optional<std::string> password = plainPassword(settings);
  // Declared after the password, so it is destroyed before it and still finds the text to wipe, on
  // the early returns too.
  const native::SecretWipe wipePassword(password);
  if (!password) return told("Wystąpił błąd podczas wysyłania poczty.");
  native::OutgoingMail mail = outgoingMail(settings, draft, *password);
  // The mail holds a copy of the password of its own, which the first wipe does not reach.
  const native::SecretWipe wipeCopy(mail.password);
  if (settings.logged) mail.logPath = session::ParameterStore::current().filePath(kLogFile);
  screen::comment(console, polish("Proszę czekać, trwa wysyłanie poczty..."));
  const native::MailOutcome outcome = native::sendMail(mail);
  screen::comment(console, "");
  if (!outcome.sent) return told("Wystąpił błąd podczas wysyłania poczty.");
  catalogue::ask(polish("Poczta została wysłana."), {});
  // Reached only after a successful send: a failed one returns earlier and keeps the files for
  // another try.
  if (settings.deleteSent)
    for (const std::string& file : draft.files) native::removeFile(file);
  return true;
}

}  // namespace

std::optional<std::string> editMessageText(const std::string& text) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return std::nullopt;
  // Taken before the frame is drawn over these rows and put back before the result is looked at,
  // so the screen returns after Esc as well as after a save.
  const console::SavedRegion saved = console->screen().save({4, 0, 14, 79});
  screen::DialogOptions options;
  screen::DialogWindow frame(*console, {polish("Ctrl+W - wyjście z zapisem; Esc - rezygnacja")}, 13, 78, options);
  const console::Rect area = frame.itemArea();
  std::optional<std::string> edited = console::editMemo(*console, area, text);
  console->screen().restore(saved);
  // None stands for Esc alone. A text the user emptied comes back as an empty string, so callers
  // can tell giving up from clearing.
  if (!edited) return std::nullopt;
  return rightTrimmed(*edited);
}

std::vector<std::string> chooseFilesToSend(const std::string& folder) {
  console::Console* console = console::currentConsole();
  std::vector<std::string> chosen;
  if (console == nullptr || !catalogue::directoryExistsOrSay(folder)) return chosen;
  // An empty or blank folder stands for the current directory.
  const std::string directory = catalogue::hostPath(trimmed(folder).empty() ? "." : trimmed(folder));
  const std::vector<native::DirectoryFile> files = native::listFiles(directory, "*.*");
  std::vector<screen::ChoiceEntry> entries;
  // Only the caption is converted to the console's code page. The entries are made in the order of
  // the files, so a position in one list is the same position in the other.
  for (std::size_t i = 0; i < files.size(); ++i)
    entries.push_back({codepage::pl852FromUtf8(files[i].name), Value(static_cast<double>(i + 1))});
  if (entries.empty()) return chosen;
  const std::optional<std::vector<std::size_t>> marked =
      screen::chooseEntries(*console, polish("Wybór załączników do wysyłki"), entries, "", {});
  // The path is built from the file's own name and not from the converted caption, in which a
  // letter may differ from the name on the disk.
  if (marked)
    for (const std::size_t i : *marked) chosen.push_back(directory + "/" + files[i].name);
  return chosen;
}

void addCustomerAddresses(std::string& recipients) {
  console::Console* console = console::currentConsole();
  catalogue::TableUse customers(kCustomersTable, "E");
  if (console == nullptr || !customers) return;
  screen::TableListOptions options;
  options.columns = {{"Symbol", Value("KLIENT"), "@!"}, {"Nazwa", Value("NAZWA1"), "@!"}, {"E-mail", Value("TELEX"), "@!"}};
  options.titles.header = {"", "Zaz:", ""};
  const std::vector<std::uint32_t> marked = screen::markRecords(*console, *customers, options);
  // With nothing marked the recipients' text is left exactly as it came, padding included.
  if (marked.empty()) return;
  // The trailing blanks go first, or the new addresses would land after the padding. With "A"
  // typed and B and C marked the text becomes "A;B;C;". If it already ended with a semicolon an
  // empty part arises between two of them, which recipientAddresses skips.
  std::string joined = trimmed(recipients);
  if (!joined.empty()) joined += ";";
  // A negative position means the table has no such field; then no record gives an address.
  // Customers whose address is blank are passed over as well.
  const int email = customers->layout().find("TELEX");
  for (const std::uint32_t recno : marked) {
    customers->goTo(recno);
    const std::string address = email < 0 ? std::string() : trimmed(customers->field(email).strOr(""));
    if (!address.empty()) joined += address + ";";
  }
  // Filled up again to the width sendFilesByMail gave the field; a longer list of addresses keeps
  // its full length.
  recipients = paddedToAtLeast(joined, 255);
}

bool editMailSettings() {
  console::Console* console = console::currentConsole();
  std::optional<MailSettings>& held = SessionMail::current().settings;
  if (console == nullptr) return false;
  const MailKeyOff keyOff(*console);
  // A copy, with the defaults when no settings have been read yet. Leaving the dialog without OK
  // thus changes nothing in the session.
  const MailSettings current = held.value_or(MailSettings{});
  std::optional<std::string> password = plainPassword(current);
  const native::SecretWipe wipe(password);
  Value active(current.active), server(padded(current.server, 40)), sender(padded(current.sender, 40));
  Value copy(current.copyToSender), logged(current.logged), port(static_cast<double>(current.port));
  Value folder(padded(current.folder, 60)), deleteSent(current.deleteSent), text(paddedToAtLeast(current.text, 51));
  // Holds a reference to the check box's value and reads it anew at each call, so switching mail
  // on or off in the open form takes effect on the fields at once.
  const auto whenActive = [&active](FormField&) { return active.logicalOr(false); };
  // The fields mail needs, checked while it is switched on.
  const auto required = [console, &active](console::Get& get) {
    // With mail switched off any content passes, so an incomplete form can still be accepted.
    return !active.logicalOr(false) || screen::checkFilled(*console, get.value());
  };
  const char* const serverPrompt = "     Serwer poczty wychodzącej: ";
  const char* const textPrompt = "                         Treść: ";
  screen::DialogForm form;
  form.check(active, 0, "        Obsługa poczty aktywna: ");
  FormField& serverField = form.text(server, 1, serverPrompt, "@S36");
  serverField.when = whenActive;
  serverField.get->setValid(required);
  // The entry starts empty instead of showing the present password. When it is given up the
  // earlier password stays; otherwise the typed one takes its place in the local copy, and the
  // settings see it only after OK.
  FormField& passwordButton = form.add(screen::makeActionButton(polish("Hasło"), [&](FormField&) {
    std::optional<std::string> typed = screen::maskedEntry(*console, polish("Hasło dostępu do serwera"), "", 20);
    const native::SecretWipe wipeTyped(typed);
    if (typed) password = *typed;
  }, 1, screen::columnAfter(serverPrompt, 36)));
  passwordButton.when = whenActive;
  FormField& senderField = form.text(sender, 2, "                 Adres nadawcy: ", "@S40");
  senderField.when = whenActive;
  senderField.get->setValid(required);
  form.check(copy, 3, "       Kopia poczty do nadawcy: ").when = whenActive;
  form.check(logged, 4, "Zapis historii wysyłki do logu: ").when = whenActive;
  FormField& portField = form.text(port, 5, "                   Numer portu: ", "99999");
  portField.when = whenActive;  // 0 stands for the usual 25, so any port passes
  FormField& folderField = form.text(folder, 6, "      Folder plików do wysyłki: ", "@S40");
  folderField.when = whenActive;
  // The check for a filled field comes first, so a blank folder is reported as blank and the
  // directory is looked for only when there is a name. The captured references stay valid because
  // both objects are declared before the form.
  folderField.get->setValid([&required, &active](console::Get& get) {
    return required(get) && (!active.logicalOr(false) || catalogue::directoryExistsOrSay(get.value().strOr("")));
  });
  form.check(deleteSent, 7, "  Kasowanie plików po wysłaniu: ");
  // The text's window one narrower than the server's, so that "Więcej"
  // fits inside the frame after it as "Hasło" does after the server.
  form.text(text, 8, textPrompt, "@S35");
  form.add(moreButton(text, 51, 8, screen::columnAfter(textPrompt, 35)));
  form.add(screen::makeLabel(polish("%f1...%f3 - nazwa firmy; %n - nazwisko użytkownika"), 9, 0));
  form.add(screen::makeOkButton({}, 10, 0));
  if (!form.read(*console, polish("Obsługa poczty"))) return false;
  // Asked for before anything is changed: without a key the password could not be stored
  // scrambled, so the session keeps its old settings.
  const std::optional<std::string> key = mailKey();
  if (!key) return told("Brak klucza haseł poczty.");
  MailSettings edited;
  edited.active = active.logicalOr(false);
  edited.server = trimmed(server.strOr(""));
  edited.sender = trimmed(sender.strOr(""));
  // The form works with the plain password, so it is scrambled anew even when the user did not
  // touch it.
  edited.password = codePassword(trimmed(password.value_or("")), *key);
  edited.logged = logged.logicalOr(false);
  // An entry of 0 is stored as 25, while 587 stays 587.
  edited.port = static_cast<int>(port.numOr(0)) == 0 ? 25 : static_cast<int>(port.numOr(25));
  edited.folder = trimmed(folder.strOr(""));
  edited.deleteSent = deleteSent.logicalOr(false);
  edited.copyToSender = copy.logicalOr(false);
  edited.text = rightTrimmed(text.strOr(""));
  // Must come before the write, since writeMailParams takes what SessionMail holds and has no
  // parameter for the settings.
  held = edited;
  return writeMailParams();
}

bool sendFilesByMail(const std::string& recipients, const std::string& subject, std::vector<std::string> files) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return false;
  const std::optional<MailSettings>& held = SessionMail::current().settings;
  if (!held) return told("Brak parametrów poczty.");
  const MailKeyOff keyOff(*console);
  const MailSettings settings = *held;
  if (!settings.active) return told("Obsługa poczty nieaktywna.");
  // Files named by the caller are sent without asking; the marked list appears only when there are
  // none. Nothing marked ends the sending before the message form opens.
  if (files.empty()) files = chooseFilesToSend(settings.folder);
  if (files.empty()) return told("Nie wybrano plików do wysłania.");
  const std::string userName = session::UserSession::current().user.name;
  Value to(padded(recipients, 255)), about(padded(subject, 60));
  // The placeholders are filled before the form opens, so the user sees and may change the very
  // text that is sent.
  Value text(paddedToAtLeast(filledText(settings.text, userName, companyLines()), 60));
  Value priority(1.0);
  const char* const toPrompt = "Adresat: ";
  const char* const textPrompt = "  Treść: ";
  screen::DialogForm form;
  // The windows of the recipients and the text leave room inside the frame
  // for the buttons after them.
  constexpr int kWindow = 58;
  constexpr const char* kWindowPicture = "@S58";
  form.text(to, 0, toPrompt, kWindowPicture);
  if (dataSetChosen()) {
    // addCustomerAddresses works on a string, so the field's text is copied out and the result put
    // back; addresses already typed are kept in front.
    form.add(screen::makeActionButton(polish("Wybór"), [&](FormField&) {
      std::string chosen(to.strOr(""));
      addCustomerAddresses(chosen);
      to = Value(chosen);
    }, 0, screen::columnAfter(toPrompt, kWindow)));
  }
  form.text(about, 1, "  Temat: ", "@S60");
  form.text(text, 2, textPrompt, kWindowPicture);
  form.add(moreButton(text, 60, 2, screen::columnAfter(textPrompt, kWindow)));
  form.add(screen::makeLabel(polish("Ważność: "), 3, 0));
  form.add(screen::makeRadioButton(console::bindTo(priority), 1, 3, 10)).prompt = " Normalna";
  form.add(screen::makeRadioButton(console::bindTo(priority), 2, 3, 24)).prompt = " Wysoka";
  form.add(screen::makeOkButton({}, 4, 0));
  // A blank recipient brings the form back with everything typed so far, because the Values live
  // outside the loop. Esc is the way out without sending.
  for (;;) {
    if (!form.read(*console, polish("Przygotowanie wiadomości"))) return told("Rezygnacja z wysłania poczty.");
    if (!trimmed(to.strOr("")).empty()) break;
  }
  // The radio buttons give 1 for normal and 2 for high, the mail wants 3 for normal and 1 for
  // high; choice 2 therefore becomes 1 and anything else 3.
  const MailDraft draft{std::string(to.strOr("")), std::string(about.strOr("")), rightTrimmed(text.strOr("")),
                        files, priority.numOr(1) == 2 ? 1 : 3};
  return deliver(*console, settings, draft);
}

void registerMailDialogFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("ARVOPARSMAIL", [](Args&) { return Value(editMailSettings()); }, Reach::Program);
  table.add("ARVOSENDMAIL", [](Args& a) {
    std::vector<std::string> files;
    // Elements that are not text or are blank are dropped. If none remains, or the argument is no
    // array, the list is empty and sendFilesByMail lets the user choose.
    if (a[2].isArray())
      for (const Value& file : a[2].array())
        if (file.isText() && !trimmed(file.str()).empty()) files.push_back(catalogue::hostPath(trimmed(file.str())));
    return Value(sendFilesByMail(a[0].isText() ? std::string(a[0].str()) : std::string(),
                                 a[1].isText() ? std::string(a[1].str()) : std::string(), std::move(files)));
  }, Reach::Program);
  table.add("MOREBODY", [](Args& a) {
    const std::optional<std::string> edited = editMessageText(std::string(a[0].strOr("")));
    // The caller's variable is changed only after a save and only when an argument was passed; the
    // returned logical tells whether the edit was kept.
    if (edited && a.size() > 0) a.ref(0) = Value(*edited);
    return Value(edited.has_value());
  }, Reach::Program);
  table.add("GETFILETOSEND", [](Args&) {
    const std::optional<MailSettings>& held = SessionMail::current().settings;
    xbase::ValueList files;
    for (const std::string& file : chooseFilesToSend(held ? held->folder : std::string())) files.emplace_back(file);
    return Value::makeArray(std::move(files));
  }, Reach::Program);
  table.add("GETADRESS", [](Args& a) {
    std::string recipients(a[0].strOr(""));
    addCustomerAddresses(recipients);
    // The addresses go back through the argument itself, so it has to be passed by reference; the
    // function's own result is empty.
    if (a.size() > 0) a.ref(0) = Value(recipients);
    return Value();
  }, Reach::Program);
}

}  // namespace gm::output
