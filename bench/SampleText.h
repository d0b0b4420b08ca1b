// The benchmarks' input: mostly Cyrillic Windows-1251 text (about 60 % letters
// А..я) with markup, Latin letters, digits, blanks and CR LF breaks.
#pragma once

#include "ConvTable.h"

#include <cstddef>
#include <random>
#include <string>

namespace sorvinta::bench {

inline std::string CyrillicSample(std::size_t size, std::mt19937& random) {
    const std::string ascii = "<p>abc 0123456789 =\"/;&";
    std::string text;
    text.reserve(size + 2);
    while (text.size() < size) {
        const unsigned r = random() % 100;
        if (r < 60)
            text += static_cast<char>(0xC0 + random() % 64);
        else if (r < 98)
            text += ascii[random() % ascii.size()];
        else
            text += "\r\n";
    }
    text.resize(size);
    return text;
}

// The sample table, read once for the whole benchmark.
inline const ConvTable& SampleTable(const char* path) {
    static const ConvTable table = [path] {
        ConvTable loaded;
        LoadConvTable(loaded, path);
        return loaded;
    }();
    return table;
}

} // namespace sorvinta::bench
