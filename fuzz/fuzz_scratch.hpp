#pragma once
// What the fuzz targets share: a private scratch folder for the files an input becomes, removed at
// exit, and a quiet log.
#include <cstddef>
#include <filesystem>
#include <string_view>

namespace fuzz {

// A fresh folder of this process's own ("stickdrive-fuzz-<name>-XXXXXX" in /dev/shm, else in the
// temporary folder), made on first use.
const std::filesystem::path& scratch(std::string_view name);

// Writes the bytes to the file, making its folder; aborts if it cannot (the fuzzer's own fault).
void writeFile(const std::filesystem::path& file, const unsigned char* data, std::size_t size);

// The game's shipped content folder.
std::filesystem::path shippedContent();

// Keeps the engine's log off the terminal: millions of runs would bury the fuzzer's own report.
void silenceLog();

}  // namespace fuzz
