# Sanitizers, each its own option; the asan preset turns both on.
option(MORVEK_SANITIZE_ADDRESS "Build with AddressSanitizer (and LeakSanitizer)" OFF)
option(MORVEK_SANITIZE_UNDEFINED "Build with UndefinedBehaviorSanitizer, stopping at the first fault" OFF)

set(morvek_sanitizers "")
if(MORVEK_SANITIZE_ADDRESS)
    list(APPEND morvek_sanitizers address)
endif()
if(MORVEK_SANITIZE_UNDEFINED)
    list(APPEND morvek_sanitizers undefined)
endif()

add_library(morvek_sanitizers INTERFACE)
if(morvek_sanitizers)
    list(JOIN morvek_sanitizers , sanitize)
    # Whole stacks in every report.
    target_compile_options(morvek_sanitizers INTERFACE -fsanitize=${sanitize} -fno-omit-frame-pointer)
    target_link_options(morvek_sanitizers INTERFACE -fsanitize=${sanitize})
endif()
if(MORVEK_SANITIZE_UNDEFINED)
    target_compile_options(morvek_sanitizers INTERFACE -fno-sanitize-recover=undefined)
endif()
# Every target of the project, the tests' too, links the warnings target:
# the sanitizers come with it, at compile and at link time alike.
target_link_libraries(morvek_warnings INTERFACE morvek_sanitizers)
