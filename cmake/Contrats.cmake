# Contract files: the declarations of types and service interfaces that need
# run-time type information. tools/contrats/generateur_contrats.py turns each
# into C++ (declarations, type and interface descriptions, proxies,
# dispatchers, option tables) in the build tree; the generated files are never
# kept in the source tree. The service contracts live in contrats/.
#
#   ov_contrats(ma_cible FICHIERS essai.contrat)
#   #include "dossier/essai_contrat.h"   (the contract's path, "_contrat.h")
#
# A contract belongs to one target: other targets reach it by linking that
# one. A contract that imports another must belong to a target that links the
# other's. Editing a contract, one that it imports, or the generator
# regenerates and rebuilds what depends on it.

find_package(Python3 3.9 REQUIRED COMPONENTS Interpreter)
# A launcher found first on the PATH (a version manager's shim) costs seconds
# at each of the build's many runs: they call the interpreter it starts.
execute_process(COMMAND "${Python3_EXECUTABLE}" -c "import sys; print(sys.executable)"
                OUTPUT_VARIABLE _ov_python_reel OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE _ov_python_code ERROR_QUIET)
if(_ov_python_code EQUAL 0 AND IS_ABSOLUTE "${_ov_python_reel}" AND EXISTS "${_ov_python_reel}")
  set(Python3_EXECUTABLE "${_ov_python_reel}")
endif()

set(OV_GENERATEUR_CONTRATS "${CMAKE_CURRENT_LIST_DIR}/../tools/contrats/generateur_contrats.py")
cmake_path(NORMAL_PATH OV_GENERATEUR_CONTRATS)
# The command and its package: a change of either regenerates every contract.
get_filename_component(_ov_dossier_generateur "${OV_GENERATEUR_CONTRATS}" DIRECTORY)
file(GLOB OV_SOURCES_GENERATEUR_CONTRATS CONFIGURE_DEPENDS "${_ov_dossier_generateur}/generateur/*.py")
list(APPEND OV_SOURCES_GENERATEUR_CONTRATS "${OV_GENERATEUR_CONTRATS}")
set(OV_SORTIE_CONTRATS "${PROJECT_BINARY_DIR}/contrats_generes")

# ov_contrats(cible FICHIERS a.contrat ...): paths relative to the current source folder.
function(ov_contrats cible)
  cmake_parse_arguments(A "" "" "FICHIERS" ${ARGN})
  foreach(fichier ${A_FICHIERS})
    get_filename_component(absolu "${fichier}" ABSOLUTE)
    file(RELATIVE_PATH relatif "${PROJECT_SOURCE_DIR}" "${absolu}")
    string(REGEX REPLACE "\\.contrat$" "" base "${relatif}")
    set(base "${OV_SORTIE_CONTRATS}/${base}_contrat")
    add_custom_command(
      OUTPUT "${base}.h" "${base}.cpp"
      COMMAND "${Python3_EXECUTABLE}" "${OV_GENERATEUR_CONTRATS}"
              --racine "${PROJECT_SOURCE_DIR}" --sortie "${OV_SORTIE_CONTRATS}"
              --depfile "${base}.d" "${absolu}"
      MAIN_DEPENDENCY "${absolu}"
      DEPENDS ${OV_SOURCES_GENERATEUR_CONTRATS}
      DEPFILE "${base}.d"
      COMMENT "Contrat ${relatif}"
      VERBATIM)
    target_sources(${cible} PRIVATE "${base}.h" "${base}.cpp")
  endforeach()
  target_include_directories(${cible} PUBLIC "${OV_SORTIE_CONTRATS}")
endfunction()

# The generator's own tests (tools/contrats/tests, the golden texts of the
# fixture contracts included), added once the top-level folder has enabled testing.
function(_ov_tests_generateur_contrats)
  if(OV_TESTS)
    get_filename_component(dossier "${OV_GENERATEUR_CONTRATS}" DIRECTORY)
    add_test(NAME generateur_contrats
             COMMAND "${Python3_EXECUTABLE}" -m unittest discover -v -s tests -t . -p "*_test.py"
             WORKING_DIRECTORY "${dossier}")
    set_tests_properties(generateur_contrats PROPERTIES LABELS "tools" ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1")
  endif()
endfunction()
cmake_language(DEFER CALL _ov_tests_generateur_contrats)
