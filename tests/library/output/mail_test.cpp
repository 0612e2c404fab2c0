// Mail of print files: the password scramble, the settings as the store
// keeps them, the recipients and the default text, and the dialogs sending
// a print file to a fake SMTP server and storing the settings.
#include <fstream>

#include "library/output/mail_dialogs.h"
#include "library/output/mail_message.h"
#include "library/output/mail_settings.h"
#include "output_fixture.h"
#include "support/fake_smtp_server.h"

namespace gm::output {
namespace {

namespace key = console::key;
using xbase::Value;

// Follows the mail settings and a message from plain values to a whole sending. The first tests
// call the scramble, the settings conversion and the message builder directly, with this fixed key
// making the scrambled bytes predictable. The dialog tests then put settings into SessionMail,
// queue keys, and compare the messages shown with what the fake server received. The password is
// kept scrambled with the installation's key in the session and in the store alike, so mailKey has
// to give the same key when a password is stored and when it is used.
const std::string kKey = "ABCDEFGHIJKLMNOPQRST";

TEST(MailPassword, TheScrambleUndoesItselfAndIsMarked) {
  // The 25 characters are longer than the 20 of the key, and a single letter is the shortest text
  // that can carry the mark.
  for (const std::string& plain : {std::string("haslo"), std::string("Tajne#1"), std::string(25, 'x'), std::string("z")}) {
    const std::string scrambled = codePassword(plain, kKey);
    ASSERT_EQ(scrambled.size(), plain.size());
    EXPECT_GE(static_cast<unsigned char>(scrambled[0]), 128) << plain;
    EXPECT_NE(scrambled, plain);
    EXPECT_EQ(codePassword(scrambled, kKey), plain);
  }
  // An empty password has no first byte to mark and comes back empty.
  EXPECT_EQ(codePassword("", kKey), "");
  // The first byte is combined with the key's first byte and then gets its top bit set: 0x68 ^
  // 0x41 is 0x29, and with 0x80 it becomes 0xA9.
  EXPECT_EQ(codePassword("haslo", kKey)[0], static_cast<char>(('h' ^ 'A') ^ 0x80));
}

TEST(MailSettingsValue, StoredElementsOverTheDefaults) {
  const MailSettings defaults = mailSettingsFrom(Value());
  EXPECT_FALSE(defaults.active);
  EXPECT_EQ(defaults.port, 25);
  EXPECT_TRUE(defaults.deleteSent);
  EXPECT_TRUE(defaults.copyToSender);
  // Elements are known by position alone: active, server, sender, password, logged and port come
  // first, then the folder, the two switches for deleting and copying, and the text as the tenth.
  const Value stored = Value::makeArray({Value(true), Value("smtp.firma.pl"), Value("a@firma.pl"), Value("\xA9x"),
                                         Value(true), Value(587.0), Value("/wydruki"), Value(false), Value(false),
                                         Value(std::string("Dzie\xE4 dobry\x7F%n"))});
  const MailSettings read = mailSettingsFrom(stored);
  EXPECT_TRUE(read.active && read.logged);
  EXPECT_EQ(read.port, 587);
  EXPECT_EQ(read.text, "Dzie\xE4 dobry\r\n%n") << "127 becomes CR LF";
  EXPECT_FALSE(read.deleteSent || read.copyToSender);
  EXPECT_EQ(mailSettingsFrom(storedMailValue(read)), read);
  // On the way back the CR LF pair becomes the single byte 127 again, so storing and reading do
  // not change the text.
  EXPECT_EQ(storedMailValue(read).array()[9].str(), std::string("Dzie\xE4 dobry\x7F%n"));
  // Elements past the end of a short array keep their defaults too, here the port.
  const MailSettings partial = mailSettingsFrom(Value::makeArray({Value(true), Value(3.0), Value("a@firma.pl")}));
  EXPECT_TRUE(partial.active);
  EXPECT_EQ(partial.server, "") << "an element of another type keeps its default";
  EXPECT_EQ(partial.sender, "a@firma.pl");
  EXPECT_EQ(partial.port, 25);
}

TEST(MailMessage, RecipientsTextAndTheCopyToTheSender) {
  EXPECT_EQ(recipientAddresses(" a@x.pl;; b@y.pl ;"), (std::vector<std::string>{"a@x.pl", "b@y.pl"}));
  EXPECT_TRUE(recipientAddresses("  ;  ").empty());
  // Blanks at the end of each %f line are cut, the empty third one leaves nothing, and %f4 stays
  // as written because three lines are given.
  EXPECT_EQ(filledText("%n, %f1 %f2%f3 %f4", "Jan Kowalski", {"FIRMA  ", "SP. Z O.O. ", ""}),
            "Jan Kowalski, FIRMA SP. Z O.O. %f4");
  MailSettings settings;
  settings.sender = "magazyn@firma.pl";
  MailDraft draft{"a@x.pl;b@y.pl", "WZ \xA5", "", {}, 1};  // "ą" in PL852
  native::OutgoingMail mail = outgoingMail(settings, draft, "pw");
  EXPECT_EQ(mail.recipients, (std::vector<std::string>{"a@x.pl", "b@y.pl", "magazyn@firma.pl"}));
  // The draft is in the console's code page and the mail in ISO-8859-2, so the letter's byte
  // changes from A5 to B1.
  EXPECT_EQ(mail.subject, "WZ \xB1") << "ISO-8859-2";
  EXPECT_EQ(mail.user, "magazyn@firma.pl");
  settings.copyToSender = false;
  EXPECT_EQ(outgoingMail(settings, draft, "pw").recipients.size(), 2u);
  draft.recipients = ";";
  settings.copyToSender = true;
  EXPECT_TRUE(outgoingMail(settings, draft, "pw").recipients.empty()) << "no copy without a recipient";
}

using MailKeyTest = test::OutputTest;

TEST_F(MailKeyTest, MadeOnceForTheInstallationAndKeptThen) {
  const std::optional<std::string> made = mailKey();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->size(), kMailKeyLength);
  EXPECT_EQ(mailKey(), made);
  EXPECT_EQ(testing::readFile(file("MAILKEY.CFG")), *made);
  // The file is read again on each call, and the line end after the key is not part of it.
  testing::writeFile(file("MAILKEY.CFG"), kKey + "\r\n");
  EXPECT_EQ(mailKey(), kKey) << "another workstation's key is read";
  // A key of the wrong length gives no key at all, which callers must allow for before they use
  // the result.
  testing::writeFile(file("MAILKEY.CFG"), "short");
  EXPECT_EQ(mailKey(), std::nullopt);
}

class MailDialogTest : public test::OutputTest {
 protected:
  MailDialogTest() {
    std::ofstream(file("WZ1.PRN"), std::ios::binary) << "Wydanie zewnetrzne WZ1\r\n";
    MailSettings settings;
    settings.active = true;
    settings.server = "127.0.0.1";
    settings.port = server.port();
    settings.sender = "magazyn@firma.pl";
    // Settings hold the scrambled form, and this first mailKey call also creates the key file that
    // the sending reads later. The server receiving "tajne" shows that it was unscrambled.
    settings.password = codePassword("tajne", *mailKey());
    settings.folder = ".";
    settings.text = "Dzie\xE4 dobry\r\n%n";
    SessionMail::current().settings = settings;
  }
  bool send(const std::string& to = "klient@example.com") {
    return sendFilesByMail(to, "WZ 26/1", {file("WZ1.PRN")});
  }

