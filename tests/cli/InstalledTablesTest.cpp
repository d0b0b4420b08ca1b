// The tables an installed sorvinta-convert falls back on, in folders laid out
// as an installation (<prefix>/bin, <prefix>/share/sorvinta) and a user's home.
#include "InstalledTables.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace sorvinta::cli;
using sorvinta::test::TempDir;
using sorvinta::test::WriteFile;
namespace fs = std::filesystem;

namespace {

// One arrangement of files and the table expected from it. An empty chosen expects
// FindInstalledTables to yield nothing, so ChooseInstalledTable isn't called for that row.
struct LayoutCase {
    const char* name;
    std::vector<std::string> files; // relative to the temporary folder
    std::string chosen;             // relative too; empty: not installed
};

} // namespace

// A user table alone doesn't make an installation: with only home/sorvinta/convtable.txt present,
// no tables may be found. Once share/sorvinta/convtable.txt exists, the user's table wins, and its
// path must come back spelled as on the disk, ConvTable.txt included.
TEST(InstalledTables, UserTableBeforeShippedOneOnlyWhenInstalled) {
    const LayoutCase cases[] = {
        {"build folder: no shipped table", {"bin/convtable.txt"}, ""},
        {"build folder with a user table", {"home/sorvinta/convtable.txt"}, ""},
        {"installed, no user table",
         {"share/sorvinta/convtable.txt"},
         "share/sorvinta/convtable.txt"},
        {"installed, user folder without a table",
         {"share/sorvinta/convtable.txt", "home/sorvinta/readme.txt"},
         "share/sorvinta/convtable.txt"},
        {"installed with a user table",
         {"share/sorvinta/convtable.txt", "home/sorvinta/convtable.txt"},
         "home/sorvinta/convtable.txt"},
        {"user table named in another letter case",
         {"share/sorvinta/convtable.txt", "home/sorvinta/ConvTable.txt"},
         "home/sorvinta/ConvTable.txt"},
    };
    for (const auto& c : cases) {
        // A fresh root for each row, so that a table from an earlier row can't affect a later one.
        TempDir root;
        // Made here because most rows put no file in bin, though its path is what the search
        // starts from.
        fs::create_directory(root.path() / "bin");
        for (const std::string& file : c.files) {
            fs::create_directories((root.path() / file).parent_path());
            WriteFile(root.file(file), "\xE0\r\n0430\r\n");
        }
        const auto tables = FindInstalledTables(root.file("bin"), root.file("home/sorvinta"));
        if (c.chosen.empty()) {
            EXPECT_FALSE(tables) << c.name;
            continue;
        }
        // Stops the whole test, remaining rows included, since tables is dereferenced next.
        ASSERT_TRUE(tables) << c.name;
        EXPECT_EQ(ChooseInstalledTable(*tables), root.file(c.chosen)) << c.name;
    }
}

// An empty user folder must not hinder finding the shipped table.
TEST(InstalledTables, WithoutAHomeTheShippedTableIsRead) {
    TempDir root;
    fs::create_directories(root.path() / "bin");
    fs::create_directories(root.path() / "share/sorvinta");
    // Empty is enough, as only the chosen path is compared.
    WriteFile(root.file("share/sorvinta/convtable.txt"), "");
    const auto tables = FindInstalledTables(root.file("bin"), "");
    ASSERT_TRUE(tables);
    EXPECT_EQ(ChooseInstalledTable(*tables), root.file("share/sorvinta/convtable.txt"));
}
