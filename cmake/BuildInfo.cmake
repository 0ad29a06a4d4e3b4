# The version and build id (prowl --version): the id is recomputed on every build, and the header
# is rewritten only when it changes.
set(prowl_build_id_header ${CMAKE_BINARY_DIR}/generated/prowl/BuildId.h)
add_custom_target(prowl_build_id
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DVERSION=${PROJECT_VERSION} -DOUT=${prowl_build_id_header}
          -P ${PROJECT_SOURCE_DIR}/cmake/BuildId.cmake
  BYPRODUCTS ${prowl_build_id_header}
  COMMENT "Checking the build id")
add_library(prowl_build_info INTERFACE)
target_include_directories(prowl_build_info INTERFACE ${CMAKE_BINARY_DIR}/generated)
add_dependencies(prowl_build_info prowl_build_id)
