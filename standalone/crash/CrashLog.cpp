#include "standalone/crash/CrashLog.h"

// libiberty declares basename itself unless told that the C library does.
#define HAVE_DECL_BASENAME 1
#include <libiberty/demangle.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kesh::Standalone
{
namespace
{
constexpr int maxFrames = 128;
constexpr unsigned watchdogSeconds = 5;
constexpr int fatalSignals[] = { SIGFPE, SIGILL, SIGSEGV, SIGBUS, SIGABRT, SIGSYS };

// Everything the handler touches is fixed in size and made before any crash.
char folderPath[4096];
char filePath[4096];
char lineBuffer[65536];
char demangled[32768];
std::size_t demangledLength = 0;
bool demangledCut = false;
// Big enough for the demangler, which keeps its work on the stack.
alignas(16) char signalStack[1 << 18];
std::atomic<int> handlerEntered { 0 };

class Writer
{
public:
    Writer(char* destination, std::size_t size) : out(destination), capacity(size) {}

    void put(char c)
    {
        if (length < capacity)
            out[length++] = c;
    }

    void text(const char* s, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            put(s[i]);
    }

    void text(const char* s) { text(s, std::strlen(s)); }

    void padTo(std::size_t start, std::size_t width)
    {
        while (length - start < width && length < capacity)
            put(' ');
    }

    void decimal(long long value)
    {
        char digits[24];
        int n = 0;
        // Negated digit by digit, so the most negative value does not overflow.
        const bool negative = value < 0;
        do
        {
            const auto digit = value % 10;
            digits[n++] = (char) ('0' + (negative ? -digit : digit));
            value /= 10;
        } while (value != 0);
        if (negative)
            put('-');
        while (n > 0)
            put(digits[--n]);
    }

    void hex(std::uintptr_t value, int minDigits)
    {
        char digits[2 * sizeof(value)];
        int n = 0;
        do
        {
            digits[n++] = "0123456789abcdef"[value & 0xf];
            value >>= 4;
        } while (value != 0);
        for (int i = n; i < minDigits; ++i)
            put('0');
        while (n > 0)
            put(digits[--n]);
    }

    // printf's %p: "(nil)" for a null pointer, else 0x and the digits.
    void pointer(std::uintptr_t value)
    {
        if (value == 0)
        {
            text("(nil)");
            return;
        }
        text("0x");
        hex(value, 1);
    }

    // printf's %#x: 0x and the digits, but a bare 0.
    void alternateHex(std::uintptr_t value)
    {
        if (value != 0)
            text("0x");
        hex(value, 1);
    }

    std::size_t size() const { return length; }

private:
    char* out;
    std::size_t capacity;
    std::size_t length = 0;
};

const char* lastPathComponent(const char* path)
{
    const char* name = path;
    for (const char* c = path; *c != 0; ++c)
        if (*c == '/')
            name = c + 1;
    return name;
}

void collectDemangled(const char* piece, std::size_t length, void*)
{
    for (std::size_t i = 0; i < length; ++i)
    {
        if (demangledLength + 1 >= sizeof(demangled))
        {
            demangledCut = true;
            return;
        }
        demangled[demangledLength++] = piece[i];
    }
}

// The demangled name in `demangled`, or false when the name is not a mangled one. The demangler
// works on the stack, unlike __cxa_demangle, which allocates.
bool demangle(const char* name)
{
    demangledLength = 0;
    demangledCut = false;
    if (cplus_demangle_v3_callback(name, DMGL_PARAMS | DMGL_TYPES, collectDemangled, nullptr) == 0)
        return false;
    demangled[demangledLength] = 0;
    return true;
}

void writeAll(int fd, const char* data, std::size_t length)
{
    while (length > 0)
    {
        const auto written = ::write(fd, data, length);
        if (written <= 0)
            return;
        data += written;
        length -= (std::size_t) written;
    }
}

// Every folder of the path, from the top down: the documents folder may be missing too. Works on
// the path in place, so it needs no memory of its own.
void makeFolders(char* path)
{
    for (char* c = path + 1; *c != 0; ++c)
    {
        if (*c != '/')
            continue;
        *c = 0;
        ::mkdir(path, 0755);
        *c = '/';
    }
    ::mkdir(path, 0755);
}

void killNow(int)
{
    ::kill(::getpid(), SIGKILL);
}

void copyPath(char* destination, std::size_t size, const juce::File& file)
{
    const auto path = file.getFullPathName().toStdString();
    const auto n = std::min(path.size(), size - 1);
    std::memcpy(destination, path.data(), n);
    destination[n] = 0;
}
} // namespace

namespace CrashLogFormat
{
std::size_t resolvedLine(char* out, std::size_t capacity, int index, const char* modulePath, std::uintptr_t address,
                         const char* symbol, std::intptr_t offset)
{
    Writer line(out, capacity);
    line.decimal(index);
    line.padTo(0, 3);
    line.put(' ');
    const auto moduleStart = line.size();
    line.text(lastPathComponent(modulePath));
    line.padTo(moduleStart, 35);
    line.text(" 0x");
    line.hex(address, 16);
    line.put(' ');
    line.text(symbol);
    line.text(" + ");
    line.decimal(offset);
    line.text("\r\n");
    return line.size();
}

std::size_t systemText(char* out, std::size_t capacity, const void* frame)
{
    // backtrace_symbols' own lookup and form, "file(symbol+0x1f) [0x...]", "file(+0x4ee98d) [0x...]"
    // or "[0x...]"; its file-descriptor variant, the one without the heap, writes no blank before
    // the address and leaves out the parentheses of a file loaded at 0.
    Writer line(out, capacity);
    Dl_info info {};
    link_map* map = nullptr;
    if (dladdr1(frame, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) != 0 && info.dli_fname != nullptr
        && info.dli_fname[0] != 0)
    {
        const auto address = reinterpret_cast<std::uintptr_t>(frame);
        // Without a symbol the frame is placed relative to the file's load bias.
        const auto base = info.dli_sname != nullptr ? reinterpret_cast<std::uintptr_t>(info.dli_saddr)
                                                    : (map != nullptr ? (std::uintptr_t) map->l_addr : 0);
        line.text(info.dli_fname);
        line.put('(');
        if (info.dli_sname != nullptr)
            line.text(info.dli_sname);
        if (info.dli_sname != nullptr || base != 0)
        {
            line.put(address >= base ? '+' : '-');
            line.alternateHex(address >= base ? address - base : base - address);
        }
        line.text(") ");
    }
    line.put('[');
    line.pointer(reinterpret_cast<std::uintptr_t>(frame));
    line.put(']');
    return line.size();
}

std::size_t systemLine(char* out, std::size_t capacity, const char* text, std::size_t length)
{
    Writer line(out, capacity);
    line.text(text, length);
    line.text("\r\n");
    return line.size();
}
} // namespace CrashLogFormat

juce::File getCrashLogFile()
{
    return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory).getChildFile("Tarnwell Logs").getChildFile("Velorin-arp.txt");
}

