# Shared build settings and helpers for every folder of the project.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

set(QN_WARNINGS -Wall -Wextra -Wformat=2 -Wformat-security -Wno-unused-parameter)

add_library(qn_options INTERFACE)
target_compile_options(qn_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:${QN_WARNINGS}>)
target_include_directories(qn_options INTERFACE ${PROJECT_SOURCE_DIR})
if(QN_SANITIZE)
  # The program's own code is checked at -O1 (fast enough to run every test and scenario through
  # it); the tests' and benchmarks' code is compiled at -O0.  Both carry line tables only (-g1:
  # enough for the checkers' stack traces, a quarter less compile time and half the object size);
  # QN_FULL_DEBUG_INFO gives the program's code the full information, for stepping through it
  # with its variables in a debugger.  Code compiled here only to show that it still compiles
  # (the benchmarks: this build neither links nor runs them) goes without the checkers'
  # instrumentation and debugging data.
  option(QN_FULL_DEBUG_INFO "Full debug information for the program's code in the checked build" OFF)
  set(_qn_test_code "$<BOOL:$<TARGET_PROPERTY:QN_TEST_CODE>>")
  set(_qn_checked "$<NOT:$<BOOL:$<TARGET_PROPERTY:QN_COMPILE_ONLY>>>")
  if(QN_FULL_DEBUG_INFO)
    set(_qn_debug_info "$<${_qn_test_code}:$<IF:${_qn_checked},-g1,-g0>>")
  else()
    set(_qn_debug_info "$<IF:${_qn_checked},-g1,-g0>")
  endif()
  target_compile_options(qn_options INTERFACE
    "$<${_qn_checked}:-fsanitize=address,undefined;-fno-omit-frame-pointer;-fno-sanitize-recover=undefined>"
    $<IF:${_qn_test_code},-O0,-O1> ${_qn_debug_info})
  target_link_options(qn_options INTERFACE -fsanitize=address,undefined)
  # LLVM's linker links the checked executables (tens of megabytes of code and debug information
  # each) in about half the time of the system's.
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld QN_HAVE_LLD)
  if(QN_HAVE_LLD)
    target_link_options(qn_options INTERFACE -fuse-ld=lld)
  endif()
endif()
if(QN_BUILD_FUZZ)
  target_compile_options(qn_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1)
  target_link_options(qn_options INTERFACE -fsanitize=address,undefined)
endif()

# Where the generated fonts and the shipped data files land in the build tree.
set(QN_RUNTIME_DATA_DIR ${PROJECT_BINARY_DIR}/share/quillnote)
file(MAKE_DIRECTORY ${QN_RUNTIME_DATA_DIR})
# Where the program's own modules (loaded on first use, see foundation/ProgramModule.h) land in
# the build tree: lib/quillnote beside bin/, as in an install.
set(QN_MODULE_DIR ${PROJECT_BINARY_DIR}/lib/quillnote)
# Only the files that look for data in the checkout or the build are told where they lie (e.g.
# target_compile_definitions(<target> PRIVATE ${QN_PATH_DEFINITIONS})): a path compiled in makes
# an object differ from one checkout to the next, and a compiler cache then serves it to none.
set(QN_PATH_DEFINITIONS QN_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QN_BUILD_DATA_DIR="${QN_RUNTIME_DATA_DIR}")

# qn_unity_units(<target> <batch>): compiles the target's C++ files <batch> at a time as one unit.
# The units include their files by paths relative to the checkout (CMake's own unity files name
# them by absolute paths), so a unit is the same text in every checkout and a compiler cache
# filled by one checkout serves the next.  A file marked SKIP_UNITY_BUILD_INCLUSION, or outside
# the checkout, is compiled alone.
function(qn_unity_units target batch)
  get_target_property(_srcs ${target} SOURCES)
  set(_dir ${CMAKE_CURRENT_BINARY_DIR}/units)
  # The members leave the target's sources (a source property would take them out of every target
  # of the folder that compiles them too) and the units take their place.
  set(_kept)
  set(_members)
  set(_units)
  set(_count 0)
  list(LENGTH _srcs _left)
  foreach(_src IN LISTS _srcs)
    math(EXPR _left "${_left} - 1")
    set(_member OFF)
    if(_src MATCHES "\\.(cpp|cc|cxx)$")
      get_filename_component(_abs ${_src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_abs})
      get_source_file_property(_skip ${_src} SKIP_UNITY_BUILD_INCLUSION)
      if(NOT _skip AND NOT _rel MATCHES "^\\.\\.")
        list(APPEND _members ${_rel})
        set(_member ON)
      endif()
    endif()
    if(NOT _member)
      list(APPEND _kept ${_src})
    endif()
    list(LENGTH _members _n)
    if(_n GREATER_EQUAL batch OR (_left EQUAL 0 AND _n GREATER 0))
      set(_text "/* generated: one unit of ${target}, its files included from the checkout */\n")
      foreach(_m IN LISTS _members)
        string(APPEND _text "#include \"${_m}\"\n")
      endforeach()
      set(_unit ${_dir}/${target}_${_count}.cpp)
      file(CONFIGURE OUTPUT ${_unit} CONTENT "${_text}" @ONLY)
      list(APPEND _units ${_unit})
      math(EXPR _count "${_count} + 1")
      set(_members)
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${_kept} ${_units})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# The program's libraries can be compiled as unity builds too: a library's files a batch at a time
# as one unit, which parses the headers they share (the standard library's, Qt's, the engine's)
# and compiles the inline functions and templates they use once per unit instead of once per file.
# On by default in the checked (sanitizer) build, where a cold build is mostly that repeated work;
# off in the release build, whose objects the benchmarks and profiles are read against file by file
# and where an edit should recompile one file.  So the names a file keeps to itself (anonymous
# namespace, static, macros) must differ from those of the other files of its library.
option(QN_UNITY_LIBS "Compile each library's files a batch at a time as one unit" ${QN_SANITIZE})
set(QN_UNITY_LIB_BATCH 16 CACHE STRING "How many of a library's files make one unit")

