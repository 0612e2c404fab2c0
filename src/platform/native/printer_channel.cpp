/*
 * Carries a document's bytes to a device file or to the input of an `lp` process, and asks
 * `lpstat` about queues. open() sets only data_ for a device, and also errors_ and child_ for a
 * queue; write() and close() tell the two apart by child_ being 0 or more. For a queue, close()
 * ends the input, reads the error text and then waits for the process, in that order. The look-ups
 * use the output of `lpstat` only when it ends with status 0.
 */
#include "platform/native/printer_channel.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/native/os_error.h"
#include "platform/native/program_run.h"

namespace gm::native {
namespace {

constexpr std::size_t kErrorTextLimit = 4096;
constexpr std::size_t kListingLimit = 1 << 20;

// Everything readable from the descriptor until its end, up to `limit` bytes
// (the rest is read and dropped, so the writer never blocks).
std::string readAll(int fd, std::size_t limit) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    // Takes only what still fits: with a limit of 4096 and 4000 bytes held, a read of 500 adds 96
    // and later reads add none.
    text.append(buffer, static_cast<std::size_t>(std::min<std::size_t>(static_cast<std::size_t>(got),
                                                                        limit - std::min(limit, text.size()))));
  }
  return text;
}

// The standard output of a program, or nothing when it cannot be started or
// does not end with status 0.
bool runForOutput(const std::vector<std::string>& arguments, std::string& output) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
  UniqueFd readEnd(pipeFds[0]);
  UniqueFd writeEnd(pipeFds[1]);
  const int pid = spawnProgram(arguments, -1, writeEnd.get(), -1);
  // This process must give up its own write end, or readAll() would never see the end of the pipe.
  writeEnd.reset();
  if (pid < 0) return false;
  // Read before waiting: a program that fills the pipe would block, and the wait for it would
  // never return.
  output = readAll(readEnd.get(), kListingLimit);
  return waitForProgram(pid) == 0;
}

// Splits at newlines, strips spaces and carriage returns from the end of each line and drops empty
// ones: "a\n\nb \r\n" gives "a" and "b". A last line without a newline counts too.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) result.push_back(std::move(line));
    start = end + 1;
  }
  return result;
}

bool isDeviceFile(const std::string& target) { return !target.empty() && target.front() == '/'; }

IoStatus failure(int osCode, std::string message) { return IoStatus{osCode, std::move(message)}; }

}  // namespace

PrinterChannel::~PrinterChannel() { close(); }

// The source is left with no descriptor and child_ at -1, so its destructor neither closes nor
// waits for what moved here.
PrinterChannel::PrinterChannel(PrinterChannel&& other) noexcept
    : data_(std::move(other.data_)),
      errors_(std::move(other.errors_)),
      child_(std::exchange(other.child_, -1)),
      target_(std::move(other.target_)) {}

PrinterChannel& PrinterChannel::operator=(PrinterChannel&& other) noexcept {
  if (this != &other) {
    // The document still open here is ended first, which for a queue waits for its `lp`; the
    // result of that close is dropped.
    close();
    data_ = std::move(other.data_);
    errors_ = std::move(other.errors_);
    child_ = std::exchange(other.child_, -1);
    target_ = std::move(other.target_);
  }
  return *this;
}

IoStatus PrinterChannel::open(const std::string& target, const std::string& title, PrinterChannel& out,
                             Content content) {
  out.close();
  out.target_ = target;
  if (isDeviceFile(target)) {
    // O_NOCTTY keeps a terminal device from becoming this process's controlling terminal.
    const int fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return IoStatus::fromErrno(errno, target, "open");
    out.data_ = UniqueFd(fd);
    return {};
  }
  int sockets[2];
  // Close-on-exec keeps our end out of `lp`, which would otherwise hold its own input open and
  // never see it end.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) return IoStatus::fromErrno(errno, target, "lp");
  UniqueFd ours(sockets[0]);
  UniqueFd theirs(sockets[1]);
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return IoStatus::fromErrno(errno, target, "lp");
  UniqueFd errorRead(pipeFds[0]);
  UniqueFd errorWrite(pipeFds[1]);
  std::vector<std::string> arguments{"lp", "-d", target};
  if (content == Content::Raw) arguments.insert(arguments.end(), {"-o", "raw"});
  arguments.insert(arguments.end(), {"-t", title});
  const int pid = spawnProgram(arguments, theirs.get(), -1, errorWrite.get());
  if (pid < 0) return IoStatus::fromErrno(errno, target, "lp");
  ::shutdown(ours.get(), SHUT_RD);
  // On return `theirs` and `errorWrite` close in this process. Only then can the end of `lp` show
  // up as a failed send and as the end of its error output.
  out.data_ = std::move(ours);
  out.errors_ = std::move(errorRead);
  out.child_ = pid;
  return {};
}

IoStatus PrinterChannel::write(std::string_view bytes) {
  if (!data_.valid()) return failure(kOsInvalidHandle, "write " + target_ + ": the printer is not open");
  std::size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL exists only for sockets, so a device file takes a plain write().
    const ssize_t n = child_ >= 0 ? ::send(data_.get(), bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL)
                                  : ::write(data_.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Bytes accepted before the failure are not reported, so the caller cannot tell how much
      // went out.
      return IoStatus::fromErrno(errno, target_, "write");
    }
    done += static_cast<std::size_t>(n);
  }
  return {};
}

IoStatus PrinterChannel::close() {
  if (!data_.valid()) return {};
  // Closing our end is what tells `lp` that the document is complete, so it comes before the
  // reading and waiting below. For a queue the close's own code is not used; the exit status
  // decides.
  const int closeError = data_.reset();
  if (child_ < 0) {
    if (closeError != 0) return failure(closeError, "close " + target_ + ": write failed");
    return {};
  }
  // Reading to the end lets `lp` finish writing its errors; waiting first could leave it blocked
  // on a full pipe.
  std::string message = readAll(errors_.get(), kErrorTextLimit);
  errors_.reset();
  // child_ goes back to -1, so the process is waited for once and the channel can be opened again.
  const int status = waitForProgram(std::exchange(child_, -1));
  if (status == 0) return {};
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  if (message.empty()) message = "lp " + target_ + ": exit status " + std::to_string(status);
  return failure(kOsWriteFault, message);
}

std::vector<std::string> printerQueues() {
  std::string output;
  if (!runForOutput({"lpstat", "-e"}, output)) return {};
  return lines(output);
}

std::string defaultPrinterQueue() {
  std::string output;
  if (!runForOutput({"lpstat", "-d"}, output)) return {};
  // "system default destination: NAME"
  for (const std::string& line : lines(output)) {
    const std::size_t colon = line.find(": ");
    // In "system default destination: LP1" the colon is at 26, so the name starts at 28. A line
    // without ": " names no queue and is passed over.
    if (line.find("default destination") != std::string::npos && colon != std::string::npos) return line.substr(colon + 2);
  }
  return {};
}

bool printerReady(const std::string& target) {
  if (isDeviceFile(target)) return ::access(target.c_str(), W_OK) == 0;
  std::string output;
  // A failed query counts as ready, so printing is not held up where `lpstat` is missing;
  // printerDescribed() answers false in that same case.
  if (!runForOutput({"lpstat", "-p", target}, output)) return true;
  return output.find("disabled") == std::string::npos;
}

bool printerDescribed(const std::string& target) {
  if (isDeviceFile(target)) return true;
  std::string output;
  return runForOutput({"lpstat", "-p", target}, output);
}

}  // namespace gm::native
