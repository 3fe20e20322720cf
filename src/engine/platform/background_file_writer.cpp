#include "engine/platform/background_file_writer.h"

#include <utility>

namespace tw {

BackgroundFileWriter::BackgroundFileWriter(const std::filesystem::path& path, size_t room)
    : file(path) {
  writingText.reserve(room);
  waitingText.reserve(room);
  thread = std::thread([this] { Run(); });
}

BackgroundFileWriter::~BackgroundFileWriter() {
  {
    const std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_one();
  thread.join();
}

void BackgroundFileWriter::Replace(std::string_view text) {
  {
    const std::lock_guard lock(mutex);
    waiting = Request::Replace;
    waitingText.assign(text);
  }
  wake.notify_one();
}

void BackgroundFileWriter::Remove() {
  {
    const std::lock_guard lock(mutex);
    waiting = Request::Remove;
  }
  wake.notify_one();
}

void BackgroundFileWriter::Flush() {
  std::unique_lock lock(mutex);
  idle.wait(lock, [this] { return waiting == Request::None && !busy; });
}

bool BackgroundFileWriter::TakeFailure(std::string& error) {
  const std::lock_guard lock(mutex);
  if (!failed) return false;
  failed = false;
  error.swap(failure);
  failure.clear();
  return true;
}

void BackgroundFileWriter::Run() {
  std::unique_lock lock(mutex);
  for (;;) {
    // A stop still carries out what waits: quitting leaves the file as the last request did.
    wake.wait(lock, [this] { return waiting != Request::None || stopping; });
    if (waiting == Request::None) return;
    const Request request = std::exchange(waiting, Request::None);
    // The buffers trade places: both keep their room.
    if (request == Request::Replace) writingText.swap(waitingText);
    busy = true;
    lock.unlock();
    // Only a failure builds a message, and only here, off the asking thread.
    std::string error;
    const bool done =
        request == Request::Replace ? file.Replace(writingText, &error) : file.Remove(&error);
    lock.lock();
    busy = false;
    if (!done && !failed) {
      failed = true;
      failure = std::move(error);
    }
    if (waiting == Request::None) idle.notify_all();
  }
}

}  // namespace tw
