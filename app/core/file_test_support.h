#pragma once
// For tests that write a file as another program would leave it and read back what was written.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace app::test {

// The whole file, byte for byte; "" when it cannot be read.
inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file holds exactly text afterwards.
inline void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace app::test
