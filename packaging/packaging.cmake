# What `cmake --install` puts beside the programs, and the Debian package
# that `make package` builds from the same rules (cpack -G DEB).
include(GNUInstallDirs)

install(TARGETS vialtrex-convert RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages go compressed, as Debian has them; -n leaves the time out of
# the archive, so that the same sources give the same package.
find_program(VIALTREX_GZIP gzip REQUIRED)
set(vialtrex_manuals vialtrex-convert.1 es/vialtrex-convert.1)
if(VIALTREX_BUILD_UI)
  list(APPEND vialtrex_manuals vialtrex.1 es/vialtrex.1)
endif()
set(vialtrex_compressed)
foreach(page IN LISTS vialtrex_manuals)
  set(source ${PROJECT_SOURCE_DIR}/docs/man/${page})
  set(compressed ${PROJECT_BINARY_DIR}/man/${page}.gz)
  get_filename_component(language ${page} DIRECTORY)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man/${language}
    COMMAND ${VIALTREX_GZIP} -9 -n -c ${source} > ${compressed}
    DEPENDS ${source} VERBATIM)
  list(APPEND vialtrex_compressed ${compressed})
  if(language)
    install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/${language}/man1)
  else()
    install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()
add_custom_target(vialtrex-manuals ALL DEPENDS ${vialtrex_compressed})

set(vialtrex_docdir ${CMAKE_INSTALL_DATADIR}/doc/vialtrex)
set(vialtrex_changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${vialtrex_changelog}
  COMMAND ${VIALTREX_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${vialtrex_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(vialtrex-changelog ALL DEPENDS ${vialtrex_changelog})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${vialtrex_changelog}
        DESTINATION ${vialtrex_docdir})

if(VIALTREX_BUILD_UI)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/example.vialtrex.Vialtrex.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vialtrex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Vialtrex developers <vialtrex@vialtrex.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "converter of GPS routes, waypoints and tracks between OziExplorer and CompeGPS")
set(CPACK_PACKAGE_DESCRIPTION
    "Vialtrex converts route files (.rte), waypoint files (.wpt) and tracks
(.plt, .trk) between the OziExplorer and the CompeGPS text formats, and GPX
files into both. It recognises the format from the content, shows the routes
and points in two tables and writes the converted files into the Ozi and
Compe folders beside the source, one file or a whole folder at a time. The
window is in Spanish; vialtrex-convert does the same from the command line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link come from dpkg-shlibdeps; Qt's plugins are
# loaded at run time, so no linker sees them: the SVG pictures need
# libqt6svg6, a calibrated map's TIFF image qt6-image-formats-plugins, and a
# window needs a platform plugin.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (the file dialog, the message boxes' buttons) come in Spanish
# from its translations.
if(VIALTREX_BUILD_UI)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-image-formats-plugins, qt6-qpa-plugins, qt6-translations-l10n")
endif()
# A package is built from any build folder; its programs carry no symbols.
set(CPACK_STRIP_FILES ON)
include(CPack)
