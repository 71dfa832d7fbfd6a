# The warnings every target of the project is built with, as an INTERFACE
# target to link. Qt's headers come in as system headers, so they stay quiet.
option(MORVEK_WARNINGS_AS_ERRORS "Fail the build on any warning (CI's presets; never a packager's build)" OFF)

add_library(morvek_warnings INTERFACE)
target_compile_options(morvek_warnings INTERFACE
    -Wall -Wextra -Wpedantic
    -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual
    -Wconversion -Wsign-conversion -Wnull-dereference -Wdouble-promotion -Wformat=2
    -Wimplicit-fallthrough
    $<$<CXX_COMPILER_ID:GNU>:-Wmisleading-indentation -Wduplicated-cond -Wduplicated-branches
                             -Wlogical-op -Wuseless-cast>
    $<$<BOOL:${MORVEK_WARNINGS_AS_ERRORS}>:-Werror>)

# Qt 6.8's QTRY_ macros narrow a milliseconds count to int, and GCC 14 warns
# of it in the test's own code even though the macro is a system header's:
# where they do, what uses Qt Test goes without -Wconversion.
if(TARGET Qt6::Test)
    include(CheckCXXSourceCompiles)
    include(CMakePushCheckState)
    cmake_push_check_state(RESET)
    set(CMAKE_REQUIRED_FLAGS "-fPIC -Wconversion -Werror")
    set(CMAKE_REQUIRED_LIBRARIES Qt6::Test)
    set(CMAKE_REQUIRED_QUIET ON)
    set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
    check_cxx_source_compiles("#include <QTest>
        bool Ready();
        void Wait() { QTRY_VERIFY(Ready()); }" MORVEK_QTRY_CONVERSION_CLEAN)
    cmake_pop_check_state()
    if(NOT MORVEK_QTRY_CONVERSION_CLEAN)
        target_compile_options(morvek_warnings INTERFACE
            $<$<IN_LIST:Qt6::Test,$<TARGET_PROPERTY:LINK_LIBRARIES>>:-Wno-conversion>)
    endif()
endif()
