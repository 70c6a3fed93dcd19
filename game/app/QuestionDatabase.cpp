/*
 * Decides whether a question database is usable and puts the bundled one in place when the
 * player's is missing or damaged. The check collects a reason string, and an empty reason means
 * sound. Installation runs the same check on the target and then on the bundle, and writes only
 * after the target failed and the bundle passed.
 */
#include "app/QuestionDatabase.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "questions/DataBaseRead.h"
#include "state/SafeFile.h"

namespace {

bool IsRegularFile(const std::string& path, bool* exists = nullptr) {
    struct stat st;
    // stat follows links, so a link to a regular file passes. A path that cannot be examined
    // counts as not there.
    const bool there = stat(path.c_str(), &st) == 0;
    if (exists) *exists = there;
    return there && S_ISREG(st.st_mode);
}

}  // namespace

bool IsQuestionDatabaseSound(const std::string& path, std::string* why) {
    std::string reason;
    bool exists = false;
    // SQLite would block on a pipe; only a regular file is opened.
    if (!IsRegularFile(path, &exists)) {
        reason = exists ? "not a regular file" : "missing";
    } else {
        // SQLite usually sets the handle even when opening fails, so the close below is reached on
        // both paths; closing null does nothing.
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            reason = db ? sqlite3_errmsg(db) : "cannot be opened";
        } else {
            // Reads every page: a cut file fails here even when its first
            // pages, and so its list of tables, are whole.
            char** table = nullptr;
            int rows = 0, columns = 0;
            char* error = nullptr;
            if (sqlite3_get_table(db, "PRAGMA quick_check", &table, &rows, &columns, &error) != SQLITE_OK) {
                // sqlite3_get_table puts the column names first, so table[columns] is the first
                // cell of the first row. With one column that is table[1], which reads "ok" for a
                // whole file. The text is copied into reason before the table is freed.
                reason = error ? error : "unreadable";
            } else if (rows < 1 || !table[columns] || strcmp(table[columns], "ok") != 0) {
                reason = rows >= 1 && table[columns] ? table[columns] : "damaged";
            }
            sqlite3_free_table(table);
            sqlite3_free(error);
            // Three provinces with a normal and a special table each make the six; the first one
            // missing ends the search.
            for (int p = 1; p <= 3 && reason.empty(); ++p) {
                for (bool special : {false, true}) {
                    const char* name = QuesTionTableName(p, special);
                    sqlite3_stmt* st = nullptr;
                    bool found = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?",
                                                    -1, &st, nullptr) == SQLITE_OK &&
                                 sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC) == SQLITE_OK &&
                                 sqlite3_step(st) == SQLITE_ROW;
                    // Needed on failure too: sqlite3_close refuses to close while a statement is
                    // open.
                    sqlite3_finalize(st);
                    if (!found) {
                        reason = std::string("no table ") + name;
                        break;
                    }
                }
            }
        }
        sqlite3_close(db);
    }
    if (why) *why = reason;
    return reason.empty();
}

bool InstallQuestionDatabase(const std::string& bundled, const std::string& target, std::string& said) {
    said.clear();
    bool exists = false;
    const bool regular = IsRegularFile(target, &exists);
    // A directory or pipe under the target's name is reported, not replaced.
    if (exists && !regular) {
        said = target + " is not a regular file; it is left as it is";
        return false;
    }
    std::string damage;
    // A sound target ends the work before the bundle is looked at, so a missing bundle does no
    // harm then.
    if (exists && IsQuestionDatabaseSound(target, &damage)) return true;

    std::string bundleDamage;
    if (!IsQuestionDatabaseSound(bundled, &bundleDamage)) {
        said = "the bundled question database " + bundled + " is " +
               (bundleDamage == "missing" ? "missing" : "damaged (" + bundleDamage + ")");
        if (exists) said += ", so the damaged " + target + " stays";
        return false;
    }
    std::ifstream in(bundled, std::ios::binary);
    // The bundle is read whole into memory before the target is touched.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    if (!in.is_open() || in.bad()) {
        why = "cannot read " + bundled;
    } else if (WriteFileAtomic(target, bytes.data(), bytes.size(), &why)) {
        if (exists) said = target + " was damaged (" + damage + "); the bundled question database replaces it";
        return true;
    }
    said = "cannot install the question database: " + why;
    return false;
}
