// Installs the program's crash handler, as the application does first of all, then crashes in one
// of the ways the crash log has to survive:
//   fault          a write through a null pointer;
//   overflow       a stack overflow on the main thread, so the handler runs on the signal stack;
//   stuck MODULE   a fault while another thread loads MODULE, whose initialiser never returns: that
//                  thread keeps the dynamic loader's lock, which the handler's lookups wait for.
//
// Usage: standalone_crash_helper fault | overflow | stuck <module>

#include "standalone/crash/CrashLog.h"

#include <dlfcn.h>
#include <thread>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
int* volatile nowhere = nullptr;
} // namespace

// Both exported (the helper is linked as the program is, with its symbols visible), so that the
// log names their frames. The fault is a real one in a sanitized build too: the undefined-behaviour
// check would end the helper before the write, by a report of its own.
__attribute__((noinline, no_sanitize("undefined"))) void fault()
{
    *nowhere = 1;
}

// Each call keeps a frame: the sum needs the callee's result.
__attribute__((noinline)) int overflow(int depth)
{
    volatile char pad[512];
    pad[depth % 512] = (char) depth;
    if (depth < 0)
        return 0;
    return overflow(depth + 1) + pad[(depth * 7) % 512];
}

int main(int argc, char* argv[])
{
    const std::string mode = argc > 1 ? argv[1] : "";
    Kesh::Standalone::installCrashHandler();

    if (mode == "fault")
    {
        fault();
    }
    else if (mode == "overflow")
    {
        return overflow(argc);
    }
    else if (mode == "stuck" && argc > 2)
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return 2;
        ::setenv("VELORIN_STUCK_FD", std::to_string(ends[1]).c_str(), 1);
        const std::string module = argv[2];
        std::thread([module] { ::dlopen(module.c_str(), RTLD_NOW); }).detach();
        char ready = 0;
        if (::read(ends[0], &ready, 1) != 1)
            return 2;
        fault();
    }

    std::fprintf(stderr, "usage: standalone_crash_helper fault | overflow | stuck <module>\n");
    return 2;
}
