# clang-tidy on the program's own code as it compiles (the tidy preset), with
# the checks of the top folder's .clang-tidy; a finding fails the build. The
# tests, benchmarks and what uic, moc and rcc generate are not analysed (CMake
# before 3.27 runs it on AUTOMOC's mocs_compilation.cpp too, but the moc output
# that file includes is outside the header filter).
option(MORVEK_CLANG_TIDY "Run clang-tidy on the program's sources as they compile; a finding fails the build" OFF)

# Each target named has its own sources analysed, as they are compiled.
function(morvek_clang_tidy)
    if(NOT MORVEK_CLANG_TIDY)
        return()
    endif()
    find_program(MORVEK_CLANG_TIDY_EXE NAMES clang-tidy REQUIRED)
    # The headers of the source folders alone, not the layouts' ui_*.h that
    # uic writes to the build folder's ui/: the source folder's path, quoted.
    string(REGEX REPLACE "([][+.*?()^$|\\])" "\\\\\\1" source "${PROJECT_SOURCE_DIR}")
    set(command ${MORVEK_CLANG_TIDY_EXE} --quiet --warnings-as-errors=*
        "--header-filter=^${source}/(dice|platform|ui)/"
        # GCC's own warning options are flags clang does not know.
        --extra-arg=-Wno-unknown-warning-option)
    set_target_properties(${ARGN} PROPERTIES CXX_CLANG_TIDY "${command}")
endfunction()
