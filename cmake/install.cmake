# Installing Tessarine like a desktop program, and its Debian package.
#
#   bin/tessarine                                  the program
#   share/tessarine/manual/                        the HTML manual that F1 and the About box open
#   share/applications/tessarine.desktop           the menu entry, with the ROM types it opens
#   share/icons/hicolor/NxN/apps/tessarine.png     the icon, drawn by the program's own icon code
#   share/man/man1/tessarine.1                     the manual page
#
# The manual lives under share/tessarine rather than share/doc: the program needs it to work, and
# minimal systems may leave share/doc out when they install packages.

include(GNUInstallDirs)

set(TESSARINE_MANUAL_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/tessarine/manual")
set(TESSARINE_ICON_SIZES 16 24 32 48 64 128 256)

# The program finds the installed manual from its own folder, so the tree can move as a whole.
file(RELATIVE_PATH _tess_manual_from_program "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_PREFIX}/${TESSARINE_MANUAL_INSTALL_DIR}")
target_compile_definitions(tess_app
                           PRIVATE TESSARINE_MANUAL_FROM_PROGRAM="${_tess_manual_from_program}")

if(NOT TARGET tessarine)
  return()
endif()

# Run from the build folder, the program finds the manual beside itself.
add_custom_target(tessarine_manual
                  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/docs/manual
                          $<TARGET_FILE_DIR:tessarine>/manual
                  COMMENT "Copying the manual beside the program" VERBATIM)
add_dependencies(tessarine tessarine_manual)

if(WIN32)
  # tessarine.exe carries its icon as a resource; the icon theme, the menu entry, the manual page
  # and the Debian package are the Linux desktop's.
  install(TARGETS tessarine RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  return()
endif()

# The theme's icons, drawn at build time from the same code as icon 105.
add_executable(tessarine_icon_pngs ${PROJECT_SOURCE_DIR}/tools/icon_pngs.cpp)
target_link_libraries(tessarine_icon_pngs PRIVATE tess_resources)
set(_tess_icon_dir ${CMAKE_CURRENT_BINARY_DIR}/icons/hicolor)
set(_tess_icon_files)
foreach(_size IN LISTS TESSARINE_ICON_SIZES)
  list(APPEND _tess_icon_files ${_tess_icon_dir}/${_size}x${_size}/apps/tessarine.png)
endforeach()
add_custom_command(OUTPUT ${_tess_icon_files}
                   COMMAND tessarine_icon_pngs ${_tess_icon_dir} ${TESSARINE_ICON_SIZES}
                   DEPENDS tessarine_icon_pngs
                   COMMENT "Drawing the icon for the desktop's icon theme" VERBATIM)
add_custom_target(tessarine_icons ALL DEPENDS ${_tess_icon_files})
add_dependencies(tessarine tessarine_icons)

install(TARGETS tessarine RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/manual/ DESTINATION ${TESSARINE_MANUAL_INSTALL_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tessarine.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${_tess_icon_dir} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tessarine.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The lookup the installed program makes, run by the install check against an installed tree.
if(TESSARINE_TESTS)
  add_executable(tessarine_manual_probe ${PROJECT_SOURCE_DIR}/tools/manual_probe.cpp)
  target_link_libraries(tessarine_manual_probe PRIVATE tess_app)
endif()

# Debian package: cpack -G DEB in the build folder.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "tessarine")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Tessarine developers")
set(CPACK_PACKAGE_CONTACT "Tessarine developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tile graphics editor for ROM images")
set(CPACK_PACKAGE_DESCRIPTION
    "Tessarine shows the bytes of any file as 8x8 or 8x12 tiles in one of four planar pixel \
formats, lets you paint a tile in a zoomed editor and write it back, arrange tiles on a Layout \
Canvas, and exchange tiles with BMP files and the clipboard. Offsets can be typed as plain file \
offsets or as SNES LoROM or HiROM addresses.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The shared libraries' packages are worked out by dpkg-shlibdeps; F1 needs xdg-open.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, hicolor-icon-theme")
include(CPack)
