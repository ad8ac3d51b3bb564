# Builds the interface with npm and vite and turns its output folder into a
# compiled-in, brotli-compressed asset table (src: generated/embedded_assets.cpp).
set(QUORVANE_ASSETS_CPP ${CMAKE_BINARY_DIR}/generated/embedded_assets.cpp)

if(QUORVANE_INTERFACE_DIST)
  set(QUORVANE_DIST_DIR ${QUORVANE_INTERFACE_DIST})
  file(GLOB_RECURSE QUORVANE_DIST_FILES CONFIGURE_DEPENDS ${QUORVANE_DIST_DIR}/*)
  set(QUORVANE_DIST_STAMP ${QUORVANE_DIST_FILES})
else()
  find_program(NPM npm REQUIRED)
  set(QUORVANE_DIST_DIR ${CMAKE_BINARY_DIR}/interface-dist)
  set(QUORVANE_NPM_STAMP ${CMAKE_BINARY_DIR}/npm-ci.stamp)
  add_custom_command(OUTPUT ${QUORVANE_NPM_STAMP}
    COMMAND ${NPM} ci --no-audit --no-fund --loglevel=error
    COMMAND ${CMAKE_COMMAND} -E touch ${QUORVANE_NPM_STAMP}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DEPENDS ${CMAKE_SOURCE_DIR}/package-lock.json
    COMMENT "Installing the interface's npm packages")
  file(GLOB_RECURSE QUORVANE_INTERFACE_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/interface/*)
  list(FILTER QUORVANE_INTERFACE_SOURCES EXCLUDE REGEX "\\.test\\.tsx?$")
  set(QUORVANE_DIST_STAMP ${CMAKE_BINARY_DIR}/interface-dist.stamp)
  add_custom_command(OUTPUT ${QUORVANE_DIST_STAMP}
    COMMAND ${CMAKE_COMMAND} -E env QUORVANE_DIST=${QUORVANE_DIST_DIR} ${NPM} run --silent build
    COMMAND ${CMAKE_COMMAND} -E touch ${QUORVANE_DIST_STAMP}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DEPENDS ${QUORVANE_NPM_STAMP} ${QUORVANE_INTERFACE_SOURCES}
      ${CMAKE_SOURCE_DIR}/vite.config.ts ${CMAKE_SOURCE_DIR}/tsconfig.json
    COMMENT "Building the interface")
endif()

find_program(NODE node REQUIRED)
add_custom_command(OUTPUT ${QUORVANE_ASSETS_CPP}
  COMMAND ${NODE} ${CMAKE_SOURCE_DIR}/tools/embed-assets.mjs ${QUORVANE_DIST_DIR} ${QUORVANE_ASSETS_CPP}
  DEPENDS ${QUORVANE_DIST_STAMP} ${CMAKE_SOURCE_DIR}/tools/embed-assets.mjs
  COMMENT "Compressing the interface into the executable")
