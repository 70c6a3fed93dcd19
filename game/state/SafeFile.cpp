#include "state/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/HostEnv.h"
#include "engine/base/Log.h"

namespace {

bool WriteAll(int fd, const char* p, size_t left) {
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::string DirOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

FILE* OpenSavedFile(const std::string& path, bool& missing) {
    missing = false;
    // Non-blocking, so opening a pipe without a writer returns at once.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        if (!missing) eng::log("cannot read %s: %s", path.c_str(), strerror(errno));
        return nullptr;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        eng::log("cannot read %s: not a regular file", path.c_str());
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* f = fdopen(fd, "rb");
    if (!f) {
        eng::log("cannot read %s: %s", path.c_str(), strerror(errno));
        close(fd);
    }
    return f;
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* why) {
    auto fail = [why](const std::string& reason) {
        if (why) *why = reason;
        else eng::log("%s", reason.c_str());
        return false;
    };
    // A file we cannot read may still hold the player's progress (wrong
    // owner or mode); replacing it would lose that for good. Neither is
    // anything that is not a regular file replaced: the player put it there.
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return fail("not replacing " + path + ": not a regular file");
    if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), R_OK) != 0)
        return fail("not replacing " + path + ": it cannot be read (" + strerror(errno) + ")");
    const std::string tmp = path + ".tmp";
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot write " + tmp + ": " + strerror(errno));
    bool ok = WriteAll(fd, static_cast<const char*>(data), size);
    if (ok && fsync(fd) != 0) ok = false;
    int err = errno;
    // What the file system says it holds, not only what write() answered.
    struct stat written;
    if (ok && fstat(fd, &written) != 0) {
        ok = false;
        err = errno;
    } else if (ok && written.st_size != static_cast<off_t>(size)) {
        ok = false;
        err = EIO;
    }
    if (close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        unlink(tmp.c_str());
        return fail("cannot write " + tmp + ": " + strerror(err));
    }
    if (rename(tmp.c_str(), path.c_str()) != 0) {
        err = errno;
        unlink(tmp.c_str());
        return fail("cannot replace " + path + ": " + strerror(err));
    }
    // Without this the rename itself may not survive a power loss.
    int dfd = open(DirOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    NotifyPrivateDataSaved();
    return true;
}
