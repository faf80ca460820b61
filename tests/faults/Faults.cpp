// SPDX-License-Identifier: GPL-3.0-or-later
// Fortified builds define open and openat inline, which would clash with ours.
#undef _FORTIFY_SOURCE

#include "Faults.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Lets tests make chosen file-system calls fail with a chosen errno, by defining them in a library
// loaded ahead of the C library. Each wrapper finds the C library's own definition once through
// next(), counts itself in its shared Fault record through fails(), and either returns -1 with
// errno set or passes the call on. The extern "C" functions arm, disarm and read those records,
// and install a hook that runs before every open. copy_file_range is always refused, so copies
// reach write().
enum Call {
    Write,
    Fdatasync,
    Fsync,
    Close,
    Rename,
    Linkat,
    Tmpfile,
    Fchmod,
    Fchown,
    Fsetxattr,
    CallCount
};
// Must stay in the order of Call, since faultNamed turns a name into an index into faults;
// "rename" arms rename, renameat and renameat2 together.
const char* const callNames[CallCount] = {"write",  "fdatasync", "fsync",  "close",  "rename",
                                          "linkat", "tmpfile",   "fchmod", "fchown", "fsetxattr"};

// error 0 means the call never fails; nth 0 fails every call once armed, otherwise only the nth;
// seen counts calls since the last set or clear.
struct Fault
{
    std::atomic<int> error{0};
    std::atomic<int> nth{0};
    std::atomic<int> seen{0};
};
Fault faults[CallCount];
// Atomic, as are the Fault fields, because the wrapped calls may run on any thread while a test
// changes them.
std::atomic<void (*)(const char*)> beforeOpen{nullptr};

// An unknown name gives null, so dorvel_fault_set ignores it and dorvel_fault_count reports 0.
Fault* faultNamed(const char* name)
{
    for (int call = 0; call < CallCount; ++call)
        if (std::strcmp(name, callNames[call]) == 0)
            return &faults[call];
    return nullptr;
}

// Counts the call; true, with errno set, when it is the one to fail.
bool fails(Call call)
{
    Fault& fault = faults[call];
    // Every call is counted, armed or not. With nth 3 and error EIO, calls one and two pass, the
    // third fails with EIO, and the fourth passes again since 4 is not 3.
    const int seen = ++fault.seen;
    const int error = fault.error;
    if (error == 0 || (fault.nth != 0 && fault.nth != seen))
        return false;
    errno = error;
    return true;
}

// RTLD_NEXT skips this library and finds the next definition, normally the C library's; callers
// keep the result in a function-local static.
template <typename Function> Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool isWritable(int fd)
{
    // A failed fcntl gives -1, and with it false, so such a close goes straight to the real one.
    const int flags = fcntl(fd, F_GETFL);
    return fd > 2 && flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

bool isTmpfile(int flags)
{
    // O_TMPFILE includes the O_DIRECTORY bits, so the whole mask is compared, keeping plain
    // directory opens from counting as temporary files.
    return (flags & O_TMPFILE) == O_TMPFILE;
}

bool takesMode(int flags)
{
    // The variadic mode argument is only passed with O_CREAT or O_TMPFILE; reading it otherwise
    // would read an argument that is not there.
    return (flags & O_CREAT) || isTmpfile(flags);
}

template <typename Open> int opening(const char* path, int flags, Open open)
{
    // Keeps a hook that opens a file itself from calling itself again on the same thread.
    thread_local bool inHook = false;
    if (const auto hook = beforeOpen.load(); hook && !inHook) {
        inHook = true;
        hook(path);
        inHook = false;
    }
    // Only O_TMPFILE opens can be failed here; every other open is passed on untouched.
    if (isTmpfile(flags) && fails(Tmpfile))
        return -1;
    return open();
}

} // namespace

