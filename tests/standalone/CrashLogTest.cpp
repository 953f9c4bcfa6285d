#include "standalone/crash/CrashLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
using namespace Kesh::Standalone;

std::string resolved(int index, const char* module, std::uintptr_t address, const char* symbol, std::intptr_t offset)
{
    char out[1024];
    const auto n = CrashLogFormat::resolvedLine(out, sizeof(out), index, module, address, symbol, offset);
    return std::string(out, n);
}

TEST(CrashLogFormat, ResolvedFramesArePaddedExactly)
{
    struct Case
    {
        int index;
        const char* module;
        std::uintptr_t address;
        const char* symbol;
        std::intptr_t offset;
        std::string line;
    };
    const std::string long35(35, 'm');
    const Case cases[] = {
        { 0, "/usr/bin/Velorin-Arp", 0x5555deadbeef, "Kesh::Standalone::writeCrashLog(void*)", 42,
          "0   Velorin-Arp                         0x00005555deadbeef Kesh::Standalone::writeCrashLog(void*) + 42\r\n" },
        { 12, "libc.so.6", 0x1, "f()", 0, "12  libc.so.6                           0x0000000000000001 f() + 0\r\n" },
        { 100, "a", 0xffffffffffffffff, "g", -16, "100 a                                   0xffffffffffffffff g + -16\r\n" },
        { 127, long35.c_str(), 0xabc, "h", 7, "127 " + long35 + " 0x0000000000000abc h + 7\r\n" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolved(c.index, c.module, c.address, c.symbol, c.offset), c.line);

    // A module name longer than 35 characters is followed directly by " 0x".
    const std::string long40(40, 'x');
    EXPECT_EQ(resolved(3, ("/lib/" + long40).c_str(), 0x10, "s", 1), "3   " + long40 + " 0x0000000000000010 s + 1\r\n");
}

TEST(CrashLogFormat, OtherFramesKeepTheSystemsTextAndALongLineIsCut)
{
    char out[64];
    const char* text = "/lib/libc.so.6(+0x271ca) [0x7f00000271ca]";
    auto n = CrashLogFormat::systemLine(out, sizeof(out), text, std::strlen(text));
    EXPECT_EQ(std::string(out, n), std::string(text) + "\r\n");

    char small[10];
    n = CrashLogFormat::resolvedLine(small, sizeof(small), 1, "m", 1, "symbol", 1);
    EXPECT_EQ(n, sizeof(small));
}

TEST(CrashLog, GoesToTheDocumentsFolder)
{
    EXPECT_EQ(getCrashLogFile(),
              juce::File::getSpecialLocation(juce::File::userDocumentsDirectory).getChildFile("Tarnwell Logs/Velorin-arp.txt"));
}
} // namespace
