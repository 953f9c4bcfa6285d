#include "standalone/crash/CrashLog.h"
#include "tests/framework/files/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <regex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

// AddressSanitizer keeps the frames of a build made with it on a stack of its own as well
// (detect_stack_use_after_return) and reports an overflow itself: there the overflow case is left
// to the plain build.
#if defined(__SANITIZE_ADDRESS__)
 #define KESH_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define KESH_ADDRESS_SANITIZER 1
 #endif
#endif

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

// A function of this test program, which exports no symbols: the loader finds only its file.
__attribute__((noinline)) int unexportedFunction(int x)
{
    return x * 3 + 1;
}

TEST(CrashLogFormat, FramesWithoutANameReadExactlyAsBacktraceSymbolsWritesThem)
{
    void* walk[16];
    std::vector<void*> frames(walk, walk + backtrace(walk, 16));
    // A symbol's first byte and the one after it, a function known only by its file, an address in
    // no module, and null.
    frames.push_back(reinterpret_cast<void*>(&::write));
    frames.push_back(reinterpret_cast<char*>(reinterpret_cast<void*>(&::write)) + 1);
    frames.push_back(reinterpret_cast<char*>(reinterpret_cast<void*>(&unexportedFunction)) + 4);
    frames.push_back(reinterpret_cast<void*>(0x1000));
    frames.push_back(nullptr);

    char** texts = backtrace_symbols(frames.data(), (int) frames.size());
    ASSERT_NE(texts, nullptr);
    std::vector<std::string> expected(texts, texts + frames.size());
    std::free(texts);

    for (size_t i = 0; i < frames.size(); ++i)
    {
        char out[4096];
        const auto n = CrashLogFormat::systemText(out, sizeof(out), frames[i]);
        EXPECT_EQ(std::string(out, n), expected[i]) << "frame " << i;
    }
    // The table holds each of the forms.
    const auto has = [&](const char* piece)
    { return std::any_of(expected.begin(), expected.end(), [&](const std::string& t) { return t.find(piece) != std::string::npos; }); };
    EXPECT_TRUE(has("+0x")) << "a symbol or file and an offset";
    EXPECT_TRUE(has("(+0x")) << "a file without a symbol";
    EXPECT_TRUE(has("+0) [")) << "a symbol's own first byte";
    EXPECT_EQ(expected[expected.size() - 2], "[0x1000]");
    EXPECT_EQ(expected.back(), "[(nil)]");
}

// The crash helper run to its end, in a HOME of its own whose folders do not exist yet.
struct CrashRun
{
    bool killed = false; // ended by SIGKILL, as the crash handler ends the process
    int status = 0;
    double seconds = 0.0;
    bool overran = false; // still running at the limit, then killed by the test
    std::string log;
    bool logWritten = false;
};

