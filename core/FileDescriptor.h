// The few POSIX file operations that every file of the program goes through:
// one owner of a descriptor, one write loop and one way of opening an input.
#pragma once

#include <string>
#include <string_view>

struct stat;

namespace sorvinta {

// Owns a descriptor and closes it when it goes out of scope.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

    // Closes now, ignoring what the close reports.
    void reset();
    // Closes now and tells whether the close succeeded: on some file systems it
    // is the first to report a failed write.
    bool close();

private:
    int fd_ = -1;
};

// Writes every byte, going on after short writes and interruptions; false when
// the system takes no more (a full disk, a file-size limit).
bool WriteAll(int fd, std::string_view bytes);

// Opens a file for reading and checks that it can be read as a text: it must
// exist, be readable and not be a directory. Fills st when given. Throws
// "Cannot open file <nameInError>" otherwise.
FileDescriptor OpenInput(const std::string& path, const std::string& nameInError,
                         struct stat* st = nullptr);

} // namespace sorvinta
