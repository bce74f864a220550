# The ELF files cpack has staged for the package (links left out), in `binaries`; included by the
# scripts cpack runs before it builds the package.
set(staging "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${staging}/*")
set(binaries)
foreach(file IN LISTS staged)
    if(NOT IS_SYMLINK "${file}")
        file(READ "${file}" magic LIMIT 4 HEX)
        if(magic STREQUAL "7f454c46") # ELF
            list(APPEND binaries "${file}")
        endif()
    endif()
endforeach()
if(NOT binaries)
    message(FATAL_ERROR "no binaries in ${staging}")
endif()
