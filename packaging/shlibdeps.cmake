# Run by cpack once the package's files are staged: the shared libraries the binaries need, as
# dpkg-shlibdeps names their packages, join the package's Depends. CPack's own
# CPACK_DEBIAN_PACKAGE_SHLIBDEPS reads them the same way but also adds maintainer scripts that
# run ldconfig for any library below /usr/lib. The program's library is private, ldconfig never
# looks in its folder, and a package without maintainer scripts leaves nothing behind, not even
# an entry in dpkg's list, once it is removed.

include(${CMAKE_CURRENT_LIST_DIR}/staged_binaries.cmake)

# The program's own libraries are found in its private folder.
set(private_folders)
foreach(folder IN LISTS CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS)
    list(APPEND private_folders "-l${staging}/${folder}")
endforeach()
# dpkg-shlibdeps reads debian/control below the folder it runs in; it may be empty.
set(work "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps")
file(WRITE "${work}/debian/control" "")
execute_process(
    COMMAND dpkg-shlibdeps ${private_folders} --ignore-missing-info -O ${binaries}
    WORKING_DIRECTORY "${work}"
    OUTPUT_VARIABLE found
    ERROR_VARIABLE complaints
    RESULT_VARIABLE failed)
if(failed OR NOT found MATCHES "shlibs:Depends=([^\n]+)")
    message(FATAL_ERROR "shlibdeps: dpkg-shlibdeps found no dependencies:\n${complaints}")
endif()
if(CPACK_DEBIAN_PACKAGE_DEPENDS)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, ${CMAKE_MATCH_1}")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
endif()
message(STATUS "Depends: ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
