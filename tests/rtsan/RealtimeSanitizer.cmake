# Initial cache for the real-time sanitizer build (cmake -C, see tools/rtsan.sh): the whole project
# is compiled with clang's RealtimeSanitizer, so every function marked KESH_NONBLOCKING is a
# real-time context in which any allocation, lock or blocking call ends the run with a report.
set(KESH_RTSAN_FLAGS "-fsanitize=realtime -fno-omit-frame-pointer -g")
set(CMAKE_C_FLAGS "${KESH_RTSAN_FLAGS}" CACHE STRING "" FORCE)
# JUCE 7.0.5's AudioPluginInstance has a constructor template whose body current clang rejects
# although nothing instantiates it; parsing template bodies only on instantiation lets it through.
set(CMAKE_CXX_FLAGS "${KESH_RTSAN_FLAGS} -fdelayed-template-parsing" CACHE STRING "" FORCE)
set(VELORIN_RTSAN ON CACHE BOOL "" FORCE)
set(VELORIN_BUILD_BENCHMARKS OFF CACHE BOOL "" FORCE)
