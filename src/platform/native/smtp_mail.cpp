/*
 * Builds one message as a libcurl MIME tree, sends it in a single blocking transfer and turns
 * libcurl's result into a MailOutcome. The small helpers prepare header text: addresses lose their
 * line breaks, and subjects and attachment names become encoded words where needed. When a log
 * path is set, libcurl reports the dialogue to logConversation, which filters it through a
 * ConversationLog whose flag remembers, from one call to the next, that an authentication is under
 * way. Options, lists and parts must all be in place before the transfer starts.
 */
#include "platform/native/smtp_mail.h"

#include <curl/curl.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string_view>

#include "platform/native/curl_handles.h"
#include "platform/native/file_writes.h"

namespace gm::native {
namespace {

using curl::append;
using curl::Easy;
using curl::initialiseOnce;
using curl::List;

// Frees the whole tree, including the parts added to it, so the part pointers in sendMail are
// borrowed and need no release of their own.
struct MimeDeleter {
  void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
using Mime = std::unique_ptr<curl_mime, MimeDeleter>;


// An address as one header line: a line break in it would start a header
// of its own.
std::string oneLine(std::string address) {
  std::erase_if(address, [](char c) { return c == '\r' || c == '\n'; });
  return address;
}

std::string addressList(const std::vector<std::string>& addresses) {
  std::string joined;
  // The separator goes in front of an address once something precedes it, so "a" and "b" give "a,
  // b" with nothing trailing.
  for (const std::string& address : addresses) joined += (joined.empty() ? "" : ", ") + address;
  return joined;
}

std::string dateHeader() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's own structure, whereas localtime shares one buffer between
  // threads.
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, "Date: %a, %d %b %Y %H:%M:%S %z", &local);
  return text;
}

std::string baseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The conversation log: what the server says, and the client's commands
// with everything of an authentication hidden.
struct ConversationLog {
  std::string path;
  // Set by an outgoing AUTH command and cleared by the server's final reply; it has to outlive a
  // single callback because the exchange can take several lines.
  bool authenticating = false;

  // Splits the data into lines so that each carries the prefix: "a\r\nb" with "< " becomes "< a"
  // and "< b". The lines are gathered first and appended to the file in one call.
  void write(std::string_view prefix, std::string_view data) {
    std::string lines;
    std::size_t start = 0;
    while (start < data.size()) {
      std::size_t end = data.find('\n', start);
      // A last line without a line feed ends at the end of the data; start then moves one past the
      // size, which ends the loop.
      if (end == std::string_view::npos) end = data.size();
      std::string_view line = data.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines += std::string(prefix) + std::string(line) + "\n";
      start = end + 1;
    }
    appendToFile(path, lines);
  }
};

int logConversation(CURL*, curl_infotype type, char* data, std::size_t size, void* user) {
  ConversationLog& log = *static_cast<ConversationLog*>(user);
  const std::string_view text(data, size);
  switch (type) {
    case CURLINFO_TEXT: log.write("* ", text); break;
    case CURLINFO_HEADER_IN:
      // The end of an authentication: its result, or a refusal.
      if (text.starts_with("235") || text.starts_with("5")) log.authenticating = false;
      log.write("< ", text);
      break;
    case CURLINFO_HEADER_OUT:
      // The flag is raised before the line is logged, so the AUTH command itself is masked. A
      // later answer to a "334" challenge does not begin with AUTH and is masked only because the
      // flag is still up; a "235" reply takes it down.
      if (text.starts_with("AUTH")) log.authenticating = true;
      log.write("> ", log.authenticating ? std::string_view("AUTH ***") : text);
      break;
    default: break;  // the message and TLS records are not logged
  }
  // libcurl requires zero from a debug callback.
  return 0;
}

}  // namespace

