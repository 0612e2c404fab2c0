// What a mail is made of before it is sent, as pure functions: the default
// text with its placeholders filled ("%n" the user's name, "%f1" to "%f3"
// the company lines of the data set), the recipients split from their text
// (";" between addresses, empty parts skipped) with the sender added as a
// further recipient when a copy is wanted, and the whole mail for the SMTP
// client - texts converted from PL852 to ISO-8859-2.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "library/output/mail_settings.h"
#include "platform/native/smtp_mail.h"

namespace gm::output {

std::string filledText(std::string_view text, std::string_view userName, const std::array<std::string, 3>& company);

// The addresses of the recipients' text, trimmed, without empty parts.
std::vector<std::string> recipientAddresses(std::string_view recipients);

// What the sending dialog gives.
struct MailDraft {
  std::string recipients, subject, text;  // PL852
  std::vector<std::string> files;        // host paths
  int priority = 3;
};

// The mail for the SMTP client; `password` is the plain one.
native::OutgoingMail outgoingMail(const MailSettings& settings, const MailDraft& draft, std::string password);

}  // namespace gm::output
