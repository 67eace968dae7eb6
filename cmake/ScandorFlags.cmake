# Compile flags shared by the library and everything built on it.

set(SCANDOR_WARNINGS -Wall -Wextra -Werror=format-security -ffp-contract=off)
if(SCANDOR_WERROR)
  list(APPEND SCANDOR_WARNINGS -Werror)
endif()

if(SCANDOR_SANITIZE AND SCANDOR_TSAN)
  message(FATAL_ERROR "SCANDOR_SANITIZE and SCANDOR_TSAN cannot be combined")
endif()

if(SCANDOR_SANITIZE)
  # pointer-overflow stays recoverable so its one suppression (scripts/sanitizers/ubsan.supp) can apply;
  # halt_on_error=1 still stops on every other report.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fsanitize-recover=pointer-overflow
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(SCANDOR_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(SCANDOR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SCANDOR_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  # Coverage feedback for the library; the fuzzer runtime is linked into the targets only.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Test and fuzz programs of the sanitizer build carry their default options.
set(SCANDOR_SANITIZER_DEFAULTS "")
if(SCANDOR_SANITIZE OR SCANDOR_TSAN)
  add_library(scandor_sanitizer_defaults OBJECT ${CMAKE_SOURCE_DIR}/tests/sanitizer/SanitizerDefaults.cpp)
  target_compile_definitions(scandor_sanitizer_defaults PRIVATE
    SCANDOR_UBSAN_SUPPRESSIONS="${CMAKE_SOURCE_DIR}/scripts/sanitizers/ubsan.supp")
  set(SCANDOR_SANITIZER_DEFAULTS $<TARGET_OBJECTS:scandor_sanitizer_defaults>)
endif()

# Applies the project's warning flags to a target of our own code.
function(scandor_our_code target)
  target_compile_options(${target} PRIVATE ${SCANDOR_WARNINGS})
endfunction()
