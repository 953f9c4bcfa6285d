# kesh_add_layer(<name> [DEPS <targets>...])
# One library per layer folder, built from every source file in it. Include paths are rooted at the
# repository, so a file reads "framework/events/Broadcaster.h"; a layer that includes a header of a
# layer above it does not link.
function(kesh_add_layer name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    set(target kesh_${name})
    add_library(${target} STATIC ${sources})
    # A layer with no sources yet still needs one translation unit to be a static library.
    if(NOT sources MATCHES "\\.cpp")
        set(stub "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
        if(NOT EXISTS "${stub}")
            file(WRITE "${stub}" "")
        endif()
        target_sources(${target} PRIVATE "${stub}")
    endif()
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/generated")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()
