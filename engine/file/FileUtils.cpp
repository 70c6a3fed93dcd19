/*
 * Maps resource names to paths and reads what is there. Existence checks, reads and the PNG header
 * check all resolve the name through fullPathForFilename, and text is read as bytes first. The
 * shared state is the root folder: until it is set, relative names go to the system unchanged and
 * so depend on the working directory.
 */
#include "engine/file/FileUtils.h"

#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "engine/base/Log.h"

namespace eng {

FileUtils& FileUtils::instance() {
    // Never deleted, so it can still be used while other static objects are destroyed at exit.
    static FileUtils* f = new FileUtils();
    return *f;
}

void FileUtils::setResourceRoot(const std::string& dir) {
    // Trailing slashes go because a '/' is added when joining: "res//" is kept as "res". A lone
    // "/" stays.
    root_ = dir;
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || name[0] == '/' || root_.empty()) return name;
    return root_ + "/" + name;
}

bool FileUtils::isFileExist(const std::string& name) const {
    if (name.empty()) return false;
    struct stat st;
    return stat(fullPathForFilename(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<uint8_t> FileUtils::readFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("cannot open file: %s", path.c_str());
        return {};
    }
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FileUtils::readText(const std::string& name) const {
    std::vector<uint8_t> b = readFile(name);
    return std::string(b.begin(), b.end());
}

bool FileUtils::pngSize(const std::string& name, int& width, int& height) const {
    std::ifstream in(fullPathForFilename(name), std::ios::binary);
    // A PNG starts with an 8-byte signature, then the IHDR chunk: length at 8, type at 12, width
    // at 16, height at 20.
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (h[i] != sig[i]) return false;
    if (h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R') return false;
    // PNG integers are big-endian: bytes 0, 0, 1, 0 give 256.
    auto be = [&](int o) { return (h[o] << 24) | (h[o + 1] << 16) | (h[o + 2] << 8) | h[o + 3]; };
    width = be(16);
    height = be(20);
    return width > 0 && height > 0;
}

std::string FileUtils::directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace eng
