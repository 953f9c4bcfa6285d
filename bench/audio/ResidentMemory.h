#pragma once

#include <fstream>
#include <unistd.h>

namespace Kesh::Bench
{
// This process's resident memory, in megabytes (Linux: from /proc/self/statm).
inline double residentMegabytes()
{
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return (double) resident * (double) sysconf(_SC_PAGESIZE) / 1.0e6;
}
} // namespace Kesh::Bench
