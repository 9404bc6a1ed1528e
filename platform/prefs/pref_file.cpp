#include "platform/prefs/pref_file.hpp"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/core/temp_folder.hpp"

namespace engine::prefs {

// File layout, version 1 (kept in PRAGMA user_version):
//
//   CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID
//
//   kind 0: value is the 32-bit signed integer;
//   kind 1: value is the float's IEEE-754 bit pattern as an unsigned 32-bit integer, so every float
//           comes back bit for bit (a REAL column would turn NaN into NULL and -0.0 into 0);
//   kind 2: value is the UTF-8 text.
//
// Keys and values are always bound as statement parameters.

namespace {

static_assert(sizeof(int) == 4, "preference ints are 32-bit");
static_assert(std::numeric_limits<float>::is_iec559, "float bits are stored as IEEE-754");

constexpr long long kLayoutVersion = 1;
// Only while opening: a previous instance may still be closing the file.
constexpr int kOpenBusyTimeoutMs = 2000;

constexpr const char* kCreateLayout =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

std::string columnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  int size = sqlite3_column_bytes(statement, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
}

// Reads the value of one row, or says what is wrong with it.
Result<Value> decodeRow(sqlite3_stmt* row) {
  if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return fail("the key is not text");
  int valueType = sqlite3_column_type(row, 2);
  long long kind = sqlite3_column_int64(row, 1);
  if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return fail("the kind is not a number");
  switch (kind) {
    case kIntKind: {
      long long v = sqlite3_column_int64(row, 2);
      if (valueType != SQLITE_INTEGER || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        return fail("the value is not a 32-bit integer");
      }
      return Value(static_cast<int>(v));
    }
    case kFloatKind: {
      long long bits = sqlite3_column_int64(row, 2);
      if (valueType != SQLITE_INTEGER || bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) {
        return fail("the value is not the bit pattern of a 32-bit float");
      }
      return Value(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
    }
    case kStringKind:
      if (valueType != SQLITE_TEXT) return fail("the value is not text");
      return Value(columnText(row, 2));
    default:
      return fail("unknown kind " + std::to_string(kind));
  }
}

// Steps a statement that returns no rows and makes it ready for the next use.
Result<void> run(sqlite3* db, sqlite3_stmt* statement, int& resultCode) {
  resultCode = sqlite3_step(statement);
  Result<void> result;
  if (resultCode != SQLITE_DONE) result = fail(sqlite::describeError(db));
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return result;
}

void bindValue(sqlite3_stmt* upsert, const Value& value) {
  sqlite3_bind_int(upsert, 2, static_cast<int>(value.index()));
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(upsert, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    sqlite3_bind_int64(upsert, 3, std::bit_cast<std::uint32_t>(*f));
  } else {
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
  }
}

// Opening fails with the text that says what is wrong with the file; the caller adds its name.
// `damaged` is set when the fault lies in the file's content rather than in reaching it.
Result<void> checkReadable(sqlite3* db, bool& damaged) {
  // Reading the header and every page first: a file that is not a database, or is damaged, is
  // found out before anything is written to it.
  auto check = sqlite::queryText(db, "PRAGMA quick_check");
  if (!check) {
    int code = sqlite3_errcode(db) & 0xff;
    // A file in WAL mode cannot even be read without creating its -shm file beside it.
    if (code == SQLITE_READONLY) return fail("cannot be written (the file or its folder is read-only)");
    damaged =
        code == SQLITE_NOTADB || code == SQLITE_CORRUPT || sqlite3_extended_errcode(db) == SQLITE_IOERR_SHORT_READ;
    if (code == SQLITE_NOTADB) return fail("is not a database");
    if (code == SQLITE_CORRUPT) return fail("is damaged (" + check.error() + ")");
    return fail("cannot be read: " + check.error());
  }
  damaged = *check != "ok";
  if (damaged) return fail("is damaged (" + *check + ")");
  return {};
}

Result<void> checkOrCreateLayout(sqlite3* db, bool& damaged) {
  auto version = sqlite::queryInteger(db, "PRAGMA user_version");
  if (!version) return fail("cannot be read: " + version.error());
  damaged = true;
  if (*version > kLayoutVersion) {
    return fail("was written by a newer version of the game (layout " + std::to_string(*version) + ")");
  }
  if (*version < 0) return fail("has an unknown layout " + std::to_string(*version));
  if (*version == kLayoutVersion) {
    // The table the game reads and writes, with the columns it names.
    auto columns = sqlite::queryInteger(
        db, "SELECT count(*) FROM pragma_table_info('prefs') WHERE name IN ('key', 'kind', 'value')");
    if (!columns) return fail("cannot be read: " + columns.error());
    if (*columns != 3) return fail("has an unexpected layout (no prefs table with key, kind and value)");
    damaged = false;
    return {};
  }
  auto tables = sqlite::queryInteger(db, "SELECT count(*) FROM sqlite_schema");
  if (!tables) return fail("cannot be read: " + tables.error());
  if (*tables > 0) return fail("is a database of some other program (it has tables but no game preferences)");
  damaged = false;
  return {};
}

// The game's own table, exactly: keys declared as text (an integer key column rejects every text
// key), and no trigger that could turn a write away.
Result<void> checkSchema(sqlite3* db, bool& damaged) {
  auto types = sqlite::queryText(db,
                                 "SELECT group_concat(name || ':' || upper(type), ',') FROM "
                                 "(SELECT name, type FROM pragma_table_info('prefs') ORDER BY cid)");
  if (!types) return fail("cannot be read: " + types.error());
  damaged = true;
  if (*types != "key:TEXT,kind:INTEGER,value:")
    return fail("has an unexpected layout (the prefs table holds " + *types + ")");
  auto triggers = sqlite::queryInteger(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'trigger'");
  if (!triggers) return fail("cannot be read: " + triggers.error());
  if (*triggers > 0) return fail("rejects writes (it has triggers of some other program)");
  damaged = false;
  return {};
}

// Looks at an existing file through a read-only connection, so that nothing in it or beside it
// changes before it is known to be the game's.
Result<void> validateExisting(const std::filesystem::path& file, bool& damaged) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec) || std::filesystem::file_size(file, ec) == 0) return {};
  auto db = sqlite::openReadOnly(file);
  if (!db) return fail("cannot be opened: " + db.error());
  sqlite3_busy_timeout(db->get(), kOpenBusyTimeoutMs);
  if (auto r = checkReadable(db->get(), damaged); !r) return r;
  if (auto r = checkOrCreateLayout(db->get(), damaged); !r) return r;
  auto version = sqlite::queryInteger(db->get(), "PRAGMA user_version");
  if (version && *version == kLayoutVersion) return checkSchema(db->get(), damaged);
  return {};
}

// A table that looks right can still refuse every write (keys declared as integers, a trigger that
// aborts): every frame's commit would then fail and the player's progress be lost without a word.
// One write is tried and rolled back before the store is used, so such a file is found at start.
Result<void> checkWritable(sqlite3* db, bool& damaged) {
  if (auto r = sqlite::exec(db, "BEGIN IMMEDIATE"); !r) return fail("cannot be written: " + r.error());
  auto upsert = sqlite::prepare(db, kUpsert);
  Result<void> result;
  if (!upsert) {
    damaged = true;
    result = fail("has an unexpected layout: " + upsert.error());
  } else {
    static constexpr std::string_view kProbeKey = "stickdrive: write check";
    sqlite3_bind_text(upsert->get(), 1, kProbeKey.data(), static_cast<int>(kProbeKey.size()), SQLITE_STATIC);
    // Bound without a copy: the value must outlive the step that reads it.
    const Value probeValue = std::string("ok");
    bindValue(upsert->get(), probeValue);
    int rc = sqlite3_step(upsert->get());
    if (rc != SQLITE_DONE) {
      int code = rc & 0xff;
      damaged = code == SQLITE_CONSTRAINT || code == SQLITE_MISMATCH || code == SQLITE_ERROR || code == SQLITE_CORRUPT;
      result = fail("rejects writes: " + sqlite::describeError(db));
    }
  }
  if (upsert) upsert->reset();  // finalised before the rollback
  (void)sqlite::exec(db, "ROLLBACK");
  return result;
}

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Everything about the path that SQLite would report poorly or not at all. A folder where the file
// should be is in the way like a damaged file: it is moved aside the same way.
Result<void> checkPath(const std::filesystem::path& file, bool& damaged) {
  if (file.empty()) return fail("no file name given");
  std::error_code ec;
  std::filesystem::path folder = file.parent_path();
  if (!folder.empty()) {
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail("cannot create the folder " + folder.string() + ": " + ec.message());
  }
  if (std::filesystem::is_directory(file, ec)) {
    damaged = true;
    return fail("is a folder, not a file");
  }
  if (!std::filesystem::exists(file, ec)) {
    // SQLite would report only its read-only retry ("no such file"), not why creating failed.
    std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
    if (access(where.c_str(), W_OK | X_OK) != 0) {
      return fail("cannot be created: the folder " + where.string() + " is not writable (" + std::strerror(errno) +
                  ")");
    }
  }
  return {};
}

// The header every rollback journal begins with.
constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

std::filesystem::path journalOf(const std::filesystem::path& file) {
  return file.string() + "-journal";
}

// The first bytes of the journal beside the file (none when there is none).
std::string journalStart(const std::filesystem::path& file) {
  std::ifstream in(journalOf(file), std::ios::binary);
  char start[sizeof kJournalMagic] = {};
  in.read(start, sizeof start);
  return std::string(start, static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
}

bool isJournalHeader(const std::string& start) {
  return start.size() == sizeof kJournalMagic && std::memcmp(start.data(), kJournalMagic, sizeof kJournalMagic) == 0;
}

// SQLite plays a journal back when its first byte is set (a finished one is emptied or zeroed).
bool hasHotJournal(const std::filesystem::path& file) {
  return isJournalHeader(journalStart(file));
}

// A journal that is no journal at all (another program's leftovers, a damaged disk) would keep the
// game out for ever: SQLite insists on playing it back and fails. The store, which writes through
// its log, never leaves one; it is moved aside as a damaged file's would be.
std::optional<std::string> setAsideStrayJournal(const std::filesystem::path& file) {
  const std::string start = journalStart(file);
  if (start.empty() || start[0] == 0 || isJournalHeader(start)) return std::nullopt;
  std::string base = file.string() + ".damaged-" + utcStamp();
  std::filesystem::path target = base + "-journal";
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n) + "-journal";
  std::filesystem::rename(journalOf(file), target, ec);
  if (ec)
    return "its journal " + journalOf(file).string() + " is not one SQLite can use and cannot be moved aside (" +
           ec.message() + ")";
  return "its journal " + journalOf(file).string() + " is not one SQLite can use; it was moved aside as " +
         target.string();
}

}  // namespace

