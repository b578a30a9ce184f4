# The user guide beside the executable: resources/help/hoshizora.html as it is, and compiled into
# hoshizora.chm where Free Pascal's CHM compiler (chmcmd, Debian package fp-utils) is installed.
# HTML Help reads the project and contents files in the Japanese ANSI code page, so they are
# converted from UTF-8 first; the page itself declares its own encoding.
set(HOSHIZORA_HELP_SOURCE ${PROJECT_SOURCE_DIR}/resources/help)
set(HOSHIZORA_HELP_HTML ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/hoshizora.html)
set(HOSHIZORA_HELP_CHM "")
find_program(HOSHIZORA_CHMCMD NAMES chmcmd)
find_program(HOSHIZORA_ICONV NAMES iconv)

add_custom_command(OUTPUT ${HOSHIZORA_HELP_HTML}
  COMMAND ${CMAKE_COMMAND} -E copy ${HOSHIZORA_HELP_SOURCE}/hoshizora.html ${HOSHIZORA_HELP_HTML}
  DEPENDS ${HOSHIZORA_HELP_SOURCE}/hoshizora.html
  COMMENT "Copying the HTML guide")

if(HOSHIZORA_CHMCMD AND HOSHIZORA_ICONV)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/help)
  file(MAKE_DIRECTORY ${work})
  set(HOSHIZORA_HELP_CHM ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/hoshizora.chm)
  add_custom_command(OUTPUT ${HOSHIZORA_HELP_CHM}
    COMMAND ${CMAKE_COMMAND} -E copy ${HOSHIZORA_HELP_SOURCE}/hoshizora.html ${work}/hoshizora.html
    COMMAND ${HOSHIZORA_ICONV} -f UTF-8 -t CP932 -o ${work}/hoshizora.hhp
            ${HOSHIZORA_HELP_SOURCE}/hoshizora.hhp
    COMMAND ${HOSHIZORA_ICONV} -f UTF-8 -t CP932 -o ${work}/hoshizora.hhc
            ${HOSHIZORA_HELP_SOURCE}/hoshizora.hhc
    COMMAND ${HOSHIZORA_CHMCMD} --verbosity 0 hoshizora.hhp
    COMMAND ${CMAKE_COMMAND} -E copy ${work}/hoshizora.chm ${HOSHIZORA_HELP_CHM}
    WORKING_DIRECTORY ${work}
    DEPENDS ${HOSHIZORA_HELP_SOURCE}/hoshizora.html ${HOSHIZORA_HELP_SOURCE}/hoshizora.hhp
            ${HOSHIZORA_HELP_SOURCE}/hoshizora.hhc
    COMMENT "Compiling the help file")
else()
  message(STATUS "chmcmd not found: the help is the HTML guide only")
endif()

add_custom_target(hoshizora_help ALL DEPENDS ${HOSHIZORA_HELP_HTML} ${HOSHIZORA_HELP_CHM})
