# The Debian package, made by `cpack -G DEB` in a build configured with
# -DROADRUMBLER_DEBIAN_PACKAGE=ON: the game in /usr/games beside Debian's other games, a
# desktop entry that starts it from there whatever the PATH, Debian's copyright file,
# changelog and lintian overrides beside what every install has, and the libraries it needs
# found by dpkg-shlibdeps.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

# cpack finds the package's dependencies with dpkg-shlibdeps and the binaries to look at with
# file; without the first it makes a package that depends on nothing, without the second it
# fails at the end. Both are looked for on PATH, where cpack will run them, before anything is
# built.
set(missing)
foreach(tool_package dpkg-shlibdeps:dpkg-dev file:file)
    string(REPLACE ":" ";" tool_package ${tool_package})
    list(GET tool_package 0 tool)
    list(GET tool_package 1 package)
    find_program(ROADRUMBLER_TOOL_${tool} ${tool} NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH
                 NO_CMAKE_SYSTEM_PATH)
    if(NOT ROADRUMBLER_TOOL_${tool})
        list(APPEND missing ${package})
    endif()
endforeach()
if(missing)
    list(LENGTH missing count)
    list(JOIN missing " and " missing)
    if(count EQUAL 1)
        message(FATAL_ERROR "The Debian package needs ${missing}: tools/deps.sh deb installs it")
    else()
        message(FATAL_ERROR "The Debian package needs ${missing}: tools/deps.sh deb installs them")
    endif()
endif()

# Debian's hardening, all of it: fortified functions, the stack protector, and relocations
# bound at start and then made read-only.
add_compile_options(-D_FORTIFY_SOURCE=2 -fstack-protector-strong)
add_link_options(-Wl,-z,relro -Wl,-z,now)
# Optimised as Debian optimises its own packages, which keeps the game a fifth smaller than
# -O3 does.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

set(CMAKE_INSTALL_BINDIR games)
include(GNUInstallDirs)

set(DEBIAN_DIR ${CMAKE_BINARY_DIR}/debian)
file(READ ${PROJECT_SOURCE_DIR}/data/roadrumbler.desktop entry)
string(REGEX REPLACE "\nExec=([^\n]*)" "\nExec=${CPACK_PACKAGING_INSTALL_PREFIX}/games/\\1" entry
       "${entry}")
file(CONFIGURE OUTPUT ${DEBIAN_DIR}/roadrumbler.desktop CONTENT "${entry}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/data/roadrumbler.desktop)
set(ROADRUMBLER_DESKTOP_ENTRY ${DEBIAN_DIR}/roadrumbler.desktop)

add_custom_command(OUTPUT ${DEBIAN_DIR}/changelog.Debian.gz
    COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${PROJECT_SOURCE_DIR}/data/debian/changelog
            ${DEBIAN_DIR}/changelog.Debian.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/data/debian/changelog
    VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${DEBIAN_DIR}/changelog.Debian.gz)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright ${DEBIAN_DIR}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME roadrumbler)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME roadrumbler)
set(CPACK_PACKAGE_VENDOR "ROADRUMBLER Team")
set(CPACK_PACKAGE_CONTACT "ROADRUMBLER Team <roadrumbler@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade racing game: dodge the bricks for a hundred rows")
set(CPACK_PACKAGE_DESCRIPTION
    "ROADRUMBLER is a single-player arcade racing game in a 640x480, 16-colour
window. Your car stands on a green field of ten lanes while rows of bricks
slide down toward it. Dodge them for a hundred rows to win; the fifth brick
you hit loses the race. Every race won is recorded, and the ten best times
are a command away. The keyboard or a gamepad drives the car.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://roadrumbler.example.org/)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_strip.cmake)
if(CMAKE_CROSSCOMPILING)
    # The package is for the architecture built for, and dpkg-shlibdeps must look for that
    # architecture's libraries.
    execute_process(COMMAND dpkg-architecture -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
                    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_host_arch.cmake)
endif()
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_depends.cmake)
set(CPACK_ROADRUMBLER_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
