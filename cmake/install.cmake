# `make install` (prefix default ~/.local) and `make uninstall` on Linux.
#
#   lib/hoshizora/hoshizora               the program, with hoshizora.html and hoshizora.chm beside
#                                         it, where the help button looks for them
#   bin/hoshizora -> ../lib/hoshizora/hoshizora
#   bin/hoshizora-cli
#   share/applications/hoshizora.desktop  the applications menu, and "Open With" for CSV files
#   share/icons/hicolor/NxN/apps/hoshizora.png
#
# Uninstalling removes the files of the last install into that prefix, then the folders that
# install created, if they are empty. The list of both is kept in the build folder, one per
# prefix.

set(HOSHIZORA_ICON_ROOT ${CMAKE_BINARY_DIR}/icons)
set(icon_files "")
foreach(size IN ITEMS 16 24 32 48 64 128 256)
  list(APPEND icon_files ${HOSHIZORA_ICON_ROOT}/hicolor/${size}x${size}/apps/hoshizora.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:hoshizora-icons>
          ${HOSHIZORA_ICON_ROOT}
  DEPENDS hoshizora-icons
  COMMENT "Drawing the icons for installing")
add_custom_target(hoshizora_icons ALL DEPENDS ${icon_files})

set(link ${CMAKE_BINARY_DIR}/install-link/hoshizora)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-link)
file(CREATE_LINK ../lib/hoshizora/hoshizora ${link} SYMBOLIC)

set(folders lib/hoshizora bin share/applications)
foreach(size IN ITEMS 16 24 32 48 64 128 256)
  list(APPEND folders share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(CODE "
  set(HOSHIZORA_FOLDERS \"${folders}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/install_begin.cmake\")")

install(TARGETS hoshizora RUNTIME DESTINATION lib/hoshizora)
install(FILES ${HOSHIZORA_HELP_HTML} ${HOSHIZORA_HELP_CHM} DESTINATION lib/hoshizora)
install(FILES ${link} DESTINATION bin)
install(TARGETS hoshizora-cli RUNTIME DESTINATION bin)
install(CODE "
  set(HOSHIZORA_DESKTOP_TEMPLATE \"${PROJECT_SOURCE_DIR}/resources/linux/hoshizora.desktop.in\")
  set(HOSHIZORA_DESKTOP_OUTPUT \"${CMAKE_BINARY_DIR}/install-desktop/hoshizora.desktop\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/desktop_entry.cmake\")")
install(FILES ${CMAKE_BINARY_DIR}/install-desktop/hoshizora.desktop
        DESTINATION share/applications)
install(DIRECTORY ${HOSHIZORA_ICON_ROOT}/hicolor DESTINATION share/icons)
install(CODE "
  set(HOSHIZORA_MANIFEST_FOLDER \"${CMAKE_BINARY_DIR}/uninstall\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/install_end.cmake\")")

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DPREFIX=${CMAKE_INSTALL_PREFIX}
          -DHOSHIZORA_MANIFEST_FOLDER=${CMAKE_BINARY_DIR}/uninstall
          -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Uninstalling from ${CMAKE_INSTALL_PREFIX}")
