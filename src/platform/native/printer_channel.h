// The way the bytes of a text printer leave the program, and what the
// system says about its printers.
//
// A target beginning with "/" is a device file (a parallel or USB printer
// port such as /dev/usb/lp0): it is opened for writing, never created.
// Any other target is a CUPS queue: the program `lp` (found on PATH) is
// started with an argument vector - never a shell line - as
//   lp -d <queue> -o raw -t <title>
// and the bytes go to its standard input, so the queue passes them to the
// printer untouched; a document (a PDF the program drew) goes without
// "-o raw", for the queue's filters to print. The name "LPT1" of older printer records is simply a
// queue of that name, which the administrator sets up as a raw queue.
//
// One channel per printed document: open at its start, close at its end.
// The input of `lp` is one end of a socket pair written with MSG_NOSIGNAL,
// so a program that ends early gives a failed write, never SIGPIPE; its
// error output (up to 4 KB) becomes the message of a failed close.
//
// The queue list, the default queue and a queue's readiness come from
// `lpstat`; without it (no CUPS client installed) there are no queues and
// every queue counts as ready. A channel is used by one thread; the
// look-ups keep no state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/native/file.h"
#include "platform/native/posix_file.h"

namespace gm::native {

class PrinterChannel {
 public:
  PrinterChannel() = default;
  ~PrinterChannel();
  PrinterChannel(PrinterChannel&& other) noexcept;
  PrinterChannel& operator=(PrinterChannel&& other) noexcept;
  PrinterChannel(const PrinterChannel&) = delete;
  PrinterChannel& operator=(const PrinterChannel&) = delete;

  enum class Content { Raw, Document };
  // Opens the channel to the target; `title` names the job in the queue.
  static IoStatus open(const std::string& target, const std::string& title, PrinterChannel& out,
                       Content content = Content::Raw);

  bool isOpen() const { return data_.valid(); }
  // Writes all the bytes; a short write is an error.
  IoStatus write(std::string_view bytes);
  // Ends the document: closes the device file, or the input of `lp` and
  // waits for it to hand the job over (its exit status and message).
  IoStatus close();

 private:
  UniqueFd data_;
  UniqueFd errors_;  // lp's error output
  int child_ = -1;
  std::string target_;
};

// The CUPS queues of this system (lpstat -e), in its order.
std::vector<std::string> printerQueues();
// The system's default queue (lpstat -d), or the empty text.
std::string defaultPrinterQueue();
// False only when CUPS reports the queue disabled (lpstat -p); a device
// file is ready when it can be opened for writing.
bool printerReady(const std::string& target);
// Whether the system can describe the queue (lpstat -p answers for it); a
// device file always can.
bool printerDescribed(const std::string& target);

}  // namespace gm::native
