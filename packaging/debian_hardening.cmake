# Debian's hardening flags, as dpkg-buildflags gives them to a package build with every feature
# on (bind-now too), for every target of the build the package is made from. The build type keeps
# choosing optimisation and debug information; a debug build, which fortification needs
# optimisation for, and the sanitizer builds go without.
option(KAVRO_HARDENING "Build with Debian's hardening flags (from dpkg-buildflags)" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(KAVRO_HARDENING AND DPKG_BUILDFLAGS AND NOT KAVRO_ASAN AND NOT KAVRO_FUZZ)
    function(kavro_buildflags kind out)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${DPKG_BUILDFLAGS} --get ${kind}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        list(FILTER flags EXCLUDE REGEX "^-(O|g|ffile-prefix-map=|fdebug-prefix-map=)")
        set(${out} ${flags} PARENT_SCOPE)
    endfunction()
    kavro_buildflags(CPPFLAGS preprocessor)
    kavro_buildflags(CFLAGS c)
    kavro_buildflags(CXXFLAGS cxx)
    kavro_buildflags(LDFLAGS linker)
    set(optimised $<NOT:$<CONFIG:Debug>>)
    add_compile_options("$<${optimised}:${preprocessor}>"
        "$<$<AND:${optimised},$<COMPILE_LANGUAGE:C>>:${c}>"
        "$<$<AND:${optimised},$<COMPILE_LANGUAGE:CXX>>:${cxx}>")
    add_link_options("$<${optimised}:${linker}>")
    message(STATUS "Hardening: ${preprocessor} ${cxx} ${linker}")
endif()
