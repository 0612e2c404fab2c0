#include "platform/native/file_closer.h"

#include <thread>

namespace gm::native {

struct FileCloser::Worker {
  std::thread thread;
  void wait() {
    if (thread.joinable()) thread.join();
  }
};

FileCloser::FileCloser() : worker_(std::make_unique<Worker>()) {}

FileCloser::~FileCloser() { worker_->wait(); }

void FileCloser::close(std::vector<File> files) {
  worker_->wait();
  std::erase_if(files, [](const File& f) { return !f.isOpen(); });
  if (files.empty()) return;
  try {
    worker_->thread = std::thread([closing = std::move(files)]() mutable { closing.clear(); });
  } catch (const std::system_error&) {
    // No thread to be had: the files closed here, with the task that held them.
  }
}

}  // namespace gm::native
