/*
 * Runs whole queries on one read-only SQLite connection held in a file-level handle. The order is
 * open, query, close; a null handle tells the query functions that no open succeeded. Results come
 * either as one copied table or row by row through a callback, and error texts come from SQLite's
 * allocator in both cases, so callers release them the same way.
 */
#include "questions/SqliteHelper.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "base/HostEnv.h"
#include "engine/base/Log.h"

namespace {
sqlite3* db = nullptr;
}  // namespace

bool SqliteOpen(const char* package) {
    (void)package;
    // Opening twice must not leak the earlier connection.
    SqliteClose();
    std::string path = GetPrivateFilePath("database.db");
    // SQLite would block reading a named pipe; anything but a regular file
    // (or nothing, which the open reports) is refused.
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        eng::log("Cannot open db: %s is not a regular file\n", path.c_str());
        return false;
    }
    // Read-only and never created: a missing database must show up as missing,
    // not as an empty file that hides it from the host.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        eng::log("Cannot open db: %s\n", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        // SQLite usually hands out a handle even when the open fails, and it must be closed. The
        // message above is read first because it belongs to that handle.
        sqlite3_close(db);
        db = nullptr;
        return false;
    }
    eng::log("Open database\n");
    return true;
}

bool SqliteGetTable(const char* sql, char*** table, int* rows, int* columns, char** error) {
    *table = nullptr;
    if (!db) {
        if (error) *error = sqlite3_mprintf("%s", "unable to open database file");
        return false;
    }
    return sqlite3_get_table(db, sql, table, rows, columns, error) == SQLITE_OK;
}

bool SqliteStepTable(const char* sql, SqliteRowFn onRow, void* context, int* rows, int* columns, char** error) {
    *rows = 0;
    *columns = 0;
    auto fail = [&](const char* why) {
        if (error) *error = sqlite3_mprintf("%s", why);
        *rows = 0;
        *columns = 0;
        return false;
    };
    if (!db) return fail("unable to open database file");
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        // The message is copied before the finalize, since later calls on the connection may
        // replace it.
        bool ok = fail(sqlite3_errmsg(db));
        sqlite3_finalize(st);
        return ok;
    }
    // SQL with nothing but blanks or comments prepares to a null statement; it counts as a success
    // with no rows.
    const int n = st ? sqlite3_column_count(st) : 0;
    // The extra element keeps both arrays non-empty even for zero columns.
    std::vector<const char*> names(size_t(n) + 1, nullptr), texts(size_t(n) + 1, nullptr);
    for (int i = 0; i < n; ++i) names[size_t(i)] = sqlite3_column_name(st, i);
    int count = 0;
    int rc = st ? sqlite3_step(st) : SQLITE_DONE;
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
        for (int i = 0; i < n; ++i) {
            texts[size_t(i)] = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            // NULL text from a value that is not NULL: out of memory
            if (!texts[size_t(i)] && sqlite3_column_type(st, i) != SQLITE_NULL) {
                // The break leaves only the column loop; the changed rc then stops the row loop
                // before a damaged row reaches onRow.
                rc = SQLITE_NOMEM;
                break;
            }
        }
        if (rc != SQLITE_ROW) break;
        onRow(context, n, names.data(), texts.data());
        ++count;
    }
    if (rc != SQLITE_DONE) {
        // The out-of-memory code may have been set by hand above, so its text is taken from the
        // code and not from the connection.
        bool ok = fail(rc == SQLITE_NOMEM ? sqlite3_errstr(rc) : sqlite3_errmsg(db));
        sqlite3_finalize(st);
        return ok;
    }
    sqlite3_finalize(st);
    *rows = count;
    *columns = count > 0 ? n : 0;
    return true;
}

void SqliteFreeTable(char** table) {
    if (table) sqlite3_free_table(table);
}

void SqliteClose() {
    if (db) sqlite3_close(db);
    db = nullptr;
}