bool sameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

const char* kindName(std::size_t kind) {
  switch (kind) {
    case kIntKind:
      return "an int";
    case kFloatKind:
      return "a float";
    default:
      return "text";
  }
}

void PendingWrites::add(const Batch& batch) {
  keepCopyFirst = keepCopyFirst || batch.keepCopyFirst;
  if (batch.clearFirst) {
    values.clear();
    clearFirst = true;
  }
  for (const auto& [key, value] : batch.values) {
    if (auto it = values.find(key); it != values.end()) {
      it->second = value;
    } else {
      values.emplace(key, value);
    }
  }
}

Result<OpenedFile> openFile(const std::filesystem::path& file, bool& damaged) {
  damaged = false;
  if (auto r = checkPath(file, damaged); !r) return fail(r.error());
  OpenedFile opened;
  if (auto journal = setAsideStrayJournal(file)) opened.warnings.push_back(*journal);
  // A journal SQLite will play back needs a connection that may write.
  if (!hasHotJournal(file))
    if (auto r = validateExisting(file, damaged); !r) return fail(r.error());
  auto db = sqlite::openReadWrite(file);
  if (!db) return fail("cannot be opened: " + db.error());
  opened.db = std::move(db).value();
  sqlite3* raw = opened.db.get();
  if (sqlite3_db_readonly(raw, "main") == 1) return fail("cannot be written (it is read-only)");
  sqlite3_busy_timeout(raw, kOpenBusyTimeoutMs);
  // Until the file has passed every check, closing this connection must not fold a log lying
  // beside it into the database (or delete it): a file found damaged is set aside as it was.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  if (auto r = checkReadable(raw, damaged); !r) return fail(r.error());
  if (auto r = checkOrCreateLayout(raw, damaged); !r) return fail(r.error());
  if (auto layout = sqlite::queryInteger(raw, "PRAGMA user_version"); layout && *layout == kLayoutVersion) {
    if (auto r = checkWritable(raw, damaged); !r) return fail(r.error());
  }

  if (auto fresh = sqlite::queryInteger(raw, "PRAGMA user_version"); fresh && *fresh == 0) {
    // Every commit appends whole pages to the log; the store is a few dozen small rows, and 1 KiB
    // pages make a commit markedly cheaper than the default 4 KiB ones.
    (void)sqlite::exec(raw, "PRAGMA page_size=1024");
  }
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  auto mode = sqlite::queryText(raw, "PRAGMA journal_mode=WAL");
  if (!mode) return fail("cannot switch to write-ahead logging: " + mode.error());
  if (*mode != "wal") return fail("cannot switch to write-ahead logging (the mode stays " + *mode + ")");
  // Durability is synchronous=NORMAL's, but its syncs all belong to the checkpoint connection.
  // NORMAL on the writing connection would still fsync the log header each time the log is reused
  // after a checkpoint (about once a second), holding up the writes queued behind it. OFF skips
  // exactly that sync and loses nothing: a kill cannot lose what write() handed to the OS, and
  // against power loss every checkpoint syncs the log before it writes the database, and the
  // database before the log may be reused, so the database never holds a page the log could
  // contradict.
  if (auto r = sqlite::exec(raw, "PRAGMA synchronous=OFF; PRAGMA wal_autocheckpoint=0;"); !r) {
    return fail("cannot be set up: " + r.error());
  }
  auto version = sqlite::queryInteger(raw, "PRAGMA user_version");
  if (version && *version == 0) {
    if (auto r = sqlite::exec(raw, kCreateLayout); !r) {
      (void)sqlite::exec(raw, "ROLLBACK");
      return fail("cannot be written: " + r.error());
    }
  }

  auto select = sqlite::prepare(raw, kSelectAll);
  if (!select) return fail("has an unexpected layout: " + select.error());
  int rc;
  while ((rc = sqlite3_step(select->get())) == SQLITE_ROW) {
    auto value = decodeRow(select->get());
    std::string key = columnText(select->get(), 0);
    if (!value) {
      opened.skipped.push_back("ignored the entry \"" + key + "\": " + value.error() +
                               " (it stays in the file until the game writes that key)");
      opened.unreadableKeys.push_back(std::move(key));
      continue;
    }
    opened.entries.emplace_back(std::move(key), std::move(value).value());
  }
  if (rc != SQLITE_DONE) return fail("cannot be read: " + sqlite::describeError(raw));
  return opened;
}

