// A thin RAII layer over one SQLite connection, with schema migrations.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kivora::services {

using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string>;

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  Statement(Statement&&) noexcept = default;
  Statement& operator=(Statement&&) noexcept = default;

  Statement& bindValue(int index, const SqlValue& value);
  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, std::int64_t number);
  Statement& bindNull(int index);

  bool step();  // true while a row is available; throws on error
  void run();   // steps to completion

  bool isNull(int column) const;
  std::int64_t integer(int column) const;
  std::string text(int column) const;
  std::optional<std::int64_t> optionalInteger(int column) const;
  std::optional<std::string> optionalText(int column) const;
  SqlValue value(int column) const;
  std::string columnName(int column) const;
  int columnCount() const;

 private:
  struct Finalizer {
    void operator()(sqlite3_stmt* s) const;
  };
  sqlite3* db_;
  std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
};

// One connection shared by the HTTP worker threads; callers hold lock() around each unit of work.
class Database {
 public:
  static std::expected<std::unique_ptr<Database>, std::string> open(const std::filesystem::path& file);
  explicit Database(sqlite3* db) : db_(db) {}  // takes ownership; use open()

  std::unique_lock<std::mutex> lock() { return std::unique_lock(mutex_); }
  Statement prepare(std::string_view sql) { return Statement(db_.get(), sql); }
  void exec(std::string_view sql);
  int changes() const;

  // Runs fn inside BEGIN IMMEDIATE ... COMMIT, rolling back if it throws. Caller holds lock().
  template <typename Fn>
  auto transaction(Fn&& fn) {
    exec("BEGIN IMMEDIATE");
    try {
      if constexpr (std::is_void_v<decltype(fn())>) {
        fn();
        exec("COMMIT");
      } else {
        auto result = fn();
        exec("COMMIT");
        return result;
      }
    } catch (...) {
      exec("ROLLBACK");
      throw;
    }
  }

 private:
  struct Closer {
    void operator()(sqlite3* db) const;
  };
  void migrate();

  std::unique_ptr<sqlite3, Closer> db_;
  std::mutex mutex_;
};

}  // namespace kivora::services
