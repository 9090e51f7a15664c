#pragma once
// The dataset's row and cursor, shared by the files that implement Dataset; not for its users.
#include "platform/db/Dataset.h"
#include "platform/db/Statement.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace db {

// Storage the dataset's rows and their values are carved from, in blocks that grow up to a cap; nothing is
// given back one at a time, the blocks go whole when the rows are cleared. Blocks are not zeroed.
class RowBlocks {
public:
    void* Allocate(std::size_t bytes)
    {
        bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
        if (FBlocks.empty() || FUsed + bytes > FBlocks.back().Size) AddBlock(bytes);
        void* p = reinterpret_cast<std::byte*>(FBlocks.back().Memory.get()) + FUsed;
        FUsed += bytes;
        return p;
    }
    // Every block given up; only once no row carved from them is alive.
    void Release();
    ~RowBlocks() { Release(); }

private:
    static constexpr std::size_t kAlign = alignof(std::max_align_t);
    static constexpr std::size_t kFirst = 2048;
    static constexpr std::size_t kLargest = 64 * 1024;  // under the C library's threshold for mapping fresh pages
public:
    struct Block {
        std::unique_ptr<std::max_align_t[]> Memory;
        std::size_t Size;
    };

private:
    void AddBlock(std::size_t bytes);
    std::vector<Block> FBlocks;
    std::size_t FUsed = 0;
};

// A row's values from the blocks, or from the heap for a copy (the edit buffer); a copy never shares blocks.
template <class T>
struct RowAllocator {
    using value_type = T;
    RowBlocks* Blocks = nullptr;

    RowAllocator() = default;
    explicit RowAllocator(RowBlocks* blocks) : Blocks(blocks) {}
    template <class U>
    RowAllocator(const RowAllocator<U>& o) : Blocks(o.Blocks)
    {
    }

    T* allocate(std::size_t n)
    {
        if (Blocks) return static_cast<T*>(Blocks->Allocate(n * sizeof(T)));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n)
    {
        if (!Blocks) std::allocator<T>().deallocate(p, n);
    }
    RowAllocator select_on_container_copy_construction() const { return RowAllocator(); }
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_move_assignment = std::false_type;
    using propagate_on_container_swap = std::false_type;
    template <class U>
    bool operator==(const RowAllocator<U>& o) const
    {
        return Blocks == o.Blocks;
    }
};

struct Dataset::Row {
    explicit Row(RowAllocator<QVariant> a = {}) : Values(a) {}
    Row(std::size_t values, RowAllocator<QVariant> a) : Values(values, a) {}
    qint64 Id = 0;
    std::vector<QVariant, RowAllocator<QVariant>> Values;
    bool CalcValid = false;
    bool Tail = false;  // appended while the cursor still had rows to give
};

// The rows of an open select: straight from the SQLite library on the native driver (declared fields only,
// which need no column types from the driver), through QSqlQuery otherwise.
struct Dataset::Cursor {
    explicit Cursor(Connection* owner) : Owner(owner) {}
    ~Cursor();  // a native statement goes back to the connection for reuse
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    Connection* Owner;
    std::unique_ptr<QSqlQuery> Query;
    std::unique_ptr<Statement> Native;
    std::vector<LastText> Texts;  // per result column, on the native driver
    // the values the select was opened with, and its row count as last counted (see RecordCount)
    std::vector<std::pair<QVariant, FieldType>> Binds;
    int Count = -1;
    qint64 CountAt = 0;
    QString Text;  // the text sent when it is not the dataset's own (one range of a range link)

    // Moves to the next row; false after the last or on an error, whose text goes to error.
    bool Next(const Connection* connection, QString& error);
    QVariant Value(int col) const;
    QSqlRecord Record() const;
};

}  // namespace db
