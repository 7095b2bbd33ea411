# Writes the shell completion files by running the program:
#   cmake -DPROGRAM=inkwick -DFOLDER=DIR -DDRIVES=DIR [-DRUNNER=...] -P completions.cmake
# DRIVES is a scratch drives folder, so that the run touches no one's files.
set(ENV{INKWICK_DRIVES} "${DRIVES}")
file(MAKE_DIRECTORY "${FOLDER}")
foreach(shell_and_file IN ITEMS "bash=inkwick" "zsh=_inkwick" "fish=inkwick.fish")
  string(REPLACE "=" ";" fields "${shell_and_file}")
  list(GET fields 0 shell)
  list(GET fields 1 name)
  execute_process(COMMAND ${RUNNER} "${PROGRAM}" completion ${shell}
                  OUTPUT_FILE "${FOLDER}/${name}.new" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} completion ${shell} failed: ${status}")
  endif()
  file(RENAME "${FOLDER}/${name}.new" "${FOLDER}/${name}")
endforeach()
