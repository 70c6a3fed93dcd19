/*
 * Runs the game binary headless in a child process and gives tests its output. runLaotie plays a
 * whole script from a file and reads the output files after the child has ended; LaotieSession
 * keeps the child running and trades one command for its answer over two pipes. Both build the
 * same command line, prepare the child in execChild and collect its exit code with waitFor. The
 * JSON part turns a dump line into a small tree, which the find functions search for nodes.
 * Temporary directories are listed as they are made and removed when the test program exits.
 */
#include "LaotieRun.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#ifndef LAOTIE_BINARY
// execv does not search PATH, so this fallback names a file in the current directory.
#define LAOTIE_BINARY "laotie"
#endif

namespace laotie_test {
namespace {

// The script is a file path, or "-" for a session that sends its commands through standard input.
std::vector<std::string> commandLine(const RunOptions& opts, const std::string& dataDir, const std::string& script) {
    std::vector<std::string> a = {laotieBinary(), "--headless"};
    if (!opts.noDataDirOption) {
        a.push_back("--data-dir");
        a.push_back(dataDir);
    }
    a.insert(a.end(), opts.args.begin(), opts.args.end());
    a.push_back("--script");
    a.push_back(script);
    return a;
}

// In the child: environment, then exec; never returns.
[[noreturn]] void execChild(const std::vector<std::string>& args, const RunOptions& opts) {
    // The last argument lets a test's value replace an inherited one.
    for (const auto& [k, v] : opts.env) setenv(k.c_str(), v.c_str(), 1);
    // Both the limit and an ignored signal survive exec, so they hold for the game itself.
    if (opts.fileSizeLimit > 0) {
        signal(SIGXFSZ, SIG_IGN);  // a short write then, not a killed program
        rlimit limit{rlim_t(opts.fileSizeLimit), rlim_t(opts.fileSizeLimit)};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The bounding set limits what root gains at exec, so the dropped rights are gone once execv
    // has run.
    if (opts.dropRoot && geteuid() == 0) {
        // Root without the right to pass over file modes: its own build and
        // resources stay reachable wherever the clone is, a mode still holds.
        // Where the bounding set cannot be changed, the child runs as nobody.
        const bool dropped = prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) == 0 &&
                             prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) == 0;
        // The group must change first: after setuid the process may no longer change its group.
        if (!dropped && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
    }
    std::vector<char*> argv;
    // execv wants char* but does not write to the strings; args must stay alive until the call.
    for (const auto& s : args) argv.push_back(const_cast<char*>(s.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the atexit handlers inherited from the parent,
    // which would otherwise delete the test program's temporary directories.
    _exit(127);
}

// Returns the exit code, or -1 when the child was killed by a signal, ran past the timeout or
// could not be waited for. It polls every 5 ms because waitpid has no timeout of its own.
int waitFor(int pid, int timeoutSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int st = 0;
    for (;;) {
        int r = waitpid(pid, &st, WNOHANG);
        if (r == pid) break;
        if (r < 0) return -1;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Collects the killed child, so no zombie stays behind.
            waitpid(pid, &st, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Temporary directories go when the test program ends (LAOTIE_KEEP_TEMP=1 keeps them).
std::vector<std::string>& tempDirs() {
    static auto* dirs = new std::vector<std::string>();  // still there when atexit runs
    return *dirs;
}

void removeTempDirs() {
    const char* keep = getenv("LAOTIE_KEEP_TEMP");
    if (keep && *keep == '1') return;
    // FTW_DEPTH visits a directory after its contents, since remove needs it empty; FTW_PHYS keeps
    // the walk from following symbolic links out of the tree.
    for (const auto& d : tempDirs())
        nftw(d.c_str(), [](const char* path, const struct stat*, int, FTW*) { return remove(path); }, 16,
             FTW_DEPTH | FTW_PHYS);
}

// The space in each prefix makes it a whole first word: "scene 3" is an event, "scenery" is not.
bool isEvent(const std::string& l) {
    for (const char* p : {"scene ", "host ", "effect ", "music ", "debug "})
        if (l.rfind(p, 0) == 0) return true;
    return false;
}

}  // namespace

std::string laotieBinary() { return LAOTIE_BINARY; }

// Gives an empty string when the directory cannot be made. An empty TMPDIR counts as unset.
std::string makeTempDir(const std::string& prefix) {
    const char* tmp = getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable buffer with its own
    // terminator.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return "";
    // A static initialiser runs once, so the clean-up is registered once however many directories
    // are made.
    static bool registered = (atexit(removeTempDirs), true);
    (void)registered;
    tempDirs().push_back(buf.data());
    return buf.data();
}

// A file that cannot be opened reads as empty text.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<std::string> RunResult::lines() const {
    std::vector<std::string> v;
    std::istringstream in(out);
    std::string l;
    while (std::getline(in, l)) v.push_back(l);
    return v;
}

// A dump is taken to be one line that starts with a brace.
std::vector<std::string> RunResult::dumps() const {
    std::vector<std::string> v;
    for (auto& l : lines())
        if (!l.empty() && l[0] == '{') v.push_back(l);
    return v;
}

std::vector<std::string> RunResult::events() const {
    std::vector<std::string> v;
    for (auto& l : lines())
        if (isEvent(l)) v.push_back(l);
    return v;
}

// Output goes to files, not pipes, so the child cannot block on a full pipe while the parent only
// waits. The data directory is left in place, so a test can look into it or pass it to another
// run.
RunResult runLaotie(const std::string& script, const RunOptions& opts) {
    RunResult r;
    r.dataDir = opts.dataDir.empty() ? makeTempDir("laotie-data") : opts.dataDir;
    std::string work = makeTempDir("laotie-run");
    std::string scriptPath = work + "/script.txt";
    std::string outPath = work + "/stdout.txt";
    std::string errPath = work + "/stderr.txt";
    writeFile(scriptPath, script);
    // mkdtemp makes the directory with mode 0700, which another user could not enter.
    if (opts.dropRoot) chmod(work.c_str(), 0755);  // the script, for nobody where it comes to that
    auto args = commandLine(opts, r.dataDir, scriptPath);
    int pid = fork();
    if (pid == 0) {
        // Opened before execChild, while the child still has the rights of the test program.
        int o = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int n = open("/dev/null", O_RDONLY);
        dup2(o, 1);
        dup2(e, 2);
        dup2(n, 0);
        execChild(args, opts);
    }
    if (pid < 0) return r;
    r.status = waitFor(pid, opts.timeoutSeconds);
    // After a timeout this still reads what the child wrote before it was killed.
    r.out = readFile(outPath);
    r.err = readFile(errPath);
    unlink(scriptPath.c_str());
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    // rmdir takes only an empty directory, so the three files go first.
    rmdir(work.c_str());
    return r;
}

// --- session ----------------------------------------------------------------

LaotieSession::LaotieSession(const RunOptions& opts) {
    dataDir_ = opts.dataDir.empty() ? makeTempDir("laotie-data") : opts.dataDir;
    auto args = commandLine(opts, dataDir_, "-");
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0) return;
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    int pid = fork();
    if (pid == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        int n = open("/dev/null", O_WRONLY);
        dup2(n, 2);  // the engine log; events come through `log`
        // If the child kept this write end, it would never see the end of its own input after
        // finish() closes the parent's.
        close(toChild[1]);
        close(fromChild[0]);
        execChild(args, opts);
    }
    close(toChild[0]);
    // With the parent's copy closed, reading reports the end once the child is gone.
    close(fromChild[1]);
    if (pid < 0) {
        close(toChild[1]);
        close(fromChild[0]);
        return;
    }
    // A write to a child that has died then fails in send() instead of ending the test program.
    // The setting holds for the whole process.
    signal(SIGPIPE, SIG_IGN);
    // Set only once the pipes and the child exist; the other methods take a positive pid_ as the
    // sign of a running session.
    pid_ = pid;
    in_ = toChild[1];
    out_ = fromChild[0];
}

// Kills a child that finish() has not collected. After finish() pid_ is -1, so no signal goes to a
// process that may have taken over the number.
LaotieSession::~LaotieSession() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
}

// One read may bring several lines or part of one, so the rest waits in buffer_: from "a\nok\n"
// the first call returns "a" and the next takes "ok" without reading. False means timeout, end of
// output or an error.
bool LaotieSession::readLine(std::string& line, int timeoutSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    for (;;) {
        size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return true;
        }
        // Worked out anew each round, so output that trickles in cannot stretch the wait past the
        // deadline.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{out_, POLLIN, 0};
        int r = poll(&p, 1, static_cast<int>(left.count()));
        if (r <= 0) return false;
        char buf[4096];
        ssize_t n = read(out_, buf, sizeof buf);
        if (n <= 0) return false;
        buffer_.append(buf, static_cast<size_t>(n));
    }
}

// Returns the lines up to and including the answer, "ok" or one starting with "error:". The result
// is empty if the session is not running, the write fails or no answer comes. The timeout applies
// to each line, so a command that prints three lines may take up to three times as long.
std::vector<std::string> LaotieSession::send(const std::string& command, int timeoutSeconds) {
    std::vector<std::string> got;
    if (pid_ <= 0) return got;
    std::string l = command + "\n";
    if (write(in_, l.data(), l.size()) != static_cast<ssize_t>(l.size())) return got;
    std::string line;
    while (readLine(line, timeoutSeconds)) {
        got.push_back(line);
        if (line == "ok" || line.rfind("error:", 0) == 0) return got;
    }
    return {};
}

int LaotieSession::finish() {
    if (pid_ <= 0) return -1;
    // Closing the pipe ends the script for the child, which then has 60 seconds to exit.
    close(in_);
    // Keeps the destructor from closing the same descriptor again.
    in_ = -1;
    int status = waitFor(pid_, 60);
    pid_ = -1;
    return status;
}

// --- JSON ---------------------------------------------------------------------

Json::Json() = default;
Json::~Json() = default;
Json::Json(const Json&) = default;
Json::Json(Json&&) noexcept = default;
Json& Json::operator=(const Json&) = default;
Json& Json::operator=(Json&&) noexcept = default;

namespace {

// One shared null value lets operator[] return a reference even when nothing is there, so a chain
// of lookups through missing fields ends in null.
const Json& nullJson() {
    static const Json n;
    return n;
}

// The reading is nlohmann's; the tests keep their own small tree, which
// holds object fields in the order the dump wrote them.
Json fromLibrary(const nlohmann::ordered_json& in) {
    Json v;
    switch (in.type()) {
        case nlohmann::ordered_json::value_t::object:
            v.kind = Json::Kind::Object;
            for (const auto& [key, child] : in.items()) v.fields.emplace_back(key, fromLibrary(child));
            break;
        case nlohmann::ordered_json::value_t::array:
            v.kind = Json::Kind::Array;
            for (const auto& child : in) v.items.push_back(fromLibrary(child));
            break;
        case nlohmann::ordered_json::value_t::string:
            v.kind = Json::Kind::String;
            v.str = in.get<std::string>();
            break;
        case nlohmann::ordered_json::value_t::boolean:
            v.kind = Json::Kind::Bool;
            v.b = in.get<bool>();
            break;
        // All numbers become double, which holds whole numbers exactly up to 2^53.
        case nlohmann::ordered_json::value_t::number_integer:
        case nlohmann::ordered_json::value_t::number_unsigned:
        case nlohmann::ordered_json::value_t::number_float:
            v.kind = Json::Kind::Number;
            v.num = in.get<double>();
            break;
        default:
            break;  // null
    }
    return v;
}

// k counts the matches still to be skipped and is shared by the whole recursion. With k = 1 the
// first match lowers it to 0 and the second is returned.
template <class Pred>
const Json* findNode(const Json& node, Pred pred, int& k) {
    if (node.kind != Json::Kind::Object) return nullptr;
    // The order matters: k goes down only on a match, and a skipped match still has its children
    // searched.
    if (pred(node) && k-- == 0) return &node;
    if (const Json* kids = node.get("children"))
        for (const Json& c : kids->items)
            if (const Json* f = findNode(c, pred, k)) return f;
    return nullptr;
}

}  // namespace

// A field that holds null gives a pointer and an absent one nullptr; operator[] does not tell the
// two apart.
const Json* Json::get(const std::string& key) const {
    if (kind != Kind::Object) return nullptr;
    for (const auto& [k, v] : fields)
        if (k == key) return &v;
    return nullptr;
}

const Json& Json::operator[](const std::string& key) const {
    const Json* v = get(key);
    return v ? *v : nullJson();
}

const Json& Json::operator[](size_t i) const { return kind == Kind::Array && i < items.size() ? items[i] : nullJson(); }

// The fallback also stands in for a field of another kind, such as the string "3".
double Json::number(const std::string& key, double fallback) const {
    const Json* v = get(key);
    return v && v->kind == Kind::Number ? v->num : fallback;
}

std::string Json::text(const std::string& key) const {
    const Json* v = get(key);
    return v && v->kind == Kind::String ? v->str : std::string();
}

bool parseJson(const std::string& text, Json& out, std::string* error) {
    // Cleared first, so a failed parse leaves null rather than the caller's old tree.
    out = Json();
    try {
        out = fromLibrary(nlohmann::ordered_json::parse(text));
        return true;
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

// Malformed text and a literal null give the same result; parseJson tells them apart.
Json parseJsonOrNull(const std::string& text) {
    Json j;
    if (!parseJson(text, j)) return Json();
    return j;
}

// A pre-order walk over the dump: a node comes before its children.
const Json* findNodeByPicture(const Json& node, const std::string& name, int k) {
    // A missing field reads as empty text, so the name must not be empty. k = 0 asks for the first
    // match.
    return findNode(node, [&](const Json& n) { return n.text("frame") == name || n.text("file") == name; }, k);
}

// Matches any part of the text, and the first node in the walk wins. The pointer leads into the
// given tree and is valid only as long as that is.
const Json* findNodeByText(const Json& node, const std::string& text) {
    int k = 0;
    return findNode(node, [&](const Json& n) {
        const Json* t = n.get("text");
        return t && t->kind == Json::Kind::String && t->str.find(text) != std::string::npos;
    }, k);
}

const Json* findNodeByTag(const Json& node, int tag) {
    int k = 0;
    // A node without a tag counts as -1, so searching for -1 finds those too.
    return findNode(node, [&](const Json& n) { return n.number("tag", -1) == tag; }, k);
}

}  // namespace laotie_test
