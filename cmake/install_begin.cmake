# Runs first when installing: refuses a prefix that the list of installed files cannot hold
# (CMake splits its lists at ";", the list file is one path a line), then notes the folders the
# install is about to create (the prefix and any level below it that is missing), so that
# uninstalling can take them away again.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
if(root MATCHES "[;\n\r]")
  message(FATAL_ERROR "Cannot install into a folder whose name holds \";\" or a line break: "
                      "uninstalling could not find the files again. Choose another PREFIX.")
endif()
set(HOSHIZORA_CREATED_FOLDERS "")
foreach(folder IN LISTS HOSHIZORA_FOLDERS)
  set(path "${root}/${folder}")
  while(NOT EXISTS "${path}")
    list(APPEND HOSHIZORA_CREATED_FOLDERS "${path}")
    if(path STREQUAL root)
      break()
    endif()
    get_filename_component(path "${path}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES HOSHIZORA_CREATED_FOLDERS)
