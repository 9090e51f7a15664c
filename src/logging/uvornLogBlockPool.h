#pragma once
// The pool the log's entries are allocated from: blocks freed on one thread are reused by the threads that
// make entries, in chunks, without a trip through malloc's lists per entry.
#include "logging/uvornLogQueue.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

// Entry blocks are recycled: the write thread frees what the callers allocate, and a block that goes back
// through malloc's lists to another thread costs that thread a cache miss and an atomic. Each thread keeps
// the blocks it freed in a list of its own; lists move to and from a shared one in chunks, under one lock.
class TBlockPool {
public:
    explicit TBlockPool(size_t ABlockSize) : FBlockSize(ABlockSize) {}

    void* Take(std::vector<void*>& ALocal)
    {
        if (ALocal.empty()) {
            std::lock_guard lock(FLock);
            const size_t n = std::min(FFree.size(), kChunk);
            ALocal.insert(ALocal.end(), FFree.end() - ptrdiff_t(n), FFree.end());
            FFree.resize(FFree.size() - n);
        }
        if (ALocal.empty()) return ::operator new(FBlockSize);
        void* block = ALocal.back();
        ALocal.pop_back();
        return block;
    }

    void Give(std::vector<void*>& ALocal, void* ABlock)
    {
        if (ALocal.capacity() == 0) ALocal.reserve(2 * kChunk);
        ALocal.push_back(ABlock);
        if (ALocal.size() >= 2 * kChunk) Return(ALocal, kChunk);
    }

    // Moves the last `ACount` blocks of a thread's list to the shared one; those beyond what it keeps are
    // freed.
    void Return(std::vector<void*>& ALocal, size_t ACount)
    {
        std::vector<void*> surplus;
        {
            std::lock_guard lock(FLock);
            const size_t keep = std::min(ACount, kKept > FFree.size() ? kKept - FFree.size() : 0);
            FFree.insert(FFree.end(), ALocal.end() - ptrdiff_t(ACount), ALocal.end() - ptrdiff_t(ACount - keep));
            surplus.assign(ALocal.end() - ptrdiff_t(ACount - keep), ALocal.end());
        }
        ALocal.resize(ALocal.size() - ACount);
        for (void* block : surplus) ::operator delete(block);
    }

private:
    static constexpr size_t kChunk = 256;
    // Up to a full queue's worth is kept: blocks given back to the C library are trimmed from the heap, and
    // the next burst pays the first touch of every page again.
    static constexpr size_t kKept = LogQueueCapacity;
    const size_t FBlockSize;
    std::mutex FLock;
    std::vector<void*> FFree;
};

// Set when the thread's own list is gone; blocks freed later in the thread's end go straight to the system.
inline thread_local bool tLocalBlocksGone = false;

// A thread's own list; at the thread's end its blocks go back to the shared list.
struct TLocalBlocks {
    TBlockPool* Pool;
    std::vector<void*> Blocks;
    ~TLocalBlocks()
    {
        if (!Blocks.empty()) Pool->Return(Blocks, Blocks.size());
        tLocalBlocksGone = true;
    }
};

// Allocates single blocks of T from the pool; the pool lives for the process, as entries can be freed late.
template <class T>
struct TPooledAllocator {
    using value_type = T;
    TPooledAllocator() = default;
    template <class U>
    TPooledAllocator(const TPooledAllocator<U>&)
    {
    }

    static TBlockPool& Pool()
    {
        static TBlockPool* pool = new TBlockPool(sizeof(T));
        return *pool;
    }
    static TLocalBlocks& Local()
    {
        thread_local TLocalBlocks local{&Pool(), {}};
        return local;
    }
    T* allocate(size_t n)
    {
        if (n != 1) return std::allocator<T>().allocate(n);
        if (tLocalBlocksGone) return static_cast<T*>(::operator new(sizeof(T)));
        return static_cast<T*>(Pool().Take(Local().Blocks));
    }
    void deallocate(T* p, size_t n)
    {
        if (n != 1)
            std::allocator<T>().deallocate(p, n);
        else if (tLocalBlocksGone)
            ::operator delete(p);
        else
            Pool().Give(Local().Blocks, p);
    }
    friend bool operator==(const TPooledAllocator&, const TPooledAllocator&) { return true; }
};
