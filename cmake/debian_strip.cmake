# Run by CPack on the package's files before it packs them: takes the compiler's version
# notes out of the stripped game, as Debian's own packages do.
execute_process(
    COMMAND ${CPACK_ROADRUMBLER_OBJCOPY} --remove-section=.comment
            ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/games/roadrumbler
    COMMAND_ERROR_IS_FATAL ANY)
