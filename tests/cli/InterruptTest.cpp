// sorvinta-convert stopped by a signal in the middle of a run into a folder: it
// removes the hidden files it was writing and still dies of the signal; killed
// outright, it leaves nothing where its new files have no name.
#include "ConvertCommand.h"
#include "SaveTrace.h"
#include "TestSupport.h"
#include "TextFile.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>

using sorvinta::test::FolderEntries;
using sorvinta::test::OffersAnonymousFiles;
using sorvinta::test::ReadFile;
using sorvinta::test::TempDir;
using sorvinta::test::WriteFile;
namespace fs = std::filesystem;

namespace {

// In a new child process: its output streams thrown away and every signal as a
// program started from a shell gets it, but for one ignored (as nohup ignores
// SIGHUP) when ignored is not 0; dir its current directory.
void prepareChild(const TempDir& dir, int ignored) {
    const int null = ::open("/dev/null", O_RDWR);
    for (int i = 0; i < 3; ++i)
        ::dup2(null, i);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP})
        ::signal(signalNumber, signalNumber == ignored ? SIG_IGN : SIG_DFL);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (::chdir(dir.path().c_str()) != 0)
        ::_exit(126);
}

// The command line in a child process of this test, its outputs written through
// hidden files as on a file system that offers no files without a name: the
// files a signal must remove.
pid_t startWithHiddenFiles(const TempDir& dir, const std::vector<std::string>& args, int ignored) {
    const pid_t child = ::fork();
    if (child == 0) {
        prepareChild(dir, ignored);
        sorvinta::AllowAnonymousFiles(false);
        ::_exit(sorvinta::cli::RunCommandLine(args));
    }
    return child;
}

// The real program.
pid_t start(const TempDir& dir, const std::vector<std::string>& args) {
    const pid_t child = ::fork();
    if (child == 0) {
        prepareChild(dir, 0);
        std::vector<char*> argv{const_cast<char*>(SORVINTA_CONVERT)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(SORVINTA_CONVERT, argv.data());
        ::_exit(127);
    }
    return child;
}

// Waits, watching the folder for new names, until it holds at least count
// entries; false when the program ends first or it takes far too long.
bool waitForEntries(const fs::path& folder, std::size_t count, pid_t child) {
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0 || ::inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool reached = false;
    while (!(reached = FolderEntries(folder).size() >= count) &&
           std::chrono::steady_clock::now() < deadline) {
        siginfo_t ended{};
        if (::waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            ended.si_pid == child)
            break; // ended without waiting for its last input; left for the caller to reap
        pollfd events{watch, POLLIN, 0};
        if (::poll(&events, 1, 100) > 0) {
            char buffer[4096];
            while (::read(watch, buffer, sizeof buffer) > 0) {
            }
        }
    }
    ::close(watch);
    return reached;
}

// Whether the running process ignores the signal, as its status in /proc tells.
bool ignores(pid_t process, int signalNumber) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigIgn:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signalNumber - 1)) & 1;
    }
    return false;
}

std::string inputName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%02d.wml", i);
    return name;
}

