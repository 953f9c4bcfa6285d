// A module whose initialiser tells its loader that it runs, through the descriptor named in
// VELORIN_STUCK_FD, and then never returns: the thread loading it keeps the dynamic loader's lock.
// Loaded by the crash helper.

#include <cstdlib>
#include <unistd.h>

__attribute__((constructor)) static void neverReturn()
{
    if (const char* fd = std::getenv("VELORIN_STUCK_FD"))
        (void) ::write(std::atoi(fd), "!", 1);
    for (;;)
        ::pause();
}
