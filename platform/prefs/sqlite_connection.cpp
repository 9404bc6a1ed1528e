/*
 * Turns SQLite's C calls into owned handles and Results. A connection is opened first, and its raw
 * pointer is then lent to the other calls, so it must outlive them. The two query functions share
 * one path that prepares, steps once and keeps the statement alive while the value is copied out.
 */
#include "platform/prefs/sqlite_connection.hpp"

#include <cstring>

namespace engine::sqlite {

std::string describeError(sqlite3* db) {
  if (db == nullptr) return "out of memory";
  std::string text = sqlite3_errmsg(db);
  int systemError = sqlite3_system_errno(db);
  if (systemError != 0) {
    text += " (";
    text += std::strerror(systemError);
    text += ")";
  }
  return text;
}

Result<Connection> openReadWrite(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // Owned before the result is checked: SQLite usually hands out a handle even when opening fails,
  // and it both carries the error text and must be closed.
  Connection db(raw);
  if (rc != SQLITE_OK) return fail(describeError(db.get()));
  sqlite3_extended_result_codes(db.get(), 1);
  return db;
}

Result<Connection> openReadOnly(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  Connection db(raw);
  if (rc != SQLITE_OK) return fail(describeError(db.get()));
  sqlite3_extended_result_codes(db.get(), 1);
  return db;
}

Result<Statement> prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK) return fail(describeError(db));
  return statement;
}

Result<void> exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return fail(describeError(db));
  return {};
}

namespace {

// Steps a single-row query; the row stays readable until the statement is finalised.
Result<Statement> stepOneRow(sqlite3* db, const char* sql) {
  auto statement = prepare(db, sql);
  if (!statement) return fail(statement.error());
  int rc = sqlite3_step(statement->get());
  if (rc == SQLITE_ROW) return std::move(statement).value();
  // Finishing without a row is no error to SQLite, so the message is made here.
  if (rc == SQLITE_DONE) return fail(std::string("no reply to ") + sql);
  return fail(describeError(db));
}

}  // namespace

Result<std::string> queryText(sqlite3* db, const char* sql) {
  auto row = stepOneRow(db, sql);
  if (!row) return fail(row.error());
  const unsigned char* text = sqlite3_column_text(row->get(), 0);
  // Asked after the text, as that call may convert the value and so change its byte count. An SQL
  // NULL gives a null pointer, returned as an empty string.
  int size = sqlite3_column_bytes(row->get(), 0);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
}

Result<long long> queryInteger(sqlite3* db, const char* sql) {
  auto row = stepOneRow(db, sql);
  if (!row) return fail(row.error());
  return static_cast<long long>(sqlite3_column_int64(row->get(), 0));
}

}  // namespace engine::sqlite
