#pragma once
// The question database as the hosts put it in place: the bundled one is
// copied into the data directory when there is none there or the one there
// is damaged. A player's own sound database is never touched.
#include <string>

// A database the rounds can read: a regular file SQLite opens, whose pages
// pass SQLite's quick check and which holds the six question tables.
// Otherwise false, with the reason in *why.
bool IsQuestionDatabaseSound(const std::string& path, std::string* why = nullptr);

// Installs `bundled` as `target` when needed: copied beside the target,
// checked for its whole size and synced before the rename, so a cut copy
// never takes the name (a failed copy is removed). Returns false when the
// target still holds no sound database. `said` is the one line for the
// player, empty when there is nothing to tell (a damaged database replaced,
// a failed copy, a missing or damaged bundle).
bool InstallQuestionDatabase(const std::string& bundled, const std::string& target, std::string& said);
