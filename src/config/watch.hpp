#pragma once
// Watching the configuration file for changes made from outside the program: an editor's save
// (often a new file renamed over the old one), another instance's save, a checkout of the
// user's dotfiles. The folder is watched rather than the file, so that a file replaced by a rename
// is still seen.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "util/error.hpp"

namespace config {

class FileWatch {
 public:
  // Watches the file `path` names (through symbolic links). `changed` runs on the watch's own
  // thread once a burst of changes has been quiet for `settle`, so that an editor's several
  // writes give one call. Fails when the file's folder cannot be watched (it does not exist yet,
  // or the system's limit on watches is reached).
  static util::Result<std::unique_ptr<FileWatch>> start(
      const std::filesystem::path& path, std::function<void()> changed,
      std::chrono::milliseconds settle = std::chrono::milliseconds(100));

  // Stops the thread; `changed` is not called after this returns.
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

 private:
  FileWatch(int inotify, int stop, std::string name, std::function<void()> changed,
            std::chrono::milliseconds settle);
  void watch();

  int inotify_;
  int stop_;  // an eventfd that ends the thread
  std::string name_;
  std::function<void()> changed_;
  std::chrono::milliseconds settle_;
  std::thread thread_;
};

}  // namespace config