CrashRun runCrashHelper(const std::vector<std::string>& arguments, double limitSeconds)
{
    // A folder of this run's own, with the HOME below it left to be made.
    const Kesh::Testing::TempFolder base;
    const auto home = base / "home";

    std::vector<std::string> texts { VELORIN_CRASH_HELPER };
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& t : texts)
        argv.push_back(t.data());
    argv.push_back(nullptr);

    std::vector<std::string> environment { "HOME=" + home.getFullPathName().toStdString() };
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "HOME=", 5) != 0)
            environment.push_back(*e);
    std::vector<char*> envp;
    for (auto& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    CrashRun run;
    pid_t pid = 0;
    const auto started = std::chrono::steady_clock::now();
    if (posix_spawn(&pid, texts[0].c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return run;
    const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
    while (waitpid(pid, &run.status, WNOHANG) == 0)
    {
        if (elapsed() > limitSeconds)
        {
            run.overran = true;
            kill(pid, SIGKILL);
            waitpid(pid, &run.status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    run.seconds = elapsed();
    run.killed = ! run.overran && WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL;

    const auto file = home.getChildFile("Documents/Tarnwell Logs/Velorin-arp.txt");
    run.logWritten = file.existsAsFile();
    juce::MemoryBlock bytes;
    file.loadFileAsData(bytes);
    run.log.assign(static_cast<const char*>(bytes.getData()), bytes.getSize());
    return run;
}

std::vector<std::string> logLines(const std::string& log)
{
    std::vector<std::string> lines;
    for (size_t start = 0; start < log.size();)
    {
        const auto end = log.find("\r\n", start);
        if (end == std::string::npos)
        {
            lines.push_back(log.substr(start));
            break;
        }
        lines.push_back(log.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Every line in one of the log's two forms; the first frame of the program's own the writer.
void expectAWholeLog(const std::string& log)
{
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
    const auto lines = logLines(log.substr(0, log.size() - 2));
    EXPECT_LE(lines.size(), 128u);
    const std::regex resolved(R"(^\d+ {0,2} \S.*? 0x[0-9a-f]{16} .+ \+ -?\d+$)");
    const std::regex system(R"(^(.+\([^() ]*?([+-](0x[0-9a-f]+|0))?\) )?\[(0x[0-9a-f]+|\(nil\))\]$)");
    for (const auto& line : lines)
        EXPECT_TRUE(std::regex_match(line, resolved) || std::regex_match(line, system)) << line;
    // A sanitized build runs the handler through its runtime's signal handling, whose frames come first.
    const std::regex runtime(R"(lib(asan|ubsan|lsan|clang_rt)[^/]*\.so)");
    const auto own = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return ! std::regex_search(l, runtime); });
    ASSERT_NE(own, lines.end());
    EXPECT_TRUE(std::regex_match(*own, resolved) && own->find("Kesh::Standalone::writeCrashLog") != std::string::npos) << *own;
}

// A fault, and a stack overflow on the main thread (whose handler runs on the signal stack, the
// stack that overflowed being full), each leave a whole log, in folders made for it from the missing
// HOME down, and end by SIGKILL.
TEST(CrashLog, AFaultAndAStackOverflowLeaveALogInFoldersMadeForIt)
{
    struct Case
    {
        const char* mode;
        const char* ownFrame; // a frame each log must show many times, or once
        int atLeast;
    };
    for (const auto& c : { Case { "fault", " fault() + ", 1 }, Case { "overflow", "overflow(int)", 100 } })
    {
        SCOPED_TRACE(c.mode);
#if KESH_ADDRESS_SANITIZER
        if (std::string(c.mode) == "overflow")
            continue;
#endif
        const auto run = runCrashHelper({ c.mode }, 60.0);
        EXPECT_TRUE(run.killed) << "status " << run.status;
        ASSERT_TRUE(run.logWritten);
        expectAWholeLog(run.log);
        const auto lines = logLines(run.log);
        EXPECT_GE(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(c.ownFrame) != std::string::npos; }),
                  c.atLeast);
    }
}

// The handler waits for the dynamic loader's lock, which another thread keeps while a module loads:
// its watchdog ends the process 5 s after the crash.
TEST(CrashLog, AHandlerWaitingOnTheDynamicLoaderIsEndedByItsWatchdog)
{
    const auto run = runCrashHelper({ "stuck", VELORIN_STUCK_MODULE }, 30.0);
    EXPECT_FALSE(run.overran) << "still running after " << run.seconds << " s";
    EXPECT_TRUE(run.killed) << "status " << run.status;
    EXPECT_GE(run.seconds, 4.5);
    EXPECT_LT(run.seconds, 15.0);
}

TEST(CrashLog, GoesToTheDocumentsFolder)
{
    EXPECT_EQ(getCrashLogFile(),
              juce::File::getSpecialLocation(juce::File::userDocumentsDirectory).getChildFile("Tarnwell Logs/Velorin-arp.txt"));
}
} // namespace