std::string base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Each round turns three bytes into four digits of six bits, with missing bytes counted as zero
  // and their digits written as "=". For "Ma" the word is 0x4D6100, whose groups 19, 22 and 4 give
  // "TWE", and the third byte's place becomes "=".
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended, which would
    // spill ones over the neighbouring bytes of word.
    const unsigned a = static_cast<unsigned char>(bytes[i]);
    const unsigned b = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    const unsigned c = i + 2 < bytes.size() ? static_cast<unsigned char>(bytes[i + 2]) : 0;
    const unsigned word = a << 16 | b << 8 | c;
    out += kDigits[word >> 18 & 63];
    out += kDigits[word >> 12 & 63];
    out += i + 1 < bytes.size() ? kDigits[word >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[word & 63] : '=';
  }
  return out;
}

std::string encodedHeaderWord(const std::string& text, const std::string& charset) {
  // Text that already contains "=?" is encoded too, or a mail reader could take it for an encoded
  // word and decode it.
  bool plain = text.find("=?") == std::string::npos;
  // Control characters count as not plain, so a line break cannot split the header: "A\nB" in
  // ISO-8859-2 becomes "=?ISO-8859-2?B?QQpC?=".
  for (unsigned char c : text) plain = plain && c >= ' ' && c < 0x7F;
  return plain ? text : "=?" + charset + "?B?" + base64(text) + "?=";
}

MailOutcome sendMail(const OutgoingMail& mail) {
  initialiseOnce();
  Easy easy(curl_easy_init());
  if (!easy) return {false, "libcurl could not start"};
  CURL* c = easy.get();
  const std::string url = "smtp://" + mail.server + ":" + std::to_string(mail.port);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
  curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(mail.timeoutSeconds));
  // Keeps libcurl from using signals for its timeouts, which does not work well in a program with
  // several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // The user name is passed on only together with a password; a user without one is ignored.
  if (!mail.password.empty()) {
    curl_easy_setopt(c, CURLOPT_USERNAME, mail.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, mail.password.c_str());
  }
  const std::string sender = oneLine(mail.sender);
  const std::string from = "<" + sender + ">";
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
  std::vector<std::string> addresses;
  // Cleaned once and used twice, so the envelope's recipients and the To header name the same
  // addresses.
  for (const std::string& to : mail.recipients) addresses.push_back(oneLine(to));
  List recipients;
  for (const std::string& to : addresses) append(recipients, "<" + to + ">");
  // libcurl keeps the pointer and does not copy the list, so recipients must be complete here and
  // live until the transfer is over; the same holds for headers below.
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

  List headers;
  append(headers, dateHeader());
  append(headers, "From: " + sender);
  append(headers, "To: " + addressList(addresses));
  append(headers, "Subject: " + encodedHeaderWord(mail.subject, mail.charset));
  append(headers, "X-Priority: " + std::to_string(mail.priority));
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

  Mime mime(curl_mime_init(c));
  curl_mimepart* text = curl_mime_addpart(mime.get());
  // The explicit size lets the body contain zero bytes; libcurl copies the data.
  curl_mime_data(text, mail.body.data(), mail.body.size());
  const std::string textType = "text/plain; charset=" + mail.charset;
  curl_mime_type(text, textType.c_str());
  curl_mime_encoder(text, "quoted-printable");
  for (const std::string& path : mail.attachments) {
    curl_mimepart* part = curl_mime_addpart(mime.get());
    // A file that cannot be read ends the call here, before any connection is made.
    if (curl_mime_filedata(part, path.c_str()) != CURLE_OK) return {false, "cannot attach " + path};
    // Must follow curl_mime_filedata, which sets the part's file name itself from the path; this
    // replaces it with the encoded form.
    curl_mime_filename(part, encodedHeaderWord(baseName(path), mail.charset).c_str());
    curl_mime_type(part, "application/octet-stream");
    curl_mime_encoder(part, "base64");
  }
  curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

  ConversationLog log{mail.logPath};
  if (!mail.logPath.empty()) {
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, logConversation);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &log);
    // libcurl calls the debug function only while verbose mode is on.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
  }
  const CURLcode result = curl_easy_perform(c);
  if (result != CURLE_OK) return {false, curl_easy_strerror(result)};
  return {true, {}};
}

}  // namespace gm::native
