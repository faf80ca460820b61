# SPDX-License-Identifier: GPL-3.0-or-later
if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/Windows.cmake)
    return()
endif()

# The Debian package, made by CPack from the same install rules as any install:
# cpack -G DEB in a build configured with the prefix /usr (scripts/package does it all).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vexo-dorvel)
set(CPACK_PACKAGE_VENDOR "Vexo Dorvel developers")
set(CPACK_PACKAGE_CONTACT "Vexo Dorvel developers <vexodorvel@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pack Game Boy games into an image for a flash card")
# CPack indents the lines and turns the empty one into the paragraph mark.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Vexo Dorvel packs Game Boy ROM files into one pack image for a rewritable
4 Mbit or 16 Mbit flash card, shows the image size against the card's
capacity as games are selected, writes the image all or nothing, and sends
it to the card with the card's transfer program.

Every game's cartridge header is checked, and dumps are looked up in DAT
files. The companion command dorvel-cli does the same work in scripts.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (standard buttons, the option parser's errors) in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/vexodorvel/dorvel")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