  testing::FakeSmtpServer server;
};

TEST_F(MailDialogTest, APrintFileIsSentToTheCustomerAndThenDeleted) {
  // The snapshot mark is taken when the dialog first reads the keyboard, so the screen is recorded
  // before PgDn sends the mail.
  keys({kSnapshot, key::PgDn});
  ASSERT_TRUE(send()) << (dialogs.shown.empty() ? "" : dialogs.shown.back());
  EXPECT_NE(rowWith(0, "Przygotowanie wiadomości"), "");
  EXPECT_NE(rowWith(0, "Adresat: klient@example.com"), "");
  EXPECT_NE(rowWith(0, "Treść: Dzień dobry"), "");
  EXPECT_NE(rowWith(0, "[Więcej]║"), "") << rowWith(0, "Więcej");  // whole inside the frame
  EXPECT_EQ(dialogs.shown.back(), pl("Poczta została wysłana."));
  const auto mails = server.mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].recipients, (std::vector<std::string>{"klient@example.com", "magazyn@firma.pl"}));
  EXPECT_NE(mails[0].data.find("Subject: WZ 26/1"), std::string::npos);
  // The %n of the default text has been replaced by the logged-in user's name.
  EXPECT_NE(mails[0].data.find("Jan Kowalski"), std::string::npos) << mails[0].data;
  // The file's 24 bytes make 32 characters of base64, short enough to stand on one line and be
  // found whole.
  EXPECT_NE(mails[0].data.find(native::base64("Wydanie zewnetrzne WZ1\r\n")), std::string::npos);
  EXPECT_EQ(server.password(), "tajne");
  EXPECT_FALSE(std::ifstream(file("WZ1.PRN")).good()) << "sent files are deleted";
}

