# `make install` (prefix default ~/.local), `make uninstall` and `make package` on Linux. The
# same layout serves a user's prefix and the Debian package (prefix /usr):
#
#   lib/hoshizora/hoshizora               the program
#   bin/hoshizora -> ../lib/hoshizora/hoshizora
#   bin/hoshizora-cli
#   share/applications/hoshizora.desktop  the applications menu (no file types: it must not
#                                         become what opens every CSV file)
#   share/icons/hicolor/NxN/apps/hoshizora.png
#   share/metainfo/example.velmora.hoshizora.metainfo.xml
#   share/man/man1/*.1.gz, share/man/ja/man1/*.1.gz
#   share/doc/hoshizora/                  hoshizora.html and hoshizora.chm, where the help button
#                                         looks for them, with copyright and changelog.gz
#
# Installing into a prefix of the user's also brings that prefix's MIME cache up to date, so
# that an earlier install's listing for CSV files goes away; the package leaves that to
# Debian's triggers. Uninstalling removes the files of the installs into that prefix that are still
# what was installed, then the folders that install created, if they are empty. The list of
# both is kept in the build folder, one per prefix.

set(HOSHIZORA_ICON_ROOT ${CMAKE_BINARY_DIR}/icons)
set(HOSHIZORA_ICON_SIZES 16 24 32 48 64 128 256)
set(icon_files "")
foreach(size IN LISTS HOSHIZORA_ICON_SIZES)
  list(APPEND icon_files ${HOSHIZORA_ICON_ROOT}/hicolor/${size}x${size}/apps/hoshizora.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:hoshizora-icons>
          ${HOSHIZORA_ICON_ROOT}
  DEPENDS hoshizora-icons
  COMMENT "Drawing the icons for installing")
add_custom_target(hoshizora_icons ALL DEPENDS ${icon_files})

# The MIME cache of an applications folder, for the install and uninstall steps.
add_executable(hoshizora-mime-cache ${PROJECT_SOURCE_DIR}/src/app/update_mime_cache.cpp)
target_link_libraries(hoshizora-mime-cache PRIVATE hoshizora_platform)

set(link ${CMAKE_BINARY_DIR}/install-link/hoshizora)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-link)
file(CREATE_LINK ../lib/hoshizora/hoshizora ${link} SYMBOLIC)

