# JUCE is compiled once, into kesh_juce, and every product, test and benchmark target links it.
# The module targets are linked PRIVATE so their sources land here only; their include paths and
# definitions are re-exported so that consumers see the same configuration.

set(KESH_JUCE_MODULES
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics
    juce_audio_basics juce_audio_devices juce_audio_formats juce_audio_processors
    juce_audio_utils juce_dsp)

set(KESH_JUCE_DEFINITIONS
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_USE_DARK_SPLASH_SCREEN=1
    JUCE_REPORT_APP_USAGE=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
    JUCE_JACK=1
    # The standalone program's name in JACK's patchbay (the plug-in never opens a JACK client).
    JUCE_JACK_CLIENT_NAME="Velorin-Arp"
    JUCE_ALSA=1
    JUCE_USE_FLAC=1
    JUCE_USE_OGGVORBIS=1
    JUCE_INCLUDE_FLAC_CODE=0
    JUCE_INCLUDE_OGGVORBIS_CODE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

add_library(kesh_juce STATIC)
set_target_properties(kesh_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)

foreach(module IN LISTS KESH_JUCE_MODULES)
    target_link_libraries(kesh_juce PRIVATE juce::${module})
    target_include_directories(kesh_juce SYSTEM INTERFACE
        $<TARGET_PROPERTY:juce::${module},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(kesh_juce INTERFACE
        $<TARGET_PROPERTY:juce::${module},INTERFACE_COMPILE_DEFINITIONS>)
endforeach()

target_compile_definitions(kesh_juce PUBLIC ${KESH_JUCE_DEFINITIONS} $<IF:$<CONFIG:Debug>,DEBUG=1 _DEBUG=1,NDEBUG=1>)
target_link_libraries(kesh_juce
    PRIVATE juce::juce_recommended_config_flags
    PUBLIC PkgConfig::CODECS PkgConfig::CURL juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
target_compile_options(kesh_juce PRIVATE -w)
if(VELORIN_SANITIZERS)
    target_compile_options(kesh_juce PRIVATE -fno-sanitize=undefined)
endif()
