#pragma once
// The four helpers every question query goes through. One connection, opened
// for each query and closed right after it; main thread only.

// Opens "database.db" in the host's private data directory, read-only: the
// host puts the file in place, the game never creates or writes it. The
// package name is kept for the callers' sake; the directory comes from the host.
bool SqliteOpen(const char* package);
// Runs the whole query on the open connection. On success `table` holds
// (rows + 1) x columns texts, the first row being the column names. On failure
// `*error` (when given) receives a text to release with sqlite3_free.
bool SqliteGetTable(const char* sql, char*** table, int* rows, int* columns, char** error);
void SqliteFreeTable(char** table);
// Runs the whole query on the open connection like SqliteGetTable, but hands
// each row to `onRow` straight from sqlite (texts NULL for NULL, valid only
// during the call) instead of copying every cell. `names` holds the column
// names. As with SqliteGetTable, *columns stays 0 when there are no rows, and
// on failure *rows and *columns are 0 and `*error` is set; rows handed over
// before a failure must then be ignored.
using SqliteRowFn = void (*)(void* context, int columns, const char* const* names, const char* const* texts);
bool SqliteStepTable(const char* sql, SqliteRowFn onRow, void* context, int* rows, int* columns, char** error);
void SqliteClose();
