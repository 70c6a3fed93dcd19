#pragma once
// What the desktop and headless hosts share: the command line, the private
// data directory (created, and given the bundled question database when it
// has none) and the resource root.
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace host {

struct HostOptions {
    bool headless = false;
    bool help = false;
    bool version = false;
    bool noOpen = false;   // web addresses are logged, not opened in the browser
    int quitAfterFrames = 0;  // the window closes after this many drawn frames; 0: never
    int width = 480;
    int height = 800;
    std::string dataDir;  // empty: the XDG default
    std::string resDir;   // empty: the build's resource folder
    std::string script;   // file, or "-" for standard input
    bool fixedClock = false;
    time_t clockStart = 0;
    std::vector<std::pair<std::string, std::string>> hostAnswers;  // --host OP=VALUE
};

// False with a one-line reason on a bad command line.
bool parseHostOptions(int argc, char** argv, HostOptions& out, std::string& error);
// The synopsis (after a bad command line) and the whole help with the controls.
const char* usageText();
const char* helpText();
const char* versionText();

// Empty when a window could open (a display is set), else the reason why not.
std::string missingDisplayReason();

// $XDG_DATA_HOME/laotie, else ~/.local/share/laotie (a relative XDG_DATA_HOME is ignored).
std::string defaultDataDir();
// The resource root compiled in (LAOTIE_RES_DIR), "res" when none was.
std::string defaultResDir();

// mkdir -p for dir, then installs resDir/database.db there when dir has no
// sound question database (a problem with it is said on stderr, not an error).
bool prepareDataDir(const std::string& dir, const std::string& resDir, std::string& error);

// Resolves the defaults, prepares the data directory and points the game's
// private files and the engine's resource root at them.
bool applyHostEnvironment(HostOptions& opts, std::string& error);

}  // namespace host
