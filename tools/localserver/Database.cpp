/*
 * Opens one SQLite connection, refuses a file that fails its checks, and gives stores RAII
 * wrappers for statements and write transactions. The constructor locks down the file's
 * permissions, sets the connection up and checks it before a store can run a query. makeTables
 * then creates or recognises a store's tables inside one transaction, and its result goes to
 * oldFileNote, which relies on the "meta" table made there. Statements and transactions borrow the
 * connection, so they must be destroyed before the Database.
 */
#include "Database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <stdexcept>

namespace localserver {

namespace fs = std::filesystem;

namespace {

// The constructor's catch block recognises this text by the words "is damaged", so the two must be
// changed together.
std::string damaged(const std::string& name, const std::string& details) {
    return name + ": the database is damaged or is not the server's database (" + details +
           "); the server does not start on it. Put back a copy of the file from before the damage, or move "
           "the file aside to start with no accounts.";
}

}  // namespace

Database::Database(const fs::path& file) : name_(file.empty() ? std::string("in memory") : file.string()) {
    if (!file.empty()) {
        // Made private before SQLite first writes it; its log files take the same permissions.
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        // O_NOFOLLOW makes a symbolic link fail here. The mode given to open applies only to a
        // file it creates; fchmod narrows one that already existed.
        if (fd < 0) throw std::runtime_error(name_ + ": cannot be opened");
        ::fchmod(fd, 0600);
        ::close(fd);
    }
    const int rc =
        sqlite3_open_v2(file.empty() ? ":memory:" : file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. Its message is copied before
        // the close frees it, and the close is needed here because a throwing constructor never
        // runs the destructor.
        const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error(name_ + ": cannot be opened (" + why + ")");
    }
    try {
        sqlite3_busy_timeout(db_, 10000);
        sqlite3_extended_result_codes(db_, 1);
        // Every commit reaches the disk before it returns, so an answer sent after it survives a
        // crash of the server or of the machine.
        exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
        std::string report;
        Statement check(*this, "PRAGMA integrity_check(8)");
        while (check.step()) report += (report.empty() ? "" : "; ") + check.text(0);
        // A sound database yields the single row "ok"; otherwise up to 8 problems have been joined
        // with "; ".
        if (report != "ok") throw std::runtime_error(damaged(name_, report));
        // A file cut inside its last page can still pass the check (the missing bytes read as
        // zeros); SQLite only ever writes whole pages.
        if (!file.empty()) {
            Statement page(*this, "PRAGMA page_size");
            const int64_t pageSize = page.step() ? page.integer(0) : 0;
            std::error_code error;
            const uintmax_t size = fs::file_size(file, error);
            // With 4096-byte pages, 8192 bytes pass, while 10000 leave a remainder of 1808 and are
            // refused.
            if (!error && pageSize > 0 && size % uintmax_t(pageSize) != 0)
                throw std::runtime_error(damaged(name_, "the file is cut short: " + std::to_string(size) +
                                                            " bytes are no whole number of " +
                                                            std::to_string(pageSize) + "-byte pages"));
        }
    } catch (const std::runtime_error& e) {
        // Unwinding has already finalized the statements of the try block; sqlite3_close would
        // refuse to close with one still open.
        sqlite3_close(db_);
        db_ = nullptr;
        const std::string what = e.what();
        // Any failure this early is the file's: it cannot be read as a database.
        if (what.find("is damaged") != std::string::npos) throw;
        // Drops the "<name>: " prefix that exec() and failure() add, since damaged() puts the name
        // in again. The min keeps substr from throwing on a shorter text.
        throw std::runtime_error(damaged(name_, what.substr(std::min(what.size(), name_.size() + 2))));
    }
}

Database::~Database() {
    sqlite3_close(db_);
}

void Database::exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw std::runtime_error(name_ + ": " + why);
    }
}

bool Database::hasTable(const std::string& table) {
    Statement find(*this, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?");
    return find.bind(1, table).step();
}

std::string Database::damage(const std::string& details) const {
    return damaged(name_, details);
}

std::string Database::failure(const std::string& what) const {
    // SQLite's message describes the connection's latest call, so ask for this before making
    // another one.
    return name_ + ": " + what + ": " + sqlite3_errmsg(db_);
}

int64_t Database::checksum(const std::string& fields) {
    // The 32-bit CRC is widened, so the result is never negative and compares directly with a
    // stored integer.
    return int64_t(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(fields.data()), uInt(fields.size())));
}

