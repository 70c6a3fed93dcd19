#pragma once
// Resource paths. Relative names are taken from the resource root; absolute
// paths pass unchanged.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils& instance();

    void setResourceRoot(const std::string& dir);
    const std::string& resourceRoot() const { return root_; }

    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;  // relative or absolute
    // Empty (and a log line) when the file cannot be read.
    std::vector<uint8_t> readFile(const std::string& name) const;
    std::string readText(const std::string& name) const;
    // Width and height from a PNG header, without decoding it.
    bool pngSize(const std::string& name, int& width, int& height) const;

    // The folder part of a path, with its trailing '/' ("" when none).
    static std::string directoryOf(const std::string& path);

private:
    std::string root_;
};

}  // namespace eng
