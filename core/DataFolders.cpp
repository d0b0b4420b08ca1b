#include "DataFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace sorvinta {

namespace {

bool isAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// Joins without doubling the separator of a folder given with a trailing "/".
std::string join(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).lexically_normal().string();
}

// The XDG data home; empty when neither variable gives an absolute path.
std::string dataHome(const char* xdgDataHome, const char* home) {
    if (isAbsolute(xdgDataHome))
        return xdgDataHome;
    if (isAbsolute(home))
        return join(home, ".local/share");
    return {};
}

} // namespace

std::string UserTableFolder(const char* xdgDataHome, const char* home) {
    const std::string folder = dataHome(xdgDataHome, home);
    return folder.empty() ? std::string() : join(folder, DataFolderName);
}

std::string UserTableFolder() {
    return UserTableFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string InstalledDataFolder(const std::string& executableFolder) {
    if (executableFolder.empty())
        return {};
    return join(executableFolder, std::string("../share/") + DataFolderName);
}

std::string ExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : executable.parent_path().string();
}

} // namespace sorvinta
