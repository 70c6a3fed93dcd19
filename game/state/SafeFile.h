#pragma once
// Replacing a saved file so that a crash or power loss at any moment leaves
// either the old file or the new one, never a short one.
#include <cstddef>
#include <string>

// Writes path + ".tmp", syncs it, renames it over path and syncs the
// directory. false (and path untouched) when any step fails; a temporary
// file left by an interrupted run is simply overwritten. An existing file
// that cannot be read is never replaced.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size);
