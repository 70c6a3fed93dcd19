#pragma once
// Question databases for the tests, written with Debian's sqlite3 shell (not
// with our own builder), texts stored as GBK bytes.
#include <filesystem>
#include <string>
#include <vector>

namespace qtest {

std::string Gbk(const std::string& utf8);
std::string Utf8(const std::string& gbk);
// An SQL literal holding the bytes as TEXT.
std::string SqlText(const std::string& bytes);

// A bank that meets every content requirement: ids 1 to 100 in each ordinary
// table, ids 1 to 10 in each special table. Row n of table t has the qkey
// "词<t>-<n>" (GBK); ordinary answerA is "对<n>", special qkeys start "特".
std::string GoodBankSql();

// Runs the sqlite3 shell on `sql` to make `db`; true when the shell succeeded.
bool RunSqliteShell(const std::filesystem::path& db, const std::string& sql);

struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
};
// Runs a shell command line, capturing stdout and stderr.
RunResult RunCommand(const std::string& command);

// A fresh directory, removed again when the value goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace qtest
