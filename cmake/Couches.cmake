# The layer table: every folder of the project, lowest first. A folder may
# include and link only its own files and those of the folders on the rows
# above it in this list; folders on one row (separated by spaces) are siblings
# and see nothing of each other. A lower folder that needs a higher one's
# service finds it through an interface in the registry.
#
# A folder's tests (its tests/) may use their folder, what lies below it and
# testing/, never another folder's tests/; bench/ and fuzz/ may use anything
# but the program entry. Qt Widgets belong to the screen sub-folders (named
# `ecrans`, the same everywhere, each its own library) and to the folders of
# OV_DOSSIERS_WIDGETS; a screen header is included only from those.
#
# Whoever creates a folder adds its row here; a row may name a folder that
# does not exist, which then holds nothing. The table also
# gives the order in which the folders are built. The test `couches`
# (tools/couches/) fails on any include that breaks these rules.
set(OV_COUCHES
  platform/systeme
  platform/reseau
  platform/dossiers
  platform
  foundation/base
  foundation/containers
  foundation/text
  foundation/values
  foundation/services_application
  foundation/systeme
  foundation/crypto
  foundation/network
  foundation/services_systeme
  foundation/ecrans
  serialisation/xml
  serialisation/registry
  serialisation/metadata
  serialisation/typeinfo
  serialisation/formatters
  serialisation/services_invocables
  contrats
  application/identite
  application/evenements
  application/parametres
  application/langues
  application/skin
  application/boucle
  application/messages
  application/services
  application/config_systeme
  application/demarrage
  application
  application/ecrans
  communication/canaux
  communication/services
  communication/interlocuteurs
  communication
  tables
  sessions
  ui/drawing/bases
  ui/drawing/skin
  ui/drawing
  ui/html
  ui/controls
  ui/forms/fiches
  ui/forms/attentes
  ui/forms/dialogues
  ui/forms/menus
  ui/forms/choix
  ui/forms/orthographe
  ui/forms
  ui/lists/elements
  ui/lists/grille
  ui/lists/panneau
  ui/lists
  ui/selection
  communication/ecrans
  console/services
  console/distance
  console/serveurs
  console
  "console/journal_evenements console/options_dynamiques"
  "console/journal_evenements/ecrans"
  console/ecrans
  pages/bases
  pages/publication
  pages
  pages/ecrans
  http
  "mail/composition mail/autorisation"
  mail/smtp
  mail/envoi
  mail/parametres
  mail
  printing/mise_en_page
  "printing/pdf printing/imprimantes printing/courrier"
  printing/imprimables
  printing/cibles
  printing/rapport
  printing/ecrans
  "delegation timetable update printing assistance"
  http/ecrans
  mail/ecrans
  "delegation/ecrans timetable/ecrans assistance/ecrans update/ecrans"
  diagnostics
  diagnostics/ecrans
  testing
  "bench fuzz"
  programme)

# The screen sub-folders' name, and the folders that are widget code as a whole.
set(OV_DOSSIER_ECRANS ecrans)
set(OV_DOSSIERS_WIDGETS ui printing programme)

# Included files allowed to break the table, each with its reason.
set(OV_COUCHES_EXCEPTIONS)

# The folders of the table, row by row, in one flat list.
function(_ov_dossiers_couches sortie)
  set(dossiers "")
  foreach(rang IN LISTS OV_COUCHES)
    string(REPLACE " " ";" rang "${rang}")
    list(APPEND dossiers ${rang})
  endforeach()
  set(${sortie} "${dossiers}" PARENT_SCOPE)
endfunction()

# ov_ajouter_couches(): adds every folder of the table that has a CMakeLists.txt,
# lowest first: a top-level folder when its first row comes, then a row's own
# sub-folder when it is a library of its own. A folder is skipped when the
# variable named by OV_CONDITION_<folder> is false.
function(ov_ajouter_couches)
  _ov_dossiers_couches(dossiers)
  set(vus "")
  foreach(dossier IN LISTS dossiers)
    string(REGEX REPLACE "/.*" "" haut "${dossier}")
    foreach(d IN ITEMS "${haut}" "${dossier}")
      if(d IN_LIST vus OR NOT EXISTS "${PROJECT_SOURCE_DIR}/${d}/CMakeLists.txt")
        continue()
      endif()
      list(APPEND vus "${d}")
      if(DEFINED OV_CONDITION_${d} AND NOT ${OV_CONDITION_${d}})
        continue()
      endif()
      add_subdirectory("${PROJECT_SOURCE_DIR}/${d}" "${PROJECT_BINARY_DIR}/${d}")
    endforeach()
  endforeach()
