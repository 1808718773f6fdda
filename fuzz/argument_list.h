#pragma once

// A fuzz input as a command line: the bytes split at every NUL and line break into the
// arguments after the program name. Empty arguments are kept, as a shell can pass them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

inline std::vector<std::string> ArgumentList(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    if (size == 0)
        return args;
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\0' || c == '\n') {
            args.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    args.push_back(current);
    return args;
}

}  // namespace fuzz
