# SPDX-License-Identifier: MIT
# The documentation every install carries (the licence in Debian's
# machine-readable copyright format, the release history) and the Debian
# package of the program, its manual pages and that documentation.
#
# A package as a distribution takes it is what scripts/build-package builds
# (`make package`): the distribution's hardening flags, SOURCE_DATE_EPOCH
# set, so that two builds of one commit give the same bytes. Here are only
# the contents and the control fields.

set(TOCHKI_MAINTAINER "The tochki developers <tochki@example.org>"
  CACHE STRING "Maintainer field of the Debian package")

# /usr/share/doc/tochki/copyright in the machine-readable format, its licence
# text the one in LICENSE (after its title and copyright lines), indented
# one space, an empty line written " .".
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^[^\n]*\n\n[^\n]*\n\n" "" licence "${licence}")
string(REGEX REPLACE "\n+$" "" licence "${licence}")
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence "${licence}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/doc/copyright CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: tochki
Upstream-Contact: ${TOCHKI_MAINTAINER}

Files: *
Copyright: 2026 The tochki developers
License: Expat

License: Expat
 ${licence}
" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)

# The release history (changelog, one entry a release, the newest first),
# compressed without a name or time stamp in it.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
  COMMAND ${GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/changelog > ${CMAKE_BINARY_DIR}/doc/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/changelog
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/doc/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# A stripped install (cmake --install --strip, and cpack) drops the
# .comment and .note sections too, as Debian's own packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tochki\" COMMAND_ERROR_IS_FATAL ANY)
  endif()
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tochki)
set(CPACK_PACKAGE_VENDOR "The tochki developers")
set(CPACK_PACKAGE_CONTACT "${TOCHKI_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "classify random points against a triangle minus a disc")
set(CPACK_PACKAGE_DESCRIPTION "An interactive text-mode terminal program (Russian texts) that asks for
a circle, the side of an equilateral triangle and a number of points,
draws that many random points around the triangle, classifies each
against the triangle minus the disc and lists them in pages.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Run-time dependencies as dpkg-shlibdeps works them out.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Directories 0755 whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
