# Project-wide build settings: warnings, sanitizers, ccache and the test helpers.

option(OV_WERROR "Treat warnings as errors" OFF)
option(OV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(OV_TSAN "Build with ThreadSanitizer (tests run with testing/tsan.supp)" OFF)
option(OV_FUZZ "Build the libFuzzer targets (clang, with OV_SANITIZE)" OFF)
option(OV_PCH "Precompile the headers of Qt Core, the standard library and Google Test (two headers shared by all targets)" OFF)
option(OV_TESTS_PAR_PROGRAMME "One test per test program, its cases run in one process (else one per case)" OFF)
option(OV_UNITE "Compile the sources of each folder together, a few per unit (a unity build)" ON)
if(OV_SANITIZE AND OV_TSAN)
  message(FATAL_ERROR "OV_SANITIZE and OV_TSAN exclude each other: ThreadSanitizer runs in a build of its own")
endif()
if(OV_FUZZ AND NOT (OV_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
  message(FATAL_ERROR "OV_FUZZ needs clang (CXX=clang++) and OV_SANITIZE: the fuzz targets link the "
                      "sanitized libraries that the tests link")
endif()

find_program(OV_CCACHE ccache)
if(OV_CCACHE)
  # Paths relative to the source root, so that another clone (CI, a work tree)
  # reuses the same cache entries; what uses a precompiled header is cached too.
  set(_ov_ccache_pch)
  if(OV_PCH)
    set(_ov_ccache_pch "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime")
  endif()
  set(CMAKE_CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND}" -E env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1 ${_ov_ccache_pch}
      "${OV_CCACHE}")
endif()

add_library(ov_options INTERFACE)
target_compile_options(ov_options INTERFACE -Wall -Wextra)
if(OV_WERROR)
  target_compile_options(ov_options INTERFACE -Werror)
endif()
target_compile_definitions(ov_options INTERFACE QT_NO_KEYWORDS)
# The thread checks of objects that are not thread-safe
# (foundation/base/verificateur_thread.h): in Debug builds and sanitizer builds.
target_compile_definitions(ov_options INTERFACE
  $<$<OR:$<CONFIG:Debug>,$<BOOL:${OV_SANITIZE}>,$<BOOL:${OV_TSAN}>>:OV_VERIFIER_THREADS>)
target_include_directories(ov_options INTERFACE "${PROJECT_SOURCE_DIR}")

# clang links with lld where it is installed: the programs link archives of
# the whole tree, which ld takes three times as long to join.
find_program(OV_LLD ld.lld)
if(OV_LLD AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_link_options(ov_options INTERFACE -fuse-ld=lld)
endif()

if(OV_SANITIZE)
  set(_ov_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(ov_options INTERFACE ${_ov_san})
  target_link_options(ov_options INTERFACE ${_ov_san})
  # g++ reports false "may be used uninitialized" under the sanitizers' instrumentation.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(ov_options INTERFACE -Wno-maybe-uninitialized)
  endif()
endif()

# The fuzz targets' coverage in every library: one build serves the tests
# and the fuzzers, which link the same archives (only a fuzz target's own
# unit links the fuzzer's runtime). The test programs' own units, which no
# fuzzer runs, go without it (target property OV_SANS_COUVERTURE): a quarter
# less to compile, and less to run.
if(OV_FUZZ)
  target_compile_options(ov_options INTERFACE
    $<$<NOT:$<BOOL:$<TARGET_PROPERTY:OV_SANS_COUVERTURE>>>:-fsanitize=fuzzer-no-link>)
endif()

if(OV_TSAN)
  set(_ov_tsan -fsanitize=thread -fno-omit-frame-pointer)
  target_compile_options(ov_options INTERFACE ${_ov_tsan})
  target_link_options(ov_options INTERFACE ${_ov_tsan})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ warns that atomic_thread_fence is not instrumented (Qt's headers use it).
    target_compile_options(ov_options INTERFACE -Wno-tsan)
  endif()
endif()

# The headers that most units include, precompiled with OV_PCH (CI) once for
# the libraries and once for the test programs; other builds leave them off so that a file
# that forgets an include does not compile.
set(OV_ENTETES_PRECOMPILES
  <algorithm> <atomic> <cstdint> <functional> <map> <memory> <mutex> <optional> <string> <utility> <vector>
  <QByteArray> <QCoreApplication> <QDir> <QFile> <QString> <QStringList>)
if(OV_PCH AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # The precompiled header's time is left out, so that ccache reuses what depends on it.
  target_compile_options(ov_options INTERFACE "SHELL:-Xclang -fno-pch-timestamp")
endif()

# Two precompiled headers serve the whole build, made once each by a target
# of their own: one for the libraries and programs, one (with Google Test)
# for the test programs. A target that reuses one must not define a macro
# the maker lacks; it may add its own (the widgets' QT_WIDGETS_LIB, …).
function(_ov_entetes_precompiles cible)
  if(NOT OV_PCH)
    return()
  endif()
  if(ARGN)
    set(fabricant ov_entetes_tests)
    set(dependances Qt6::Core GTest::gmock)
  else()
    set(fabricant ov_entetes_bibliotheques)
    set(dependances Qt6::Core)
  endif()
  if(NOT TARGET ${fabricant})
    set(source "${PROJECT_BINARY_DIR}/${fabricant}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "// Makes the shared precompiled header.\n")
    add_library(${fabricant} STATIC "${source}")
    target_link_libraries(${fabricant} PRIVATE ov_options ${dependances})
    target_precompile_headers(${fabricant} PRIVATE ${OV_ENTETES_PRECOMPILES} ${ARGN})
    if(ARGN)
      target_compile_options(${fabricant} PRIVATE ${OV_OPTIONS_TESTS})
      set_target_properties(${fabricant} PROPERTIES OV_SANS_COUVERTURE ON)
    endif()
  endif()
  target_precompile_headers(${cible} REUSE_FROM ${fabricant})
endfunction()

# ov_sources_dossier(variable [EXCLURE sous-dossier ...]): every .cpp below the
# current folder but those under a tests/ folder or a named sub-folder. The
# match is made on paths relative to the folder, so that a clone lying under
# a folder of one of those names keeps its sources.
function(ov_sources_dossier variable)
  cmake_parse_arguments(A "" "" "EXCLURE" ${ARGN})
  file(GLOB_RECURSE sources RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  list(PREPEND A_EXCLURE tests)
  list(JOIN A_EXCLURE "|" exclus)
  list(FILTER sources EXCLUDE REGEX "(^|/)(${exclus})/")
  list(TRANSFORM sources PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# With OV_UNITE, the sources of one folder are compiled together, at most
# OV_TAILLE_UNITE per unit in name order: the headers every unit includes are
# read once per batch instead of once per file. A batch holds only files of
# one folder, so adding a file changes the batches of its folder alone. Names
# private to a file (anonymous namespace, static) must therefore be unique in
# its folder. Generated sources are compiled alone.
set(OV_TAILLE_UNITE 8)
function(_ov_unite cible)
  if(NOT OV_UNITE)
    return()
  endif()
  get_target_property(sources ${cible} SOURCES)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE OUTPUT_VARIABLE absolu)
    cmake_path(GET absolu PARENT_PATH dossier)
    string(MAKE_C_IDENTIFIER "${dossier}" cle)
    if(NOT DEFINED _ov_nombre_${cle})
      set(_ov_nombre_${cle} 0)
    endif()
    math(EXPR lot "${_ov_nombre_${cle}} / ${OV_TAILLE_UNITE}")
    math(EXPR _ov_nombre_${cle} "${_ov_nombre_${cle}} + 1")
    file(RELATIVE_PATH relatif "${PROJECT_SOURCE_DIR}" "${dossier}")
    string(MAKE_C_IDENTIFIER "${relatif}_${lot}" groupe)
    set_source_files_properties("${source}" PROPERTIES UNITY_GROUP "${groupe}")
  endforeach()
  set_target_properties(${cible} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# ov_bibliotheque(nom SOURCES ... DEPENDANCES ...): the library of one top-level folder.
function(ov_bibliotheque nom)
  cmake_parse_arguments(A "" "" "SOURCES;DEPENDANCES" ${ARGN})
  if(A_SOURCES)
    add_library(${nom} STATIC ${A_SOURCES})
    target_link_libraries(${nom} PUBLIC ov_options ${A_DEPENDANCES})
    _ov_entetes_precompiles(${nom})
    _ov_unite(${nom})
  else()
    # A folder that has no sources yet still gives its target to the layers above.
    add_library(${nom} INTERFACE)
    target_link_libraries(${nom} INTERFACE ov_options ${A_DEPENDANCES})
  endif()
endfunction()

# Options added to the test programs' own units (not to the libraries they
# test) after the build type's: CI compiles them unoptimised (-O0), which
# halves their compilation, the code under test keeping the build's flags.
set(OV_OPTIONS_TESTS "" CACHE STRING "Compile options of the test programs' own units")

# ov_tests(dossier SOURCES ... DEPENDANCES ...): one test program per folder, labelled by folder.
function(ov_tests dossier)
  cmake_parse_arguments(A "" "" "SOURCES;DEPENDANCES" ${ARGN})
  string(REPLACE "/" "_" cible "tests_${dossier}")
  add_executable(${cible} ${A_SOURCES})
  target_link_libraries(${cible} PRIVATE ov_testing ${A_DEPENDANCES} GTest::gmock)
  target_compile_options(${cible} PRIVATE ${OV_OPTIONS_TESTS})
  set_target_properties(${cible} PROPERTIES OV_SANS_COUVERTURE ON)
  _ov_entetes_precompiles(${cible} <gtest/gtest.h>)
  _ov_unite(${cible})
  if(OV_TESTS_PAR_PROGRAMME)
    # Starting a sanitized process costs more than most cases: the whole run
    # starts each program once.
    add_test(NAME ${cible} COMMAND ${cible} --gtest_brief=1)
    set_tests_properties(${cible} PROPERTIES LABELS "${dossier}" TIMEOUT 1500)
  else()
    include(GoogleTest)
    gtest_discover_tests(${cible}
      PROPERTIES LABELS "${dossier}"
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# Each folder keeps its tests in tests/CMakeLists.txt, read after the testing
# library exists; every tests/ folder under the given top-level folders is taken.
function(ov_ajouter_tests_dossiers)
  foreach(d ${ARGN})
    file(GLOB_RECURSE listes CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${d}/*/CMakeLists.txt"
                                               "${PROJECT_SOURCE_DIR}/${d}/CMakeLists.txt")
    foreach(l ${listes})
      get_filename_component(dossier "${l}" DIRECTORY)
      get_filename_component(nom "${dossier}" NAME)
      if(nom STREQUAL "tests")
        file(RELATIVE_PATH relatif "${PROJECT_SOURCE_DIR}" "${dossier}")
        add_subdirectory("${dossier}" "${PROJECT_BINARY_DIR}/${relatif}")
      endif()
    endforeach()
  endforeach()
endfunction()

# Contract files and their generator.
include(Contrats)
