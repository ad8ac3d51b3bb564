# QUORVANE_SANITIZE: the whole build under AddressSanitizer and
# UndefinedBehaviorSanitizer (any undefined behaviour ends the program).
# QUORVANE_FUZZ: also the libFuzzer targets (clang only); implies QUORVANE_SANITIZE.
if(QUORVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUORVANE_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
  endif()
  set(QUORVANE_SANITIZE ON)
endif()

# No vptr check: WebKit's C++ libraries call the standard library's inline
# functions that our programs export, on objects whose type information lives
# in those libraries, which the check takes for objects of the wrong type.
if(QUORVANE_SANITIZE)
  set(QUORVANE_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  add_compile_options(${QUORVANE_SANITIZER_FLAGS})
  add_link_options(${QUORVANE_SANITIZER_FLAGS})
  if(QUORVANE_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endif()

# The sanitizers' run-time options (leak suppressions among them), built into a program.
function(quorvane_sanitizer_options target)
  if(QUORVANE_SANITIZE)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/sanitizers/default_options.cpp)
  endif()
endfunction()