bool Database::makeTables(const std::string& kind, const std::string& table, const std::string& schema,
                          const std::string& firstRows, const fs::path& oldFile,
                          const std::function<void()>& import) {
    Transaction t(*this);
    if (!t.began()) throw std::runtime_error(failure("cannot be written"));
    // Must be asked before the schema runs, which would create the table and hide the difference.
    const bool fresh = !hasTable(table);
    exec("CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);" + schema);
    Statement made(*this, "SELECT value FROM meta WHERE key = ?");
    const bool marked = made.bind(1, kind).step();
    // An existing table is accepted only with the mark "1" under its kind; no mark, or another
    // value, is refused. Returning here without a commit rolls the transaction back.
    if (!fresh || marked) {
        if (!marked || made.text(0) != "1")
            throw std::runtime_error(damage("its " + kind + " tables are of an unknown kind"));
        return false;
    }
    Statement mark(*this, "INSERT INTO meta(key, value) VALUES(?, '1')");
    if (!mark.bind(1, kind).run()) throw std::runtime_error(failure("cannot be written"));
    exec(firstRows);
    const bool importing = !oldFile.empty() && fs::exists(oldFile);
    // The import must write through this connection and begin no Transaction of its own, because
    // SQLite does not nest BEGIN. If it throws, the mark and the first rows are undone with it.
    if (importing) {
        import();
        Statement note(*this, "INSERT INTO meta(key, value) VALUES(?, ?)");
        if (!note.bind(1, "imported " + kind).bind(2, oldFile.string()).run())
            throw std::runtime_error(failure("cannot be written"));
    }
    if (!t.commit()) throw std::runtime_error(failure("cannot be written"));
    return importing;
}

std::optional<std::string> Database::oldFileNote(const std::string& kind, const fs::path& oldFile,
                                                 bool imported, const std::string& what,
                                                 const std::string& keeps) {
    if (oldFile.empty() || !fs::exists(oldFile)) return std::nullopt;
    Statement was(*this, "SELECT value FROM meta WHERE key = ?");
    // The recorded path is compared as text, so the same file reached by another spelling of its
    // path counts as not imported.
    if (!imported && !(was.bind(1, "imported " + kind).step() && was.text(0) == oldFile.string()))
        return oldFile.string() + " was not imported: " + name_ + " keeps " + keeps + " already";
    // Renamed aside under the first free name: "<file>.imported", then "-2", "-3"...
    fs::path aside = oldFile.string() + ".imported";
    for (int n = 2; fs::exists(aside); ++n) aside = oldFile.string() + ".imported-" + std::to_string(n);
    std::error_code error;
    // A failed rename is reported in the note, not thrown. The file then stays put, and the
    // "imported" record lets a later start try again.
    fs::rename(oldFile, aside, error);
    return (imported ? "imported " + what + " from " + oldFile.string() + " into " + name_
                     : "imported earlier: " + oldFile.string()) +
           "; " +
           (error ? "the file could not be renamed (" + error.message() + ")"
                  : "the file is kept as " + aside.string());
}

Database::Statement::Statement(Database& db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db.db_, sql, -1, &statement_, nullptr) != SQLITE_OK)
        throw std::runtime_error(db.failure("cannot prepare \"" + std::string(sql) + "\""));
}

Database::Statement::~Statement() {
    sqlite3_finalize(statement_);
}

// Bind before the first step(): SQLite rejects a bind after it without a reset, which this class
// does not offer.
Database::Statement& Database::Statement::bind(int index, int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
}

Database::Statement& Database::Statement::bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as "imported " + kind may
    // be passed.
    sqlite3_bind_text(statement_, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
    return *this;
}

bool Database::Statement::step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(db_.failure("a statement failed"));
}

bool Database::Statement::run() {
    try {
        while (step()) {
        }
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

int64_t Database::Statement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string Database::Statement::text(int column) const {
    // The text is fetched before its length, because the fetch may convert the value and change
    // its size. It is copied since the pointer dies at the next step; NULL becomes an empty
    // string.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return bytes ? std::string(bytes, size_t(sqlite3_column_bytes(statement_, column))) : std::string();
}

bool Database::Statement::isInteger(int column) const {
    // Ask this before text() on the same column: SQLite leaves the type undefined after a
    // conversion. integer() alone cannot tell, as it turns non-numeric text into 0.
    return sqlite3_column_type(statement_, column) == SQLITE_INTEGER;
}

Database::Transaction::Transaction(Database& db) : db_(db) {
    // IMMEDIATE takes the write lock now, so waiting for another writer happens here and not
    // midway through the work. Callers must check began(), since a failure does not throw.
    began_ = sqlite3_exec(db.db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

Database::Transaction::~Transaction() {
    if (began_ && !done_) sqlite3_exec(db_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool Database::Transaction::commit() {
    if (!began_ || done_) return false;
    // After a failed COMMIT done_ stays false, so the destructor still rolls back.
    done_ = sqlite3_exec(db_.db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    return done_;
}

}  // namespace localserver
