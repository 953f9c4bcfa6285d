// fuzz_seeds: writes the seed corpora through the product's own savers, checks that the loaders
// accept them, and replays corpus files through a target without libFuzzer (any compiler).
//   fuzz_seeds write <corpus root>       writes <root>/<target>/<seed> for every target
//   fuzz_seeds check                     makes every seed and fails unless its loader accepts it
//   fuzz_seeds replay <target> <path>... runs every file (folders: every file inside) once
#include "tests/fuzz/Harness.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>

namespace
{
using namespace Kesh::Fuzz;

// The first file that cannot be written ends the run with 1; seeds written before it stay on disk.
int write(const juce::File& root)
{
    for (const auto& target : getTargets())
    {
        const auto folder = root.getChildFile(target.name);
        folder.createDirectory();
        for (const auto& seed : target.makeSeeds())
        {
            const auto file = folder.getChildFile(seed.fileName);
            if (! file.replaceWithData(seed.bytes.getData(), seed.bytes.getSize()))
            {
                std::fprintf(stderr, "cannot write %s\n", file.getFullPathName().toRawUTF8());
                return 1;
            }
            std::printf("%s (%d bytes)\n", file.getFullPathName().toRawUTF8(), (int) seed.bytes.getSize());
        }
    }
    return 0;
}

// Seeds go from memory straight to the loaders, so no corpus folder is needed. A refused seed does
// not stop the loop, so one run lists every refusal.
int check()
{
    int failures = 0, passes = 0;
    for (const auto& target : getTargets())
    {
        const auto seeds = target.makeSeeds();
        // Counted as a failure because the loop below would have nothing to run and the target
        // would pass unnoticed.
        if (seeds.empty())
        {
            std::printf("FAILED %s: no seeds\n", target.name);
            ++failures;
        }
        for (const auto& seed : seeds)
        {
            const auto accepted = target.load(static_cast<const std::uint8_t*>(seed.bytes.getData()), seed.bytes.getSize());
            finishInput();
            std::printf("%s %s/%s\n", accepted ? "ok" : "FAILED (refused)", target.name, seed.fileName.toRawUTF8());
            // The conditional yields the counter itself, so the increment lands on one of the two:
            // three seeds accepted, refused, accepted end at 2 passed, 1 failed and exit code 1.
            ++(accepted ? passes : failures);
        }
    }
    std::printf("%d passed, %d failed\n", passes, failures);
    return failures == 0 ? 0 : 1;
}

// The loader's verdict is ignored, so a refused input still counts as run; an unreadable file or
// an empty list returns 1.
int replay(const Target& target, const juce::StringArray& paths)
{
    juce::Array<juce::File> files;
    for (const auto& path : paths)
    {
        // getChildFile returns an absolute path unchanged, so relative and absolute arguments both
        // work. A path that does not exist is added as a file and fails at the read below.
        const juce::File item(juce::File::getCurrentWorkingDirectory().getChildFile(path));
        if (item.isDirectory())
            files.addArray(item.findChildFiles(juce::File::findFiles, true));
        else
            files.add(item);
    }
    // Folder listings come in no fixed order; sorting makes runs repeatable but gives up the order
    // of the arguments.
    std::sort(files.begin(), files.end());

    for (const auto& file : files)
    {
        juce::MemoryBlock bytes;
        if (! file.loadFileAsData(bytes))
        {
            std::fprintf(stderr, "cannot read %s\n", file.getFullPathName().toRawUTF8());
            return 1;
        }
        target.load(static_cast<const std::uint8_t*>(bytes.getData()), bytes.getSize());
        finishInput();
        std::printf("ran %s\n", file.getFullPathName().toRawUTF8());
    }
    std::printf("%d inputs of %s ran\n", files.size(), target.name);
    // A replay that found no files fails, so an empty folder cannot pass for a successful run.
    return files.isEmpty() ? 1 : 0;
}
} // namespace

// Exit code 2 means that no mode ran: a wrong argument count, an unknown mode, or a replay target
// that findTarget does not find.
int main(int argc, char** argv)
{
    initialise();
    const juce::String mode = argc > 1 ? argv[1] : "";
    if (mode == "write" && argc == 3)
        return write(juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]));
    if (mode == "check" && argc == 2)
        return check();
    if (mode == "replay" && argc >= 4)
    {
        if (const auto* target = findTarget(argv[2]))
        {
            juce::StringArray paths;
            for (int i = 3; i < argc; ++i)
                paths.add(argv[i]);
            return replay(*target, paths);
        }
    }
    std::fprintf(stderr, "usage: fuzz_seeds write <corpus root> | check | replay <target> <path>...\n");
    return 2;
}
