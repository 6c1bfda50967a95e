/*
 * Reads the number at the front of a text by marking out its longest plain decimal prefix and
 * handing only that to strtof.
 */
#include "conversions.h"

#include <cctype>
#include <cstdlib>

namespace soridora {

float number_value(const std::string& text) {
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return 0;
    std::size_t end = start;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    bool point = false;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || (text[end] == '.' && !point))) {
        point = point || text[end] == '.';
        ++end;
    }
    // Without the cut strtof would read on into an exponent: "1e5" gives 1 here, and a lone sign
    // gives 0.
    return std::strtof(text.substr(start, end - start).c_str(), nullptr);
}

}  // namespace soridora