# qn_library(<name> [DEPS <targets...>] [PKGS <pkg-config modules...>] [SOURCES extra...])
# Builds a static library from every .cpp file of the calling folder.
function(qn_library name)
  cmake_parse_arguments(QL "" "" "DEPS;PKGS;SOURCES" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  add_library(${name} STATIC ${_srcs} ${QL_SOURCES})
  if(QN_UNITY_LIBS)
    qn_unity_units(${name} ${QN_UNITY_LIB_BATCH})
  endif()
  if(QN_UNITY_LIBS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A class with a member or base from its file's anonymous namespace: GCC warns about it only
    # in a file included by another (the unit), where it is harmless.
    target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
  target_link_libraries(${name} PUBLIC qn_options ${QL_DEPS})
  foreach(pkg IN LISTS QL_PKGS)
    string(MAKE_C_IDENTIFIER ${pkg} _id)
    if(NOT TARGET PkgConfig::QN_${_id})
      pkg_check_modules(QN_${_id} REQUIRED IMPORTED_TARGET GLOBAL ${pkg})
    endif()
    target_link_libraries(${name} PUBLIC PkgConfig::QN_${_id})
  endforeach()
endfunction()

# Adds every folder right below the calling folder that has a CMakeLists.txt,
# in name order: the areas of the tests, the benchmarks and the fuzz targets.
function(qn_add_areas)
  file(GLOB _areas LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _areas)
  foreach(area IN LISTS _areas)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${area} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/CMakeLists.txt)
      add_subdirectory(${area})
    endif()
  endforeach()
endfunction()

# qn_test(<area> [LIBS <targets...>] [ALONE <suites...>]) builds tests/<area>/*.cpp into
# test_<area> and registers every test case with CTest; the cases of the ALONE suites each
# run in a process of their own, side by side (long work handed to other programs).
set(QN_UNITY_TESTS ON CACHE BOOL "Compile each test executable's files a few at a time as one unit")
set(QN_UNITY_BATCH 8 CACHE STRING "How many test files make one unit")
function(qn_test area)
  cmake_parse_arguments(QT "" "" "LIBS;ALONE" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(test_${area} ${_srcs})
  set_target_properties(test_${area} PROPERTIES QN_TEST_CODE ON)
  # The test files of one executable are compiled a few at a time as one unit: they include
  # the same headers (GoogleTest, the engine's), which are then parsed once per unit.
  if(QN_UNITY_TESTS)
    qn_unity_units(test_${area} ${QN_UNITY_BATCH})
  endif()
  if(QN_UNITY_TESTS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A test class derives from its file's fixture, which lives in the file's anonymous namespace;
    # GCC warns about that only in a file included by another (the unit), where it is harmless.
    target_compile_options(test_${area} PRIVATE -Wno-subobject-linkage)
  endif()
  target_link_libraries(test_${area} PRIVATE qn_options qn_test_paths ${QT_LIBS} GTest::gtest GTest::gtest_main)
  set(_alone)
  foreach(_suite IN LISTS QT_ALONE)
    list(APPEND _alone "--alone=${_suite}")
  endforeach()
  qn_discover_tests(test_${area} ${_alone} ENVIRONMENT "QN_DATA_DIR=${QN_RUNTIME_DATA_DIR}")
endfunction()

# qn_discover_tests(<target> [<property> <value>]...): after each build of the test
# executable, registers its cases with CTest (cmake/qn_discover_tests.py): each plain case a
# test Suite.Case, the instances of a parameterized case a few dozen to a process.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
function(qn_discover_tests target)
  set(_tests "${CMAKE_CURRENT_BINARY_DIR}/${target}_tests.cmake")
  set(_include "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS "${_tests}"
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/qn_discover_tests.py
            $<TARGET_FILE:${target}> "${_tests}" "${CMAKE_CURRENT_BINARY_DIR}" 60 ${ARGN}
    VERBATIM)
  file(WRITE "${_include}"
    "if(EXISTS \"${_tests}\")\n  include(\"${_tests}\")\nelse()\n  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_include}")
endfunction()

# qn_bench(<name> <sources...> LIBS <targets...>)
# The checked (sanitizer) build only compiles the benchmarks, so that a change that breaks one
# shows in the tests' build; they are linked and run in the release build (tools/bench.sh).
function(qn_bench name)
  cmake_parse_arguments(QB "" "" "LIBS" ${ARGN})
  if(QN_SANITIZE)
    add_library(bench_${name} OBJECT ${QB_UNPARSED_ARGUMENTS})
  else()
    add_executable(bench_${name} ${QB_UNPARSED_ARGUMENTS})
  endif()
  set_target_properties(bench_${name} PROPERTIES QN_TEST_CODE ON QN_COMPILE_ONLY ${QN_SANITIZE})
  target_link_libraries(bench_${name} PRIVATE qn_options qn_operator_new ${QB_LIBS} benchmark::benchmark)
endfunction()

# qn_fuzz(<name> <sources...> LIBS <targets...>)
function(qn_fuzz name)
  cmake_parse_arguments(QF "" "" "LIBS" ${ARGN})
  add_executable(fuzz_${name} ${QF_UNPARSED_ARGUMENTS})
  target_link_libraries(fuzz_${name} PRIVATE qn_options ${QF_LIBS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endfunction()
