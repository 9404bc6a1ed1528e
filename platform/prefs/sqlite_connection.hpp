#pragma once
// Owners for SQLite handles and the few calls the preference store makes through them. Error texts
// are SQLite's own message plus the operating system's reason when there is one; callers add the
// file name.
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/result.hpp"

namespace engine::sqlite {

struct CloseConnection {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Opens a read-write connection (creating the file when it is missing). The connection is used by
// one thread only, so SQLite's per-connection mutex is left out.
Result<Connection> openReadWrite(const std::filesystem::path& file);

// Opens a read-only connection to an existing file, to look at it before anything is changed (a
// read-write one would already empty a stray log file beside it into the database on closing).
Result<Connection> openReadOnly(const std::filesystem::path& file);

Result<Statement> prepare(sqlite3* db, std::string_view sql);

// Runs statements that return no rows of interest.
Result<void> exec(sqlite3* db, const char* sql);

// Runs a statement that yields one text value (a PRAGMA reply) and returns it.
Result<std::string> queryText(sqlite3* db, const char* sql);
Result<long long> queryInteger(sqlite3* db, const char* sql);

// SQLite's message for the connection's last error, with the system error when one is known.
std::string describeError(sqlite3* db);

}  // namespace engine::sqlite
