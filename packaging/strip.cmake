# Run by cpack once the package's files are staged: the binaries are stripped as Debian's
# dh_strip does, their debug information dropped along with the compiler's notes (.comment,
# .note), which no one reads from an installed program; libraries keep the symbols they export.
include(${CMAKE_CURRENT_LIST_DIR}/staged_binaries.cmake)
find_program(STRIP strip REQUIRED)
foreach(binary IN LISTS binaries)
    set(keep)
    if(binary MATCHES "\\.so(\\.[0-9]+)*$")
        set(keep --strip-unneeded)
    endif()
    execute_process(
        COMMAND ${STRIP} ${keep} --remove-section=.comment --remove-section=.note "${binary}"
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
