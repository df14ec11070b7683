/*
 * Wraps SQLite's default file layer in one named tav-crash that forwards the calls and numbers
 * writes, syncs and deletes on the way. installCrashVfs() has to come first, since it sets g_base,
 * the target of the v-functions. vOpen() then puts the default layer's file behind the wrapper's
 * and picks a method table, through which later calls on that file reach the x-functions. The
 * counters are process-wide: all files opened through the layer share one sequence.
 */
#include "support/crash_vfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace tav::test {

namespace {

// Both the target of the forwarded calls and the mark that the layer is installed; null until
// then.
sqlite3_vfs* g_base = nullptr;
// Static, because SQLite keeps the pointer it is given at registration.
sqlite3_vfs g_vfs;
// Atomic, as connections on different threads may get here at once; each increment then yields a
// number of its own.
std::atomic<int> g_counted{0};
std::atomic<int> g_crashAt{0};
std::atomic<unsigned> g_kinds{0};

// The wrapper's file: the default layer's file follows it in the same allocation.
struct CrashFile {
    // Must stay the first member: SQLite hands back a sqlite3_file pointer, which is cast to
    // CrashFile.
    sqlite3_file base;
    sqlite3_file* real;
    const char* name;   // valid until xClose, as SQLite promises
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<CrashFile*>(f)->real; }

// Counts one operation; at the armed count the process ends before doing it.
void operation(unsigned kind, const char* what, const char* file)
{
    // Kinds that are not armed take no number. Armed with CrashOnSync and n = 2, the sequence
    // write, sync, write, sync ends before the second sync; the writes are not counted.
    if (!(g_kinds.load() & kind))
        return;
    const int n = ++g_counted;
    if (n == g_crashAt.load()) {
        std::fprintf(stderr, "crash at operation %d: %s %s\n", n, what, file ? file : "");
        std::fflush(stderr);
        // _exit() runs no destructors or atexit handlers, so no connection gets to roll back or
        // remove its journal.
        _exit(kCrashExitCode);
    }
}

int xClose(sqlite3_file* f)
{
    auto* r = real(f);
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}
int xRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xRead(real(f), buf, amount, offset);
}
int xWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset)
{
    operation(CrashOnWrite, "xWrite", reinterpret_cast<CrashFile*>(f)->name);
    return real(f)->pMethods->xWrite(real(f), buf, amount, offset);
}
// Forwarded without a number, like the reads and locks, so a truncation does not move the count.
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int xSync(sqlite3_file* f, int flags)
{
    operation(CrashOnSync, "xSync", reinterpret_cast<CrashFile*>(f)->name);
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int xLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int xUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); }
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out)
{
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) { return real(f)->pMethods->xUnfetch(real(f), offset, p); }

// One method table per version of the wrapped file's, so SQLite never calls a method that
// the default layer's file lacks.
const sqlite3_io_methods* methodsFor(int version)
{
    // Static, since each open file keeps a pointer to its table in pMethods.
    static sqlite3_io_methods tables[3];
    static bool made = false;
    if (!made) {
        for (int v = 1; v <= 3; ++v) {
            auto& m = tables[v - 1];
            m = sqlite3_io_methods{};
            m.iVersion = v;
            m.xClose = xClose;
            m.xRead = xRead;
            m.xWrite = xWrite;
            m.xTruncate = xTruncate;
            m.xSync = xSync;
            m.xFileSize = xFileSize;
            m.xLock = xLock;
            m.xUnlock = xUnlock;
            m.xCheckReservedLock = xCheckReservedLock;
            m.xFileControl = xFileControl;
            m.xSectorSize = xSectorSize;
            m.xDeviceCharacteristics = xDeviceCharacteristics;
            // Version 2 of the interface added the shared-memory methods and version 3 the
            // memory-mapped fetches; a lower table leaves those pointers null.
            if (v >= 2) {
                m.xShmMap = xShmMap;
                m.xShmLock = xShmLock;
                m.xShmBarrier = xShmBarrier;
                m.xShmUnmap = xShmUnmap;
            }
            if (v >= 3) {
                m.xFetch = xFetch;
                m.xUnfetch = xUnfetch;
            }
        }
        made = true;
    }
    // Versions are clamped to 1..3 before indexing: 0 gives the first table, and 5 gives the
    // third, whose methods a newer file has as well.
    return &tables[(version < 1 ? 1 : version > 3 ? 3 : version) - 1];
}

int vOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* file = reinterpret_cast<CrashFile*>(f);
    // One CrashFile past the start, which is inside the allocation because szOsFile is registered
    // as the sum of both sizes.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->name = name;
    // Cleared so that pMethods reads as null if the default layer fails before setting it.
    std::memset(file->real, 0, size_t(g_base->szOsFile));
    const int rc = g_base->xOpen(g_base, name, file->real, flags, outFlags);
    // SQLite calls xClose even after a failed open when pMethods is set, so the wrapper has
    // methods exactly when the wrapped file has them.
    file->base.pMethods = file->real->pMethods ? methodsFor(file->real->pMethods->iVersion) : nullptr;
    return rc;
}
int vDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    operation(CrashOnDelete, "xDelete", name);
    return g_base->xDelete(g_base, name, syncDir);
}
// This and the following wrappers pass g_base in place of the wrapper's own object, since the
// default layer may look up private data in the object it receives.
int vAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return g_base->xAccess(g_base, name, flags, out); }
int vFullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return g_base->xFullPathname(g_base, name, n, out); }
void* vDlOpen(sqlite3_vfs*, const char* name) { return g_base->xDlOpen(g_base, name); }
void vDlError(sqlite3_vfs*, int n, char* out) { g_base->xDlError(g_base, n, out); }
void (*vDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return g_base->xDlSym(g_base, handle, symbol); }
void vDlClose(sqlite3_vfs*, void* handle) { g_base->xDlClose(g_base, handle); }
int vRandomness(sqlite3_vfs*, int n, char* out) { return g_base->xRandomness(g_base, n, out); }
int vSleep(sqlite3_vfs*, int micros) { return g_base->xSleep(g_base, micros); }
int vCurrentTime(sqlite3_vfs*, double* out) { return g_base->xCurrentTime(g_base, out); }
int vGetLastError(sqlite3_vfs*, int n, char* out) { return g_base->xGetLastError(g_base, n, out); }
int vCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_base->xCurrentTimeInt64(g_base, out); }
int vSetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr p) { return g_base->xSetSystemCall(g_base, name, p); }
sqlite3_syscall_ptr vGetSystemCall(sqlite3_vfs*, const char* name) { return g_base->xGetSystemCall(g_base, name); }
const char* vNextSystemCall(sqlite3_vfs*, const char* name) { return g_base->xNextSystemCall(g_base, name); }

}  // namespace

bool installCrashVfs()
{
    if (g_base)
        return true;
    if (sqlite3_initialize() != SQLITE_OK)
        return false;
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    // The wrapper declares version 3 and forwards the time and system-call functions without
    // checking them, so the base must have them all.
    if (!base || base->iVersion < 3)
        return false;
    // Set before registration, because calls may arrive as soon as SQLite knows the layer; reset
    // below if registration fails, so that a later call tries again.
    g_base = base;
    g_vfs = sqlite3_vfs{};
    g_vfs.iVersion = 3;
    // SQLite allocates this many bytes for a file. With three 8-byte pointers in CrashFile and a
    // default file of 120 bytes, that would be 144.
    g_vfs.szOsFile = int(sizeof(CrashFile)) + base->szOsFile;
    g_vfs.mxPathname = base->mxPathname;
    g_vfs.zName = "tav-crash";
    g_vfs.xOpen = vOpen;
    g_vfs.xDelete = vDelete;
    g_vfs.xAccess = vAccess;
    g_vfs.xFullPathname = vFullPathname;
    g_vfs.xDlOpen = vDlOpen;
    g_vfs.xDlError = vDlError;
    g_vfs.xDlSym = vDlSym;
    g_vfs.xDlClose = vDlClose;
    g_vfs.xRandomness = vRandomness;
    g_vfs.xSleep = vSleep;
    g_vfs.xCurrentTime = vCurrentTime;
    g_vfs.xGetLastError = vGetLastError;
    g_vfs.xCurrentTimeInt64 = vCurrentTimeInt64;
    g_vfs.xSetSystemCall = vSetSystemCall;
    g_vfs.xGetSystemCall = vGetSystemCall;
    g_vfs.xNextSystemCall = vNextSystemCall;
    if (sqlite3_vfs_register(&g_vfs, 1) != SQLITE_OK) {
        g_base = nullptr;
        return false;
    }
    return true;
}

void armCrash(int n, unsigned kinds)
{
    g_counted = 0;
    g_crashAt = n;
    // Stored last, since operation() checks it first: starting from the disarmed state, nothing is
    // counted before the new limit and the zeroed count are in place.
    g_kinds = kinds;
}

void disarmCrash()
{
    // g_counted is left alone, so crashCounted() still answers after disarming. A counting run
    // that reports 9 means that n from 1 to 9 can crash it.
    g_kinds = 0;
    g_crashAt = 0;
}

int crashCounted() { return g_counted.load(); }

}  // namespace tav::test
