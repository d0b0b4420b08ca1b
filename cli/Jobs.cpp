/*
 * Turns the command line's files into input and output pairs before anything is converted. Folders
 * are expanded by a sorted walk, single files get their output path from OutputPathFor, and the
 * finished list is then checked as a whole for two jobs with one output.
 */
#include "Jobs.h"

#include "Error.h"
#include "OutputPath.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace sorvinta::cli {

namespace {

bool isHidden(const fs::path& path) {
    return path.filename().native().starts_with('.');
}

// The plain files below a folder, by their paths from it, in byte order.
std::vector<std::string> walk(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code ignored;
    fs::recursive_directory_iterator entries(folder, fs::directory_options::skip_permission_denied,
                                             ignored);
    for (auto entry = entries; entry != fs::recursive_directory_iterator();
         entry.increment(ignored)) {
        // Skipping the entry alone would still descend into a hidden folder, whose files may have
        // plain names.
        if (isHidden(entry->path())) {
            entry.disable_recursion_pending();
            continue;
        }
        if (entry->is_regular_file(ignored))
            files.push_back(entry->path().lexically_relative(folder).native());
    }
    // Directory order is unspecified; sorting makes the job order repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

// What makes two outputs one file: an existing file's device and inode (a link
// or another name of it), else the path itself.
struct Identity {
    std::optional<std::pair<dev_t, ino_t>> file;
    std::string path;
    bool operator<(const Identity& other) const {
        // An identity without a file sorts before those with one, so paths are compared only when
        // neither output exists yet.
        return file || other.file ? file < other.file : path < other.path;
    }
};

Identity identityOf(const std::string& output) {
    struct stat st {};
    // stat follows symbolic links, so a link and its target get the same identity.
    if (::stat(output.c_str(), &st) == 0)
        return {std::make_pair(st.st_dev, st.st_ino), {}};
    // Normalizing makes "out/./a" and "out/a" equal.
    return {std::nullopt, fs::path(output).lexically_normal().native()};
}

void refuseSharedOutputs(const std::vector<Job>& jobs) {
    std::map<Identity, const Job*> seen;
    for (const Job& job : jobs) {
        // The first job keeps its place in the map, so the message names the earlier input first.
        const auto [place, added] = seen.emplace(identityOf(job.output), &job);
        if (!added)
            throw Error(place->second->input + " and " + job.input + " would both be written to " +
                        job.output);
    }
}

} // namespace

std::vector<Job> PlanJobs(const CommandLine& line) {
    std::vector<Job> jobs;
    if (!line.outputDir) {
        // Returns before the shared-output check, where these empty outputs would all count as one
        // path.
        for (const std::string& file : line.files)
            jobs.push_back({file, {}});
        return jobs;
    }
    const std::string& folder = *line.outputDir;
    for (const std::string& file : line.files) {
        std::error_code ignored;
        if (line.recursive && fs::is_directory(file, ignored)) {
            // Given folders x and y that both hold a/b.wml, both jobs get DIR/a/b.wml, which the
            // check below refuses.
            for (const std::string& inside : walk(file))
                jobs.push_back({(fs::path(file) / inside).native(), folder + "/" + inside});
            continue;
        }
        jobs.push_back({file, OutputPathFor(folder, file)});
    }
    refuseSharedOutputs(jobs);
    return jobs;
}

} // namespace sorvinta::cli
