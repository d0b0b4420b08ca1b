// sorvinta-convert stopped by a signal in the middle of a run into a folder: it
// removes the new files it was writing and still dies of the signal.
#include "TestSupport.h"

#include <gtest/gtest.h>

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
using sorvinta::test::ReadFile;
using sorvinta::test::TempDir;
using sorvinta::test::WriteFile;
namespace fs = std::filesystem;

namespace {

// Starts the program in dir with these arguments, its output streams thrown away
// and every signal as a program started from a shell gets it, but for one ignored
// (as nohup ignores SIGHUP) when ignored is not 0.
pid_t start(const TempDir& dir, const std::vector<std::string>& args, int ignored) {
    const pid_t child = ::fork();
    if (child == 0) {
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
// the fifty outputs' new files, none of them in place yet (fewer than a batch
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

        const pid_t child = start(dir, args, c.ignored);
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

} // namespace
