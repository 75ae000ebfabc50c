#pragma once
// Moving a damaged SQLite file out of the way, so a fresh one can take its place and the old one
// stays for whoever wants to look at it.
#include <filesystem>
#include <system_error>

struct sqlite3;

namespace platform {

// Whether the last error on `db` is SQLite saying the file is not a database or is damaged:
// the only failures that justify moving the player's file out of the way.
bool saysBroken(sqlite3* db);

// Renames `file` to "<file>.broken-YYYYmmdd-HHMMSS" (with "-N" added when that name is taken),
// together with its -wal, -shm and -journal files: left in place they could be replayed into the
// new file. The new name, or an empty path and `ec` set when the file could not be moved.
std::filesystem::path setAsideBroken(const std::filesystem::path& file, std::error_code& ec);

}  // namespace platform
