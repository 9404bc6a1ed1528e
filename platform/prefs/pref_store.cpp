#include "platform/prefs/pref_store.hpp"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/prefs/checkpointer.hpp"
#include "platform/prefs/sqlite_connection.hpp"

namespace engine {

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
// During play: how long a commit retries a lock held by someone else before it gives up (and keeps
// its changes for the next frame).
constexpr auto kCommitRetryLimit = std::chrono::microseconds(1000);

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

// The variant's index is the stored kind.
using Value = std::variant<int, float, std::string>;
enum Kind : int { kIntKind = 0, kFloatKind = 1, kStringKind = 2 };

bool sameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

struct Entry {
  Value value;
  bool dirty = false;  // changed since the last successful commit
};

struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
using Table = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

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
Result<void> run(sqlite3* db, sqlite3_stmt* statement) {
  int rc = sqlite3_step(statement);
  Result<void> result;
  if (rc != SQLITE_DONE) result = fail(sqlite::describeError(db));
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

}  // namespace

struct PrefStore::State {
  std::filesystem::path file;
  std::string where;  // "preference store FILE", the start of every error message
  sqlite::Connection db;
  sqlite::Statement begin, commit, rollback, upsert, deleteAll;
  std::unique_ptr<Checkpointer> checkpointer;

  Table values;
  std::vector<Table::value_type*> dirty;  // entries with dirty set, each once
  bool clearOnCommit = false;
  bool closed = false;

  Error error(std::string_view what) const { return fail(where + ": " + std::string(what)); }

  void set(std::string_view key, Value value) {
    auto it = values.find(key);
    if (it == values.end()) {
      it = values.emplace(std::string(key), Entry{std::move(value)}).first;
    } else if (sameValue(it->second.value, value)) {
      return;
    } else {
      it->second.value = std::move(value);
    }
    if (!it->second.dirty) {
      it->second.dirty = true;
      dirty.push_back(&*it);
    }
  }

  Result<void> writeChanges() {
    sqlite3* raw = db.get();
    if (auto r = run(raw, begin.get()); !r) return r;
    if (clearOnCommit) {
      if (auto r = run(raw, deleteAll.get()); !r) return r;
    }
    for (const Table::value_type* entry : dirty) {
      const std::string& key = entry->first;
      sqlite3_bind_text(upsert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      bindValue(upsert.get(), entry->second.value);
      if (auto r = run(raw, upsert.get()); !r) return r;
    }
    return run(raw, commit.get());
  }

  void reportCheckpointFailure() {
    if (auto failure = checkpointer->takeFailure()) Log::line(where + ": " + *failure);
  }

  // The checkpoint thread takes SQLite's log locks for moments only: its disk work runs under the
  // checkpoint lock, which a commit never needs, but re-reading a log header that a commit was
  // writing takes the write lock for a few instructions. Such a conflict is retried at once,
  // without sleeping, rather than failing the frame's commit; a writer in another process is
  // given up on after kCommitRetryLimit.
  std::chrono::steady_clock::time_point busySince;
  static int retryBriefly(void* self, int attempt) {
    auto& state = *static_cast<State*>(self);
    auto now = std::chrono::steady_clock::now();
    if (attempt == 0) state.busySince = now;
    if (now - state.busySince >= kCommitRetryLimit) return 0;
    std::this_thread::yield();
    return 1;
  }

  static int onWalCommit(void* self, sqlite3*, const char*, int walPages) {
    static_cast<State*>(self)->checkpointer->noteCommit(walPages);
    return SQLITE_OK;
  }
};

namespace {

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

// Moves the file and its log files to FILE.damaged-<time>[-N] (the log files keep their suffixes,
// so SQLite pairs them again if someone opens the set-aside copy). Returns the new name.
Result<std::filesystem::path> setAside(const std::filesystem::path& file) {
  std::string base = file.string() + ".damaged-" + utcStamp();
  std::filesystem::path target = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(target, ec) || std::filesystem::exists(target.string() + "-wal", ec); ++n) {
    target = base + "-" + std::to_string(n);
  }
  // The log files first: a database left without them is only older, never torn.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::filesystem::path from = file.string() + suffix;
    if (!std::filesystem::exists(from, ec)) continue;
    std::filesystem::rename(from, target.string() + suffix, ec);
    if (ec) return fail("cannot move " + from.string() + " aside: " + ec.message());
  }
  std::filesystem::rename(file, target, ec);
  if (ec) return fail("cannot move it aside: " + ec.message());
  return target;
}

}  // namespace

