# The Windows resources of an executable: the program icon (HOSHIZORA_ICON, an .ico file the
# Makefile writes with the Linux build's write-program-icon) and the version resource.
set(HOSHIZORA_ICON "" CACHE FILEPATH "The program icon (.ico) for the Windows executables")
enable_language(RC)

function(hoshizora_windows_resources target description)
  set(HOSHIZORA_RC_NAME ${target})
  set(HOSHIZORA_RC_DESCRIPTION "${description}")
  if(HOSHIZORA_ICON)
    set(HOSHIZORA_RC_ICON "1 ICON \"${HOSHIZORA_ICON}\"")
  else()
    message(WARNING "HOSHIZORA_ICON is not set: ${target}.exe gets no icon")
    set(HOSHIZORA_RC_ICON "")
  endif()
  set(rc ${CMAKE_BINARY_DIR}/resources/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/resources/windows/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
