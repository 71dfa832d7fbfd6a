# What every folder of the suite registers its tests through: the Python that
# runs the end-to-end tests, the timeouts, the tools a test needs, and one Qt
# Test executable a suite.

# The end-to-end tests use the system's Python modules (Xlib, AT-SPI) that the
# distribution packages, so the system's Python is looked for first.
if(NOT DEFINED Python3_EXECUTABLE AND NOT DEFINED Python3_ROOT_DIR)
    set(Python3_ROOT_DIR /usr)
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(python ${Python3_EXECUTABLE})

# Every test has a timeout: the default below, or a longer one where a test
# needs it. A slow machine (an emulated architecture) scales them all, from
# MORVEK_TIMEOUT_SCALE in the environment at configure time.
set(MORVEK_TIMEOUT_SCALE "$ENV{MORVEK_TIMEOUT_SCALE}")
if(NOT MORVEK_TIMEOUT_SCALE MATCHES "^[1-9][0-9]*$")
    set(MORVEK_TIMEOUT_SCALE 1)
endif()
function(morvek_timeout seconds)
    math(EXPR scaled "${seconds} * ${MORVEK_TIMEOUT_SCALE}")
    math(EXPR ms "${scaled} * 1000")
    # Qt Test's own watchdog ends a test function after 5 minutes: it gets the
    # same limit. The end-to-end tests scale their own waits by the same factor.
    set_tests_properties(${ARGN} PROPERTIES TIMEOUT ${scaled})
    set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT_MODIFICATION
        "QTEST_FUNCTION_TIMEOUT=set:${ms}" "MORVEK_TIMEOUT_SCALE=set:${MORVEK_TIMEOUT_SCALE}")
endfunction()
# Called last in each folder with tests: the default for those that set none.
function(morvek_default_timeouts)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test IN LISTS tests)
        get_test_property(${test} TIMEOUT timeout)
        if(NOT timeout)
            morvek_timeout(120 ${test})
        endif()
    endforeach()
endfunction()

# A test that needs a tool which may not be installed runs through needs.py:
# skipped with the reason where it is missing, failed where the suite asks
# for every tool (MORVEK_REQUIRE_TOOLS=1).
set(skipped 77)
function(morvek_needs name)
    cmake_parse_arguments(ARG "" "" "NEEDS;COMMAND" ${ARGN})
    add_test(NAME ${name} COMMAND ${python} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/needs.py ${ARG_NEEDS} -- ${ARG_COMMAND})
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE ${skipped})
endfunction()

# One Qt Test executable per suite, registered with CTest under its own name.
# NEEDS and RUN_IN: the tools it needs, and what it runs inside (a display, a bus).
# EACH VARIABLE VALUE...: one test a value, NAME_VALUE, with VARIABLE=VALUE set.
function(morvek_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV;NEEDS;RUN_IN;EACH" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test morvek_warnings ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    if(ARG_EACH)
        list(POP_FRONT ARG_EACH variable)
        foreach(value IN LISTS ARG_EACH)
            add_test(NAME ${name}_${value} COMMAND ${name})
            set_tests_properties(${name}_${value} PROPERTIES ENVIRONMENT "${ARG_ENV};${variable}=${value}")
        endforeach()
        return()
    endif()
    if(ARG_NEEDS)
        morvek_needs(${name} NEEDS ${ARG_NEEDS} COMMAND ${ARG_RUN_IN} $<TARGET_FILE:${name}>)
    else()
        add_test(NAME ${name} COMMAND ${name})
    endif()
    if(ARG_ENV)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENV}")
    endif()
endfunction()

# The tests that compile (tests/package/), each holding a lock of its own, and
# the locks that a test which must not run beside a compiler takes all of (the
# screen reader's). Named here, so that no folder needs another's first.
set(morvek_builds package_build package_build_again package_build_b1_nocheck plain_build_ninja
    plain_build_make_no_tests)
list(TRANSFORM morvek_builds PREPEND compiling_ OUTPUT_VARIABLE compiling_locks)