Result<std::unique_ptr<PrefStore>> PrefStore::open(const std::filesystem::path& file) {
  bool damaged = false;
  auto store = openAsItIs(file, damaged);
  if (store || !damaged) return store;
  auto moved = setAside(file);
  if (!moved) return fail(store.error() + "; " + moved.error());
  Log::line(store.error() + "; it was moved aside as " + moved->string() +
            " and the game starts with fresh preferences");
  damaged = false;
  auto fresh = openAsItIs(file, damaged);
  if (!fresh) return fail(store.error() + "; it was moved aside as " + moved->string() + ", but " + fresh.error());
  return fresh;
}

Result<std::unique_ptr<PrefStore>> PrefStore::openAsItIs(const std::filesystem::path& file, bool& damaged) {
  auto state = std::make_unique<State>();
  state->file = file;
  state->where = "preference store " + file.string();
  if (file.empty()) return state->error("no file name given");

  std::error_code ec;
  std::filesystem::path folder = file.parent_path();
  if (!folder.empty()) {
    std::filesystem::create_directories(folder, ec);
    if (ec) return state->error("cannot create the folder " + folder.string() + ": " + ec.message());
  }
  if (std::filesystem::is_directory(file, ec)) return state->error("is a folder, not a file");
  if (!std::filesystem::exists(file, ec)) {
    // SQLite would report only its read-only retry ("no such file"), not why creating failed.
    std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
    if (access(where.c_str(), W_OK | X_OK) != 0) {
      return state->error("cannot be created: the folder " + where.string() + " is not writable (" +
                          std::strerror(errno) + ")");
    }
  }

  if (auto r = validateExisting(file, damaged); !r) return state->error(r.error());
  auto db = sqlite::openReadWrite(file);
  if (!db) return state->error("cannot be opened: " + db.error());
  state->db = std::move(db).value();
  sqlite3* raw = state->db.get();
  if (sqlite3_db_readonly(raw, "main") == 1) return state->error("cannot be written (it is read-only)");
  sqlite3_busy_timeout(raw, kOpenBusyTimeoutMs);

  if (auto r = checkReadable(raw, damaged); !r) return state->error(r.error());
  if (auto r = checkOrCreateLayout(raw, damaged); !r) return state->error(r.error());
  if (auto layout = sqlite::queryInteger(raw, "PRAGMA user_version"); layout && *layout == kLayoutVersion) {
    if (auto r = checkWritable(raw, damaged); !r) return state->error(r.error());
  }

  if (auto fresh = sqlite::queryInteger(raw, "PRAGMA user_version"); fresh && *fresh == 0) {
    // Every commit appends whole pages to the log; the store is a few dozen small rows, and 1 KiB
    // pages make a frame's commit markedly cheaper than the default 4 KiB ones.
    (void)sqlite::exec(raw, "PRAGMA page_size=1024");
  }
  auto mode = sqlite::queryText(raw, "PRAGMA journal_mode=WAL");
  if (!mode) return state->error("cannot switch to write-ahead logging: " + mode.error());
  if (*mode != "wal") return state->error("cannot switch to write-ahead logging (the mode stays " + *mode + ")");
  // Durability is synchronous=NORMAL's, but its syncs all belong to the checkpoint connection.
  // NORMAL on this connection would still fsync the log header here, on the game thread, each time
  // the log is reused after a checkpoint (about once a second). OFF skips exactly that sync and
  // loses nothing: a kill cannot lose what write() handed to the OS, and against power loss every
  // checkpoint syncs the log before it writes the database, and the database before the log may be
  // reused, so the database never holds a page the log could contradict.
  if (auto r = sqlite::exec(raw, "PRAGMA synchronous=OFF; PRAGMA wal_autocheckpoint=0;"); !r) {
    return state->error("cannot be set up: " + r.error());
  }
  auto version = sqlite::queryInteger(raw, "PRAGMA user_version");
  if (version && *version == 0) {
    if (auto r = sqlite::exec(raw, kCreateLayout); !r) {
      (void)sqlite::exec(raw, "ROLLBACK");
      return state->error("cannot be written: " + r.error());
    }
  }

  auto select = sqlite::prepare(raw, kSelectAll);
  if (!select) return state->error("has an unexpected layout: " + select.error());
  int rc;
  while ((rc = sqlite3_step(select->get())) == SQLITE_ROW) {
    auto value = decodeRow(select->get());
    std::string key = columnText(select->get(), 0);
    if (!value) {
      Log::line(state->where + ": ignored the entry \"" + key + "\": " + value.error() +
                " (it stays in the file until the game writes that key)");
      continue;
    }
    state->values.emplace(std::move(key), Entry{std::move(value).value()});
  }
  if (rc != SQLITE_DONE) return state->error("cannot be read: " + sqlite::describeError(raw));
  select->reset();

  struct Prepared {
    sqlite::Statement& target;
    const char* sql;
  };
  for (auto [target, sql] : {Prepared{state->begin, "BEGIN IMMEDIATE"}, Prepared{state->commit, "COMMIT"},
                             Prepared{state->rollback, "ROLLBACK"}, Prepared{state->upsert, kUpsert},
                             Prepared{state->deleteAll, kDeleteAll}}) {
    auto statement = sqlite::prepare(raw, sql);
    if (!statement) return state->error("has an unexpected layout: " + statement.error());
    target = std::move(statement).value();
  }

  auto checkpointer = Checkpointer::start(file);
  if (!checkpointer) return state->error(checkpointer.error());
  state->checkpointer = std::move(checkpointer).value();
  sqlite3_busy_handler(raw, &State::retryBriefly, state.get());
  sqlite3_wal_hook(raw, &State::onWalCommit, state.get());
  return std::unique_ptr<PrefStore>(new PrefStore(std::move(state)));
}

