# SPDX-FileCopyrightText: 2026 The tochki developers
# SPDX-License-Identifier: MIT
# Reading src/layers.txt, the one table of the layers: which folder of src/
# is a layer and which layers below it its code may use.
#
# tochki_read_layers(SRC_DIR) sets, in the caller's scope,
#   TOCHKI_LAYERS          the layers, lowest first, as the table lists them
#   TOCHKI_USES_<layer>    the layers that <layer>'s line names
# and stops the configure, naming the fault, when the table and the tree
# disagree: a layer listed twice, a layer using one not listed above it
# (the table is written lowest first, so it can hold no cycle), a folder of
# SRC_DIR the table does not list (its code would be built by nothing), a
# listed layer with no folder, or a source file outside every folder.
#
# Plain CMake, no targets: the tests run it in script mode on scratch trees
# (tests/layering/table_faults_test.cmake).
function(tochki_read_layers src)
  set(table ${src}/layers.txt)
  if(NOT EXISTS ${table})
    message(FATAL_ERROR "layers: no ${table}")
  endif()
  file(STRINGS ${table} lines)
  set(layers)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" uses "${line}")
    list(POP_FRONT uses layer)
    if(layer IN_LIST layers)
      message(FATAL_ERROR "src/layers.txt:${number}: layer ${layer} is listed twice")
    endif()
    foreach(use IN LISTS uses)
      if(NOT use IN_LIST layers)
        message(FATAL_ERROR
          "src/layers.txt:${number}: layer ${layer} uses ${use}, which is not listed above it")
      endif()
    endforeach()
    if(NOT IS_DIRECTORY ${src}/${layer})
      message(FATAL_ERROR "src/layers.txt:${number}: layer ${layer} has no folder src/${layer}/")
    endif()
    list(APPEND layers ${layer})
    set(TOCHKI_USES_${layer} ${uses} PARENT_SCOPE)
  endforeach()

  if(CMAKE_SCRIPT_MODE_FILE)
    file(GLOB entries RELATIVE ${src} ${src}/*)
  else()
    # A new folder or loose file configures again.
    file(GLOB entries RELATIVE ${src} CONFIGURE_DEPENDS ${src}/*)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  endif()
  list(SORT entries)
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${src}/${entry})
      if(NOT entry IN_LIST layers)
        message(FATAL_ERROR "src/${entry}/: a folder that src/layers.txt does not list")
      endif()
    elseif(entry MATCHES "\\.(cpp|h)$")
      message(FATAL_ERROR "src/${entry}: a source file outside the folders of the layers")
    endif()
  endforeach()
  set(TOCHKI_LAYERS ${layers} PARENT_SCOPE)
endfunction()
