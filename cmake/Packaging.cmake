# The Debian package, built by tools/package.sh with CPack from what `cmake --install` lays out.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zornik)
set(CPACK_PACKAGE_VENDOR Qelvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Serbian payment orders: entry, printing and bank export")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "ZORNIK APP keeps clients and payment codes, enters Serbian payment orders, prints them on\n\
pre-printed slips or plain paper with the NBS IPS QR code, and exports them to the import files\n\
of e-banking programs. The interface is in Serbian (Latin script). zornik-cli does the same\n\
from the command line.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Qelvo <podrska@qelvo.rs>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.qelvo.rs)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the programs link to, found by dpkg-shlibdeps; and what Qt loads at run time:
# the display plugins and a font (the buttons' pictures are PNG files built in).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
