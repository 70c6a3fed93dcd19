#pragma once
// Every row of the question database the build bundles, read straight from
// its six tables (GBK, as the game gets them), for tests that must hold for
// the whole bank rather than a sample.
#include <sqlite3.h>

#include <cstring>
#include <string>
#include <vector>

#include "questions/ReadBase.h"

struct tagBankRow {
    std::string where;  // "table id N", for messages
    tagReadBase record;
};

inline std::vector<tagBankRow> ReadBundledBank(const std::string& dbPath) {
    std::vector<tagBankRow> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return out;
    }
    auto copy = [](sqlite3_stmt* st, int col, char (&field)[300]) {
        const void* p = sqlite3_column_blob(st, col);
        const size_t n = std::min<size_t>(static_cast<size_t>(sqlite3_column_bytes(st, col)), sizeof field - 1);
        if (p) std::memcpy(field, p, n);
        field[n] = '\0';
    };
    for (const char* table : {"shenyang", "jilin", "heilongjiang", "GetSpecialQuesTion_sy", "GetSpecialQuesTion_jl",
                              "GetSpecialQuesTion_hlj"}) {
        sqlite3_stmt* st = nullptr;
        const std::string sql = std::string("SELECT id, qkey, question, answerRead, note FROM ") + table;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) continue;
        while (sqlite3_step(st) == SQLITE_ROW) {
            tagBankRow row{};
            row.record.id = sqlite3_column_int(st, 0);
            row.where = std::string(table) + " id " + std::to_string(row.record.id);
            copy(st, 1, row.record.qkey);
            copy(st, 2, row.record.question);
            copy(st, 3, row.record.answerRead);
            copy(st, 4, row.record.note);
            out.push_back(row);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}
