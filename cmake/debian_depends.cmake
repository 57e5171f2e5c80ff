# Run by CPack after it made the package: a package with no Depends line would install alone
# and then fail to start for want of its libraries, so it is removed and the run fails.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    execute_process(COMMAND dpkg-deb --field ${deb} Depends
                    OUTPUT_VARIABLE depends OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT depends MATCHES "libc6")
        file(REMOVE ${deb})
        get_filename_component(name ${deb} NAME)
        message(FATAL_ERROR "${name} depends on nothing, not even libc6: not made")
    endif()
endforeach()