TEST_F(MailDialogTest, RefusalsLeaveTheFileAndSayWhy) {
  keys({key::PgDn, kSnapshot, key::Esc});  // no recipient: the dialog stays
  EXPECT_FALSE(send(""));
  EXPECT_NE(rowWith(0, "Przygotowanie wiadomości"), "");
  EXPECT_EQ(dialogs.shown.back(), pl("Rezygnacja z wysłania poczty."));
  // One refused recipient fails the whole sending, although the copy to the sender was not
  // refused.
  server.refuseRecipient("klient@example.com");
  keys({key::PgDn});
  EXPECT_FALSE(send());
  EXPECT_EQ(dialogs.shown.back(), pl("Wystąpił błąd podczas wysyłania poczty."));
  // No keys are queued from here on, because the settings are checked before the dialog opens.
  SessionMail::current().settings->active = false;
  EXPECT_FALSE(send());
  EXPECT_EQ(dialogs.shown.back(), pl("Obsługa poczty nieaktywna."));
  SessionMail::current().settings.reset();
  EXPECT_FALSE(send());
  EXPECT_EQ(dialogs.shown.back(), pl("Brak parametrów poczty."));
  // Deleting sent files is on by default, so the file's survival shows that a failed sending does
  // not reach that step.
  EXPECT_TRUE(std::ifstream(file("WZ1.PRN")).good());
  EXPECT_TRUE(server.mails().empty());
}

// A folder of attachments that does not exist is refused in the settings,
// and the attachments' list says so instead of offering nothing.
TEST_F(MailDialogTest, AFolderOfAttachmentsThatDoesNotExistIsRefused) {
  SessionMail::current().settings->folder = file("nie-ma");
  // PgDn is refused because of the folder and leaves the form open; Esc then gives up, which makes
  // the result false.
  keys({key::PgDn, key::Esc});
  EXPECT_FALSE(editMailSettings());
  EXPECT_EQ(dialogs.shown.back(), pl("Brak dostępu do katalogu: ") + file("nie-ma") + "/");
  EXPECT_TRUE(chooseFilesToSend(file("nie-ma")).empty());
  EXPECT_EQ(dialogs.shown.back(), pl("Brak dostępu do katalogu: ") + file("nie-ma") + "/");
}

TEST_F(MailDialogTest, TheSettingsAreStoredWithThePasswordScrambled) {
  SessionMail::current().settings->port = 0;
  // To the "Hasło" button, a password typed with a blank, then saved.
  keys({key::Down, key::Down, key::Enter});
  // The blank is dropped from the password, so "ab c" is stored as "abc".
  type("ab c");
  keys({key::Enter, key::Down, key::PgDn});
  ASSERT_TRUE(editMailSettings()) << (dialogs.shown.empty() ? "" : dialogs.shown.back());
  // Clearing the session first makes sure the checks below see what the store returns and not what
  // the dialog left in memory.
  SessionMail::current().settings.reset();
  readMailParams();
  const std::optional<MailSettings>& stored = SessionMail::current().settings;
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->port, 25) << "a port of 0 is stored as 25";
  EXPECT_EQ(codePassword(stored->password, *mailKey()), "abc");
  EXPECT_GE(static_cast<unsigned char>(stored->password[0]), 128);
  EXPECT_EQ(stored->text, "Dzie\xE4 dobry\r\n%n");

  // Mail switched off with its server emptied: stored all the same.
  SessionMail::current().settings->server.clear();
  // Space switches off the first field. An inactive mail needs no server, so PgDn saves.
  keys({key::Space, key::Down, key::PgDn});
  ASSERT_TRUE(editMailSettings()) << (dialogs.shown.empty() ? "" : dialogs.shown.back());
  EXPECT_FALSE(SessionMail::current().settings->active);
}

}  // namespace
}  // namespace gm::output
