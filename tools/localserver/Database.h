#pragma once
// The local server's embedded SQLite database: one connection to the file that keeps the players'
// world (or to a database in memory when no file is given), with the settings every store of the
// server relies on: write-ahead logging, a sync to disk at every commit, a wait on a writer of
// another connection, and a full integrity check when the file is opened, so that a damaged file is
// refused before anything is read from it. Errors are std::runtime_error texts that name the file.
//
// Each store owns its Database and uses it under its own lock; the object is not thread-safe.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace localserver {

class Database {
public:
    // Opens or makes the file (readable by its owner only: it holds password hashes and private
    // messages; an empty path is a database in memory) and checks it whole. Throws when the file
    // cannot be opened or the check finds damage.
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The file name every message speaks of ("in memory" for none).
    const std::string& name() const { return name_; }
    // Runs statements without results; throws on failure.
    void exec(const std::string& sql);
    bool hasTable(const std::string& table);
    // A failure's text with the file's name: "<file>: <what>: <SQLite's message>".
    std::string failure(const std::string& what) const;
    // The text of a refused start on a damaged file, naming it and what was found where.
    std::string damage(const std::string& details) const;

    // One prepared statement. Binds are numbered from 1, columns from 0; step() is true while a row
    // is there and throws on an error.
    class Statement {
    public:
        Statement(Database& db, const char* sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        Statement& bind(int index, int64_t value);
        Statement& bind(int index, const std::string& value);
        bool step();
        // Runs to the end; false (with no throw) when the step failed, so that a write that cannot
        // be made is answered as a refusal.
        bool run();
        int64_t integer(int column) const;
        std::string text(int column) const;
        // Whether the column holds an integer (a damaged row may hold something else).
        bool isInteger(int column) const;

    private:
        Database& db_;
        sqlite3_stmt* statement_ = nullptr;
    };

    // A write transaction (BEGIN IMMEDIATE): commit() makes it durable and tells whether it was;
    // anything not committed is rolled back when the object goes.
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        bool began() const { return began_; }
        bool commit();

    private:
        Database& db_;
        bool began_ = false;
        bool done_ = false;
    };

    // A store's tables, made by `schema` (statements of CREATE ... IF NOT EXISTS) in one
    // transaction. When `table` was not there yet, the tables are marked as `kind` in the table
    // "meta", `firstRows` runs, and an earlier server's `oldFile`, when it exists, is imported by
    // `import` in the same transaction (a refused import leaves the database as it was). Throws,
    // naming the file, when the tables are of another kind or cannot be written. True when the
    // file was imported.
    bool makeTables(const std::string& kind, const std::string& table, const std::string& schema,
                    const std::string& firstRows, const std::filesystem::path& oldFile,
                    const std::function<void()>& import);
    // With the tables read: what became of an earlier server's `oldFile` still in the folder
    // (`imported` now: `what` is said of it, and it is renamed aside; imported at an earlier start
    // and still there: renamed aside; else left alone, as `keeps` says). Nullopt when there is none.
    std::optional<std::string> oldFileNote(const std::string& kind, const std::filesystem::path& oldFile,
                                           bool imported, const std::string& what, const std::string& keeps);

    // The checksum a store keeps beside each row, over the row's fields joined as text: a byte of
    // a row changed on disk no longer matches it, which the database's own check cannot see.
    static int64_t checksum(const std::string& fields);

    sqlite3* handle() { return db_; }

private:
    std::string name_;
    sqlite3* db_ = nullptr;
};

}  // namespace localserver
