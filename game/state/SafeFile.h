#pragma once
// Replacing a saved file so that a crash or power loss at any moment leaves
// either the old file or the new one, never a short one.
#include <cstddef>
#include <cstdio>
#include <string>

// Writes path + ".tmp", syncs it, renames it over path and syncs the
// directory. false (and path untouched) when any step fails; a temporary
// file left by an interrupted run is simply overwritten. An existing file
// that cannot be read, or is not a regular file, is never replaced. The
// reason of a failure is logged, or handed to `why` when given.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* why = nullptr);

// Opens a saved file for reading. Only a regular file is opened: a named pipe
// or a device in its place would block the game or never end. nullptr when
// it cannot be read; `missing` tells that nothing is there at all (any other
// failure is logged).
FILE* OpenSavedFile(const std::string& path, bool& missing);
