// Stored values into the preference store, as it opens the player's file. An input that starts like
// an SQLite file is the file itself (a damaged or foreign one); any other input is a list of rows
// written straight into a store's table, each with any kind and any SQLite value, as another program
// or a damaged disk could leave them. The store opens it (or refuses with an error), and every key is
// read as every kind, written and committed.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_scratch.hpp"
#include "platform/prefs/pref_store.hpp"

namespace fs = std::filesystem;

namespace {

// Reads the input a few bytes at a time; past its end everything is zero.
struct Bytes {
  const std::uint8_t* at;
  std::size_t left;
  std::uint8_t byte() {
    if (left == 0) return 0;
    --left;
    return *at++;
  }
  std::int64_t integer() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | byte();
    return static_cast<std::int64_t>(v);
  }
  std::string text() {
    std::string s;
    for (std::size_t n = byte(); n > 0 && left > 0; --n) s.push_back(static_cast<char>(byte()));
    return s;
  }
};

void check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "fuzz: sqlite: %s\n", sqlite3_errmsg(db));
    std::abort();
  }
}

// Rows: key, kind (any integer), then the value as one of SQLite's five types.
std::vector<std::string> writeRows(const fs::path& file, Bytes in) {
  sqlite3* db = nullptr;
  check(sqlite3_open(file.c_str(), &db), db);
  check(sqlite3_exec(db,
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
                     "PRAGMA user_version = 1;",
                     nullptr, nullptr, nullptr),
        db);
  sqlite3_stmt* insert = nullptr;
  check(
      sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1, &insert, nullptr),
      db);
  std::vector<std::string> keys;
  while (in.left > 0) {
    std::string key = in.text();
    const std::int64_t kind = in.byte() < 200 ? in.byte() % 4 : in.integer();
    sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert, 2, kind);
    switch (in.byte() % 5) {
      case 0:
        sqlite3_bind_int64(insert, 3, in.integer());
        break;
      case 1: {
        const std::int64_t bits = in.integer();
        double real;
        std::memcpy(&real, &bits, sizeof real);
        sqlite3_bind_double(insert, 3, real);
        break;
      }
      case 2: {
        std::string value = in.text();
        sqlite3_bind_text(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        break;
      }
      case 3: {
        std::string value = in.text();
        sqlite3_bind_blob(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        break;
      }
      default:
        sqlite3_bind_null(insert, 3);
        break;
    }
    check(sqlite3_step(insert), db);
    sqlite3_reset(insert);
    keys.push_back(std::move(key));
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path folder = fuzz::scratch("prefs");
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
  const fs::path file = folder / "prefs.sqlite";

  static constexpr char kHeader[] = "SQLite format 3";
  std::vector<std::string> keys = {"分数", "coin", ""};
  if (size >= sizeof kHeader && std::memcmp(data, kHeader, sizeof kHeader) == 0) {
    fuzz::writeFile(file, data, size);
  } else {
    auto written = writeRows(file, Bytes{data, size});
    keys.insert(keys.end(), written.begin(), written.end());
  }

  auto store = engine::PrefStore::open(file);
  if (!store) return 0;
  engine::PrefStore& prefs = **store;
  for (const auto& [key, value] : prefs.entries()) keys.push_back(key);
  for (const std::string& key : keys) {
    (void)prefs.getInt(key, -1);
    (void)prefs.getFloat(key, -1);
    (void)prefs.getString(key, "fallback");
  }
  for (const std::string& key : keys) prefs.setInt(key, prefs.getInt(key) / 2 + 1);
  (void)prefs.commit();
  prefs.setString("分数", "文字");
  (void)prefs.close();
  return 0;
}
