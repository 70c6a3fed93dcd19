#include "questions/SqliteHelper.h"

#include <sqlite3.h>

#include <string>

#include "base/HostEnv.h"
#include "engine/base/Log.h"

namespace {
sqlite3* db = nullptr;
}  // namespace

bool SqliteOpen(const char* package) {
    (void)package;
    SqliteClose();
    std::string path = GetPrivateFilePath("database.db");
    // Read-only and never created: a missing database must show up as missing,
    // not as an empty file that hides it from the host.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        eng::log("Cannot open db: %s\n", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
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

void SqliteFreeTable(char** table) {
    if (table) sqlite3_free_table(table);
}

void SqliteClose() {
    if (db) sqlite3_close(db);
    db = nullptr;
}