// Fifty files and then a pipe that never gets a byte: the program has written
// the fifty outputs' hidden files, none of them in place yet (fewer than a batch
// waits to be flushed together), and waits on the pipe for ever, which is when
// the signal comes. An older output of the first
// file shows that what is in place stays whole. A signal ignored when the program
// started stays ignored.
TEST(InterruptTest, SignalRemovesTheNewFilesAndStillStopsTheProgram) {
    const int files = 50;
    const struct {
        int ignored;           // at the start, 0 for none
        std::vector<int> sent; // in turn
        int signalNumber;      // the one the program dies of
    } cases[] = {
        {0, {SIGINT}, SIGINT},
        {0, {SIGTERM}, SIGTERM},
        {0, {SIGHUP}, SIGHUP},
        {SIGHUP, {SIGHUP, SIGTERM}, SIGTERM},
    };
    for (const auto& c : cases) {
        const int signalNumber = c.signalNumber;
        SCOPED_TRACE(::testing::PrintToString(c.sent));
        TempDir dir;
        WriteFile(dir.file("convtable.txt"), "\xE0\r\n0430\r\n");
        fs::create_directories(dir.file("out"));
        WriteFile(dir.file("out/f00.wml"), "older output");
        std::vector<std::string> args{"-o", "out"};
        for (int i = 0; i < files; ++i) {
            WriteFile(dir.file(inputName(i)), inputName(i) + "\xE0");
            args.push_back(inputName(i));
        }
        ASSERT_EQ(::mkfifo(dir.file("pipe.wml").c_str(), 0600), 0);
        args.push_back("pipe.wml");

        const pid_t child = startWithHiddenFiles(dir, args, c.ignored);
        // Every output, as a new file or in place, and the older output beside them.
        const bool waiting = waitForEntries(dir.path() / "out", files + 1, child);
        if (c.ignored != 0) {
            EXPECT_TRUE(waiting && ignores(child, c.ignored));
        }
        ::kill(child, signalNumber);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(waiting) << "the program never reached the pipe";

        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
        for (const std::string& name : FolderEntries(dir.path() / "out")) {
            ASSERT_NE(name.front(), '.') << name;
            const std::string output = ReadFile(dir.file("out/" + name));
            if (name != "f00.wml" || output != "older output") {
                EXPECT_EQ(output, name + "&#x0430;");
            }
        }
    }
}

// Waits until the program holds a new file in the folder with data in it, as
// its open descriptors tell; false when it ends first or it takes far too long.
bool waitForDataInNewFile(pid_t child, const fs::path& folder) {
    const std::string fds = "/proc/" + std::to_string(child) + "/fd";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code gone;
        for (const auto& fd : fs::directory_iterator(fds, gone)) {
            struct stat st {};
            const fs::path file = fs::read_symlink(fd.path(), gone);
            if (!gone && file.parent_path() == folder && ::stat(fd.path().c_str(), &st) == 0 &&
                S_ISREG(st.st_mode) && st.st_size > 0)
                return true;
        }
        if (gone)
            return false;
        ::usleep(10000);
    }
    return false;
}

// Opens the pipe for writing once the program has opened it for reading.
int openPipeForWriting(const std::string& path, pid_t child) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, 0);
            return fd;
        }
        siginfo_t ended{};
        if (::waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            ended.si_pid == child)
            return -1; // ended without opening it
        ::usleep(10000);
    }
    return -1;
}

// SIGKILL in the middle of a big file gives the program no chance to clean up.
// Its new file has no name, so nothing of it is left; the older output of the
// same name stays whole.
TEST(InterruptTest, KillLeavesNothingBesideTheOutputsInPlace) {
    TempDir dir;
    WriteFile(dir.file("convtable.txt"), "\xE0\r\n0430\r\n");
    fs::create_directories(dir.file("out"));
    WriteFile(dir.file("out/big.wml"), "older output");
    if (!OffersAnonymousFiles(dir.path() / "out"))
        GTEST_SKIP() << "the test folder's file system offers no files without a name "
                        "(O_TMPFILE), so a killed run leaves its hidden file there";
    ASSERT_EQ(::mkfifo(dir.file("big.wml").c_str(), 0600), 0);
    const pid_t child = start(dir, {"-o", "out", "big.wml"});
    const int pipe = openPipeForWriting(dir.file("big.wml"), child);
    const auto ignoredPipe = ::signal(SIGPIPE, SIG_IGN); // should the program end early
    const std::string block(1 << 20, '\xE0');
    bool fed = pipe >= 0;
    for (int i = 0; fed && i < 4; ++i)
        fed = ::write(pipe, block.data(), block.size()) == static_cast<ssize_t>(block.size());
    const bool writing = fed && waitForDataInNewFile(child, dir.path() / "out");
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipe);
    ::signal(SIGPIPE, ignoredPipe);
    ASSERT_TRUE(writing) << "the program never wrote its output";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_THAT(FolderEntries(dir.path() / "out"), ::testing::ElementsAre("big.wml"));
    EXPECT_EQ(ReadFile(dir.file("out/big.wml")), "older output");
}

} // namespace
