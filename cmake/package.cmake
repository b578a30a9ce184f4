# The Debian package, made by CPack from the install rules with the prefix /usr:
# hoshizora_<version>_amd64.deb in the build folder. Its dependencies are found from the
# binaries (dpkg-shlibdeps), with Qt's translations added; the desktop, icon, MIME and manual caches are updated by Debian's
# own triggers, so the package has no maintainer scripts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hoshizora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGE_CONTACT "Velmora <support@velmora.example>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Velmora <support@velmora.example>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialogs (the open dialog, the buttons of the message boxes) speak Japanese only with
# Qt's translations, which no library links: a dependency of its own, beside those found.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://velmora.example/hoshizora/")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
# The control files with the modes Debian asks for (0644, scripts 0755).
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
file(READ ${PROJECT_SOURCE_DIR}/resources/linux/description.txt HOSHIZORA_DESCRIPTION)
string(STRIP "${HOSHIZORA_DESCRIPTION}" HOSHIZORA_DESCRIPTION)
# The first line is the short description; the rest, the long one.
string(FIND "${HOSHIZORA_DESCRIPTION}" "\n" first_break)
string(SUBSTRING "${HOSHIZORA_DESCRIPTION}" 0 ${first_break} CPACK_PACKAGE_DESCRIPTION_SUMMARY)
math(EXPR rest "${first_break} + 1")
string(SUBSTRING "${HOSHIZORA_DESCRIPTION}" ${rest} -1 CPACK_DEBIAN_PACKAGE_DESCRIPTION)
include(CPack)
