#pragma once
// Runs the real `laotie` program headless for tests: with a script (the
// whole run at once) or as a session driven line by line through stdin.
// Also the `dump` output read into a small JSON tree (parsed by nlohmann-json)
// and helpers to find nodes in it.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace laotie_test {

std::string laotieBinary();
// A new empty directory under $TMPDIR (or /tmp), removed when the test
// program ends unless LAOTIE_KEEP_TEMP=1.
std::string makeTempDir(const std::string& prefix = "laotie-test");
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);

struct RunOptions {
    std::string dataDir;                // empty: a fresh temporary directory
    std::vector<std::string> args;      // more options, e.g. {"--clock", "1000"}
    std::vector<std::pair<std::string, std::string>> env;  // set for the child
    bool noDataDirOption = false;       // do not pass --data-dir at all
    int timeoutSeconds = 120;
    // The largest file the child may write (RLIMIT_FSIZE; 0: no limit): a
    // write past it is cut short, as on a full disk.
    long fileSizeLimit = 0;
    // When the tests run as root, the child loses root's right to pass over
    // file modes, so that they (a read-only folder) hold for it too.
    bool dropRoot = false;
};

struct RunResult {
    int status = -1;                    // exit status; -1 killed or not started
    std::string out;                    // standard output
    std::string err;                    // standard error
    std::string dataDir;                // the data directory used
    std::vector<std::string> lines() const;  // stdout split at newlines
    // The lines of stdout that are JSON dumps, in order.
    std::vector<std::string> dumps() const;
    // Every event line printed by `log` commands (not ok/error/dumps).
    std::vector<std::string> events() const;
};

// laotie --headless --data-dir DIR ARGS --script FILE, the script given as text.
RunResult runLaotie(const std::string& script, const RunOptions& opts = {});

// laotie --headless ... --script - with a pipe: send one command, get the
// lines it answered (the last is "ok" or "error: ...").
class LaotieSession {
public:
    explicit LaotieSession(const RunOptions& opts = {});
    ~LaotieSession();
    LaotieSession(const LaotieSession&) = delete;
    LaotieSession& operator=(const LaotieSession&) = delete;

    bool running() const { return pid_ > 0; }
    int pid() const { return pid_; }
    // Empty when the program ended or gave no answer within the timeout.
    std::vector<std::string> send(const std::string& command, int timeoutSeconds = 60);
    // Closes stdin and waits; the exit status.
    int finish();
    const std::string& dataDir() const { return dataDir_; }

private:
    bool readLine(std::string& line, int timeoutSeconds);
    int pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string buffer_;
    std::string dataDir_;
};

// --- JSON -----------------------------------------------------------------
struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    bool b = false;
    double num = 0;
    std::string str;
    std::vector<Json> items;                           // Array
    std::vector<std::pair<std::string, Json>> fields;  // Object, in order

    // Out of line: clang cannot make them while pair<string, Json> is incomplete.
    Json();
    ~Json();
    Json(const Json&);
    Json(Json&&) noexcept;
    Json& operator=(const Json&);
    Json& operator=(Json&&) noexcept;

    const Json* get(const std::string& key) const;     // null when absent or not an object
    const Json& operator[](const std::string& key) const;  // a Null value when absent
    const Json& operator[](size_t i) const;
    double number(const std::string& key, double fallback = 0) const;
    std::string text(const std::string& key) const;
    bool isNull() const { return kind == Kind::Null; }
};

// False (and *error) on malformed input.
bool parseJson(const std::string& text, Json& out, std::string* error = nullptr);
Json parseJsonOrNull(const std::string& text);

// In a dump's node tree: the first node (drawing order) whose "frame" or
// "file" is name; with k, the k-th (0-based).
const Json* findNodeByPicture(const Json& node, const std::string& name, int k = 0);
// The first node whose "text" contains text.
const Json* findNodeByText(const Json& node, const std::string& text);
// The first node with this tag among all descendants.
const Json* findNodeByTag(const Json& node, int tag);

}  // namespace laotie_test
