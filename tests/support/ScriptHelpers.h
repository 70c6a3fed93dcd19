#pragma once
// For tests that drive the real program: the record file it starts from and
// leaves behind, written and read by the game's own code, and the node of a
// class in its dumps.
#include <string>

#include "LaotieRun.h"
#include "base/HostEnv.h"
#include "state/GameRecord.h"

namespace laotie_test {

// A new player's record in dir, with one change; dir again.
template <class F>
std::string WriteRecord(const std::string& dir, F change) {
    SetPrivateDataDir(dir);
    CGameRecord rec;
    rec.LoadRecord();  // writes the defaults
    change(rec.m_GameRecord);
    rec.SaveRecord();
    return dir;
}

inline tagGameRecordData ReadRecord(const std::string& dir) {
    SetPrivateDataDir(dir);
    CGameRecord rec;
    rec.LoadRecord();
    return rec.m_GameRecord;
}

// The first node (drawing order) of a dump whose class is cls.
inline const Json* FindClass(const Json& node, const std::string& cls) {
    if (node.text("class") == cls) return &node;
    if (const Json* kids = node.get("children"))
        for (const Json& c : kids->items)
            if (const Json* f = FindClass(c, cls)) return f;
    return nullptr;
}

}  // namespace laotie_test
