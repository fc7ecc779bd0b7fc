# The window on Windows: no console beside it, the icon and version in the
# .exe's resources, Qt's plugins and Spanish catalogue found beside it, and
# PNG renders of the pictures for a Qt without its SVG plugin.
# Included from ui/CMakeLists.txt; needs rsvg-convert (librsvg2-bin) and
# icotool (icoutils) on the build machine.

find_program(VIALTREX_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(VIALTREX_ICOTOOL icotool REQUIRED)

set(renders ${CMAKE_CURRENT_BINARY_DIR}/pictures)
set(render_files)
set(icon_sizes 16 24 32 48 64 128 256)
foreach(picture IN ITEMS vialtrex folder question)
  if(picture STREQUAL "vialtrex")
    set(sizes ${icon_sizes})
  else()
    set(sizes 16 20 24 32 40 48 64)
  endif()
  foreach(size IN LISTS sizes)
    set(png ${renders}/${picture}-${size}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${renders}
      COMMAND ${VIALTREX_RSVG_CONVERT} -w ${size} -h ${size} -o ${png}
              ${CMAKE_CURRENT_SOURCE_DIR}/resources/${picture}.svg
      DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/resources/${picture}.svg
      VERBATIM)
    list(APPEND render_files ${png})
    if(picture STREQUAL "vialtrex")
      list(APPEND icon_pngs ${png})
    endif()
  endforeach()
endforeach()
qt_add_resources(vialtrex_ui renders
  PREFIX /pictures
  BASE ${renders}
  FILES ${render_files}
)

# Qt looks for its plugins and catalogues under a prefix it takes from
# Qt6Core.dll's folder, one level up as in Qt's own layout; the zip keeps
# them beside the .exe instead.
qt_add_resources(vialtrex qt_conf
  PREFIX /qt/etc
  BASE windows
  FILES windows/qt.conf
)

# Windows shows the 256-pixel size of an .ico stored as PNG; the smaller
# ones as bitmaps, which every version draws.
set(icon ${CMAKE_CURRENT_BINARY_DIR}/vialtrex.ico)
list(POP_BACK icon_pngs icon_large)
add_custom_command(
  OUTPUT ${icon}
  COMMAND ${VIALTREX_ICOTOOL} -c -o ${icon} ${icon_pngs} -r ${icon_large}
  DEPENDS ${icon_pngs} ${icon_large}
  VERBATIM)

set(VIALTREX_ICON ${icon})
configure_file(windows/vialtrex.rc.in ${CMAKE_CURRENT_BINARY_DIR}/vialtrex.rc @ONLY)
target_sources(vialtrex PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/vialtrex.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/vialtrex.rc PROPERTIES
  OBJECT_DEPENDS ${icon})
set_target_properties(vialtrex PROPERTIES WIN32_EXECUTABLE ON)
