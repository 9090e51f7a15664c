/* Preloaded into every process of the ThreadSanitizer test run (tests/CMakeLists.txt sets LD_PRELOAD).
 * QProcess starts its children with clone(CLONE_VM | CLONE_VFORK): the child runs on the parent's memory
 * until it execs. This ThreadSanitizer's clone interceptor does its after-fork bookkeeping in that child,
 * so it lands in the parent: the calling thread, and every thread started after it, stop being checked.
 * Such a clone goes straight to the C library here; every other clone goes on to the next definition
 * (ThreadSanitizer's, or the C library's in a process without it). Built without ThreadSanitizer, so that
 * uninstrumented programs the tests start can load it too. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <sched.h>
#include <stdarg.h>
#include <sys/types.h>

typedef int (*CloneFunction)(int (*)(void*), void*, int, void*, ...);

static CloneFunction gLibc;
static CloneFunction gNext;

__attribute__((constructor)) static void FindClones(void)
{
    void* libc = dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (libc) gLibc = (CloneFunction)dlsym(libc, "clone");
    gNext = (CloneFunction)dlsym(RTLD_NEXT, "clone");
}

__attribute__((visibility("default"))) int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...)
{
    /* the optional arguments are read whether given or not, as the C library's own clone does */
    va_list rest;
    va_start(rest, arg);
    pid_t* parentTid = va_arg(rest, pid_t*);
    void* tls = va_arg(rest, void*);
    pid_t* childTid = va_arg(rest, pid_t*);
    va_end(rest);
    const int sharedMemoryChild = (flags & CLONE_VM) && (flags & CLONE_VFORK);
    CloneFunction target = sharedMemoryChild && gLibc ? gLibc : gNext;
    return target(fn, stack, flags, arg, parentTid, tls, childTid);
}