Result<std::vector<std::pair<std::string, Value>>> readThroughCopy(const std::filesystem::path& file,
                                                                   std::vector<std::string>& skipped) {
  auto scratch = TempFolder::make("prefs-copy");
  if (!scratch) return fail("cannot be read: " + scratch.error());
  std::error_code ec;
  const std::filesystem::path folder = scratch->path();
  const std::filesystem::path copy = folder / file.filename();
  // The log too, so that what was written last counts; SQLite makes the copy's own index beside it.
  for (const char* suffix : {"", "-wal"}) {
    const std::filesystem::path from = file.string() + suffix;
    if (!*suffix || std::filesystem::exists(from, ec)) {
      std::filesystem::copy_file(from, copy.string() + suffix, ec);
      if (ec) return fail("cannot be read: " + ec.message());
    }
  }
  auto db = sqlite::openReadOnly(copy);
  if (!db) return fail("cannot be opened: " + db.error());
  bool damaged = false;
  if (auto r = checkReadable(db->get(), damaged); !r) return fail(r.error());
  if (auto r = checkOrCreateLayout(db->get(), damaged); !r) return fail(r.error());
  std::vector<std::pair<std::string, Value>> entries;
  auto version = sqlite::queryInteger(db->get(), "PRAGMA user_version");
  if (!version || *version != kLayoutVersion) return entries;  // an empty file holds nothing yet
  auto select = sqlite::prepare(db->get(), kSelectAll);
  if (!select) return fail("has an unexpected layout: " + select.error());
  int rc;
  while ((rc = sqlite3_step(select->get())) == SQLITE_ROW) {
    auto value = decodeRow(select->get());
    std::string key = columnText(select->get(), 0);
    if (!value) {
      skipped.push_back("ignored the entry \"" + key + "\": " + value.error());
      continue;
    }
    entries.emplace_back(std::move(key), std::move(value).value());
  }
  if (rc != SQLITE_DONE) return fail("cannot be read: " + sqlite::describeError(db->get()));
  return entries;
}

