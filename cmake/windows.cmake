# The Windows edition, cross-built with MinGW-w64 (tools/windows.sh): the desktop program on
# SDL2 built from Debian's source, and the tests that need no window. The font table and the
# window's icon come from a native build's make_font and make_icons.
foreach(tool make_font make_icons)
    string(TOUPPER ${tool} variable)
    set(${variable} "" CACHE FILEPATH "the native ${tool} tool")
    if(NOT EXISTS "${${variable}}")
        message(FATAL_ERROR "Set -D${variable} to a native build's ${tool} (tools/windows.sh does)")
    endif()
    add_executable(${tool} IMPORTED)
    set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION "${${variable}}")
endforeach()

# Header-only libraries, each from Debian's headers seen alone (without the rest of
# /usr/include) as a package of one interface target: CLI11, and nlohmann's JSON for the
# board's answers.
function(header_only_package name target headers)
    set(${name}_HEADERS ${headers} CACHE PATH "${name}'s headers")
    file(COPY ${${name}_HEADERS} DESTINATION ${CMAKE_BINARY_DIR}/${name}/include)
    file(WRITE ${CMAKE_BINARY_DIR}/${name}/${name}Config.cmake
         "add_library(${target} INTERFACE IMPORTED)\n"
         "set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "
         "${CMAKE_BINARY_DIR}/${name}/include)\n")
    set(${name}_DIR ${CMAKE_BINARY_DIR}/${name} CACHE PATH "" FORCE)
endfunction()
header_only_package(CLI11 CLI11::CLI11 /usr/include/CLI)
header_only_package(nlohmann_json nlohmann_json::nlohmann_json /usr/include/nlohmann)

# localtime_r as on POSIX systems, and a descriptor that no child process inherits.
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS O_CLOEXEC=_O_NOINHERIT)

# The C and C++ runtimes linked in, and the game a program of the windowed subsystem, so that
# no console opens beside it; --help and --version find their console by themselves.
add_link_options(-static -static-libgcc -static-libstdc++)
foreach(dir src/machine src/game src/race src/screens src/records src/replays src/settings
            src/hosts/input src/hosts/picture src/hosts/sound src/hosts/pacing src/hosts/headless
            src/hosts/sdl src/desktop tests/support)
    add_subdirectory(${dir})
endforeach()
set_target_properties(roadrumbler PROPERTIES WIN32_EXECUTABLE ON)
target_sources(roadrumbler PRIVATE ${PROJECT_SOURCE_DIR}/src/desktop/windows_console.cpp)
target_link_libraries(rr_desktop_options PUBLIC shell32 ole32) # the application data folder
if(ROADRUMBLER_TESTS)
    enable_testing()
    add_subdirectory(tests/windows)
endif()
