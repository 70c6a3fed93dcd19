/*
 * Reads the command line into HostOptions, then prepares the folders the game runs from.
 * parseHostOptions() only checks and stores values; applyHostEnvironment() comes later, fills in
 * default folders, touches the disk and hands the final paths to the game and the engine. Both
 * return false with a one-line reason in error, which the caller prints. Help and version requests
 * need the parsing step only.
 */
#include "platform/headless/HostSetup.h"

#include <dirent.h>
#include <getopt.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/file/FileUtils.h"
#include "game/app/QuestionDatabase.h"
#include "game/app/Host.h"

namespace host {
namespace {

bool parseSize(const std::string& s, int& w, int& h) {
    char x = 0;
    char rest = 0;
    int a = 0, b = 0;
    // Exactly three conversions must succeed: "480x800" gives 3, "480x" gives 2, and "480x800px"
    // gives 4 because the last %c catches the leftover. w and h keep their old values on failure.
    if (sscanf(s.c_str(), "%d%c%d%c", &a, &x, &b, &rest) != 3 || (x != 'x' && x != 'X')) return false;
    if (a <= 0 || b <= 0 || a > 8192 || b > 8192) return false;
    w = a;
    h = b;
    return true;
}

bool isDir(const std::string& p) {
    // stat follows symbolic links, so a link to a folder counts as a folder.
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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

// Creates each missing level from the top down. For /a/b the prefixes are an empty string, which
// is skipped, then /a, then /a/b. Levels made before a failure stay in place, and an empty dir
// succeeds without creating anything.
bool makeDirs(const std::string& dir, std::string& error) {
    std::string path;
    size_t i = 0;
    while (i <= dir.size()) {
        size_t j = dir.find('/', i);
        if (j == std::string::npos) j = dir.size();
        path = dir.substr(0, j);
        // The second isDir() covers another process creating the same folder between the first
        // test and mkdir.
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
    return "usage: laotie [--size WxH] [--data-dir DIR] [--res DIR] [--host OP=VALUE]... [--no-open]\n"
           "       laotie --headless [--size WxH] [--data-dir DIR] [--res DIR] [--clock SECONDS]\n"
           "              [--host OP=VALUE]... --script FILE|-\n"
           "       laotie --help | --version\n";
}

const char* helpText() {
    return "laotie: 老铁 · 东北话大挑战, a quiz game about north-eastern Chinese speech.\n"
           "\n"
           "usage: laotie [OPTION]...              the game in a window\n"
           "       laotie --headless --script FILE|- [OPTION]...   scripted play without a window\n"
           "\n"
           "  --size WxH         window size (default 480x800; the 3:5 picture is letterboxed);\n"
           "                     headless: the size of the off-screen frame\n"
           "  --data-dir DIR     saved record, word library and question database\n"
           "                     (default $XDG_DATA_HOME/laotie or ~/.local/share/laotie)\n"
           "  --res DIR          the generated resources (default build/res)\n"
           "  --host OP=VALUE    the answer of a host operation (DownLoadMusic, OpenWebUrl,\n"
           "                     GetWallMoney)\n"
           "  --no-open          log web addresses instead of opening them in the browser\n"
           "  --frames N         close the window after N drawn frames\n"
           "  --headless         no window: read commands from --script (see README)\n"
           "  --clock SECONDS    headless: fix the wall clock's start, so shuffles and the\n"
           "                     question draw replay exactly\n"
           "  --script FILE|-    headless: the commands, or - for standard input\n"
           "  --help, --version\n"
           "\n"
           "Controls in the window:\n"
           "  mouse              the finger: click to tap, hold and move to drag\n"
           "  Escape, Backspace  the back key\n"
           "  F11                full screen on and off\n"
           "  minimise, or another window in front: the game pauses until you come back\n";
}

const char* versionText() {
#ifdef LAOTIE_VERSION
    return "laotie " LAOTIE_VERSION "\n";
#else
    return "laotie\n";
#endif
}

// An empty result means a display is configured. A variable that is set but empty counts as unset,
// and nothing tries to connect here.
std::string missingDisplayReason() {
    const char* x = getenv("DISPLAY");
    const char* wl = getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wl || !*wl)) return "DISPLAY is not set";
    return "";
}

bool parseHostOptions(int argc, char** argv, HostOptions& out, std::string& error) {
    // Codes start at 256, above the character codes, so a long option cannot be confused with 'h'
    // or with getopt's own ':' and '?' results.
    enum { kSize = 256, kDataDir, kRes, kScript, kClock, kHost, kHeadless, kNoOpen, kFrames, kVersion };
    static const option longOptions[] = {
        {"headless", no_argument, nullptr, kHeadless}, {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, kVersion},   {"size", required_argument, nullptr, kSize},
        {"data-dir", required_argument, nullptr, kDataDir}, {"res", required_argument, nullptr, kRes},
        {"script", required_argument, nullptr, kScript}, {"clock", required_argument, nullptr, kClock},
        {"host", required_argument, nullptr, kHost},     {"no-open", no_argument, nullptr, kNoOpen},
        {"frames", required_argument, nullptr, kFrames}, {nullptr, 0, nullptr, 0},
    };
    auto nameOf = [&](int val) -> std::string {
        for (const option* o = longOptions; o->name; ++o)
            if (o->val == val) return std::string("--") + o->name;
        return std::string("-") + char(val);
    };
    // Our own messages, in one line; a caller may parse more than once.
    opterr = 0;
    // Zero rather than 1 makes glibc reset its whole scanning state, including what it remembers
    // from an earlier argv.
    optind = 0;
    int c;
    // The leading colon in the option string makes a missing value come back as ':' instead of
    // '?', which lets the two cases below word their errors differently.
    while ((c = getopt_long(argc, argv, ":h", longOptions, nullptr)) != -1) {
        const std::string v = optarg ? optarg : "";
        switch (c) {
            case kHeadless: out.headless = true; break;
            case 'h': out.help = true; break;
            case kVersion: out.version = true; break;
            case kNoOpen: out.noOpen = true; break;
            case kSize:
                if (!parseSize(v, out.width, out.height)) {
                    error = "--size wants WxH, e.g. 480x800 (got \"" + v + "\")";
                    return false;
                }
                break;
            case kDataDir:
            case kRes:
                // An empty value would quietly fall back to the default folder.
                if (v.empty()) {
                    error = nameOf(c) + " wants a folder";
                    return false;
                }
                (c == kRes ? out.resDir : out.dataDir) = v;
                break;
            case kScript: out.script = v; break;
            case kClock: {
                char* end = nullptr;
                errno = 0;
                long long s = strtoll(v.c_str(), &end, 10);
                // end must reach the terminator, so "12x" is refused; errno catches a number too
                // large for long long. Zero is a valid start.
                if (v.empty() || *end != '\0' || errno != 0 || s < 0) {
                    error = "--clock wants whole seconds since the epoch (got \"" + v + "\")";
                    return false;
                }
                out.fixedClock = true;
                out.clockStart = static_cast<time_t>(s);
                break;
            }
            case kFrames: {
                char* end = nullptr;
                long n = strtol(v.c_str(), &end, 10);
                // The isdigit test refuses the leading blanks and signs strtol would accept, such
                // as "+5". Overflow needs no errno check: strtol then returns its largest or
                // smallest value, and both fall outside 1 to 1000000.
                if (v.empty() || *end != '\0' || n <= 0 || n > 1000000 || !isdigit(static_cast<unsigned char>(v[0]))) {
                    error = "--frames wants a number of frames (got \"" + v + "\")";
                    return false;
                }
                out.quitAfterFrames = static_cast<int>(n);
                break;
            }
            case kHost: {
                size_t eq = v.find('=');
                // Splits at the first equals sign, so OpenWebUrl=a=b gives the value a=b. An empty
                // value is accepted, an empty name is not. Repeated options are all kept, in the
                // order given.
                if (eq == std::string::npos || eq == 0) {
                    error = "--host wants OP=VALUE (got \"" + v + "\")";
                    return false;
                }
                out.hostAnswers.emplace_back(v.substr(0, eq), v.substr(eq + 1));
                break;
            }
            case ':': error = nameOf(optopt) + " needs a value"; return false;
            default:
                // For a long option given an unwanted value, as in --headless=1, getopt leaves
                // that option's code in optopt, so it can be named.
                if (optopt >= kSize) {
                    error = nameOf(optopt) + " takes no value";
                } else if (optopt) {
                    error = std::string("unknown option -") + char(optopt);
                } else {
                    // An unknown long option leaves optopt 0; name it as typed.
                    error = std::string("unknown option ") + argv[optind - 1];
                }
                return false;
        }
    }
    // The program takes no plain arguments, so a word left over after the options is an error too.
    if (optind < argc) {
        error = std::string("unknown option ") + argv[optind];
        return false;
    }
    // Returns before the combination checks, so --headless --help works without a script.
    if (out.help || out.version) return true;
    if (out.headless && out.script.empty()) {
        error = "--headless needs --script FILE (or - for standard input)";
        return false;
    }
    if (!out.headless && !out.script.empty()) {
        error = "--script works with --headless only";
        return false;
    }
    if (out.headless && out.quitAfterFrames) {
        error = "--frames works in the window only (a script ends with quit)";
        return false;
    }
    return true;
}

std::string defaultDataDir() {
    const char* xdg = getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored and the HOME rule applies. With HOME unset or empty as
    // well, the data goes below the current folder.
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
    // Without a sound database the game still runs: its rounds say they
    // cannot read their questions, and the next start tries again.
    std::string said;
    // A message left in said is only a warning; just a folder that cannot be created makes this
    // function fail.
    InstallQuestionDatabase(resDir + "/database.db", dir + "/database.db", said);
    if (!said.empty()) fprintf(stderr, "laotie: %s\n", said.c_str());
    return true;
}

// Writes the resolved folders back into opts, so code that runs afterwards sees the paths in use.
// The resources are checked before the data folder is made, so a wrong --res leaves no new folder
// behind.
bool applyHostEnvironment(HostOptions& opts, std::string& error) {
    if (opts.dataDir.empty()) opts.dataDir = defaultDataDir();
    if (opts.resDir.empty()) opts.resDir = defaultResDir();
    while (opts.resDir.size() > 1 && opts.resDir.back() == '/') opts.resDir.pop_back();
    if (!hasGameResources(opts.resDir)) {
        error = "no game resources in " + opts.resDir + " (run ./play to build them)";
        return false;
    }
    // realpath allocates the result with malloc, hence the free below. If it fails, the path stays
    // as given.
    if (char* real = realpath(opts.resDir.c_str(), nullptr)) {
        opts.resDir = real;  // logs name resources relative to one spelling of the root
        free(real);
    }
    if (!prepareDataDir(opts.dataDir, opts.resDir, error)) return false;
    // The game and the engine learn their folders only after every check has passed, so a false
    // return leaves both settings untouched.
    SetPrivateDataDir(opts.dataDir);
    eng::FileUtils::instance().setResourceRoot(opts.resDir);
    return true;
}

}  // namespace host
