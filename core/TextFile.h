// Files as the editors and the batch run see them: whole 8-bit texts, read and
// written byte for byte, and the few path operations around them.
#pragma once

#include "Encoding.h"
#include "FileDescriptor.h"
#include "Text.h"

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvinta {

// Every byte of a file. Throws "Cannot open file <nameInError>" when it cannot be
// opened for reading (missing, a directory, no right to read).
std::string ReadWholeFile(const std::string& path, const std::string& nameInError);

// A file as an editor holds it: read whole, cut at the first NUL, every line
// break made CR LF. Throws "Cannot open file <path>", and "Text exceeds memo
// capacity" as soon as the text passes capacity bytes, so that no more than
// about that much is ever read into memory.
Text LoadTextFile(const std::string& path,
                  std::size_t capacity = std::numeric_limits<std::size_t>::max());

// A file as an editor holds it, in the encoding it is in: UTF-8 when it is
// recognised as such (RecognizeEncoding) or when forced, Windows-1251 otherwise.
// Throws "Cannot open file <path>", "<path> is UTF-16; ..." (unless an encoding
// is forced) and, for a UTF-8 text with an invalid byte, "Invalid UTF-8 in
// <path> at byte N".
struct LoadedText {
    Text text;
    TextEncoding encoding;
};
// Like LoadTextFile, it reads no more than about capacity bytes and throws
// "Text exceeds memo capacity" for a longer text.
LoadedText LoadTextFileIn(const std::string& path, std::optional<TextEncoding> forced = {},
                          std::size_t capacity = std::numeric_limits<std::size_t>::max());

// Writes the text exactly, adding nothing. The bytes go into a new file beside
// the target, which replaces the target only once every byte is written and
// flushed, so a failed save leaves an existing file exactly as it was and no
// stray file behind; the folder is flushed after the replacement, so once the
// save returns the new file is on the disk. Where the file system offers files
// without a name (Linux's O_TMPFILE: ext4, xfs, btrfs, tmpfs), the new file has
// none until it is complete, so a program killed meanwhile leaves nothing
// behind; elsewhere it is the hidden file ".<name>.XXXXXX". A replaced file
// keeps its permissions; a symbolic link stays a link and its target is replaced.
// Throws "Cannot create file <path>" when the file cannot be created (missing
// folder, a directory of that name, a read-only file) and "Stream write error"
// when not every byte could be written (a full disk).
// A big text is written in pieces, progress told the share written after each.
void SaveTextFile(const std::string& path, std::string_view text,
                  const std::function<void(int percent)>& progress = {});

// Told of every hidden file a SafeFileWriter makes beside its target, from the
// moment the file has its name until it is renamed into place or removed, so
// that a program can remove the files still there when it is stopped. Both
// calls may come from any thread that uses a writer.
class TempFileRegistry {
public:
    // The file exists; gives the token forget() is called with, or -1 when the
    // registry does not keep it.
    virtual int remember(const char* path) noexcept = 0;
    // The file is renamed or removed.
    virtual void forget(int token) noexcept = 0;

protected:
    ~TempFileRegistry() = default;
};

// The registry that writers made from now on tell; none (nullptr) by default.
void SetTempFileRegistry(TempFileRegistry* registry);

// Whether writers made from now on write into a file without a name where the
// file system offers one (the default). Without, each writes into a hidden file
// beside its target, as on a file system that offers none; the tests of that
// form use it.
void AllowAnonymousFiles(bool allowed);

// The streaming form of SaveTextFile, for outputs written piece by piece:
//
//   SafeFileWriter out(path);  // the new file beside the target
//   out.write(block);          // as often as needed
//   out.commit();              // flushed, then it replaces the target
//
// commit() is flush(), replace(), then FlushFolder(folder()). A caller saving
// many files flushes them together instead (FlushTogether, on another thread if
// it likes), which costs one wait for the disk instead of one per file, then
// replaces the targets in its own order and flushes each folder once.
//
// A writer destroyed without a successful commit removes its new file and leaves
// the target untouched. The target is looked at when the writer is made, so
// reading the old file while writing its replacement works. Throws the messages
// of SaveTextFile: "Cannot create file <path>" from the constructor or replace,
// "Stream write error" from write or flush.
class SafeFileWriter {
public:
    explicit SafeFileWriter(const std::string& path);
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;
    ~SafeFileWriter();

    void write(std::string_view bytes);
    void commit();

    // Gives the new file the target's permissions and flushes it to the disk;
    // nothing may be written after it. Safe on another thread than the writes.
    void flush();
    // Puts the flushed new file in the target's place. The new name is on the
    // disk only once the folder is flushed (FlushFolder).
    void replace();

    // Flushes the files of several writers at once: every file system they lie
    // on is flushed as a whole (syncfs), then each file is checked for a write
    // error of its own and closed; one writer alone is simply flushed. Each writer is then as after
    // flush(), or has removed its new file; gives the messages flush() would have thrown, one per
    // writer in order, empty for the writers that succeeded.
    static std::vector<std::string> FlushTogether(const std::vector<SafeFileWriter*>& writers);

    // The file replace() replaces: the path given, symbolic links followed.
    const std::string& target() const { return target_; }
    // The folder that holds the target, as FlushFolder takes it.
    std::string folder() const;

private:
    void createNewFile();
    void discard();
    void rememberTempFile();
    void forgetTempFile();
    bool closeNamedFile();
    bool linkAsTarget();
    void nameBesideTarget();
    void givePermissions();
    // Gives every open file its permissions, then flushes the file systems they lie on.
    static bool flushFileSystemsOf(const std::vector<SafeFileWriter*>& writers);
    // After its file system was flushed: its own write errors, then the close.
    void finishFlush();

    std::string path_;     // as given, for the messages
    std::string target_;   // the file really replaced, links followed
    std::string tempName_; // the hidden name; empty while it has none
    FileDescriptor fd_;
    bool anonymous_ = false;               // the new file has no name until replace() gives it one
    bool flushed_ = false;                 // flushed and not yet put in place
    TempFileRegistry* registry_ = nullptr; // the one told of tempName_
    int registryToken_ = -1;
    bool replacing_ = false;
    unsigned mode_ = 0; // of the old file, or what a new one gets under the umask
    unsigned uid_ = 0, gid_ = 0;
};

// Flushes a folder's entries to the disk, so that a name just given in it (a
// replace()) survives a power cut. Throws "Stream write error" when the disk
// reports an error; a folder that cannot be opened for reading or a file system
// that cannot flush a folder is passed over, as nothing more can be done there.
void FlushFolder(const std::string& folder);

// Creates the folder and every missing folder above it. Throws "Unable to create
// directory" for an empty name; any other failure is silent.
void CreateFolder(const std::string& path);

// What follows the last "/" of a path; the whole path when it has none.
std::string ExtractFileName(const std::string& path);

// The path up to and including its last "/"; empty when it has none.
std::string ExtractFilePath(const std::string& path);

} // namespace sorvinta