endfunction()

# ov_dossiers_hauts(sortie): the top-level folders of the table that exist, lowest first.
function(ov_dossiers_hauts sortie)
  _ov_dossiers_couches(dossiers)
  set(hauts "")
  foreach(dossier IN LISTS dossiers)
    string(REGEX REPLACE "/.*" "" haut "${dossier}")
    if(NOT haut IN_LIST hauts AND IS_DIRECTORY "${PROJECT_SOURCE_DIR}/${haut}")
      list(APPEND hauts "${haut}")
    endif()
  endforeach()
  set(${sortie} "${hauts}" PARENT_SCOPE)
endfunction()

# Widgets in a target: only a screen sub-folder or a widget folder links Qt Widgets.
function(_ov_widgets_permis dossier sortie)
  set(permis FALSE)
  string(REPLACE "/" ";" parties "${dossier}")
  if(OV_DOSSIER_ECRANS IN_LIST parties)
    set(permis TRUE)
  endif()
  foreach(d IN LISTS OV_DOSSIERS_WIDGETS)
    if(dossier STREQUAL d OR dossier MATCHES "^${d}/")
      set(permis TRUE)
    endif()
  endforeach()
  set(${sortie} ${permis} PARENT_SCOPE)
endfunction()

function(_ov_verifier_widgets_dossier repertoire)
  get_property(cibles DIRECTORY "${repertoire}" PROPERTY BUILDSYSTEM_TARGETS)
  file(RELATIVE_PATH relatif "${PROJECT_SOURCE_DIR}" "${repertoire}")
  _ov_widgets_permis("${relatif}" permis)
  list(JOIN OV_DOSSIERS_WIDGETS ", " dossiers_widgets)
  if(NOT permis)
    foreach(cible IN LISTS cibles)
      get_target_property(type ${cible} TYPE)
      set(liens "")
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(l ${cible} LINK_LIBRARIES)
        if(l)
          list(APPEND liens ${l})
        endif()
      endif()
      get_target_property(l ${cible} INTERFACE_LINK_LIBRARIES)
      if(l)
        list(APPEND liens ${l})
      endif()
      foreach(lien IN LISTS liens)
        if(lien MATCHES "Qt[0-9]*::Widgets")
          message(FATAL_ERROR "${cible} (${relatif}) links ${lien}: Qt Widgets belong to the "
                              "'${OV_DOSSIER_ECRANS}/' sub-folders and to ${dossiers_widgets} "
                              "(cmake/Couches.cmake)")
        endif()
      endforeach()
    endforeach()
  endif()
  get_property(sous DIRECTORY "${repertoire}" PROPERTY SUBDIRECTORIES)
  foreach(s IN LISTS sous)
    _ov_verifier_widgets_dossier("${s}")
  endforeach()
endfunction()

# Run once every folder is read: the link check, and the include check as a test.
function(_ov_verifier_couches)
  _ov_verifier_widgets_dossier("${PROJECT_SOURCE_DIR}")
  if(NOT OV_TESTS)
    return()
  endif()
  set(outil "${PROJECT_SOURCE_DIR}/tools/couches")
  set(arguments --racine "${PROJECT_SOURCE_DIR}" --ecrans "${OV_DOSSIER_ECRANS}")
  foreach(d IN LISTS OV_DOSSIERS_WIDGETS)
    list(APPEND arguments --dossier-widgets "${d}")
  endforeach()
  foreach(e IN LISTS OV_COUCHES_EXCEPTIONS)
    list(APPEND arguments --exception "${e}")
  endforeach()
  # The widget headers' names: those of the QtWidgets folder beside QtCore's.
  get_target_property(inclusions Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  foreach(i IN LISTS inclusions)
    if(i MATCHES "^(.*)/QtCore$")
      set(widgets "${CMAKE_MATCH_1}/QtWidgets")
      if(IS_DIRECTORY "${widgets}")
        list(APPEND arguments --widgets-qt "${widgets}")
      endif()
    endif()
  endforeach()
  add_test(NAME couches
           COMMAND "${Python3_EXECUTABLE}" "${outil}/verifier_couches.py" ${arguments} -- ${OV_COUCHES})
  add_test(NAME verifier_couches
           COMMAND "${Python3_EXECUTABLE}" -m unittest -v verifier_couches_test
           WORKING_DIRECTORY "${outil}")
  set_tests_properties(couches verifier_couches PROPERTIES LABELS "tools"
                       ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1")
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _ov_verifier_couches)