PrefStore::PrefStore(std::unique_ptr<State> state) : state_(std::move(state)) {}

PrefStore::~PrefStore() {
  if (state_ && !state_->closed) {
    if (auto r = close(); !r) Log::line(r.error());
  }
}

const std::filesystem::path& PrefStore::file() const {
  return state_->file;
}

int PrefStore::getInt(std::string_view key, int fallback) const {
  auto it = state_->values.find(key);
  if (it == state_->values.end()) return fallback;
  const int* value = std::get_if<int>(&it->second.value);
  return value ? *value : fallback;
}

float PrefStore::getFloat(std::string_view key, float fallback) const {
  auto it = state_->values.find(key);
  if (it == state_->values.end()) return fallback;
  const float* value = std::get_if<float>(&it->second.value);
  return value ? *value : fallback;
}

std::string PrefStore::getString(std::string_view key, std::string_view fallback) const {
  auto it = state_->values.find(key);
  if (it == state_->values.end()) return std::string(fallback);
  const std::string* value = std::get_if<std::string>(&it->second.value);
  return value ? *value : std::string(fallback);
}

void PrefStore::setInt(std::string_view key, int value) {
  state_->set(key, Value(value));
}
void PrefStore::setFloat(std::string_view key, float value) {
  state_->set(key, Value(value));
}
void PrefStore::setString(std::string_view key, std::string_view value) {
  state_->set(key, Value(std::string(value)));
}

std::vector<std::pair<std::string, PrefValue>> PrefStore::entries() const {
  std::vector<std::pair<std::string, PrefValue>> out;
  out.reserve(state_->values.size());
  for (const auto& [key, entry] : state_->values) out.emplace_back(key, entry.value);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

void PrefStore::set(std::string_view key, const PrefValue& value) {
  state_->set(key, value);
}

void PrefStore::deleteAll() {
  state_->values.clear();
  state_->dirty.clear();
  state_->clearOnCommit = true;
}

Result<void> PrefStore::commit() {
  State& s = *state_;
  if (s.closed) return s.error("is closed; the change was not written");
  s.reportCheckpointFailure();
  if (s.dirty.empty() && !s.clearOnCommit) return {};
  if (auto r = s.writeChanges(); !r) {
    if (sqlite3_get_autocommit(s.db.get()) == 0) (void)run(s.db.get(), s.rollback.get());
    return s.error("commit failed, the changes are kept for the next one: " + r.error());
  }
  for (Table::value_type* entry : s.dirty) entry->second.dirty = false;
  s.dirty.clear();
  s.clearOnCommit = false;
  return {};
}

Result<void> PrefStore::close() {
  State& s = *state_;
  if (s.closed) return {};
  Result<void> committed = commit();
  // The game's connection goes first, so that the last one to close, which checkpoints on its
  // way out, is the checkpointer's with its syncs.
  s.begin.reset();
  s.commit.reset();
  s.rollback.reset();
  s.upsert.reset();
  s.deleteAll.reset();
  s.db.reset();
  Result<void> stopped = s.checkpointer->stop();
  s.reportCheckpointFailure();
  s.closed = true;
  if (!committed) return committed;
  if (!stopped) return s.error(stopped.error());
  return {};
}

}  // namespace engine
