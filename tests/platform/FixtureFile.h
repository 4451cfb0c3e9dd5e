// Writing a test's fixture bytes to a file.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace fixture {

inline void WriteBytes(const std::string &path, const std::vector<unsigned char> &bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

} // namespace fixture
