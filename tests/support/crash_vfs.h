#pragma once
// A crash placed exactly: a file layer for SQLite that wraps the default one, delegates every
// call to it, and ends the process with _exit() at the N-th write, sync or delete after it was
// armed, before that operation reaches the disk. Nothing is flushed or closed on the way
// out, as when the power fails between two system calls.
//
// Use it only in a child process (see child_process.h): install it before the connection is
// opened (it becomes SQLite's default, so Qt SQL's connections use it too), set the
// databases up, arm, run the commit. The parent sees exit code kCrashExitCode and checks the
// files. A run that ends without crashing tells how many operations it counted, which is
// the last N worth trying.

namespace tav::test {

enum CrashOn : unsigned {
    CrashOnWrite = 1u,    // xWrite of any file (database, journal, super-journal)
    CrashOnSync = 2u,     // xSync
    CrashOnDelete = 4u,   // xDelete (a journal's end)
    CrashOnAny = CrashOnWrite | CrashOnSync | CrashOnDelete,
};

constexpr int kCrashExitCode = 86;

// Makes the crash file layer SQLite's default (once; later calls do nothing). False when
// SQLite refused it.
bool installCrashVfs();

// Counts from zero the operations of `kinds`; the n-th one ends the process. n <= 0 only counts.
void armCrash(int n, unsigned kinds = CrashOnAny);
void disarmCrash();
// Operations of the armed kinds counted since armCrash().
int crashCounted();

}  // namespace tav::test