Result<std::filesystem::path> keepCopy(sqlite3* db, const std::filesystem::path& file) {
  std::string base = file.string() + ".damaged-" + utcStamp();
  std::filesystem::path target = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  auto copy = sqlite::prepare(db, "VACUUM INTO ?1");
  if (!copy) return fail("cannot keep a copy: " + copy.error());
  const std::string name = target.string();
  sqlite3_bind_text(copy->get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
  if (sqlite3_step(copy->get()) != SQLITE_DONE) {
    const std::string why = sqlite::describeError(db);
    copy->reset();
    std::filesystem::remove(target, ec);
    return fail("cannot keep a copy as " + name + ": " + why);
  }
  return target;
}

std::vector<std::string> logsBeside(const std::filesystem::path& file) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const char* suffix : {"-wal", "-shm", "-journal"})
    if (std::filesystem::exists(file.string() + suffix, ec)) found.push_back(suffix);
  return found;
}

Result<std::filesystem::path> setAside(const std::filesystem::path& file) {
  return setAside(file, {"-wal", "-shm", "-journal"});
}

Result<std::filesystem::path> setAside(const std::filesystem::path& file, const std::vector<std::string>& logs) {
  std::error_code ec;
  for (const char* suffix : {"-wal", "-shm", "-journal"})
    if (std::find(logs.begin(), logs.end(), suffix) == logs.end()) std::filesystem::remove(file.string() + suffix, ec);
  std::string base = file.string() + ".damaged-" + utcStamp();
  std::filesystem::path target = base;
  for (int n = 2; std::filesystem::exists(target, ec) || std::filesystem::exists(target.string() + "-wal", ec); ++n) {
    target = base + "-" + std::to_string(n);
  }
  // The log files first: a database left without them is only older, never torn.
  for (const char* suffix : {"-wal", "-shm", "-journal", ""}) {
    std::filesystem::path from = file.string() + suffix;
    if (!std::filesystem::exists(from, ec)) continue;
    std::filesystem::rename(from, target.string() + suffix, ec);
    if (ec) return fail("cannot move " + (*suffix ? from.string() : std::string("it")) + " aside: " + ec.message());
  }
  return target;
}

