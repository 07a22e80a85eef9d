# Helpers that give every Kolva target the same flags.

set(KOLVA_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wformat-security -Wshadow -Wnon-virtual-dtor -Wold-style-cast)

if(KOLVA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(KOLVA_SANITIZED=1)
endif()

# kolva_target_defaults(<target>): warnings and the src/ include root.
function(kolva_target_defaults target)
  target_compile_options(${target} PRIVATE ${KOLVA_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# kolva_library(<name> SOURCES a.cpp b.cpp DEPS lib...)
# A static library of one module; sources listed by name.
function(kolva_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  kolva_target_defaults(${name})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

# kolva_test(<name> SOURCES x_test.cpp DEPS lib...)
# A GoogleTest program registered with CTest, test by test.
function(kolva_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  kolva_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} kolva_testkit GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    KOLVA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/data"
    KOLVA_TEST_FIXTURE_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  # A parameterised test is named by its suite's name generator, never by a
  # print of its value (a struct prints as its bytes, pointers included, and
  # the name would change from build to build).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 300)
endfunction()

# kolva_bench(<name> SOURCES x_bench.cpp DEPS lib...)
function(kolva_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  kolva_target_defaults(${name})
  # The helpers shared with the tests (testkit/...).
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} kolva_testkit benchmark::benchmark)
  # Every benchmark once, briefly, among the tests: one that no longer ends
  # or fails its own checks is found by ctest, not at the next measurement.
  # Its figures mean nothing here (the machine runs the tests beside it).
  add_test(NAME Bench.${name} COMMAND ${name} --benchmark_min_time=0.01)
  set_tests_properties(Bench.${name} PROPERTIES LABELS bench TIMEOUT 600)
endfunction()

# kolva_subdirectories(dir...): adds each listed module folder. A listed
# folder without a CMakeLists.txt stops the configure (a typo or a moved
# folder would otherwise leave its targets and tests out without a word).
function(kolva_subdirectories)
  foreach(dir ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "kolva_subdirectories: ${CMAKE_CURRENT_SOURCE_DIR}/${dir} is listed but has no CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()
