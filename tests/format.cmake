# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a C++ source is not as clang-format sets it by .clang-format; `clang-format -i FILE`
# mends one. Debian's clang-format, whose version the setup installs, is the one judge:
#   cmake -DSOURCE_DIR=... -DCLANG_FORMAT=... -P format.cmake
file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/tests/*.cpp"
     "${SOURCE_DIR}/tests/*.h" "${SOURCE_DIR}/bench/*.cpp" "${SOURCE_DIR}/bench/*.h"
     "${SOURCE_DIR}/fuzz/*.cpp" "${SOURCE_DIR}/fuzz/*.h" "${SOURCE_DIR}/docs/*.cpp"
     "${SOURCE_DIR}/demo/*.cpp" "${SOURCE_DIR}/demo/*.h")
# The build's own folders hold generated files.
list(FILTER sources EXCLUDE REGEX "^build")
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror ${sources}
                WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE failed)
list(LENGTH sources count)
if(failed)
    message(FATAL_ERROR "the files named above are not as clang-format sets them")
endif()
message(STATUS "${count} C++ sources as clang-format sets them")
