# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer (NSIS) and portable zip, made by CPack in a Windows build
# (scripts/windows/package does it all). Everything the two programs load comes along: Qt's
# libraries and the plugins that draw the window, the MinGW runtime, zlib, libxml2 and libarchive
# with its liblzma (built into Qt's prefix by scripts/windows/libxml2 and libarchive).
foreach(module Core Gui Widgets Concurrent)
    install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>
        DESTINATION ${CMAKE_INSTALL_BINDIR}/platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>
        DESTINATION ${CMAKE_INSTALL_BINDIR}/styles)

execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(compiler_runtime "${libstdcxx}" DIRECTORY)
foreach(library libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll zlib1.dll libxml2.dll
                libarchive.dll liblzma.dll)
    string(MAKE_C_IDENTIFIER "${library}" variable)
    find_file(DORVEL_RUNTIME_${variable} ${library}
              PATHS "${compiler_runtime}" ${CMAKE_FIND_ROOT_PATH}
              PATH_SUFFIXES lib bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT DORVEL_RUNTIME_${variable})
        message(FATAL_ERROR "${library}, which the programs load, is not found")
    endif()
    install(FILES ${DORVEL_RUNTIME_${variable}} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/NEWS.md
              ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION .)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME vexo-dorvel)
set(CPACK_PACKAGE_VENDOR "Vexo Dorvel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pack Game Boy games into an image for a flash card")
set(CPACK_PACKAGE_FILE_NAME vexo-dorvel-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Vexo Dorvel")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# The Start menu's entry for the window.
set(CPACK_PACKAGE_EXECUTABLES dorvel "Vexo Dorvel")
set(CPACK_NSIS_DISPLAY_NAME "Vexo Dorvel")
set(CPACK_NSIS_PACKAGE_NAME "Vexo Dorvel ${PROJECT_VERSION}")
set(CPACK_NSIS_URL_INFO_ABOUT "https://github.com/vexodorvel/dorvel")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# A 64-bit installer for 64-bit programs: it installs into the 64-bit Program Files, and needs no
# 32-bit layer of Windows to run (which a Wine of 64 bits alone lacks).
set(CPACK_NSIS_EXECUTABLE ${CMAKE_CURRENT_LIST_DIR}/makensis-amd64)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# A page offers to put bin\ (dorvel-cli.exe) on PATH, for this user or all; the default leaves
# PATH alone, and the uninstaller takes back what was added.
set(CPACK_NSIS_MODIFY_PATH ON)
# The ROM files' association, and its removal.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "!include \\\"${CMAKE_CURRENT_LIST_DIR}/windows-install.nsh\\\"")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
    "!include \\\"${CMAKE_CURRENT_LIST_DIR}/windows-uninstall.nsh\\\"")
set(CPACK_STRIP_FILES ON)
include(CPack)
