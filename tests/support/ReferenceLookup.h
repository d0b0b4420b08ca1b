// A deliberately literal walk of the lookup rule, written apart from the core's
// code so the tests and the fuzzers have something independent to compare the
// conversion with.
#pragma once

#include <string>
#include <vector>

namespace sorvinta::test {

inline std::string ReferenceConvert(const std::string& text, const std::vector<std::string>& lines) {
    auto lineAt = [&](std::size_t k) { return k < lines.size() ? lines[k] : std::string(); };
    std::string out;
    for (const char c : text) {
        const std::string character(1, c);
        std::string code;
        bool found = false;
        std::size_t k = 0;
        while (k < lines.size() && !found) {
            if (lineAt(k) == character) {
                const std::string next = lineAt(k + 1);
                if (static_cast<long>(next.length()) - 1 > 0) {
                    code = next;
                    found = true;
                }
            }
            // Also after a match whose next line is too short: that line is then
            // compared in its own turn.
            k = k + 1;
        }
        out += found ? "&#x" + code + ";" : character;
    }
    return out;
}

} // namespace sorvinta::test
