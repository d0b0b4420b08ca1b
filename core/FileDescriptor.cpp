/*
 * Gives a descriptor one owner at a time, writes whole buffers and opens inputs, with errno
 * carrying the reason of a failure to the caller or into the thrown error.
 */
#include "FileDescriptor.h"

#include "Error.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvinta {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    // Without this test a self-move would close the descriptor and leave -1.
    if (this != &other) {
        reset();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void FileDescriptor::reset() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool FileDescriptor::close() {
    const bool ok = fd_ < 0 || ::close(fd_) == 0;
    // Forgotten even after a failed close: Linux has already freed the number, which another open
    // may reuse.
    fd_ = -1;
    return ok;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0)
            errno = ENOSPC; // no byte taken and no error told: no room
        if (written <= 0)
            return false;
        // If 3 of 10 bytes were taken, the next round offers the other 7.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

FileDescriptor OpenInput(const std::string& path, const std::string& nameInError, struct stat* st) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat own {};
    struct stat& info = st != nullptr ? *st : own;
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0)
        throw CannotOpenFile(nameInError, errno);
    // Opening a directory read-only succeeds, so errno holds no reason here and EISDIR is passed
    // instead.
    if (S_ISDIR(info.st_mode))
        throw CannotOpenFile(nameInError, EISDIR);
    return fd;
}

} // namespace sorvinta
