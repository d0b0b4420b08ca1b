#include "TextFile.h"

#include "Error.h"
#include "FileDescriptor.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvinta {

namespace {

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

// Flushes the whole file system a descriptor lies on; false when it cannot.
bool flushFileSystem(int fd) {
#ifdef __linux__
    return ::syncfs(fd) == 0;
#else
    (void)fd;
    return false;
#endif
}

// Waits until the file's written pages are on the disk and tells whether writing
// them met no error since the descriptor was opened.
bool pagesWrittenWithoutError(int fd) {
#ifdef __linux__
    return ::sync_file_range(fd, 0, 0,
                             SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                 SYNC_FILE_RANGE_WAIT_AFTER) == 0;
#else
    return ::fsync(fd) == 0;
#endif
}

std::atomic<TempFileRegistry*> tempFileRegistry{nullptr};
std::atomic<bool> anonymousFilesAllowed{true};

// The hidden names beside a target begin so: ".<name>.".
std::string hiddenPrefix(const std::string& target) {
    return ExtractFilePath(target) + "." + ExtractFileName(target) + ".";
}

// A hidden name beside the target, not taken as far as chance goes; linking to
// it tells for sure.
std::string randomHiddenName(const std::string& target) {
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::string name = hiddenPrefix(target);
    for (int i = 0; i < 6; ++i)
        name += Letters[random() % (sizeof Letters - 1)];
    return name;
}

// A new file without a name in the folder, where its file system offers one:
// a program killed while writing it leaves nothing behind. None (invalid) where
// there is no such file, or no /proc to give it a name through later.
FileDescriptor openAnonymousFile(const std::string& folder) {
#ifdef O_TMPFILE
    static const bool linkable = ::access("/proc/self/fd", X_OK) == 0;
    if (linkable && anonymousFilesAllowed.load())
        return FileDescriptor(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
#else
    (void)folder;
#endif
    return FileDescriptor();
}

// Gives the anonymous file behind fd the name; false when the name is taken
// (errno EEXIST) or cannot be made.
bool linkAnonymousFile(int fd, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Hands every block of the file to take until the file ends or take says
// false; reserves room for the file's size in bytes, up to most.
template <class Take>
void readBlocks(const std::string& path, const std::string& nameInError, std::string& bytes,
                std::size_t most, Take take) {
    struct stat st {};
    const FileDescriptor fd = OpenInput(path, nameInError, &st);
    if (S_ISREG(st.st_mode))
        bytes.reserve(std::min(static_cast<std::size_t>(st.st_size), most));
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw CannotOpenFile(nameInError, errno);
        if (got == 0 || !take(std::string_view(buffer.data(), static_cast<std::size_t>(got))))
            break;
    }
}

} // namespace

void SetTempFileRegistry(TempFileRegistry* registry) {
    tempFileRegistry.store(registry);
}

void AllowAnonymousFiles(bool allowed) {
    anonymousFilesAllowed.store(allowed);
}

std::string ReadWholeFile(const std::string& path, const std::string& nameInError) {
    std::string bytes;
    readBlocks(path, nameInError, bytes, std::numeric_limits<std::size_t>::max(),
               [&](std::string_view block) {
                   bytes.append(block);
                   return true;
               });
    return bytes;
}

Text LoadTextFile(const std::string& path, std::size_t capacity) {
    Text text;
    LineBreakNormalizer normalizer;
    readBlocks(path, path, text, capacity, [&](std::string_view block) {
        normalizer.feed(block, text);
        if (text.size() > capacity)
            throw TextExceedsMemoCapacity();
        return !normalizer.ended(); // nothing after the NUL is needed
    });
    return text;
}

LoadedText LoadTextFileIn(const std::string& path, std::optional<TextEncoding> forced,
                          std::size_t capacity) {
    // The file's own bytes are recognised, up to its NUL: the text is never
    // shorter than them, so more than capacity of them is too much already.
    std::string bytes;
    readBlocks(path, path, bytes, capacity, [&](std::string_view block) {
        const std::size_t nul = block.find('\0');
        bytes.append(block.substr(0, nul == std::string_view::npos ? block.size() : nul + 1));
        if (nul != std::string_view::npos)
            return false;
        if (bytes.size() > capacity)
            throw TextExceedsMemoCapacity();
        return true;
    });
    TextEncoding encoding = forced.value_or(TextEncoding::Windows1251);
    if (!forced) {
        const Recognized recognized = RecognizeEncoding(bytes);
        if (recognized == Recognized::Utf16)
            throw Utf16Refused(path);
        if (recognized == Recognized::Utf8)
            encoding = TextEncoding::Utf8;
    }
    if (encoding == TextEncoding::Utf8) {
        const std::string_view text = std::string_view(bytes).substr(0, bytes.find('\0'));
        if (const std::size_t invalid = FirstInvalidUtf8(text); invalid != std::string_view::npos)
            throw InvalidUtf8(path, invalid + 1);
    }
    Text text = NormalizeEditorText(bytes);
    if (text.size() > capacity)
        throw TextExceedsMemoCapacity();
    return {std::move(text), encoding};
}

SafeFileWriter::SafeFileWriter(const std::string& path) : path_(path), target_(resolveLinks(path)) {
    struct stat old {};
    replacing_ = ::stat(target_.c_str(), &old) == 0;
    if (replacing_ && S_ISDIR(old.st_mode))
        throw CannotCreateFile(path_, EISDIR);
    if (replacing_ && isReadOnly(target_, old))
        throw CannotCreateFile(path_, EACCES);
    // The umask is read here, on the thread that makes the writers: reading it
    // means setting it for a moment, which a concurrent flush must not see.
    mode_ = replacing_ ? old.st_mode & 07777 : 0666 & ~currentUmask();
    uid_ = old.st_uid;
    gid_ = old.st_gid;
    createNewFile();
}

void SafeFileWriter::createNewFile() {
    fd_ = openAnonymousFile(folder());
    anonymous_ = fd_.valid();
    if (anonymous_)
        return;
    tempName_ = hiddenPrefix(target_) + "XXXXXX";
    fd_ = FileDescriptor(::mkostemp(tempName_.data(), O_CLOEXEC));
    if (!fd_.valid())
        throw CannotCreateFile(path_, errno);
    rememberTempFile();
}

SafeFileWriter::~SafeFileWriter() {
    discard();
}

void SafeFileWriter::discard() {
    fd_.reset();
    if (!tempName_.empty())
        ::unlink(tempName_.c_str());
    forgetTempFile();
    flushed_ = false;
}

void SafeFileWriter::rememberTempFile() {
    registry_ = tempFileRegistry.load();
    if (registry_ != nullptr)
        registryToken_ = registry_->remember(tempName_.c_str());
}

// Only once the file is gone from its temporary name, so that a program stopped
// in between at worst removes a name that no longer exists.
void SafeFileWriter::forgetTempFile() {
    if (registry_ != nullptr && registryToken_ >= 0)
        registry_->forget(registryToken_);
    registryToken_ = -1;
    tempName_.clear();
}

void SafeFileWriter::write(std::string_view bytes) {
    if (!fd_.valid() || !WriteAll(fd_.get(), bytes)) {
        const int reason = errno;
        discard();
        throw StreamWriteError(path_, reason);
    }
}

void SafeFileWriter::commit() {
    flush();
    replace();
    FlushFolder(folder());
}

std::string SafeFileWriter::folder() const {
    const std::string folder = ExtractFilePath(target_);
    return folder.empty() ? "." : folder;
}

void SafeFileWriter::givePermissions() {
    ::fchmod(fd_.get(), static_cast<mode_t>(mode_));
    if (replacing_ &&
        ::fchown(fd_.get(), static_cast<uid_t>(uid_), static_cast<gid_t>(gid_)) != 0) {
        // Only root may give a file away; anyone else keeps the new file as theirs.
    }
}

void SafeFileWriter::flush() {
    if (!fd_.valid()) {
        discard();
        throw StreamWriteError();
    }
    givePermissions();
    const bool flushed = ::fsync(fd_.get()) == 0;
    if (!flushed || !closeNamedFile()) {
        const int reason = errno;
        discard();
        throw StreamWriteError(path_, reason);
    }
    flushed_ = true;
}

// A file with a name is closed once flushed; a file without one lives only as
// long as its descriptor, so it stays open until replace() names it.
bool SafeFileWriter::closeNamedFile() {
    return anonymous_ || fd_.close();
}

void SafeFileWriter::finishFlush() {
    // The data are on the disk already; waiting on the file's own pages reports
    // an error that writing them met, as fsync would, without another disk flush.
    const bool written = pagesWrittenWithoutError(fd_.get());
    if (!written || !closeNamedFile()) {
        const int reason = errno;
        discard();
        throw StreamWriteError(path_, reason);
    }
    flushed_ = true;
}

std::vector<std::string>
SafeFileWriter::FlushTogether(const std::vector<SafeFileWriter*>& writers) {
    // One file alone is flushed by itself, without the rest of its file system;
    // and where a file system cannot be flushed, each file tells its own error.
    const bool together = writers.size() > 1 && flushFileSystemsOf(writers);
    std::vector<std::string> errors(writers.size());
    for (std::size_t i = 0; i < writers.size(); ++i) {
        try {
            if (together && writers[i]->fd_.valid())
                writers[i]->finishFlush();
            else
                writers[i]->flush();
        } catch (const Error& error) {
            errors[i] = error.detailed();
        }
    }
    return errors;
}

bool SafeFileWriter::flushFileSystemsOf(const std::vector<SafeFileWriter*>& writers) {
    // Permissions first: a change after the flush would be one more thing to flush.
    std::vector<std::pair<dev_t, int>> fileSystems; // one descriptor on each
    for (SafeFileWriter* writer : writers) {
        struct stat st {};
        if (!writer->fd_.valid() || ::fstat(writer->fd_.get(), &st) != 0)
            continue;
        writer->givePermissions();
        if (std::none_of(fileSystems.begin(), fileSystems.end(),
                         [&](const auto& known) { return known.first == st.st_dev; }))
            fileSystems.emplace_back(st.st_dev, writer->fd_.get());
    }
    bool flushed = true;
    for (const auto& fileSystem : fileSystems)
        flushed &= flushFileSystem(fileSystem.second);
    return flushed;
}

void SafeFileWriter::replace() {
    if (!flushed_) {
        discard();
        throw StreamWriteError();
    }
    flushed_ = false;
    if (anonymous_ && linkAsTarget())
        return;
    if (anonymous_)
        nameBesideTarget();
    if (::rename(tempName_.c_str(), target_.c_str()) != 0) {
        const int reason = errno;
        discard();
        throw CannotCreateFile(path_, reason);
    }
    forgetTempFile();
}

// Where there was no target, the anonymous file takes its name straight away,
// so not even a hidden name is ever left behind. False when a file of that name
// is there (or it cannot be linked): it is then replaced through a hidden name.
bool SafeFileWriter::linkAsTarget() {
    if (replacing_ || !linkAnonymousFile(fd_.get(), target_))
        return false;
    if (!fd_.close()) {
        const int reason = errno;
        ::unlink(target_.c_str()); // it was not there before
        throw StreamWriteError(path_, reason);
    }
    return true;
}

// Links the anonymous file under a hidden name beside the target, which the
// rename then puts in the target's place in one step.
void SafeFileWriter::nameBesideTarget() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = randomHiddenName(target_);
        if (!linkAnonymousFile(fd_.get(), name)) {
            if (errno == EEXIST)
                continue;
            break;
        }
        // Remembered only once linked, so that a stop never removes a file of
        // that name that another program had made.
        tempName_ = name;
        rememberTempFile();
        if (!fd_.close()) {
            const int reason = errno;
            discard();
            throw StreamWriteError(path_, reason);
        }
        return;
    }
    const int reason = errno;
    discard();
    throw CannotCreateFile(path_, reason);
}

void SaveTextFile(const std::string& path, std::string_view text,
                  const std::function<void(int percent)>& progress) {
    constexpr std::size_t Piece = std::size_t{4} << 20;
    SafeFileWriter out(path);
    for (std::size_t at = 0; at < text.size(); at += Piece) {
        out.write(text.substr(at, Piece));
        if (progress)
            progress(static_cast<int>(std::min(text.size(), at + Piece) * 100 / text.size()));
    }
    out.commit();
}

void FlushFolder(const std::string& folder) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid() || ::fsync(fd.get()) == 0)
        return;
    // EINVAL: the file system has no way to flush a folder.
    if (errno != EINVAL)
        throw StreamWriteError(folder, errno);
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
