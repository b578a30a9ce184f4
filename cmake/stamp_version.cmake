# Writes build_version.h with the four-part file version of this build:
# major.minor from the project, then the day and the time of day of the last commit (days since
# 2000-01-01, and seconds since midnight halved; both UTC), so that the same commit always gets
# the same number. Without git the time of the build is used. Run at every build; the header is
# rewritten only when the number changes.
# Inputs: SOURCE_DIR, OUTPUT, VERSION_MAJOR, VERSION_MINOR.
set(stamp "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                  WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE stamp
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(failed)
    set(stamp "")
  endif()
endif()
if(NOT stamp MATCHES "^[0-9]+$")
  string(TIMESTAMP stamp "%s" UTC)
endif()
math(EXPR build "(${stamp} - 946684800) / 86400")
math(EXPR revision "(${stamp} % 86400) / 2")
set(content "// Made by cmake/stamp_version.cmake at build time.
#pragma once
#define HOSHIZORA_FILE_VERSION_MAJOR ${VERSION_MAJOR}
#define HOSHIZORA_FILE_VERSION_MINOR ${VERSION_MINOR}
#define HOSHIZORA_FILE_VERSION_BUILD ${build}
#define HOSHIZORA_FILE_VERSION_REVISION ${revision}
#define HOSHIZORA_FILE_VERSION_TEXT \"${VERSION_MAJOR}.${VERSION_MINOR}.${build}.${revision}\"
")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL content)
  file(WRITE ${OUTPUT} "${content}")
endif()
