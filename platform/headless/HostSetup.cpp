#include "platform/headless/HostSetup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/file/FileUtils.h"
#include "game/base/HostEnv.h"

namespace host {
namespace {

bool parseSize(const std::string& s, int& w, int& h) {
    char x = 0;
    char rest = 0;
    int a = 0, b = 0;
    if (sscanf(s.c_str(), "%d%c%d%c", &a, &x, &b, &rest) != 3 || (x != 'x' && x != 'X')) return false;
    if (a <= 0 || b <= 0 || a > 8192 || b > 8192) return false;
    w = a;
    h = b;
    return true;
}

bool isDir(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// At least one of the game's picture folders (ImgLogo, ImgIndex, …): without
// any the game would open on a black window.
bool hasGameResources(const std::string& dir) {
    DIR* d = opendir(dir.c_str());
    if (!d) return false;
    bool found = false;
    while (dirent* e = readdir(d)) {
        if (strncmp(e->d_name, "Img", 3) == 0 && isDir(dir + "/" + e->d_name)) {
            found = true;
            break;
        }
    }
    closedir(d);
    return found;
}

bool makeDirs(const std::string& dir, std::string& error) {
    std::string path;
    size_t i = 0;
    while (i <= dir.size()) {
        size_t j = dir.find('/', i);
        if (j == std::string::npos) j = dir.size();
        path = dir.substr(0, j);
        if (!path.empty() && !isDir(path) && mkdir(path.c_str(), 0755) != 0 && !(errno == EEXIST && isDir(path))) {
            // EEXIST without a folder: a file is where the folder should be.
            error = "cannot create " + path + ": " + (errno == EEXIST ? "a file is in the way" : strerror(errno));
            return false;
        }
        i = j + 1;
    }
    return true;
}

}  // namespace

const char* usageText() {
    return "usage: laotie [--size WxH] [--data-dir DIR] [--res DIR] [--host OP=VALUE]...\n"
           "       laotie --headless [--size WxH] [--data-dir DIR] [--res DIR] [--clock SECONDS]\n"
           "              [--host OP=VALUE]... --script FILE|-\n";
}

bool parseHostOptions(int argc, char** argv, HostOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--size") {
            if (!value(v)) return false;
            if (!parseSize(v, out.width, out.height)) {
                error = "--size wants WxH, e.g. 480x800 (got \"" + v + "\")";
                return false;
            }
        } else if (a == "--data-dir" || a == "--res") {
            // An empty value would quietly fall back to the default folder.
            if (!value(v)) return false;
            if (v.empty()) {
                error = a + " wants a folder";
                return false;
            }
            (a == "--res" ? out.resDir : out.dataDir) = v;
        } else if (a == "--script") {
            if (!value(out.script)) return false;
        } else if (a == "--clock") {
            if (!value(v)) return false;
            char* end = nullptr;
            errno = 0;
            long long s = strtoll(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || errno != 0 || s < 0) {
                error = "--clock wants whole seconds since the epoch (got \"" + v + "\")";
                return false;
            }
            out.fixedClock = true;
            out.clockStart = static_cast<time_t>(s);
        } else if (a == "--host") {
            if (!value(v)) return false;
            size_t eq = v.find('=');
            if (eq == std::string::npos || eq == 0) {
                error = "--host wants OP=VALUE (got \"" + v + "\")";
                return false;
            }
            out.hostAnswers.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    if (out.headless && out.script.empty() && !out.help) {
        error = "--headless needs --script FILE (or - for standard input)";
        return false;
    }
    if (!out.headless && !out.script.empty()) {
        error = "--script works with --headless only";
        return false;
    }
    return true;
}

std::string defaultDataDir() {
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/laotie";
    const char* home = getenv("HOME");
    std::string base = (home && home[0]) ? home : ".";
    return base + "/.local/share/laotie";
}

std::string defaultResDir() {
#ifdef LAOTIE_RES_DIR
    return LAOTIE_RES_DIR;
#else
    return "res";
#endif
}

bool prepareDataDir(const std::string& dir, const std::string& resDir, std::string& error) {
    if (!makeDirs(dir, error)) return false;
    std::string db = dir + "/database.db";
    if (isFile(db)) return true;
    std::string bundled = resDir + "/database.db";
    std::ifstream in(bundled, std::ios::binary);
    if (!in) {
        // The game still runs; its rounds log the missing database.
        fprintf(stderr, "laotie: no bundled question database at %s\n", bundled.c_str());
        return true;
    }
    // Copy beside and rename, so a broken copy never looks like a database.
    std::string tmp = db + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << in.rdbuf();
        out.flush();
        if (!out) {
            error = "cannot write " + tmp;
            remove(tmp.c_str());
            return false;
        }
    }
    if (rename(tmp.c_str(), db.c_str()) != 0) {
        error = "cannot create " + db + ": " + strerror(errno);
        remove(tmp.c_str());
        return false;
    }
    return true;
}

bool applyHostEnvironment(HostOptions& opts, std::string& error) {
    if (opts.dataDir.empty()) opts.dataDir = defaultDataDir();
    if (opts.resDir.empty()) opts.resDir = defaultResDir();
    while (opts.resDir.size() > 1 && opts.resDir.back() == '/') opts.resDir.pop_back();
    if (!hasGameResources(opts.resDir)) {
        error = "no game resources in " + opts.resDir + " (run ./play to build them)";
        return false;
    }
    if (char* real = realpath(opts.resDir.c_str(), nullptr)) {
        opts.resDir = real;  // logs name resources relative to one spelling of the root
        free(real);
    }
    if (!prepareDataDir(opts.dataDir, opts.resDir, error)) return false;
    SetPrivateDataDir(opts.dataDir);
    eng::FileUtils::instance().setResourceRoot(opts.resDir);
    return true;
}

}  // namespace host
