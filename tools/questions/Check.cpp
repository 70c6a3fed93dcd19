// laotie-questions check: every breach of what the game and its screens
// need of the question database, each named by table, id and field.
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Gbk.h"
#include "base/TextLines.h"
#include "Tool.h"

namespace qbank {
namespace {

// Prints each breach as it is found and counts it for the exit code. One object has to serve all
// six tables, because qkeys_ gathers the keys of the whole bank to catch one used in two tables.
class Checker {
public:
    explicit Checker(sqlite3* db) : db_(db) {}

    // Findings go to standard output, while runCheck writes its summary to standard error, so the
    // list can be piped by itself.
    void finding(const std::string& where, const std::string& msg) {
        printf("%s: %s\n", where.c_str(), msg.c_str());
        ++count_;
    }
    int count() const { return count_; }

    // Gives up on a table at the first structural breach, since checkRow reads columns by position
    // and would report nonsense on any other layout.
    void checkTable(int index) {
        const std::string table = kTables[index];
        if (!hasTable(table)) {
            finding(table, "table missing");
            return;
        }
        std::vector<std::string> cols = columnsOf(table);
        std::string want, got;
        for (const char* c : kColumns) want += std::string(want.empty() ? "" : ",") + c;
        for (const std::string& c : cols) got += (got.empty() ? "" : ",") + c;
        // Names and order must both match, as both lists are joined with commas before they are
        // compared.
        if (got != want) {
            finding(table, "columns are (" + got + "), expected (" + want + ")");
            return;
        }
        sqlite3_stmt* st = nullptr;
        std::string sql = "SELECT * FROM \"" + table + "\"";
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            finding(table, std::string("cannot be read: ") + sqlite3_errmsg(db_));
            return;
        }
        int rows = 0, inRange = 0;
        std::map<long long, int> ids;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            ++rows;
            checkRow(index, st, rows, ids, inRange);
        }
        // The loop ends on any code but SQLITE_ROW, so this tells the regular end from a read
        // error midway.
        if (rc != SQLITE_DONE) finding(table, std::string("read failed: ") + sqlite3_errmsg(db_));
        sqlite3_finalize(st);
        // A special table needs 10 rows whatever their ids. An ordinary one needs 90 rows with ids
        // from 1 to 100: 89 is a finding, 90 is not.
        if (isSpecialTable(index)) {
            if (rows != 10) finding(table, std::to_string(rows) + " rows, exactly 10 needed");
        } else if (inRange < 90) {
            finding(table, std::to_string(inRange) + " rows with id 1 to 100, at least 90 needed");
        }
    }

private:
    bool hasTable(const std::string& name) {
        sqlite3_stmt* st = nullptr;
        bool found = false;
        if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?", -1, &st,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            found = sqlite3_step(st) == SQLITE_ROW;
        }
        sqlite3_finalize(st);
        return found;
    }

    std::vector<std::string> columnsOf(const std::string& table) {
        std::vector<std::string> cols;
        sqlite3_stmt* st = nullptr;
        std::string sql = "PRAGMA table_info(\"" + table + "\")";
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                cols.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        sqlite3_finalize(st);
        return cols;
    }

    // Reads the value as a blob so that the GBK bytes arrive unconverted. SQLite returns a null
    // pointer for a blob of length zero, which becomes an empty string here.
    static std::string bytesOf(sqlite3_stmt* st, int col) {
        const void* p = sqlite3_column_blob(st, col);
        int n = sqlite3_column_bytes(st, col);
        return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
    }

    void checkRow(int index, sqlite3_stmt* st, int rowNo, std::map<long long, int>& ids, int& inRange) {
        const std::string table = kTables[index];
        std::string where;
        // The type is asked for before any value is fetched, because SQLite leaves it undefined
        // once a fetch has converted the column.
        bool intId = sqlite3_column_type(st, 0) == SQLITE_INTEGER;
        long long id = sqlite3_column_int64(st, 0);
        if (intId) {
            where = table + " id " + std::to_string(id);
        } else {
            where = table + " row " + std::to_string(rowNo);
            finding(where + " id", sqlite3_column_type(st, 0) == SQLITE_NULL
                                       ? "NULL, an integer needed"
                                       : "'" + gbkForDisplay(bytesOf(st, 0)) + "' is not an integer");
        }
        if (intId) {
            auto [it, fresh] = ids.emplace(id, rowNo);
            if (!fresh) finding(where + " id", "used twice in the table");
            if (id >= 1 && id <= 100) {
                // Counts rows, not distinct ids. Special tables may use ids beyond 100 without a
                // finding.
                ++inRange;
            } else if (!isSpecialTable(index)) {
                finding(where + " id", "outside 1 to 100, never asked");
            }
        }

        std::string text[11];
        // Set for a text that is present, not empty and valid GBK. The later checks look at usable
        // texts only, so a broken field is not reported again by each of them. Too many bytes or a
        // control character leave it usable.
        bool usable[11] = {};
        for (int c = 1; c <= 9; ++c) {
            std::string at = where + " " + kColumns[c];
            if (sqlite3_column_type(st, c) == SQLITE_NULL) {
                finding(at, "NULL");
                continue;
            }
            text[c] = bytesOf(st, c);
            if (text[c].empty()) {
                finding(at, "empty");
                continue;
            }
            if (text[c].size() > static_cast<size_t>(kFieldBytes))
                finding(at, std::to_string(text[c].size()) + " bytes, at most 299");
            long bad = firstInvalidGbk(text[c]);
            if (bad >= 0) {
                finding(at, "not valid GBK at byte " + std::to_string(bad));
                continue;
            }
            bool control = false;
            // A trail byte in valid GBK is at least 0x40 and not 0x7F, so a match here is a real
            // control character and not half of a Chinese one.
            for (unsigned char ch : text[c]) control |= ch < 0x20 || ch == 0x7F;
            if (control) finding(at, "holds a control character");
            usable[c] = true;
        }
        if (usable[3] && usable[4] && text[3] != text[4])
            finding(where + " answerRight", "differs from answerA, which must hold the right answer");
        // Compares each pair of answers once and reports the later one: when A and C agree, the
        // finding names answerC.
        for (int a = 4; a <= 7; ++a)
            for (int b = a + 1; b <= 7; ++b)
                if (usable[a] && usable[b] && text[a] == text[b])
                    finding(where + " " + kColumns[b], std::string("same text as ") + kColumns[a]);
        if (usable[2]) checkQuestionLines(where + " question", text[2]);
        // At size 25 the limit is 250: ten Chinese characters fit and eleven need 275. ASCII
        // counts 13 each, so 19 fit at 247.
        for (int a = 4; a <= 7; ++a)
            if (usable[a] && textWidth(text[a], kFontSize) > kAnswerWidth)
                finding(where + " " + kColumns[a],
                        "too wide for its label (" + std::to_string(textWidth(text[a], kFontSize)) +
                            " > " + std::to_string(kAnswerWidth) + ", ten Chinese characters at most)");
        // The type is tested first, so a NULL or a text such as '1' is a finding and is not
        // converted to a number.
        if (sqlite3_column_type(st, 10) != SQLITE_INTEGER || sqlite3_column_int(st, 10) < 1 ||
            sqlite3_column_int(st, 10) > 4)
            finding(where + " answerRightIndex", "not 1 to 4");
        // Without a usable qkey the dash and erhua checks still run; only the pairing with
        // characters has nothing to go by.
        if (usable[8]) checkReading(where + " answerRead", text[8], usable[1] ? text[1] : std::string());
        if (usable[1]) {
            auto [it, fresh] = qkeys_.emplace(text[1], where);
            if (!fresh) finding(where + " qkey", "'" + gbkForDisplay(text[1]) + "' also used by " + it->second);
        }
    }

    // Broken exactly as the round breaks it: five lines at most, and none
    // beginning with a closing mark or ending with an opening one.
    void checkQuestionLines(const std::string& at, const std::string& question) {
        constexpr int kRoom = 64;  // enough lines to tell how many the text needs
        std::string lines[kRoom];
        const int n = BreakGBKLines(question.c_str(), lines, kRoom, kFontSize, kQuestionWidth);
        if (n > kQuestionLines)
            finding(at, "needs " + std::to_string(n) + " lines, at most " + std::to_string(kQuestionLines) + " fit");
        const int bad = FindBadGBKLine(lines, n);
        if (bad >= 0)
            finding(at, "line " + std::to_string(bad + 1) + " '" + gbkForDisplay(lines[bad]) +
                            "' begins with a closing mark or ends with an opening one");
    }

    // The bank's way of writing a reading: syllables apart by one space, the
    // erhua r joined to its syllable (gàir), no dash between a saying's two
    // halves, and 一 and 不 in their dictionary tones (yī, bù), sandhi unspelt.
    void checkReading(const std::string& at, const std::string& read, const std::string& key) {
        static const std::string dash = gbk("—");
        if (read.find(dash) != std::string::npos || read.find('-') != std::string::npos)
            finding(at, "holds a dash; a saying's two halves are parted by a space only");
        std::vector<std::string> syllables;
        size_t start = 0;
        // The <= lets the last syllable through, whose end is the end of the text. Two spaces in a
        // row give an empty piece, which is dropped.
        while (start <= read.size()) {
            size_t end = read.find(' ', start);
            if (end == std::string::npos) end = read.size();
            if (end > start) syllables.push_back(read.substr(start, end - start));
            start = end + 1;
        }
        for (const std::string& s : syllables)
            if (s == "r") {
                finding(at, "erhua 'r' written apart; join it to its syllable (gàir)");
                break;
            }
        // Pair syllables with the key's characters; only a reading that pairs
        // up exactly can be checked character by character.
        std::vector<std::string> chars = hanCharacters(key);
        static const std::string er = gbk("儿");
        std::vector<std::string> paired;
        size_t c = 0;
        for (const std::string& s : syllables) {
            // More syllables than characters means the pairing cannot be trusted, so the tone
            // check is given up without a finding.
            if (c >= chars.size()) return;
            paired.push_back(chars[c++]);
            // An erhua syllable uses up two characters. For 一块儿 read "yī kuàir", yī takes 一, kuàir
            // takes 块 and the 儿 is stepped over, so all three are used.
            if (s.size() > 1 && s.back() == 'r' && !isErSyllable(s) && c < chars.size() && chars[c] == er) ++c;
        }
        if (c != chars.size()) return;
        static const std::string yi = gbk("一"), bu = gbk("不");
        // The bare spellings without a tone mark are accepted too. A 不 read "bú" is a finding.
        static const std::set<std::string> yiReads = {gbk("yī"), "yi"}, buReads = {gbk("bù"), "bu"};
        for (size_t i = 0; i < syllables.size(); ++i) {
            const bool isYi = paired[i] == yi, isBu = paired[i] == bu;
            if ((isYi && !yiReads.count(syllables[i])) || (isBu && !buReads.count(syllables[i])))
                finding(at, "'" + gbkForDisplay(syllables[i]) + "' for " + gbkForDisplay(paired[i]) +
                                ": write the dictionary tone " + (isYi ? "yī" : "bù") + ", not the sandhi");
        }
    }

    static std::string gbk(const char* utf8) {
        std::string out;
        utf8ToGbk(utf8, out);
        return out;
    }
    // Tells a syllable that is er by itself from one with the r joined on, so the reading of 儿
    // does not swallow the character after it.
    static bool isErSyllable(const std::string& s) {
        static const std::set<std::string> ers = {gbk("ér"), gbk("èr"), gbk("ěr"), gbk("ēr"), "er"};
        return ers.count(s) > 0;
    }
    // The two-byte characters of a GBK text outside the symbol rows A1-A9.
    static std::vector<std::string> hanCharacters(const std::string& text) {
        std::vector<std::string> out;
        for (size_t i = 0; i < text.size(); ++i) {
            const unsigned char lead = static_cast<unsigned char>(text[i]);
            if (lead < 0x80 || i + 1 >= text.size()) continue;
            // Rows A1 to A9 hold marks such as the full-width comma (A3 AC), which have no
            // syllable in the reading. Their second byte is stepped over all the same.
            if (lead < 0xA1 || lead > 0xA9) out.push_back(text.substr(i, 2));
            ++i;
        }
        return out;
    }

    // Borrowed: runCheck opens and closes the connection.
    sqlite3* db_;
    int count_ = 0;
    std::map<std::string, std::string> qkeys_;  // across the whole bank
};

}  // namespace

// Opens read-only, so a wrong path is an error and does not create an empty database. Returns 1
// for a failed open or any finding.
int runCheck(const std::string& dbPath) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        printf("%s: cannot open: %s\n", dbPath.c_str(), db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return 1;
    }
    Checker checker(db);
    // A file that is not a database opens lazily and fails here.
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        checker.finding(dbPath, std::string("not a readable database: ") + sqlite3_errmsg(db));
    } else {
        for (int i = 0; i < 6; ++i) checker.checkTable(i);
    }
    sqlite3_close(db);
    fprintf(stderr, "%s: %d finding%s\n", dbPath.c_str(), checker.count(), checker.count() == 1 ? "" : "s");
    return checker.count() ? 1 : 0;
}

}  // namespace qbank
