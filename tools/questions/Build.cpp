// laotie-questions build: the bundled question database from the UTF-8
// sources in content/questions/, texts stored as GBK bytes.
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Gbk.h"
#include "Tool.h"

namespace fs = std::filesystem;

namespace qbank {
namespace {

// The order here is the order a source block must follow. parseFile walks it with one index, so
// key number i (from 1) lands in Row::text[i - 1]. The table's answerRight and answerRightIndex
// have no key, because writeTable derives both.
const char* const kKeys[9] = {"id",      "qkey",    "question",   "answerA", "answerB",
                              "answerC", "answerD", "answerRead", "note"};

// One parsed block. text[k] belongs to kKeys[k + 1], since the id is held apart as a number.
struct Row {
    int id = 0;
    std::string text[8];  // qkey … note, GBK
};

// Sources are opened in binary mode, so a CRLF file leaves a '\r' at the end of each line and it
// has to go here. Leading blanks are kept.
std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
    return s;
}

bool blank(const std::string& s) { return s.find_first_not_of(" \t\r") == std::string::npos; }

// Parses one source file; every error goes to stderr as file:line. Returns
// false when there was any.
bool parseFile(const fs::path& path, std::vector<Row>& rows) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fprintf(stderr, "%s: cannot read\n", path.c_str());
        return false;
    }
    bool ok = true;
    auto error = [&](int line, const std::string& msg) {
        fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, msg.c_str());
        ok = false;
    };
    // First line of each id, for this file only. Each file becomes its own table, so two files may
    // use the same id.
    std::map<int, int> idLines;
    Row row;
    int next = 0;        // index of the key expected next; 0 = between blocks
    int blockLine = 0;   // where the current block began
    bool skipping = false;  // the block had an error: ignore it up to its end
    // Called at each blank line and once after the last line. With next at 0 no block is open, so
    // a run of blank lines does nothing. A block that already had an error is dropped without a
    // second message.
    auto endBlock = [&](int line) {
        if (next > 0 && !skipping) {
            if (next < 9) {
                error(line, std::string("block from line ") + std::to_string(blockLine) +
                                " lacks key '" + kKeys[next] + "'");
            } else {
                rows.push_back(row);
            }
        }
        next = 0;
        skipping = false;
        row = Row();
    };

    std::string line;
    int ln = 0;
    while (std::getline(in, line)) {
        ++ln;
        // A UTF-8 byte order mark would otherwise become part of the first key and make it
        // unknown.
        if (ln == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        line = trimRight(line);
        // Tested before the blank line, so a comment line inside a block neither ends it nor
        // counts as a key.
        if (!line.empty() && line[0] == '#') continue;
        if (blank(line)) {
            endBlock(ln);
            continue;
        }
        if (next == 0) blockLine = ln;
        if (skipping) continue;
        size_t colon = line.find(':');
        if (colon == std::string::npos) {
            error(ln, "expected 'key: value'");
            skipping = true;
            // Leaves 0, which means between blocks, so the rest of the bad block is not taken for
            // the start of a new one.
            if (next == 0) next = 1;
            continue;
        }
        std::string key = line.substr(0, colon);
        std::string value = line.substr(colon + 1);
        // Just one space after the colon belongs to the syntax; further ones are part of the text.
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
        const char* const* known = std::find_if(std::begin(kKeys), std::end(kKeys),
                                                [&](const char* k) { return key == k; });
        if (known == std::end(kKeys)) {
            error(ln, "unknown key '" + key + "'");
            skipping = true;
            if (next == 0) next = 1;
            continue;
        }
        // All nine keys are in and no blank line came. This has to stand before the next test,
        // where kKeys[next] would read past the end of the array.
        if (next >= 9) {
            error(ln, "key '" + key + "' after 'note': blocks are separated by a blank line");
            skipping = true;
            continue;
        }
        if (key != kKeys[next]) {
            int at = static_cast<int>(known - std::begin(kKeys));
            // With next at 3 (answerA), a second 'question' has index 2 and is a duplicate, while
            // 'answerB' has index 4 and means that answerA is missing.
            error(ln, at < next ? "duplicate key '" + key + "'"
                                : std::string("missing key '") + kKeys[next] + "' before '" + key + "'");
            skipping = true;
            if (next == 0) next = 1;
            continue;
        }
        if (next == 0) {
            int id = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), id);
            // The whole value must be consumed: "12a" stops at the 'a' and is refused, as are "+5"
            // and a number too large for int. A negative id passes.
            if (value.empty() || ec != std::errc() || end != value.data() + value.size()) {
                error(ln, "id '" + value + "' is not a number");
                skipping = true;
                next = 1;
                continue;
            }
            // emplace keeps the entry already there, so a third use of an id still points at the
            // first line.
            auto [it, fresh] = idLines.emplace(id, ln);
            if (!fresh) {
                error(ln, "duplicate id " + value + " (first at line " + std::to_string(it->second) + ")");
                skipping = true;
                next = 1;
                continue;
            }
            row.id = id;
        } else {
            std::string gbk;
            if (!utf8ToGbk(value, gbk)) {
                error(ln, std::string("'") + kKeys[next] + "' is not UTF-8 text that GBK can hold");
                skipping = true;
                continue;
            }
            row.text[next - 1] = gbk;
        }
        ++next;
    }
    // Closes the last block when the file does not end in a blank line.
    endBlock(ln + 1);
    return ok;
}

