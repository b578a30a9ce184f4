# Runs last when installing: keeps the installed files, each with what it was (the SHA-256 of
# its contents, or the target of a link), and the created folders for uninstall, adding to what
# an earlier install into the same prefix left there. Then the MIME cache of the applications
# folder is brought up to date, except in a staged install (DESTDIR: a package being made,
# whose system updates its caches itself).
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
string(MD5 key "${root}")
set(manifest "${HOSHIZORA_MANIFEST_FOLDER}/${key}.txt")

set(records "")
foreach(f IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  if(IS_SYMLINK "${f}")
    file(READ_SYMLINK "${f}" target)
    list(APPEND records "link ${target}\t${f}")
  elseif(EXISTS "${f}" AND NOT IS_DIRECTORY "${f}")
    file(SHA256 "${f}" sum)
    list(APPEND records "file ${sum}\t${f}")
  endif()
endforeach()
set(folders ${HOSHIZORA_CREATED_FOLDERS})
if(EXISTS "${manifest}")
  file(STRINGS "${manifest}" old)
  foreach(line IN LISTS old)
    if(line MATCHES "^(file|link) [^\t]*\t(.*)$")
      # A file installed again has its new record; one no longer installed keeps its old one.
      list(FIND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_MATCH_2}" again)
      if(again EQUAL -1)
        list(APPEND records "${line}")
      endif()
    elseif(line MATCHES "^folder (.*)$")
      list(APPEND folders "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()
list(REMOVE_DUPLICATES folders)
set(content "prefix ${root}\n")
foreach(r IN LISTS records)
  string(APPEND content "${r}\n")
endforeach()
foreach(f IN LISTS folders)
  string(APPEND content "folder ${f}\n")
endforeach()
file(WRITE "${manifest}" "${content}")

if("$ENV{DESTDIR}" STREQUAL "")
  execute_process(COMMAND "${HOSHIZORA_MIME_CACHE_TOOL}" "${root}/share/applications"
                  RESULT_VARIABLE failed)
  if(failed)
    message(WARNING "The MIME cache of ${root}/share/applications could not be updated: "
                    "file managers may not offer the program for CSV files")
  endif()
endif()
