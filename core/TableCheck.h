// The table checker: the mistakes of a table file that would give a wrong page
// without a word, each with its line and a short English and Russian wording.
// The file is read as pairs from the top: a character line, then its code line.
//
//   const TableCheck check = CheckTableFile("convtable.txt", "convtable.txt");
//   for (const TableFinding& f : check.findings) ... f.line, f.english ...
//   check.worst() // Note, Warning or Error
#pragma once

#include "ConvTable.h"
#include "Encoding.h"

#include <cstddef>
#include <string>
#include <vector>

namespace sorvinta {

enum class FindingLevel {
    Note,    // nothing wrong: how the file was read
    Warning, // the table works, but not as its writer may think
    Error,   // a pair does not work, or the table does nothing
};

struct TableFinding {
    FindingLevel level;
    std::size_t line; // from 1; 0 for the table as a whole
    std::string english;
    std::string russian;
};

struct TableCheck {
    TextEncoding encoding = TextEncoding::Windows1251;
    std::vector<TableFinding> findings; // the note first, then by line

    FindingLevel worst() const;
};

// Checks the lines of a table read in the given encoding.
TableCheck CheckTable(const ConvTable& table);

// Reads a table file as LoadConvTable does and checks it. Throws what loading
// throws ("Cannot open file <nameInError>", "<nameInError> is UTF-16; ...").
TableCheck CheckTableFile(const std::string& path, const std::string& nameInError);

} // namespace sorvinta
