// A thin RAII layer over one SQLite connection, with schema migrations.
#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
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

class Database;

// Proof that the holder has the connection to itself. Statements and transactions ask for one, so
// no SQL runs without the lock; it is held for the guard's whole life and cannot be moved or released early.
class DatabaseLock {
public:
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

private:
    friend class Database;
    explicit DatabaseLock(Database& owner);

    Database* owner_;
    std::unique_lock<std::mutex> lock_;
};

// One connection shared by the HTTP worker threads; each unit of work holds a DatabaseLock.
class Database {
public:
    static std::expected<std::unique_ptr<Database>, std::string> open(const std::filesystem::path& file);
    explicit Database(sqlite3* db) : db_(db) {}  // takes ownership; use open()

    // Taking it again on a thread that holds it throws rather than waiting forever.
    DatabaseLock lock() { return DatabaseLock(*this); }
    Statement prepare(const DatabaseLock& lock, std::string_view sql);
    void exec(const DatabaseLock& lock, std::string_view sql);
    int changes(const DatabaseLock& lock) const;

    // Runs fn inside BEGIN IMMEDIATE ... COMMIT, rolling back if it throws.
    template <typename Fn>
    auto transaction(const DatabaseLock& lock, Fn&& fn) {
        exec(lock, "BEGIN IMMEDIATE");
        try {
            if constexpr (std::is_void_v<decltype(fn())>) {
                fn();
                exec(lock, "COMMIT");
            } else {
                auto result = fn();
                exec(lock, "COMMIT");
                return result;
            }
        } catch (...) {
            exec(lock, "ROLLBACK");
            throw;
        }
    }

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    friend class DatabaseLock;
    void requireHeld(const DatabaseLock& lock) const;
    void migrate(const DatabaseLock& lock);

    std::unique_ptr<sqlite3, Closer> db_;
    std::mutex mutex_;
    std::atomic<std::thread::id> holder_;
};

}  // namespace kivora::services
