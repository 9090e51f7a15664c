#pragma once
// A transaction for one piece of work, ended by its scope: committed when told, rolled back when the scope
// is left uncommitted (an exception, an early return).
#include <functional>

namespace db {

class Connection;

// Made when the connection has no transaction open, it starts one of its own (taking the write lock first
// on SQLite): Commit commits it, and leaving the scope without Commit rolls it back. Made inside a
// caller's transaction, the work joins that one and the caller decides how it ends: the scope ending
// rolls nothing back, and Commit does nothing, or a retaining commit when made with
// Joined::CommitRetaining (for work that stores what the caller has done so far with its own).
class ScopedTransaction {
public:
    enum class Joined { LeftToCaller, CommitRetaining };

    explicit ScopedTransaction(Connection& connection, Joined joined = Joined::LeftToCaller);
    // Never raises: a rollback or an OnUncommitted action that fails is dropped, so that the failure that
    // left the scope is the one the caller sees.
    ~ScopedTransaction();
    ScopedTransaction(const ScopedTransaction&) = delete;
    ScopedTransaction& operator=(const ScopedTransaction&) = delete;

    // True when this object started the transaction.
    bool Own() const { return FOwn; }
    bool Committed() const { return FCommitted; }
    void Commit();

    // Runs when the scope ends without Commit, after an own transaction has been rolled back: for datasets
    // to read again what is stored. Set inside a caller's transaction too (nothing is rolled back then).
    void SetOnUncommitted(std::function<void()> action) { FOnUncommitted = std::move(action); }

private:
    Connection& FConnection;
    Joined FJoined;
    bool FOwn = false;
    bool FCommitted = false;
    std::function<void()> FOnUncommitted;
};

}  // namespace db