bool exec(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK) return true;
    fprintf(stderr, "sqlite: %s\n", err ? err : "error");
    // SQLite allocated the message, so it must be given back through sqlite3_free, which accepts
    // null.
    sqlite3_free(err);
    return false;
}

// Creates one table and inserts its rows inside the caller's transaction. answerRight is written
// as a copy of answerA and the right index as 1, so a source lists the right answer first.
bool writeTable(sqlite3* db, const std::string& table, const std::vector<Row>& rows) {
    std::string create = "CREATE TABLE \"" + table + "\" (id INTEGER";
    for (int c = 1; c < 10; ++c) create += std::string(", ") + kColumns[c] + " TEXT";
    create += ", answerRightIndex INTEGER)";
    if (!exec(db, create)) return false;
    sqlite3_stmt* st = nullptr;
    std::string insert = "INSERT INTO \"" + table + "\" VALUES (?,?,?,?,?,?,?,?,?,?,?)";
    if (sqlite3_prepare_v2(db, insert.c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
    bool ok = true;
    for (const Row& r : rows) {
        // Column order: id, qkey, question, answerRight (= answerA), answerA … note, index 1.
        const std::string* texts[9] = {&r.text[0], &r.text[1], &r.text[2], &r.text[2], &r.text[3],
                                       &r.text[4], &r.text[5], &r.text[6], &r.text[7]};
        // Parameters count from 1: the id is 1, the nine texts are 2 to 10 and the right index is
        // 11.
        sqlite3_bind_int(st, 1, r.id);
        for (int i = 0; i < 9; ++i)
            sqlite3_bind_text(st, 2 + i, texts[i]->data(), static_cast<int>(texts[i]->size()),
                              SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 11, 1);
        if (sqlite3_step(st) != SQLITE_DONE) {
            fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
            ok = false;
            break;
        }
        // A stepped statement must be reset before it can be bound again; all eleven values are
        // then bound anew for the next row.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return ok;
}

}  // namespace

// Parses every source before touching the output, so one run reports the errors of all files. A
// missing source only leaves its table out and does not fail the build.
int runBuild(const std::string& contentDir, const std::string& outPath) {
    std::vector<std::pair<std::string, std::vector<Row>>> tables;
    bool ok = true;
    for (int t = 0; t < 6; ++t) {
        const char* table = kTables[t];
        fs::path src = fs::path(contentDir) / (std::string(kSourceFiles[t]) + ".txt");
        if (!fs::exists(src)) {
            fprintf(stderr, "%s: missing, table %s left out\n", src.c_str(), table);
            continue;
        }
        std::vector<Row> rows;
        if (!parseFile(src, rows)) ok = false;
        tables.emplace_back(table, std::move(rows));
    }
    if (!ok) return 1;

    // Written beside the target and moved over it, so a failed build never
    // leaves half a database behind.
    std::string tmp = outPath + ".part";
    std::error_code ec;
    // A leftover from an interrupted run would be opened as it is, and CREATE TABLE would then
    // fail on the tables already in it.
    fs::remove(tmp, ec);
    if (fs::path(outPath).has_parent_path()) fs::create_directories(fs::path(outPath).parent_path(), ec);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        fprintf(stderr, "%s: cannot create: %s\n", tmp.c_str(), sqlite3_errmsg(db));
        // SQLite normally hands out a handle even when opening fails, for the error text above,
        // and it still has to be closed.
        sqlite3_close(db);
        return 1;
    }
    // One transaction for all tables spares a disk sync for each row.
    ok = exec(db, "BEGIN");
    for (auto& [name, rows] : tables)
        if (ok) ok = writeTable(db, name, rows);
    if (ok) ok = exec(db, "COMMIT");
    // Closed before the move, so the file is complete and no longer held. After a failure, closing
    // also rolls back the open transaction.
    sqlite3_close(db);
    // rename sets ec afresh, so an error that remove or create_directories left there earlier no
    // longer counts once the move succeeds.
    if (ok) fs::rename(tmp, outPath, ec);
    if (!ok || ec) {
        if (ec) fprintf(stderr, "%s: %s\n", outPath.c_str(), ec.message().c_str());
        fs::remove(tmp, ec);
        return 1;
    }
    size_t count = 0;
    for (auto& t : tables) count += t.second.size();
    fprintf(stderr, "%s: %zu questions in %zu tables\n", outPath.c_str(), count, tables.size());
    return 0;
}

}  // namespace qbank
