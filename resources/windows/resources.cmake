# The Windows resources of an executable: the program icon (HOSHIZORA_ICON, an .ico file the
# Makefile writes with the Linux build's write-program-icon), the application manifest and the
# version resource.
set(HOSHIZORA_ICON "" CACHE FILEPATH "The program icon (.ico) for the Windows executables")
enable_language(RC)

function(hoshizora_windows_resources target description)
  set(HOSHIZORA_RC_NAME ${target})
  set(HOSHIZORA_RC_DESCRIPTION "${description}")
  set(HOSHIZORA_RC_MANIFEST "${PROJECT_SOURCE_DIR}/resources/windows/program.manifest")
  if(HOSHIZORA_ICON)
    set(HOSHIZORA_RC_ICON "1 ICON \"${HOSHIZORA_ICON}\"")
  else()
    message(WARNING "HOSHIZORA_ICON is not set: ${target}.exe gets no icon")
    set(HOSHIZORA_RC_ICON "")
  endif()
  set(rc ${CMAKE_BINARY_DIR}/resources/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/resources/windows/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  target_include_directories(${target} PRIVATE ${HOSHIZORA_GENERATED})
  add_dependencies(${target} hoshizora_version_stamp)
  # The stamp changes with every commit; the resource must follow it.
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS
    "${HOSHIZORA_GENERATED}/build_version.h;${HOSHIZORA_RC_MANIFEST}")
endfunction()
