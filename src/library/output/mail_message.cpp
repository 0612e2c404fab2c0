/*
 * Builds the mail for the SMTP client from settings and a draft, without screen, files or session
 * state. Placeholders are filled earlier, by the dialog, while splitting the recipients and
 * converting the letters happen in outgoingMail.
 */
#include "library/output/mail_message.h"

#include "library/catalogue/text_utilities.h"
#include "platform/codepage/cpxchange.h"

namespace gm::output {
namespace {

using catalogue::trimmed;

std::string iso(std::string_view pl852) {
  return codepage::exchangeLetters(pl852, codepage::LetterRow::Pl852, codepage::LetterRow::Iso8859_2).text;
}

}  // namespace

std::string filledText(std::string_view text, std::string_view userName, const std::array<std::string, 3>& company) {
  std::string out;
  // One pass over the source text: what is inserted is not scanned again, so a "%n" inside a
  // company line stays as it is. Unknown marks such as "%f4", or a "%f" at the very end, are
  // copied unchanged.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 2) == "%n") {
      out += userName;
      ++i;
    } else if (text.substr(i, 2) == "%f" && i + 2 < text.size() && text[i + 2] >= '1' && text[i + 2] <= '3') {
      out += trimmed(company[static_cast<std::size_t>(text[i + 2] - '1')]);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::vector<std::string> recipientAddresses(std::string_view recipients) {
  std::vector<std::string> addresses;
  const std::string all = trimmed(recipients);
  std::size_t start = 0;
  // For "a;b" the parts start at 0 and 2, and the next start, 4, ends the loop. An empty text
  // gives one empty part, which is dropped.
  while (start <= all.size()) {
    std::size_t end = all.find(';', start);
    if (end == std::string::npos) end = all.size();
    std::string address = trimmed(std::string_view(all).substr(start, end - start));
    if (!address.empty()) addresses.push_back(std::move(address));
    start = end + 1;
  }
  return addresses;
}

native::OutgoingMail outgoingMail(const MailSettings& settings, const MailDraft& draft, std::string password) {
  native::OutgoingMail mail;
  mail.server = trimmed(settings.server);
  mail.port = settings.port;
  mail.sender = iso(trimmed(settings.sender));
  for (const std::string& address : recipientAddresses(draft.recipients)) mail.recipients.push_back(iso(address));
  // The sender is added only beside a real recipient, so a draft without addresses keeps an empty
  // list.
  if (!mail.recipients.empty() && settings.copyToSender) mail.recipients.push_back(mail.sender);
  mail.subject = iso(trimmed(draft.subject));
  mail.body = iso(draft.text);
  mail.attachments = draft.files;
  mail.priority = draft.priority;
  mail.user = mail.sender;
  mail.password = std::move(password);
  return mail;
}

}  // namespace gm::output
