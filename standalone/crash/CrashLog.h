#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

namespace Kesh::Standalone
{
// The crash log: ~/Documents/Tarnwell Logs/Velorin-arp.txt (JUCE's documents folder), replaced by
// every crash, one line per frame of the crashing thread's stack. Missing folders of the path, the
// documents folder included, are made by the crash.
juce::File getCrashLogFile();

// Message thread, once, before anything else of the program exists: fixes the log's path, loads
// what the handler needs (the unwinder, the symbol lookup), gives this thread a stack of its own
// for signals, so a stack overflow still writes the log, and installs writeCrashLog as JUCE's crash
// handler, which then ends the process with SIGKILL.
void installCrashHandler();

// The crash handler, run inside a fatal signal on the thread that received it. Async-signal-safe:
// no allocation and no lock of the program's own; a handler stuck for 5 s (the dynamic loader's
// lock held by the crashed code or by another thread) is ended by a watchdog with SIGKILL.
void writeCrashLog(void*);

// The line formats, apart from the stack walk so that they can be checked on their own. Each
// writes into `out` (at most `capacity` bytes, never terminated) and returns the bytes written; a
// line longer than `capacity` is cut. Async-signal-safe.
namespace CrashLogFormat
{
// "i   module    0x<16 hex digits> symbol + offset\r\n": the frame number padded to 3, the module's
// file name (last path component) padded to 35.
std::size_t resolvedLine(char* out, std::size_t capacity, int index, const char* modulePath, std::uintptr_t address,
                         const char* symbol, std::intptr_t offset);
// The system's own text of a frame, exactly as backtrace_symbols writes it (not its
// file-descriptor variant, whose form differs), worked out without the heap.
std::size_t systemText(char* out, std::size_t capacity, const void* frame);
// The system's own text of the frame followed by "\r\n".
std::size_t systemLine(char* out, std::size_t capacity, const char* text, std::size_t length);
} // namespace CrashLogFormat
} // namespace Kesh::Standalone