# Manual pages and the changelog, compressed without a time stamp so that the same sources
# give the same package.
set(HOSHIZORA_LINUX_SOURCE ${PROJECT_SOURCE_DIR}/resources/linux)
set(HOSHIZORA_LINUX_BUILD ${CMAKE_BINARY_DIR}/linux)
# The release's date is that of the last commit (the time of configuring without git).
string(TIMESTAMP HOSHIZORA_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP HOSHIZORA_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
execute_process(COMMAND git log -1 --format=%cd --date=format-local:%Y-%m-%d
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE commit_date
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
execute_process(COMMAND git log -1 --format=%cd --date=rfc2822
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE commit_time
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(commit_date MATCHES "^[0-9]+-[0-9]+-[0-9]+$" AND commit_time MATCHES "[0-9]:[0-9]")
  set(HOSHIZORA_RELEASE_DATE ${commit_date})
  set(HOSHIZORA_CHANGELOG_DATE ${commit_time})
endif()
find_program(HOSHIZORA_GZIP NAMES gzip REQUIRED)
set(compressed "")
foreach(page IN ITEMS man/hoshizora.1 man/hoshizora-cli.1 man/ja/hoshizora.1 man/ja/hoshizora-cli.1)
  add_custom_command(OUTPUT ${HOSHIZORA_LINUX_BUILD}/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${HOSHIZORA_LINUX_BUILD}/man/ja
    COMMAND ${HOSHIZORA_GZIP} -9nc ${HOSHIZORA_LINUX_SOURCE}/${page} > ${HOSHIZORA_LINUX_BUILD}/${page}.gz
    DEPENDS ${HOSHIZORA_LINUX_SOURCE}/${page}
    COMMENT "Compressing ${page}")
  list(APPEND compressed ${HOSHIZORA_LINUX_BUILD}/${page}.gz)
endforeach()
configure_file(${HOSHIZORA_LINUX_SOURCE}/changelog.in ${HOSHIZORA_LINUX_BUILD}/changelog @ONLY)
configure_file(${HOSHIZORA_LINUX_SOURCE}/hoshizora.metainfo.xml.in
               ${HOSHIZORA_LINUX_BUILD}/example.velmora.hoshizora.metainfo.xml @ONLY)
add_custom_command(OUTPUT ${HOSHIZORA_LINUX_BUILD}/changelog.gz
  COMMAND ${HOSHIZORA_GZIP} -9nc ${HOSHIZORA_LINUX_BUILD}/changelog > ${HOSHIZORA_LINUX_BUILD}/changelog.gz
  DEPENDS ${HOSHIZORA_LINUX_BUILD}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(hoshizora_linux_files ALL DEPENDS ${compressed} ${HOSHIZORA_LINUX_BUILD}/changelog.gz)

set(folders lib/hoshizora bin share/applications share/metainfo share/man/man1 share/man/ja/man1
    share/doc/hoshizora)
foreach(size IN LISTS HOSHIZORA_ICON_SIZES)
  list(APPEND folders share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(CODE "
  set(HOSHIZORA_FOLDERS \"${folders}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/install_begin.cmake\")")

install(TARGETS hoshizora RUNTIME DESTINATION lib/hoshizora)
install(FILES ${link} DESTINATION bin)
install(TARGETS hoshizora-cli RUNTIME DESTINATION bin)
install(CODE "
  set(HOSHIZORA_DESKTOP_TEMPLATE \"${HOSHIZORA_LINUX_SOURCE}/hoshizora.desktop.in\")
  set(HOSHIZORA_DESKTOP_OUTPUT \"${CMAKE_BINARY_DIR}/install-desktop/hoshizora.desktop\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/desktop_entry.cmake\")")
install(FILES ${CMAKE_BINARY_DIR}/install-desktop/hoshizora.desktop
        DESTINATION share/applications)
install(DIRECTORY ${HOSHIZORA_ICON_ROOT}/hicolor DESTINATION share/icons)
install(FILES ${HOSHIZORA_LINUX_BUILD}/example.velmora.hoshizora.metainfo.xml
        DESTINATION share/metainfo)
install(FILES ${HOSHIZORA_LINUX_BUILD}/man/hoshizora.1.gz ${HOSHIZORA_LINUX_BUILD}/man/hoshizora-cli.1.gz
        DESTINATION share/man/man1)
install(FILES ${HOSHIZORA_LINUX_BUILD}/man/ja/hoshizora.1.gz
              ${HOSHIZORA_LINUX_BUILD}/man/ja/hoshizora-cli.1.gz
        DESTINATION share/man/ja/man1)
install(FILES ${HOSHIZORA_HELP_HTML} ${HOSHIZORA_HELP_CHM} ${HOSHIZORA_LINUX_SOURCE}/copyright
              ${HOSHIZORA_LINUX_BUILD}/changelog.gz
        DESTINATION share/doc/hoshizora)
install(CODE "
  set(HOSHIZORA_MANIFEST_FOLDER \"${CMAKE_BINARY_DIR}/uninstall\")
  set(HOSHIZORA_MIME_CACHE_TOOL \"$<TARGET_FILE:hoshizora-mime-cache>\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/install_end.cmake\")")

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DPREFIX=${CMAKE_INSTALL_PREFIX}
          -DHOSHIZORA_MANIFEST_FOLDER=${CMAKE_BINARY_DIR}/uninstall
          -DHOSHIZORA_MIME_CACHE_TOOL=$<TARGET_FILE:hoshizora-mime-cache>
          -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Uninstalling from ${CMAKE_INSTALL_PREFIX}")

