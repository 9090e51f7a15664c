/*
 * Starts a transaction only when the connection has none open, and records whether it did. That
 * ownership decides whether Commit commits, commits retaining or does nothing, and whether the
 * destructor rolls back.
 */
#include "platform/db/ScopedTransaction.h"

#include "platform/db/Connection.h"

namespace db {

ScopedTransaction::ScopedTransaction(Connection& connection, Joined joined) : FConnection(connection), FJoined(joined)
{
    if (FConnection.InTransaction()) return;
    FConnection.StartTransaction();
    FOwn = true;
}

ScopedTransaction::~ScopedTransaction()
{
    if (FCommitted) return;
    try {
        // InTransaction is checked again because the work may already have ended the transaction.
        if (FOwn && FConnection.InTransaction()) FConnection.Rollback();
    } catch (...) {
    }
    if (!FOnUncommitted) return;
    try {
        FOnUncommitted();
    } catch (...) {
    }
}

void ScopedTransaction::Commit()
{
    if (FOwn)
        FConnection.Commit();
    else if (FJoined == Joined::CommitRetaining)
        FConnection.CommitRetaining();
    FCommitted = true;
}

}  // namespace db
