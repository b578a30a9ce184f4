# Writes the application's desktop entry at install time, when the prefix is known: Exec is the
# installed program's full path, quoted and escaped as the Desktop Entry specification asks
# (reserved characters inside double quotes, then the string escape of backslashes, then %%).
set(HOSHIZORA_PROGRAM "${CMAKE_INSTALL_PREFIX}/lib/hoshizora/hoshizora")
set(exec "${HOSHIZORA_PROGRAM}")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "\"" "\\\"" exec "${exec}")
string(REPLACE "`" "\\`" exec "${exec}")
string(REPLACE "$" "\\$" exec "${exec}")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(HOSHIZORA_EXEC "\"${exec}\"")
configure_file("${HOSHIZORA_DESKTOP_TEMPLATE}" "${HOSHIZORA_DESKTOP_OUTPUT}" @ONLY)
