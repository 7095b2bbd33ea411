# Installing the program and packing it.
#
#   cmake --install BUILD [--prefix PREFIX] [--strip]
#     PREFIX/bin/inkwick, PREFIX/share/man/man1/inkwick.1[.gz], README.md and
#     LICENSE under PREFIX/share/doc/inkwick, and the shell completion files
#     (on Windows, the first three side by side).
#   cmake --build BUILD --target uninstall   removes what was installed
#   cpack -G DEB   (in a Linux build)    inkwick_VERSION_ARCH.deb
#   cpack -G ZIP   (in a Windows build)  inkwick-VERSION-win64.zip

if(WIN32)
  # One folder: the program with its README and licence beside it.
  set(inkwick_bin_dir .)
  set(inkwick_doc_dir .)
else()
  set(inkwick_bin_dir ${CMAKE_INSTALL_BINDIR})
  set(inkwick_doc_dir ${CMAKE_INSTALL_DOCDIR})
endif()

install(TARGETS inkwick RUNTIME DESTINATION ${inkwick_bin_dir})
install(FILES README.md LICENSE DESTINATION ${inkwick_doc_dir})

# The manual page and the package's changelog are installed compressed where
# gzip is at hand, as Debian's packages have them.
if(NOT WIN32)
  set(debian_dir ${PROJECT_SOURCE_DIR}/cmake/debian)
  file(STRINGS ${debian_dir}/changelog latest_release LIMIT_COUNT 1)
  if(NOT latest_release MATCHES "^inkwick \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "cmake/debian/changelog begins with \"${latest_release}\", "
                        "not with an entry for version ${PROJECT_VERSION}")
  endif()

  find_program(INKWICK_GZIP gzip)
  set(man_page ${PROJECT_SOURCE_DIR}/doc/inkwick.1)
  if(INKWICK_GZIP)
    set(docs ${CMAKE_BINARY_DIR}/doc)
    add_custom_command(
      OUTPUT ${docs}/inkwick.1.gz ${docs}/changelog.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${docs}
      COMMAND ${CMAKE_COMMAND} -E copy ${man_page} ${debian_dir}/changelog ${docs}
      COMMAND ${INKWICK_GZIP} -9nf ${docs}/inkwick.1 ${docs}/changelog
      DEPENDS ${man_page} ${debian_dir}/changelog
      COMMENT "Compressing the manual page and the changelog"
      VERBATIM)
    add_custom_target(inkwick_docs ALL DEPENDS ${docs}/inkwick.1.gz ${docs}/changelog.gz)
    install(FILES ${docs}/inkwick.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    # A Debian package needs its changelog and copyright file; the package
    # alone installs them (see the DEB settings below).
    install(FILES ${docs}/changelog.gz ${debian_dir}/copyright
            DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
  else()
    install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()

  # Shell completion for bash, zsh and fish, written by the program itself at
  # build time, installed where each shell looks for the completion of a
  # command of the system. A cross build cannot run its own program: it runs
  # INKWICK_HOST_PROGRAM, an inkwick built for this host, or goes without.
  set(INKWICK_HOST_PROGRAM "" CACHE FILEPATH "An inkwick built for this host, to write a cross build's shell completion")
  set(completions ${CMAKE_BINARY_DIR}/completions)
  set(completion_files ${completions}/inkwick ${completions}/_inkwick ${completions}/inkwick.fish)
  set(completion_program)
  if(INKWICK_HOST_PROGRAM)
    set(completion_program ${INKWICK_HOST_PROGRAM})
    set(completion_depends ${INKWICK_HOST_PROGRAM})
  elseif(NOT CMAKE_CROSSCOMPILING)
    set(completion_program $<TARGET_FILE:inkwick>)
    set(completion_depends inkwick)
  endif()
  if(completion_program)
    add_custom_command(
      OUTPUT ${completion_files}
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=${completion_program} -DFOLDER=${completions}
              -DDRIVES=${CMAKE_BINARY_DIR}/completion-drives -P ${PROJECT_SOURCE_DIR}/cmake/completions.cmake
      DEPENDS ${completion_depends} ${PROJECT_SOURCE_DIR}/cmake/completions.cmake
      COMMENT "Writing the shell completion files"
      VERBATIM)
    add_custom_target(inkwick_completions ALL DEPENDS ${completion_files})
    install(FILES ${completions}/inkwick DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
    install(FILES ${completions}/_inkwick DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
    install(FILES ${completions}/inkwick.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
  else()
    message(STATUS "Shell completion is not written: a cross build cannot run its program; "
                   "set INKWICK_HOST_PROGRAM to an inkwick built for this host")
  endif()
endif()

# Takes back what `cmake --install` put in place from this build, by its
# manifest: cmake --build BUILD --target uninstall
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing the files installed from this build"
  VERBATIM)

set(CPACK_PACKAGE_NAME inkwick)
set(CPACK_PACKAGE_VENDOR "The Inkwick developers")
set(CPACK_PACKAGE_CONTACT "The Inkwick developers <inkwick@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console program that keeps expenses in plain-text ledgers")
set(CPACK_PACKAGE_DESCRIPTION
    "Inkwick keeps expenses in plain-text ledger files. From one menu you start
a ledger, add dated, checked expense entries to it, view it with the exact
subtotal of its amounts, and read the help pages; a small command line lists,
views, adds to and exports the ledgers from scripts. Ledgers are ordinary text
files with Windows line ends; on Linux the program keeps Windows drives as
folders.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build/;/\\\\.git/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_GENERATOR DEB)
endif()
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package_config.cmake)
include(CPack)
