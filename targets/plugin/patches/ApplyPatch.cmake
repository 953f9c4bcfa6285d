# Writes a patched copy of a source file:
#   cmake -DSOURCE=<file> -DPATCH=<unified diff> -DOUTPUT=<copy> -DPATCH_PROGRAM=<patch> -P ApplyPatch.cmake
# The copy is given LF line endings before the patch (JUCE's sources have CRLF, the patches LF). A
# patch that does not apply exactly, without fuzz, fails the build and leaves no copy behind.
foreach(variable SOURCE PATCH OUTPUT PATCH_PROGRAM)
    if(NOT ${variable})
        message(FATAL_ERROR "ApplyPatch.cmake: ${variable} is not set")
    endif()
endforeach()

file(READ "${SOURCE}" text)
string(REPLACE "\r\n" "\n" text "${text}")
file(WRITE "${OUTPUT}.orig" "${text}")
file(REMOVE "${OUTPUT}")
execute_process(
    COMMAND "${PATCH_PROGRAM}" --batch --forward --fuzz=0 --quiet --reject-file=- -o "${OUTPUT}.new" -i "${PATCH}" "${OUTPUT}.orig"
    RESULT_VARIABLE result)
file(REMOVE "${OUTPUT}.orig")
if(NOT result EQUAL 0)
    file(REMOVE "${OUTPUT}.new")
    message(FATAL_ERROR "${PATCH} no longer applies to ${SOURCE} (another JUCE version?): the patch needs redoing "
                        "for that source.")
endif()
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
