# Read by cpack for each package it makes. A Debian package also carries its
# changelog and copyright file (the "debian" install component).
if(CPACK_GENERATOR STREQUAL "DEB")
  list(GET CPACK_INSTALL_CMAKE_PROJECTS 0 build_dir)
  list(APPEND CPACK_INSTALL_CMAKE_PROJECTS "${build_dir}" "${CPACK_PACKAGE_NAME}" debian /)
endif()
