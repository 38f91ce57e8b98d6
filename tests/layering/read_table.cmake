# SPDX-FileCopyrightText: 2026 The tochki developers
# SPDX-License-Identifier: MIT
# The build's reading of the layer table, on its own:
#   cmake -DSRC=DIR -P tests/layering/read_table.cmake
# prints each layer with the layers it uses, or stops naming the fault.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/layers.cmake)
tochki_read_layers(${SRC})
foreach(layer IN LISTS TOCHKI_LAYERS)
  message("${layer}: ${TOCHKI_USES_${layer}}")
endforeach()
