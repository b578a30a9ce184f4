# `make uninstall`: removes the files the installs into PREFIX put there and that are still what
# was installed (same SHA-256, or a link to the same target), then brings the MIME cache of the
# applications folder up to date, then removes the folders the installs created, deepest first,
# where nothing else has been put into them since. Only whole lines of the list are trusted: a
# line that does not read as one record is left alone.
# Inputs: PREFIX, HOSHIZORA_MANIFEST_FOLDER, HOSHIZORA_MIME_CACHE_TOOL (may be missing).
set(root "$ENV{DESTDIR}${PREFIX}")
string(MD5 key "${root}")
set(manifest "${HOSHIZORA_MANIFEST_FOLDER}/${key}.txt")
if(NOT EXISTS "${manifest}")
  message(STATUS "Nothing installed into ${root} from this build")
  return()
endif()
# One line each; file(STRINGS) would split a line at ";", so the text is cut at line breaks by
# hand with the ";" guarded.
file(READ "${manifest}" text)
string(REPLACE ";" "<semicolon>" text "${text}")
string(REPLACE "\n" ";" lines "${text}")

set(folders "")
set(kept 0)
foreach(line IN LISTS lines)
  string(REPLACE "<semicolon>" ";" line "${line}")
  if(line MATCHES "^(file|link) ([^\t]*)\t(/.*)$")
    set(kind "${CMAKE_MATCH_1}")
    set(what "${CMAKE_MATCH_2}")
    set(f "${CMAKE_MATCH_3}")
    # Only files under the prefix the list was made for.
    string(FIND "${f}" "${root}/" at)
    if(NOT at EQUAL 0 OR f MATCHES "[;]|/\\.\\./")
      message(STATUS "Leaving ${f}: not an installed path")
      continue()
    endif()
    # What the path is now, in the form the list recorded it.
    set(now "")
    if(kind STREQUAL "link" AND IS_SYMLINK "${f}")
      file(READ_SYMLINK "${f}" now)
    elseif(kind STREQUAL "file" AND EXISTS "${f}" AND NOT IS_SYMLINK "${f}" AND NOT IS_DIRECTORY "${f}")
      file(SHA256 "${f}" now)
    endif()
    if(NOT now STREQUAL "")
      if(now STREQUAL what)
        message(STATUS "Removing ${f}")
        file(REMOVE "${f}")
      else()
        message(STATUS "Leaving ${f}: it was changed since it was installed")
        math(EXPR kept "${kept} + 1")
      endif()
    elseif(kind STREQUAL "file" AND (EXISTS "${f}" OR IS_SYMLINK "${f}"))
      message(STATUS "Leaving ${f}: it is no longer the file that was installed")
      math(EXPR kept "${kept} + 1")
    endif()
  elseif(line MATCHES "^folder (/[^;]*)$")
    list(APPEND folders "${CMAKE_MATCH_1}")
  endif()
endforeach()

if(kept GREATER 0)
  message(STATUS "${kept} file(s) changed since they were installed were left in place")
endif()

if(HOSHIZORA_MIME_CACHE_TOOL AND EXISTS "${HOSHIZORA_MIME_CACHE_TOOL}"
   AND IS_DIRECTORY "${root}/share/applications")
  execute_process(COMMAND "${HOSHIZORA_MIME_CACHE_TOOL}" "${root}/share/applications")
endif()

# Deepest first: a longer path is never the parent of a shorter one.
list(SORT folders)
list(REVERSE folders)
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
    file(GLOB left LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
    if(NOT left)
      message(STATUS "Removing ${folder}")
      file(REMOVE_RECURSE "${folder}")
    endif()
  endif()
endforeach()
file(REMOVE "${manifest}")
