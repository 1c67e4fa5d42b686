#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace engine {

// Replaces `file` so that a crash or a failed write leaves either the old content or the new one,
// never a mix: the bytes go to a temporary file in the same folder, which is synced and renamed
// over the old file, and then the folder is synced. Returns false, with one log line, when the new
// content could not be put in place; the old file is then untouched.
bool writeFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
bool writeFileAtomically(const std::filesystem::path& file, std::string_view text);

}  // namespace engine
