# Installing and packaging.
#
# The programs keep their data files (the catalogue proj.txt, the language
# files) beside them, as in the build folder, since they look for them
# beside their own file. On Windows that is the installed folder itself; on
# Linux the folder lib/pelmorant, with links to the programs in bin/ (a
# program finds its real folder through the link) and the desktop entry of
# the desktop program in share/applications.
#   cmake --install build --prefix /opt/pelmorant
#   cd build && cpack          # Debian: a .deb; Windows build: a .zip
include(GNUInstallDirs)

if(WIN32)
  set(PELMORANT_INSTALL_DIR .)
else()
  set(PELMORANT_INSTALL_DIR lib/pelmorant)
endif()

set(programs pelmorant)
if(TARGET pelmorant-gui)
  list(APPEND programs pelmorant-gui)
endif()
install(TARGETS ${programs} RUNTIME DESTINATION ${PELMORANT_INSTALL_DIR})
install(FILES ${PELMORANT_DATA_FILES} DESTINATION ${PELMORANT_INSTALL_DIR})

if(NOT WIN32)
  file(RELATIVE_PATH to_programs /${CMAKE_INSTALL_BINDIR} /${PELMORANT_INSTALL_DIR})
  foreach(program ${programs})
    install(CODE "
      set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
      file(MAKE_DIRECTORY \"\${bin}\")
      file(CREATE_LINK ${to_programs}/${program} \"\${bin}/${program}\" SYMBOLIC)
      message(STATUS \"Installing: \${bin}/${program} -> ${to_programs}/${program}\")")
  endforeach()
  if(TARGET pelmorant-gui)
    install(FILES ${CMAKE_SOURCE_DIR}/cmake/pelmorant-gui.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  endif()
endif()

set(CPACK_PACKAGE_NAME pelmorant)
set(CPACK_PACKAGE_VENDOR "Pelmorant")
set(CPACK_PACKAGE_CONTACT "Pelmorant <pelmorant@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Field reports of GNSS and total-station RAW files for land surveyors")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x86_64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  # The libraries the programs link, as dpkg-shlibdeps finds them; besides,
  # the libraries loaded while the program runs (cairo and FreeType for the
  # drawn reports, libcurl for the upload), the PDF report's font file and
  # the certificates the upload verifies.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(depends)
  if(PELMORANT_PDF)
    list(APPEND depends "libcairo2 (>= 1.16)" libfreetype6 fonts-dejavu-core)
  endif()
  if(PELMORANT_CLOUD)
    list(APPEND depends "libcurl4 (>= 7.85) | libcurl4t64 (>= 7.85)" ca-certificates)
  endif()
  list(JOIN depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
endif()
include(CPack)
