// The engine benchmarks. With "--write-lv2-state FILE" the program instead writes the plug-in's
// state with the dense pattern as an LV2 state file, which the lilv bench of the peer plug-ins
// loads with "--state FILE" to time the plug-in with that pattern.
#include "bench/engine/DensePattern.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>

namespace
{
int writeDenseState (const char* path)
{
    auto processor = Kesh::Bench::makeBareProcessor (juce::AudioProcessor::wrapperType_LV2);
    Kesh::Bench::setDensePattern (processor->getStateRef());
    juce::MemoryBlock blob;
    processor->getStateInformation (blob);

    // What JUCE's LV2 wrapper stores: the blob in JUCE's base-64 form, under the plug-in's URI.
    const juce::String uri = "https://velorin-arp.example/plugins/velorin-arp-midi";
    const auto text = "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                      "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                      "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n\n"
                      "<>\n\ta pset:Preset ;\n\tlv2:appliesTo <" + uri + "> ;\n\tstate:state [\n\t\t<" + uri
                      + ":StateString> \"" + blob.toBase64Encoding() + "\"\n\t] .\n";
    if (! juce::File::getCurrentWorkingDirectory().getChildFile (path).replaceWithText (text))
    {
        std::cerr << "could not write " << path << "\n";
        return 1;
    }
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp (argv[i], "--write-lv2-state") == 0)
            return writeDenseState (argv[i + 1]);

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
