/*
 * Writes the data to a uniquely named temporary file beside the target, gives it the target's
 * permission bits, flushes it and renames it into place. The rename comes last, so a failure at an
 * earlier step leaves the target untouched. Once the temporary file exists, each failure path
 * unlinks it and reports through Fail.
 */
#include "platform/os/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace os {

namespace {

bool Fail(std::string* error, const std::string& what, int err) {
  if (error != nullptr) *error = what + ": " + std::strerror(err);
  return false;
}

mode_t NewFileMode(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  // umask can only be read by setting it, so the old mask is put straight back. With mask 022 a
  // new file gets 0666 & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error) {
  if (path.empty()) return Fail(error, "empty path", ENOENT);
  std::string temp = path + ".tmp-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return Fail(error, "cannot create " + temp, errno);

  auto abandon = [&](const std::string& what, int err) {
    ::close(fd);
    ::unlink(temp.c_str());
    return Fail(error, what, err);
  };

  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("cannot write " + temp, errno);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // mkstemp creates its file with mode 0600; without this step the rename would replace the old
  // file's permissions with that.
  if (::fchmod(fd, NewFileMode(path)) != 0) return abandon("cannot set the mode of " + temp, errno);
  if (::fsync(fd) != 0) return abandon("cannot flush " + temp, errno);
  if (::close(fd) != 0) {
    // Kept before unlink, which may overwrite errno.
    const int err = errno;
    ::unlink(temp.c_str());
    return Fail(error, "cannot close " + temp, err);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return Fail(error, "cannot rename " + temp + " to " + path, err);
  }
  return true;
}

}  // namespace os
