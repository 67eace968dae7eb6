/*
 * Makes a uniquely named folder under the system temp path with mkdtemp, which fills in the XXXXXX
 * in place; the destructor removes the whole tree, and write puts files below it.
 */
#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace scandor::test {

TempFolder::TempFolder() {
    const std::string pattern = (std::filesystem::temp_directory_path() / "scandor-XXXXXX").string();
    // mkdtemp needs a writable, NUL-terminated buffer, so the pattern is copied into a char
    // vector.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // If mkdtemp fails, the process aborts rather than leaving path_ empty.
    if (!::mkdtemp(name.data())) std::abort();
    path_ = name.data();
}

TempFolder::~TempFolder() {
    // The error_code overload keeps remove_all from throwing inside the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::write(const std::string& relativePath, const std::string& bytes) const {
    const std::filesystem::path file = std::filesystem::path(path_) / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.string();
}

} // namespace scandor::test
