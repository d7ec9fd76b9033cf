#include "common/database.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

#include <sqlite3.h>

namespace kivora::services {

namespace {

// Each entry moves the schema one version forward; never edit an entry once released.
constexpr std::array migrations = {
    R"sql(
    CREATE TABLE users (
      id TEXT PRIMARY KEY,
      email TEXT NOT NULL UNIQUE COLLATE NOCASE,
      password_hash TEXT,
      provider TEXT NOT NULL DEFAULT 'email',
      user_metadata TEXT NOT NULL DEFAULT '{}',
      email_confirmed_at INTEGER,
      confirmation_sent_at INTEGER,
      recovery_sent_at INTEGER,
      last_sign_in_at INTEGER,
      created_at INTEGER NOT NULL,
      updated_at INTEGER NOT NULL
    );
    CREATE TABLE sessions (
      id TEXT PRIMARY KEY,
      user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
      created_at INTEGER NOT NULL
    );
    CREATE INDEX sessions_user ON sessions(user_id);
    CREATE TABLE refresh_tokens (
      token_hash TEXT PRIMARY KEY,
      session_id TEXT NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
      revoked INTEGER NOT NULL DEFAULT 0,
      created_at INTEGER NOT NULL
    );
    CREATE INDEX refresh_tokens_session ON refresh_tokens(session_id);
    -- e-mailed codes and links; token_hash is keyed with the server secret
    CREATE TABLE one_time_tokens (
      token_hash TEXT PRIMARY KEY,
      user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
      kind TEXT NOT NULL,
      failed_attempts INTEGER NOT NULL DEFAULT 0,
      expires_at INTEGER NOT NULL,
      redirect_to TEXT,
      code_challenge TEXT,
      code_challenge_method TEXT
    );
    CREATE INDEX one_time_tokens_user ON one_time_tokens(user_id, kind);
    -- PKCE: pending provider sign-ins (by state) and issued authorisation codes (by code hash)
    CREATE TABLE flow_states (
      id TEXT PRIMARY KEY,
      user_id TEXT REFERENCES users(id) ON DELETE CASCADE,
      provider TEXT NOT NULL,
      code_challenge TEXT NOT NULL,
      code_challenge_method TEXT NOT NULL,
      redirect_to TEXT NOT NULL,
      auth_method TEXT NOT NULL,
      created_at INTEGER NOT NULL
    );
    CREATE TABLE ai_generations (
      id INTEGER PRIMARY KEY AUTOINCREMENT,
      user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
      deck_name TEXT NOT NULL,
      deck_id TEXT NOT NULL DEFAULT '',
      card_count INTEGER NOT NULL,
      generation_mode TEXT NOT NULL,
      created_at TEXT NOT NULL
    );
    CREATE INDEX ai_generations_user ON ai_generations(user_id, created_at);
    )sql",
};

}  // namespace

// The length is passed along, so the view need not end in a zero byte. Only the first statement in
// the text is compiled; scripts of several go through Database::exec. The connection is kept so
// that step can fetch the error text.
Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("SQL prepare failed: ") + sqlite3_errmsg(db));
    stmt_.reset(raw);
}

void Statement::Finalizer::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

// Tries the integer and string alternatives in turn; what remains is the null alternative.
Statement& Statement::bindValue(int index, const SqlValue& value) {
    if (const auto* n = std::get_if<std::int64_t>(&value)) return bind(index, *n);
    if (const auto* s = std::get_if<std::string>(&value)) return bind(index, std::string_view(*s));
    return bindNull(index);
}

Statement& Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's buffer may go
    // away before step.
    sqlite3_bind_text(stmt_.get(), index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bind(int index, std::int64_t number) {
    sqlite3_bind_int64(stmt_.get(), index, number);
    return *this;
}

Statement& Statement::bindNull(int index) {
    sqlite3_bind_null(stmt_.get(), index);
    return *this;
}

// The column readers are meaningful only after a true result, and only until the next step.
bool Statement::step() {
    const int rc = sqlite3_step(stmt_.get());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("SQL step failed: ") + sqlite3_errmsg(db_));
}

// Discards any rows, which suits statements run for their effect.
void Statement::run() {
    while (step()) {}
}

bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_.get(), column) == SQLITE_NULL; }

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_.get(), column); }

// Gives an empty string for NULL; use optionalText where the two must be told apart.
std::string Statement::text(int column) const {
    // Fetched before the byte count, because this call may convert the value to UTF-8 and so
    // change its length. Using the count keeps zero bytes inside the text.
    const auto* p = sqlite3_column_text(stmt_.get(), column);
    return p ? std::string(reinterpret_cast<const char*>(p),
                           static_cast<std::size_t>(sqlite3_column_bytes(stmt_.get(), column)))
             : std::string();
}

std::optional<std::int64_t> Statement::optionalInteger(int column) const {
    if (isNull(column)) return std::nullopt;
    return integer(column);
}

// The NULL test comes first because text would turn NULL into an empty string.
std::optional<std::string> Statement::optionalText(int column) const {
    if (isNull(column)) return std::nullopt;
    return text(column);
}

