// The system calls by which a program puts files on the disk, as strace sees a
// real process make them, boiled down to the steps a safe save is made of:
//
//   "flush data"    files in the folder flushed (fsync, fdatasync, syncfs,
//                   sync_file_range), one or more in a row
//   "link NAME"     a file given the name NAME in the folder (link, linkat)
//   "rename NAME"   a file renamed to NAME in the folder
//   "hide"          a file given a hidden name (one starting with ".")
//   "flush folder"  the folder itself flushed
//   "exit"          the process ends (exit_group)
//
// A flush counts where it has finished, a new name where it began, so a step
// listed after another began after the other was done.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sorvinta::test {

struct SaveTrace {
    std::vector<std::string> steps;
    int status = -1;     // the traced program's exit status
    std::string skipped; // why nothing could be traced; empty when it was
};

namespace trace_detail {

inline std::vector<std::string> quotedStrings(const std::string& args) {
    std::vector<std::string> found;
    for (std::size_t at = args.find('"'); at != std::string::npos;) {
        const std::size_t end = args.find('"', at + 1);
        if (end == std::string::npos)
            break;
        found.push_back(args.substr(at + 1, end - at - 1));
        at = args.find('"', end + 1);
    }
    return found;
}

// The path strace -y shows for the first argument, a descriptor: 5</dir/file>,
// or 5</dir/#123>(deleted) for a file without a name.
inline std::filesystem::path descriptorPath(const std::string& args) {
    const std::size_t open = args.find('<'), close = args.find('>');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return {};
    return args.substr(open + 1, close - open - 1);
}

class Reader {
public:
    Reader(std::filesystem::path folder, std::filesystem::path cwd)
        : folder_(std::move(folder)), cwd_(std::move(cwd)) {}

    void line(const std::string& text) {
        const std::size_t space = text.find(' ');
        if (space == std::string::npos)
            return;
        const std::string pid = text.substr(0, space);
        std::string rest = text.substr(text.find_first_not_of(' ', space)); // pids are padded
        if (rest.starts_with("<... ")) {
            const std::size_t resumed = rest.find(" resumed>");
            if (resumed == std::string::npos || !pending_.count(pid))
                return;
            auto [name, args] = pending_[pid];
            pending_.erase(pid);
            finished(name, args + rest.substr(resumed + 9), pid);
            return;
        }
        const std::size_t paren = rest.find('(');
        if (paren == std::string::npos)
            return;
        const std::string name = rest.substr(0, paren), args = rest.substr(paren + 1);
        if (args.find("<unfinished ...>") != std::string::npos) {
            pending_[pid] = {name, args.substr(0, args.find("<unfinished ...>"))};
            started(name, args, pid);
            return;
        }
        started(name, args, pid);
        finished(name, args, pid);
    }

    std::vector<std::string> steps() const {
        std::vector<std::string> steps;
        for (const std::string& step : steps_) {
            if (step.empty() || (step == "flush data" && !steps.empty() && steps.back() == step))
                continue;
            steps.push_back(step);
        }
        return steps;
    }

private:
    static bool isFlush(const std::string& name) {
        return name == "fsync" || name == "fdatasync" || name == "syncfs" ||
               name == "sync_file_range";
    }
    static bool isNaming(const std::string& name) {
        return name == "link" || name == "linkat" || name.starts_with("rename");
    }
    static bool succeeded(const std::string& args) {
        const std::size_t equals = args.rfind(") = ");
        return equals != std::string::npos && args.compare(equals + 4, 1, "0") == 0;
    }

    void started(const std::string& name, const std::string& args, const std::string& pid) {
        if (name == "exit_group") {
            steps_.push_back("exit");
            return;
        }
        if (!isNaming(name))
            return;
        const std::vector<std::string> paths = quotedStrings(args);
        if (paths.size() < 2)
            return;
        const std::filesystem::path target = (cwd_ / paths[1]).lexically_normal();
        if (target.parent_path() != folder_)
            return;
        const std::string file = target.filename().string();
        naming_[pid] = steps_.size();
        if (file.starts_with("."))
            steps_.push_back("hide");
        else
            steps_.push_back((name.starts_with("rename") ? "rename " : "link ") + file);
    }

    void finished(const std::string& name, const std::string& args, const std::string& pid) {
        if (isNaming(name) && naming_.count(pid)) {
            if (!succeeded(args))
                steps_[naming_[pid]].clear(); // a name that was taken: tried again
            naming_.erase(pid);
            return;
        }
        if (!isFlush(name) || !succeeded(args))
            return;
        const std::filesystem::path path = descriptorPath(args);
        if (path == folder_)
            steps_.push_back("flush folder");
        else if (path.parent_path() == folder_)
            steps_.push_back("flush data");
    }

    std::filesystem::path folder_, cwd_;
    std::map<std::string, std::pair<std::string, std::string>> pending_; // by process
    std::map<std::string, std::size_t> naming_; // a naming call begun, by process
    std::vector<std::string> steps_;
};

} // namespace trace_detail

// Runs the program (argv, looked up in PATH) under strace in cwd with the extra
// environment variables, and gives the steps of its saves into folder (absolute).
inline SaveTrace
TraceSaves(const std::vector<std::string>& argv, const std::filesystem::path& cwd,
           const std::filesystem::path& folder,
           const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    SaveTrace trace;
    if (std::system("command -v strace > /dev/null 2>&1") != 0) {
        trace.skipped = "strace is not installed";
        return trace;
    }
    const std::string log = (cwd / ".strace.log").string(), err = (cwd / ".strace.err").string();
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        const int errors = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(errors, 2);
        for (const auto& [name, value] : environment)
            ::setenv(name.c_str(), value.c_str(), 1);
        // LeakSanitizer cannot work under a tracer and would fail the program.
        const char* asan = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
        if (::chdir(cwd.c_str()) != 0)
            ::_exit(126);
        const std::string calls = "trace=fsync,fdatasync,syncfs,sync_file_range,link,linkat,"
                                  "rename,renameat,renameat2,exit_group";
        // -y shows the path of each descriptor, -qq no notes of processes ending.
        std::vector<std::string> full = {"strace", "-f", "-qq", "-y", "-o", log, "-e", calls, "--"};
        full.insert(full.end(), argv.begin(), argv.end());
        std::vector<char*> args;
        for (std::string& arg : full)
            args.push_back(arg.data());
        args.push_back(nullptr);
        ::execvp("strace", args.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    trace.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    trace_detail::Reader reader(folder.lexically_normal(), cwd);
    std::ifstream lines(log);
    for (std::string line; std::getline(lines, line);)
        reader.line(line);
    trace.steps = reader.steps();
    if (trace.steps.empty()) {
        std::ifstream why(err);
        std::getline(why, trace.skipped);
        trace.skipped = "strace traced nothing here: " + trace.skipped;
    }
    std::filesystem::remove(log);
    std::filesystem::remove(err);
    return trace;
}

// Whether a folder's file system offers files without a name (Linux's O_TMPFILE).
inline bool OffersAnonymousFiles(const std::filesystem::path& folder) {
#ifdef O_TMPFILE
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
#else
    (void)folder;
    return false;
#endif
}

} // namespace sorvinta::test
