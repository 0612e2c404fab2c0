// One e-mail sent to a fake SMTP server: its envelope, its encoded subject,
// its text and its attached file as the server received them, the password
// given to the server and kept out of the conversation log, an address
// that cannot break a header line, and a refused
// recipient or an unreadable file reported as a failure.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/native/smtp_mail.h"
#include "support/fake_smtp_server.h"
#include "support/temp_dir.h"

namespace gm::native {
namespace {

// Binary mode keeps every byte as written. A file that cannot be opened gives an empty string, so
// a missing log fails the checks for text that must be present, which come before the checks for
// text that must be absent.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The base64 body of the part whose headers name the file.
std::string attachedFile(const std::string& data, const std::string& name) {
  // The headers end at the first blank line after the file name, and the four bytes of that blank
  // line are skipped. The body stops before the CR LF in front of the next boundary's "--", since
  // that line break belongs to the boundary and not to the file.
  const std::size_t named = data.find("filename=\"" + name + "\"");
  if (named == std::string::npos) return "(not attached)";
  const std::size_t body = data.find("\r\n\r\n", named) + 4;
  return testing::fromBase64(data.substr(body, data.find("\r\n--", body) - body));
}

class SmtpMailTest : public ::testing::Test {
 protected:
  // Leaves user, password, log path and attachments unset, so each test adds just what it is
  // about.
  OutgoingMail mail() {
    OutgoingMail m;
    m.server = "127.0.0.1";
    m.port = server.port();
    m.sender = "magazyn@firma.pl";
    m.recipients = {"klient@example.com", "magazyn@firma.pl"};
    m.subject = "WZ 26/0000001 \xB3\xF3\xB6";  // "łóś" in ISO-8859-2
    m.body = "Dzie\xF1 dobry\r\n";
    return m;
  }

  testing::FakeSmtpServer server;
  testing::TempDir dir;
};

TEST_F(SmtpMailTest, TheServerReceivesTheEnvelopeTheTextAndTheFile) {
  // The length 12 takes in the whole literal: 7 letters, CR, LF, two escaped bytes and a space.
  // With the 300 letters that makes 312 bytes, or 416 in base64, far beyond one 76-character MIME
  // line.
  const std::string printed = std::string("Faktura\r\n\x1B\x45 ", 12) + std::string(300, 'x');
  // The temporary stream is closed at the end of this statement, so the file is complete on disk
  // before it is attached.
  std::ofstream(dir.file("WZ1.prn"), std::ios::binary) << printed;
  OutgoingMail m = mail();
  m.attachments = {dir.file("WZ1.prn")};
  m.priority = 1;
  const MailOutcome outcome = sendMail(m);
  ASSERT_TRUE(outcome.sent) << outcome.problem;
  const std::vector<testing::ReceivedMail> received = server.mails();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].from, "magazyn@firma.pl");
  EXPECT_EQ(received[0].recipients, m.recipients);
  const std::string& data = received[0].data;
  EXPECT_NE(data.find("Subject: " + encodedHeaderWord(m.subject, "ISO-8859-2")), std::string::npos) << data;
  // Tests the helper that attachedFile relies on. These four characters do not occur in the
  // encoded subject, where the three bytes start at offset 14 and so fall across two base64
  // groups.
  EXPECT_EQ(testing::fromBase64("s/O2"), "\xB3\xF3\xB6");
  EXPECT_NE(data.find("Subject: =?ISO-8859-2?B?V1ogMjYvMDAwMDAwMSCz87Y=?="), std::string::npos) << data;
  EXPECT_NE(data.find("charset=ISO-8859-2"), std::string::npos);
  EXPECT_NE(data.find("Dzie=F1 dobry"), std::string::npos) << "the text, quoted-printable";
  EXPECT_NE(data.find("X-Priority: 1"), std::string::npos);
  EXPECT_EQ(attachedFile(data, "WZ1.prn"), printed);
  EXPECT_TRUE(server.user().empty()) << "no password, no authentication";
}

TEST_F(SmtpMailTest, ThePasswordGoesToTheServerAndNeverIntoTheLog) {
  OutgoingMail m = mail();
  m.user = "magazyn@firma.pl";
  m.password = "Tajne#Has\xB3o";
  m.logPath = dir.file("smtp.log");
  ASSERT_TRUE(sendMail(m).sent);
  EXPECT_EQ(server.user(), "magazyn@firma.pl");
  EXPECT_EQ(server.password(), m.password);
  const std::string log = readAll(m.logPath);
  // The masked line and the server's reply must be there, or an empty log would pass the search
  // below.
  EXPECT_NE(log.find("AUTH ***"), std::string::npos) << log;
  EXPECT_NE(log.find("250 queued"), std::string::npos) << log;
  // Base64 text depends on where the password falls in a group of three bytes. The second string
  // is its start on a group boundary, the third its start two bytes into a group.
  for (const std::string& secret : {std::string("Tajne"), std::string("VGFqbmU"), std::string("UYWpuZ")})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in\n" << log;
}

TEST_F(SmtpMailTest, ALineBreakInAnAddressAddsNoHeader) {
  OutgoingMail m = mail();
  m.recipients = {"klient@example.com\r\nBcc: ukryty@example.com", "magazyn@firma.pl"};
  ASSERT_TRUE(sendMail(m).sent);
  const std::vector<testing::ReceivedMail> received = server.mails();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].recipients, (std::vector<std::string>{"klient@example.comBcc: ukryty@example.com", "magazyn@firma.pl"}));
  // The search includes the line break because the bare word does remain, inside the address on
  // the To line.
  EXPECT_EQ(received[0].data.find("\r\nBcc:"), std::string::npos) << received[0].data;
  EXPECT_NE(received[0].data.find("To: klient@example.comBcc: ukryty@example.com, magazyn@firma.pl\r\n"),
            std::string::npos) << received[0].data;
}

TEST_F(SmtpMailTest, ARefusedRecipientOrAnUnreadableFileIsAFailure) {
  // The other recipient of mail() is not refused, yet the whole send must fail, and the empty mail
  // list below shows that nobody got a copy.
  server.refuseRecipient("klient@example.com");
  EXPECT_FALSE(sendMail(mail()).sent);
  OutgoingMail m = mail();
  m.recipients = {"magazyn@firma.pl"};
  m.attachments = {dir.file("missing.prn")};
  EXPECT_FALSE(sendMail(m).sent);
  EXPECT_TRUE(server.mails().empty());
  m.port = 1;  // nobody listens
  // Without the missing file, the port is the one remaining cause of failure.
  m.attachments.clear();
  EXPECT_FALSE(sendMail(m).sent);
}

}  // namespace
}  // namespace gm::native
