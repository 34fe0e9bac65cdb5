/*
 * Reports changes to one file by watching its folder from a thread of its own. start resolves the
 * path, opens an inotify descriptor and an eventfd, and hands both to the object, whose
 * constructor starts the thread. The loop in watch polls the two: matching events mark a change as
 * pending, a quiet spell triggers the callback, and the eventfd ends the loop. The destructor
 * signals, joins and then closes.
 */
#include "config/watch.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "config/file_io.hpp"

namespace config {

namespace {

// What a save can look like from the folder: written in place, renamed over, created, removed.
constexpr std::uint32_t FILE_EVENTS =
    IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;
// The folder itself went away: nothing more will be seen.
constexpr std::uint32_t FOLDER_GONE = IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

// A step that fails closes the descriptors opened before it, since no object owns them until the
// constructor has run.
util::Result<std::unique_ptr<FileWatch>> FileWatch::start(const std::filesystem::path& path,
                                                          std::function<void()> changed,
                                                          std::chrono::milliseconds settle) {
  auto target = file_io::link_target(path);
  if (!target) return std::unexpected(target.error());
  // A bare name such as "config.toml" has no parent path, and an empty folder name could not be
  // watched, so the current folder stands in.
  const std::filesystem::path dir =
      target->has_parent_path() ? target->parent_path() : std::filesystem::path(".");
  const int inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify < 0) return util::fail("cannot watch the file", util::os_error(errno));
  if (::inotify_add_watch(inotify, dir.c_str(), FILE_EVENTS | IN_DELETE_SELF | IN_MOVE_SELF) < 0) {
    // Saved first because close may overwrite errno.
    const int error = errno;
    ::close(inotify);
    return util::fail("cannot watch " + dir.string(), util::os_error(error));
  }
  const int stop = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (stop < 0) {
    const int error = errno;
    ::close(inotify);
    return util::fail("cannot watch the file", util::os_error(error));
  }
  return std::unique_ptr<FileWatch>(
      new FileWatch(inotify, stop, target->filename().string(), std::move(changed), settle));
}

// Takes ownership of both descriptors. The thread is the last member declared and so the last
// initialised; moved ahead of the others, it could run watch on members not yet set.
FileWatch::FileWatch(int inotify, int stop, std::string name, std::function<void()> changed,
                     std::chrono::milliseconds settle)
    : inotify_(inotify),
      stop_(stop),
      name_(std::move(name)),
      changed_(std::move(changed)),
      settle_(settle),
      thread_([this] { watch(); }) {}

FileWatch::~FileWatch() {
  // The write wakes the poll, and the descriptors stay open until the join, as the thread still
  // uses them. The callback must not destroy the watch, because a thread cannot join itself.
  const std::uint64_t one = 1;
  (void)!::write(stop_, &one, sizeof one);
  thread_.join();
  ::close(stop_);
  ::close(inotify_);
}

void FileWatch::watch() {
  bool pending = false;  // a change seen, waiting for the burst to settle
  std::array<pollfd, 2> fds{pollfd{inotify_, POLLIN, 0}, pollfd{stop_, POLLIN, 0}};
  alignas(inotify_event) std::array<char, 4096> buffer{};
  for (;;) {
    // With nothing pending the wait has no limit. Once a change is pending, events that arrive
    // start the settle time anew: with 100 ms, writes at 0 and 60 ms give one call at about 160
    // ms.
    const int ready =
        ::poll(fds.data(), fds.size(), pending ? static_cast<int>(settle_.count()) : -1);
    if (ready < 0 && errno == EINTR) continue;
    // Stopping is checked before the timeout and the events, so a change still pending is dropped.
    if (ready < 0 || (fds[1].revents & POLLIN) != 0) return;
    if (ready == 0) {
      pending = false;
      changed_();
      continue;
    }
    bool gone = false;
    // The descriptor does not block, so reading goes on until the queue is empty and read returns
    // an error.
    for (;;) {
      const ssize_t n = ::read(inotify_, buffer.data(), buffer.size());
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
        if ((event->mask & FOLDER_GONE) != 0) gone = true;
        // Events about the folder itself carry no name and have length 0. The name is padded with
        // NULs, so it is compared as a C string and not by its length.
        if (event->len > 0 && name_ == event->name && (event->mask & FILE_EVENTS) != 0) {
          pending = true;
        }
        // Records vary in size: a fixed header, then as many name bytes as len says.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    // No later event can arrive to settle the burst, so a pending change is reported at once and
    // the thread ends.
    if (gone) {
      if (pending) changed_();
      return;
    }
  }
}

}  // namespace config
