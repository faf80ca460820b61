# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file does not name its licence in its first three lines:
#   cmake -DSOURCE_DIR=... -P licence_lines.cmake
file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.ui"
     "${SOURCE_DIR}/tests/*.cpp" "${SOURCE_DIR}/tests/*.h" "${SOURCE_DIR}/tests/*.sh"
     "${SOURCE_DIR}/tests/*.cmake" "${SOURCE_DIR}/bench/*.cpp" "${SOURCE_DIR}/bench/*.h"
     "${SOURCE_DIR}/fuzz/*.cpp" "${SOURCE_DIR}/fuzz/*.h" "${SOURCE_DIR}/docs/*.cpp"
     "${SOURCE_DIR}/demo/*.cpp" "${SOURCE_DIR}/demo/*.h"
     "${SOURCE_DIR}/*CMakeLists.txt" "${SOURCE_DIR}/packaging/*.cmake" "${SOURCE_DIR}/packaging/*.nsh"
     "${SOURCE_DIR}/desktop/windows/*" "${SOURCE_DIR}/scripts/*")
# The build's own folders hold generated files.
list(FILTER sources EXCLUDE REGEX "^build")
list(APPEND sources test run .ci/run bench/run bench/cli_run fuzz/run desktop/icons/render
     packaging/makensis-amd64)
set(missing "")
foreach(source IN LISTS sources)
    file(STRINGS "${SOURCE_DIR}/${source}" head LIMIT_COUNT 3)
    if(NOT head MATCHES "SPDX-License-Identifier: GPL-3\\.0-or-later")
        string(APPEND missing "  ${source}\n")
    endif()
endforeach()
list(LENGTH sources count)
if(missing)
    message(FATAL_ERROR "no SPDX-License-Identifier line in:\n${missing}")
endif()
message(STATUS "${count} source files name their licence")
