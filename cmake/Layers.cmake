# Every .cpp in the current folder and the given subfolders, so adding a file
# needs no edit here.
function(kestin_glob_sources out)
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(d IN LISTS ARGN)
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# One static library per layer, of the layer's folder and its subfolders.
function(kestin_layer name)
  cmake_parse_arguments(L "" "" "DIRS;DEPS" ${ARGN})
  kestin_glob_sources(sources ${L_DIRS})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# One test program per test folder (and the listed subfolders), linking the
# given libraries; each test runs in its own process through CTest.
function(kestin_tests name)
  cmake_parse_arguments(T "" "TIMEOUT" "DIRS;DEPS" ${ARGN})
  kestin_glob_sources(sources ${T_DIRS})
  if(NOT sources)
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_DEPS} kestin_testsupport GTest::gtest GTest::gmock)
  # The environment goes through env(1): gtest_discover_tests passes only the
  # first entry of a list-valued ENVIRONMENT property on. Mesa's shader-cache
  # thread is off: it outlives the tests and confuses the leak checker.
  # Per-user folders are the build folder's own, never the player's. The leak
  # checker's tracking of dynamic TLS crashes its tracer on this glibc for
  # some library layouts ("Tracer caught signal 11"), so it is off.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "/usr/bin/env;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-home/data;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/config;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;MESA_SHADER_CACHE_DISABLE=true;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:intercept_tls_get_addr=0;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES TIMEOUT ${T_TIMEOUT})
endfunction()