SqlValue Statement::value(int column) const {
    switch (sqlite3_column_type(stmt_.get(), column)) {
        case SQLITE_NULL: return nullptr;
        case SQLITE_INTEGER: return integer(column);
        // Floating-point and blob columns also end up here, as SqlValue has no alternative of
        // their own.
        default: return text(column);
    }
}

std::string Statement::columnName(int column) const { return sqlite3_column_name(stmt_.get(), column); }

int Statement::columnCount() const { return sqlite3_column_count(stmt_.get()); }

// With the v2 call, a connection that still has unfinalized statements is freed once the last of
// them is finalized, so a Statement may be destroyed after its Database.
void Database::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

std::expected<std::unique_ptr<Database>, std::string> Database::open(const std::filesystem::path& file) {
    // The database holds password hashes: readable by the owner only (SQLite gives its -wal and -shm the same mode).
    if (const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600); fd >= 0) ::close(fd);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    // Wrapped before the result is checked, because SQLite usually hands out a handle even when
    // opening fails, and that handle must be closed. The error text below is built while db still
    // owns it.
    auto db = std::make_unique<Database>(raw);
    if (rc != SQLITE_OK) return std::unexpected("cannot open " + file.string() + ": " + sqlite3_errmsg(raw));
    try {
        // Waits up to 5000 ms when another connection holds the file's lock, instead of failing at
        // once.
        sqlite3_busy_timeout(raw, 5000);
        // Lives only inside the try block, so the mutex is free again before db is returned or
        // destroyed.
        const auto lock = db->lock();
        db->exec(lock, "PRAGMA journal_mode=WAL");
        // SQLite applies this setting per connection and ignores it inside a transaction, so it
        // must come before migrate. The schema's ON DELETE CASCADE clauses depend on it.
        db->exec(lock, "PRAGMA foreign_keys=ON");
        db->exec(lock, "PRAGMA synchronous=NORMAL");
        db->migrate(lock);
    } catch (const std::exception& e) {
        return std::unexpected(std::string(e.what()));
    }
    return db;
}

DatabaseLock::DatabaseLock(Database& owner) : owner_(&owner) {
    // Checked before locking, since std::mutex must not be locked again by its owner. holder_ is
    // read without the mutex, hence atomic; only this thread stores its own id, so other threads
    // cannot cause a false match.
    if (owner.holder_.load() == std::this_thread::get_id())
        throw std::logic_error("the database lock was taken twice on one thread");
    lock_ = std::unique_lock(owner.mutex_);
    owner.holder_.store(std::this_thread::get_id());
}

// Clearing after the release could wipe the id that the next holder had just stored, and its
// double-lock check would then miss.
DatabaseLock::~DatabaseLock() { owner_->holder_.store(std::thread::id()); }  // before lock_ releases the mutex

void Database::requireHeld(const DatabaseLock& lock) const {
    if (lock.owner_ != this) throw std::logic_error("a lock of another database was passed");
}

// The lock is checked here and not again by the Statement, so the caller keeps it until it has
// finished with the rows.
Statement Database::prepare(const DatabaseLock& lock, std::string_view sql) {
    requireHeld(lock);
    return Statement(db_.get(), sql);
}

void Database::exec(const DatabaseLock& lock, std::string_view sql) {
    requireHeld(lock);
    char* message = nullptr;
    // sqlite3_exec needs a zero-terminated string, hence the copy. It runs every statement in the
    // text, which the multi-statement migrations rely on.
    if (sqlite3_exec(db_.get(), std::string(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The message belongs to SQLite, so it is copied before being freed.
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error("SQL failed: " + text);
    }
}

// Reports on the latest INSERT, UPDATE or DELETE of the shared connection, so call it under the
// same lock as that statement.
int Database::changes(const DatabaseLock& lock) const {
    requireHeld(lock);
    return sqlite3_changes(db_.get());
}

void Database::migrate(const DatabaseLock& lock) {
    exec(lock, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    // BEGIN IMMEDIATE takes the write lock before the version is read, so two processes starting
    // together cannot both apply the same entry. A failing entry rolls back the earlier ones too.
    transaction(lock, [&] {
        // An aggregate yields one row even from an empty table, and coalesce turns its NULL into 0
        // for a new database.
        auto read = prepare(lock, "SELECT coalesce(max(version), 0) FROM schema_version");
        read.step();
        const auto current = read.integer(0);
        if (current > static_cast<std::int64_t>(migrations.size()))
            throw std::runtime_error("the services database was written by a newer Kivora");
        // The stored version is the number of entries already applied. With one entry, a new file
        // starts at 0, runs migrations[0] and stores 1; the next start begins at 1 and runs
        // nothing.
        for (auto version = current; version < static_cast<std::int64_t>(migrations.size()); ++version) {
            exec(lock, migrations[static_cast<std::size_t>(version)]);
        }
        // Keeps the table at a single row.
        exec(lock, "DELETE FROM schema_version");
        prepare(lock, "INSERT INTO schema_version(version) VALUES (?)")
            .bind(1, static_cast<std::int64_t>(migrations.size()))
            .run();
    });
}

}  // namespace kivora::services