void installCrashHandler()
{
    const auto file = getCrashLogFile();
    copyPath(folderPath, sizeof(folderPath), file.getParentDirectory());
    copyPath(filePath, sizeof(filePath), file);

    // The first stack walk loads the unwinder (a dlopen, which allocates); the first calls of the
    // other functions bind their symbols. Both must be done before a crash needs them.
    void* frames[2];
    const int n = backtrace(frames, 2);
    char scratch[512];
    if (n > 0)
        CrashLogFormat::systemText(scratch, sizeof(scratch), frames[0]);
    demangle("_ZN4Kesh10Standalone13writeCrashLogEPv");

    stack_t alternate {};
    alternate.ss_sp = signalStack;
    alternate.ss_size = sizeof(signalStack);
    alternate.ss_flags = 0;
    sigaltstack(&alternate, nullptr);

    juce::SystemStats::setApplicationCrashHandler(writeCrashLog);

    // JUCE installs its handler with signal(); it keeps its flags (no restart of interrupted calls)
    // and now also runs on the alternate stack.
    for (const auto sig : fatalSignals)
    {
        struct sigaction action {};
        if (sigaction(sig, nullptr, &action) == 0)
        {
            action.sa_flags |= SA_ONSTACK;
            sigaction(sig, &action, nullptr);
        }
    }
}

void writeCrashLog(void*)
{
    // First of all, so that this function is frame 0 of the log.
    void* frames[maxFrames];
    const int n = backtrace(frames, maxFrames);

    // A second thread crashing meanwhile waits to be killed with the process.
    if (handlerEntered.exchange(1) != 0)
        for (;;)
            ::pause();

    struct sigaction watchdog {};
    watchdog.sa_handler = killNow;
    sigemptyset(&watchdog.sa_mask);
    sigaction(SIGALRM, &watchdog, nullptr);
    ::alarm(watchdogSeconds);

    makeFolders(folderPath);
    ::unlink(filePath);
    const int fd = ::open(filePath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;

    for (int i = 0; i < n; ++i)
    {
        std::size_t length = 0;
        Dl_info info {};
        if (dladdr(frames[i], &info) != 0 && info.dli_sname != nullptr && demangle(info.dli_sname))
        {
            const auto address = (std::uintptr_t) frames[i];
            const auto offset = (std::intptr_t) (address - (std::uintptr_t) info.dli_saddr);
            length = CrashLogFormat::resolvedLine(lineBuffer, sizeof(lineBuffer), i, info.dli_fname != nullptr ? info.dli_fname : "",
                                                  address, demangled, offset);
        }
        else
        {
            char text[4096];
            const auto textLength = CrashLogFormat::systemText(text, sizeof(text), frames[i]);
            length = CrashLogFormat::systemLine(lineBuffer, sizeof(lineBuffer), text, textLength);
        }
        writeAll(fd, lineBuffer, length);
    }

    ::close(fd);
}
} // namespace Kesh::Standalone
