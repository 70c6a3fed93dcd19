/*
 * Makes test banks by composing one SQL script and piping it through the sqlite3 shell. Texts are
 * written as UTF-8, turned into GBK by iconv and carried in the script as hex, so neither the
 * shell nor SQL quoting can alter their bytes. RunCommand is the common way to start a child
 * process, and TempDir removes whatever the runs leave in it.
 */
#include "QuestionFixtures.h"

#include <iconv.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qtest {
namespace fs = std::filesystem;

namespace {
// Gives an empty string for an unknown encoding pair. At a character that cannot be converted
// iconv stops, and the result is the part before it.
std::string Convert(const std::string& in, const char* from, const char* to) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::string buf(in.size() * 4 + 4, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = buf.data();
    size_t dstLeft = buf.size();
    iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    // dstLeft counts the unused bytes at the end, which are cut off here.
    buf.resize(buf.size() - dstLeft);
    return buf;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

std::string Gbk(const std::string& utf8) { return Convert(utf8, "UTF-8", "GBK"); }
std::string Utf8(const std::string& gbk) { return Convert(gbk, "GB18030", "UTF-8"); }

// The letter a becomes CAST(X'61' AS TEXT). Without the cast SQLite would store a blob.
std::string SqlText(const std::string& bytes) {
    static const char* hex = "0123456789ABCDEF";
    std::string s = "CAST(X'";
    // Unsigned, because GBK bytes above 127 could otherwise be negative and index before the hex
    // table.
    for (unsigned char c : bytes) {
        s += hex[c >> 4];
        s += hex[c & 15];
    }
    return s + "' AS TEXT)";
}

std::string GoodBankSql() {
    static const char* tables[6] = {"shenyang", "jilin", "heilongjiang", "GetSpecialQuesTion_sy",
                                    "GetSpecialQuesTion_jl", "GetSpecialQuesTion_hlj"};
    std::string sql = "BEGIN;\n";
    for (int t = 0; t < 6; ++t) {
        bool special = t >= 3;
        sql += std::string("CREATE TABLE ") + tables[t] +
               " (id INTEGER, qkey TEXT, question TEXT, answerRight TEXT, answerA TEXT, answerB TEXT,"
               " answerC TEXT, answerD TEXT, answerRead TEXT, note TEXT, answerRightIndex INTEGER);\n";
        for (int n = 1; n <= (special ? 10 : 100); ++n) {
            std::string num = std::to_string(n);
            std::string right = Gbk((special ? "特对" : "对") + num);
            // The nine texts follow the column order from qkey to note. The right answer stands
            // twice, as answerRight and as answerA, which is why the index written after them is
            // 1.
            std::string row[9] = {Gbk((special ? "特" : "词") + std::to_string(t) + "-" + num),
                                  Gbk("东北话第" + num + "题是什么意思？"),
                                  right,
                                  right,
                                  Gbk("错甲" + num),
                                  Gbk("错乙" + num),
                                  Gbk("错丙" + num),
                                  "ci " + num,
                                  Gbk("解释" + num)};
            sql += std::string("INSERT INTO ") + tables[t] + " VALUES (" + num;
            for (const std::string& f : row) sql += ", " + SqlText(f);
            sql += ", 1);\n";
        }
    }
    return sql + "COMMIT;\n";
}

bool RunSqliteShell(const fs::path& db, const std::string& sql) {
    fs::path script = db.string() + ".sql";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the shell reads it.
    std::ofstream(script, std::ios::binary) << sql;
    RunResult r = RunCommand(std::string(SQLITE3_SHELL) + " -bail '" + db.string() + "' < '" + script.string() + "'");
    if (r.code != 0) fprintf(stderr, "sqlite3 shell: %s\n", r.err.c_str());
    return r.code == 0;
}

RunResult RunCommand(const std::string& command) {
    // Process id and serial number keep the output files of parallel and successive runs apart.
    static int serial = 0;
    fs::path base = fs::temp_directory_path() / ("qtest-run-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    std::string line = command + " >'" + base.string() + ".out' 2>'" + base.string() + ".err'";
    RunResult r;
    int status = system(line.c_str());
    // A command that could not be started or was ended by a signal gives -1, which no normal exit
    // code can equal.
    r.code = (status != -1 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(base.string() + ".out");
    r.err = ReadFile(base.string() + ".err");
    std::error_code ec;
    fs::remove(base.string() + ".out", ec);
    fs::remove(base.string() + ".err", ec);
    return r;
}

TempDir::TempDir() {
    // mkdtemp writes the chosen name over the X letters in place, so it needs this writable copy.
    std::string templ = (fs::temp_directory_path() / "laotie-q-XXXXXX").string();
    path_ = mkdtemp(templ.data());
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace qtest
