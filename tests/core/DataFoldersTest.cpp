/*
 * Checks how the data folders are worked out from plain strings: the user's from the values of
 * XDG_DATA_HOME and HOME, the installed one from the executable's folder. The values are passed in
 * as arguments, so no test has to change the environment. An empty result stands for no folder.
 */
#include "DataFolders.h"

#include <gtest/gtest.h>

using namespace sorvinta;

// A null pointer and an empty string are kept apart as inputs, yet both must make the rule move on
// to the next choice.
struct EnvironmentCase {
    const char* name;
    const char* xdgDataHome; // null: unset
    const char* home;
    std::string folder;
};

TEST(UserTableFolder, FollowsTheXdgRule) {
    const EnvironmentCase cases[] = {
        {"XDG_DATA_HOME set", "/data/anna", "/home/anna", "/data/anna/sorvinta"},
        {"XDG_DATA_HOME with a trailing slash", "/data/anna/", "/home/anna", "/data/anna/sorvinta"},
        {"XDG_DATA_HOME unset", nullptr, "/home/anna", "/home/anna/.local/share/sorvinta"},
        {"XDG_DATA_HOME empty", "", "/home/anna", "/home/anna/.local/share/sorvinta"},
        {"XDG_DATA_HOME relative is ignored", "data", "/home/anna",
         "/home/anna/.local/share/sorvinta"},
        {"HOME with a trailing slash", nullptr, "/home/anna/", "/home/anna/.local/share/sorvinta"},
        {"XDG_DATA_HOME set, HOME unset", "/data/anna", nullptr, "/data/anna/sorvinta"},
        {"both unset", nullptr, nullptr, ""},
        {"HOME empty", "", "", ""},
        {"HOME relative", "data", "anna", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UserTableFolder(c.xdgDataHome, c.home), c.folder) << c.name;
}

TEST(InstalledDataFolder, IsShareBesideBin) {
    // The last component is replaced, with or without a trailing slash: /usr/local/bin/ gives
    // /usr/local/share and then the program's own folder.
    const std::pair<std::string, std::string> cases[] = {
        {"/usr/bin", "/usr/share/sorvinta"},
        {"/usr/local/bin/", "/usr/local/share/sorvinta"},
        {"/tmp/root/opt/sorvinta/bin", "/tmp/root/opt/sorvinta/share/sorvinta"},
        {"", ""},
    };
    for (const auto& [executableFolder, folder] : cases)
        EXPECT_EQ(InstalledDataFolder(executableFolder), folder) << executableFolder;
}
