#pragma once
// Whole-file writes that a crash cannot leave half done, and bounded whole-file reads.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Writes `bytes` to a temporary file beside `target`, flushes it to disk, renames it over
// `target` and flushes the folder, so the target holds the old or the new content, never a mix.
// A throw-away file (a cache, a screenshot) may skip the flushes: it is still replaced whole, but a
// power cut may lose it.
bool writeFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> bytes, std::string& error,
                         bool flushToDisk = true);
// Removes from `dir` (not below it) the temporaries writeFileAtomically writes beside its target
// (".<target>.tmp-<pid>-<n>"; one stays behind when the writer is killed mid-write) that no write is
// still busy with: their writer's process is gone from this machine, or they are older than
// `olderThan` (a writer elsewhere, or a process id since reused). Every other file stays. Returns
// how many were removed.
size_t removeStaleTemporaries(const std::filesystem::path& dir, std::chrono::seconds olderThan);

// The whole file, or nullopt (with `error`) when it cannot be read or is longer than `maxBytes`.
std::optional<std::vector<uint8_t>> readWholeFile(const std::filesystem::path& file, size_t maxBytes,
                                                  std::string& error);

}  // namespace platform
