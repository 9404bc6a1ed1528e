#pragma once
// A level as a short text to paste into a message: "SD2." then the description's compact text,
// packed (see share_code.cpp), in URL-safe base64, then "." and a CRC-32 of the text in hex ("SD1."
// codes hold the text unpacked). The number after "SD" is the code's
// version; a code of a version this game does not know, a damaged one (a character lost or changed
// on the way) and one too long to be a level are refused with a message that says which.
//
// Reading a code gives the description's text, to be read like a level file (importLevel).
#include <cstdint>
#include <string>
#include <string_view>

#include "levelgen/level_description.hpp"
#include "platform/core/result.hpp"

namespace editor {

// Codes are written in the newest version (2: the text packed) and read back to the oldest (1: the
// text itself).
inline constexpr int kShareCodeVersion = 2;
inline constexpr int kOldestShareCodeVersion = 1;
// The most text a code may unpack to (as much as a level file may hold).
inline constexpr std::size_t kMaxShareTextBytes = 1024 * 1024;
// The longest code read: far more than any level a player makes, far less than could hurt.
inline constexpr std::size_t kMaxShareCodeChars = 256 * 1024;

std::string encodeShareCode(const levelgen::LevelDescription& level);
// The code of a description's text as it stands (what encodeShareCode wraps).
std::string shareCodeOfText(std::string_view descriptionText);
// The description text inside a code; spaces and line breaks (from a pasted, wrapped code) are
// skipped.
engine::Result<std::string> decodeShareCode(std::string_view code);

std::uint32_t crc32(std::string_view bytes);

}  // namespace editor
