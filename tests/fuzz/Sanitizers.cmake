# Initial cache for the fuzzing build (cmake -C, see tools/fuzz.sh): the whole project is compiled
# with coverage for libFuzzer and with AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer,
# every report fatal. Only the fuzz executables link libFuzzer's own main (-fsanitize=fuzzer).
set(KESH_FUZZ_SANITIZE "-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g")
set(CMAKE_C_FLAGS "${KESH_FUZZ_SANITIZE}" CACHE STRING "" FORCE)
# JUCE 7.0.5's AudioPluginInstance has a constructor template whose body current clang rejects
# although nothing instantiates it; parsing template bodies only on instantiation lets it through.
set(CMAKE_CXX_FLAGS "${KESH_FUZZ_SANITIZE} -fdelayed-template-parsing" CACHE STRING "" FORCE)
set(VELORIN_BUILD_FUZZERS ON CACHE BOOL "" FORCE)
set(VELORIN_BUILD_BENCHMARKS OFF CACHE BOOL "" FORCE)
