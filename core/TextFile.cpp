#include "TextFile.h"

#include "Error.h"

#include <cerrno>
#include <climits>
#include <filesystem>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvinta {

namespace {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and tells whether the close succeeded (it can report a late write error).
    bool reset() {
        const bool ok = fd_ < 0 || ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, p, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        p += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// The file a save really replaces: the final target of a chain of symbolic links.
std::string resolveLinks(std::string path) {
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::vector<char> buffer(PATH_MAX);
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length <= 0)
            return path;
        std::string target(buffer.data(), static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : ExtractFilePath(path) + target;
    }
    return path;
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

bool isReadOnly(const std::string& path, const struct stat& st) {
    // No write bit at all is the read-only mark, which holds even for root.
    return ::access(path.c_str(), W_OK) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

std::string ReadWholeFile(const std::string& path, const std::string& nameInError) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode))
        throw CannotOpenFile(nameInError);
    std::string bytes;
    if (S_ISREG(st.st_mode))
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw CannotOpenFile(nameInError);
        if (got == 0)
            break;
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return bytes;
}

Text LoadTextFile(const std::string& path) {
    return NormalizeEditorText(ReadWholeFile(path, path));
}

SafeFileWriter::SafeFileWriter(const std::string& path) : path_(path), target_(resolveLinks(path)) {
    struct stat old {};
    replacing_ = ::stat(target_.c_str(), &old) == 0;
    if (replacing_ && (S_ISDIR(old.st_mode) || isReadOnly(target_, old)))
        throw CannotCreateFile(path_);
    mode_ = old.st_mode & 07777;
    uid_ = old.st_uid;
    gid_ = old.st_gid;
    tempName_ = ExtractFilePath(target_) + "." + ExtractFileName(target_) + ".XXXXXX";
    fd_ = ::mkostemp(tempName_.data(), O_CLOEXEC);
    if (fd_ < 0)
        throw CannotCreateFile(path_);
}

SafeFileWriter::~SafeFileWriter() {
    discard();
}

void SafeFileWriter::discard() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!tempName_.empty())
        ::unlink(tempName_.c_str());
    tempName_.clear();
}

void SafeFileWriter::write(std::string_view bytes) {
    if (fd_ < 0 || !writeAll(fd_, bytes)) {
        discard();
        throw StreamWriteError();
    }
}

void SafeFileWriter::commit() {
    if (fd_ < 0)
        throw StreamWriteError();
    if (replacing_) {
        ::fchmod(fd_, static_cast<mode_t>(mode_));
        if (::fchown(fd_, static_cast<uid_t>(uid_), static_cast<gid_t>(gid_)) != 0) {
            // Only root may give a file away; anyone else keeps the new file as theirs.
        }
    } else {
        ::fchmod(fd_, 0666 & ~currentUmask());
    }
    const bool flushed = ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!flushed || !closed) {
        discard();
        throw StreamWriteError();
    }
    if (::rename(tempName_.c_str(), target_.c_str()) != 0) {
        discard();
        throw CannotCreateFile(path_);
    }
    tempName_.clear();
}

void SaveTextFile(const std::string& path, std::string_view text) {
    SafeFileWriter out(path);
    out.write(text);
    out.commit();
}

void CreateFolder(const std::string& path) {
    if (path.empty())
        throw UnableToCreateDirectory();
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
}

std::string ExtractFileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtractFilePath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace sorvinta