bool failedOnContent(int resultCode) {
  switch (resultCode & 0xff) {
    case SQLITE_CORRUPT:     // a damaged page
    case SQLITE_NOTADB:      // the header overwritten
    case SQLITE_CONSTRAINT:  // a trigger or check of some other program
    case SQLITE_MISMATCH:    // keys declared as integers
    case SQLITE_ERROR:       // the table or its columns gone
    case SQLITE_SCHEMA:
    case SQLITE_READONLY:  // the file replaced or moved away under the game
      return true;
    default:
      return false;
  }
}

Result<FileWriter> FileWriter::prepare(sqlite3* db) {
  FileWriter writer;
  writer.db_ = db;
  struct Prepared {
    sqlite::Statement& target;
    const char* sql;
  };
  for (auto [target, sql] : {Prepared{writer.begin_, "BEGIN IMMEDIATE"}, Prepared{writer.commit_, "COMMIT"},
                             Prepared{writer.rollback_, "ROLLBACK"}, Prepared{writer.upsert_, kUpsert},
                             Prepared{writer.deleteAll_, kDeleteAll}}) {
    auto statement = sqlite::prepare(db, sql);
    if (!statement) return fail("has an unexpected layout: " + statement.error());
    target = std::move(statement).value();
  }
  return writer;
}

Result<void> FileWriter::write(const PendingWrites& changes, int& resultCode) {
  auto writeAll = [&]() -> Result<void> {
    if (auto r = run(db_, begin_.get(), resultCode); !r) return r;
    if (changes.clearFirst) {
      if (auto r = run(db_, deleteAll_.get(), resultCode); !r) return r;
    }
    for (const auto& [key, value] : changes.values) {
      sqlite3_bind_text(upsert_.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      bindValue(upsert_.get(), value);
      if (auto r = run(db_, upsert_.get(), resultCode); !r) return r;
    }
    return run(db_, commit_.get(), resultCode);
  };
  Result<void> written = writeAll();
  if (!written && sqlite3_get_autocommit(db_) == 0) {
    int ignored;
    (void)run(db_, rollback_.get(), ignored);
  }
  return written;
}

void FileWriter::reset() {
  begin_.reset();
  commit_.reset();
  rollback_.reset();
  upsert_.reset();
  deleteAll_.reset();
}

}  // namespace engine::prefs
