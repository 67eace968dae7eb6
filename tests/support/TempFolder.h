#pragma once
// A fresh folder below the system's temporary folder, removed with its
// contents when the object goes.

#include <string>

namespace scandor::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // Writes a file below the folder (making its folders); returns its path.
    std::string write(const std::string& relativePath, const std::string& bytes) const;

private:
    std::string path_;
};

} // namespace scandor::test
