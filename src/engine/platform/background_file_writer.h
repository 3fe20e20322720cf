#pragma once

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engine/platform/preference_store.h"

namespace tw {

// One file kept up to date by a thread of its own, so that whoever asks never waits for the
// disk: each Replace (an AtomicFile's, synced and renamed) or Remove is carried out there, in
// the order asked. Only the newest request waits: one made while another is being carried
// out takes the place of any still waiting, so nothing older reaches the disk after
// something newer, and once the thread is idle the file is what the last request left.
// Asking copies the text into a buffer kept for it: nothing is allocated while texts fit
// `room`, on either side. The members are for one thread; the writer's own runs beside it.
class BackgroundFileWriter {
 public:
  BackgroundFileWriter(const std::filesystem::path& file, size_t room);
  // Carries out what is still waiting, then stops the thread.
  ~BackgroundFileWriter();
  BackgroundFileWriter(const BackgroundFileWriter&) = delete;
  BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

  void Replace(std::string_view text);
  // No file afterwards; none there is no failure.
  void Remove();
  // Waits until every request made so far is carried out (or gave way to a newer one).
  void Flush();
  // True, with `error` saying why, when a request failed since the last call; the file then
  // holds what it held before that request.
  bool TakeFailure(std::string& error);
  const std::string& Path() const { return file.Path(); }

 private:
  enum class Request { None, Replace, Remove };
  void Run();

  // The thread's alone once it runs (its name is never changed).
  AtomicFile file;
  std::string writingText;

  std::mutex mutex;
  // The thread waits for a request or the stop; Flush for nothing waiting or being done.
  std::condition_variable wake;
  std::condition_variable idle;
  // Guarded by `mutex`.
  Request waiting = Request::None;
  std::string waitingText;
  bool busy = false;
  bool stopping = false;
  bool failed = false;
  std::string failure;

  // Last: it starts once everything above is made.
  std::thread thread;
};

}  // namespace tw