extern "C" {

void dorvel_fault_set(const char* call, int error, int nth)
{
    if (Fault* fault = faultNamed(call)) {
        // Disarms first and arms last, so a call on another thread never fails by a record whose
        // nth and seen are half changed; error 0 leaves the call disarmed.
        fault->error = 0;
        fault->nth = nth;
        fault->seen = 0;
        fault->error = error;
    }
}

void dorvel_fault_clear(void)
{
    // nth is left as it was; with error 0 it has no effect, and the next set replaces it.
    for (Fault& fault : faults) {
        fault.error = 0;
        fault.seen = 0;
    }
}

int dorvel_fault_count(const char* call)
{
    const Fault* fault = faultNamed(call);
    return fault ? fault->seen.load() : 0;
}

void dorvel_fault_before_open(void (*hook)(const char* path))
{
    // A null hook removes it.
    beforeOpen = hook;
}

// The calls themselves, declared as the C library declares them.

ssize_t write(int fd, const void* data, size_t length)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    // Descriptors 0 to 2 are never failed, so the test's own output still prints.
    if (fd > 2 && fails(Write))
        return -1;
    return real(fd, data, length);
}

// The image write copies in the kernel where it can; refused here, every byte goes through
// write(), where the faults are.
ssize_t copy_file_range(int, off64_t*, int, off64_t*, size_t, unsigned int)
{
    errno = ENOSYS;
    return -1;
}

int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    if (fd > 2 && fails(Fdatasync))
        return -1;
    return real(fd);
}

int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    if (fd > 2 && fails(Fsync))
        return -1;
    return real(fd);
}

int close(int fd)
{
    static const auto real = next<int (*)(int)>("close");
    // A failed close still closes the descriptor, so it does not leak; errno is saved because the
    // real close may change it.
    if (!isWritable(fd) || !fails(Close))
        return real(fd);
    const int error = errno;
    real(fd);
    errno = error;
    return -1;
}

int rename(const char* from, const char* to) __THROW
{
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    // Unlike write and close, rename has no descriptor to test, so every rename is counted.
    return fails(Rename) ? -1 : real(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) __THROW
{
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    return fails(Rename) ? -1 : real(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
              unsigned int flags) __THROW
{
    static const auto real =
        next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return fails(Rename) ? -1 : real(fromFolder, from, toFolder, to, flags);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) __THROW
{
    static const auto real = next<int (*)(int, const char*, int, const char*, int)>("linkat");
    return fails(Linkat) ? -1 : real(fromFolder, from, toFolder, to, flags);
}

int fchmod(int fd, mode_t mode) __THROW
{
    static const auto real = next<int (*)(int, mode_t)>("fchmod");
    return fails(Fchmod) ? -1 : real(fd, mode);
}

int fchown(int fd, uid_t owner, gid_t group) __THROW
{
    static const auto real = next<int (*)(int, uid_t, gid_t)>("fchown");
    return fails(Fchown) ? -1 : real(fd, owner, group);
}

int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) __THROW
{
    static const auto real = next<int (*)(int, const char*, const void*, size_t, int)>("fsetxattr");
    return fails(Fsetxattr) ? -1 : real(fd, name, value, size, flags);
}

// When takesMode is false, mode stays 0 and is passed on, which the real open ignores without
// those flags.
#define DORVEL_OPEN(name)                                                                          \
    int name(const char* path, int flags, ...)                                                     \
    {                                                                                              \
        static const auto real = next<int (*)(const char*, int, ...)>(#name);                      \
        int mode = 0;                                                                              \
        if (takesMode(flags)) {                                                                    \
            va_list rest;                                                                          \
            va_start(rest, flags);                                                                 \
            mode = va_arg(rest, int);                                                              \
            va_end(rest);                                                                          \
        }                                                                                          \
        return opening(path, flags, [&] { return real(path, flags, mode); });                      \
    }
DORVEL_OPEN(open)
DORVEL_OPEN(open64)

#define DORVEL_OPENAT(name)                                                                        \
    int name(int folder, const char* path, int flags, ...)                                         \
    {                                                                                              \
        static const auto real = next<int (*)(int, const char*, int, ...)>(#name);                 \
        int mode = 0;                                                                              \
        if (takesMode(flags)) {                                                                    \
            va_list rest;                                                                          \
            va_start(rest, flags);                                                                 \
            mode = va_arg(rest, int);                                                              \
            va_end(rest);                                                                          \
        }                                                                                          \
        return opening(path, flags, [&] { return real(folder, path, flags, mode); });              \
    }
DORVEL_OPENAT(openat)
DORVEL_OPENAT(openat64)
}
