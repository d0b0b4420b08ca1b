# `make package`: CPack's Debian package of the installation, for Debian 12.
# Its file is sorvinta_<version>_<arch>.deb in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorvinta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Sorvinta Workshop <support@sorvinta.example>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.sorvinta.example/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "converter of Cyrillic WML texts into numeric character references")
# Read here: CPack would escape a description file's quotes as for XML.
file(READ ${CMAKE_CURRENT_LIST_DIR}/description.txt CPACK_PACKAGE_DESCRIPTION)
# Values such as the description's quotes reach the package as written.
set(CPACK_VERBATIM_VARIABLES ON)

# The libraries the programs link are found by dpkg-shlibdeps; Qt's SVG plugins
# are loaded at run time, so they are named here: they draw the window's icon.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS libqt6svg6)
# The edit command of the table opens it through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)

# Debian's binaries are stripped, its control files 644 (folders are 755, see
# the top-level CMakeLists.txt). The icon cache, the menu and the manual-page index are
# refreshed by the triggers of hicolor-icon-theme, desktop-file-utils and man-db,
# which watch the folders our files land in; the package needs no scripts of its own.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

include(CPack)
