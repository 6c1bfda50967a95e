# The web build (emcmake cmake): the program in a page, as static files in
# SORIDORA_WEB_DIR: index.html, soridora.js and soridora.wasm.
set(SORIDORA_WEB_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the web page's files go")

soridora_library(soridora_page backends/web backends/web/page.cpp)
target_link_libraries(soridora_page PUBLIC soridora_backend_interface)

add_executable(soridora apps/web_main.cpp)
target_link_libraries(soridora PRIVATE soridora_page soridora_runtime soridora_program)
soridora_warnings(soridora)
# Asyncify lets key waits and pauses block while the browser goes on; the
# program's stack at a wait is a few dozen frames deep.
target_link_options(soridora PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web,worker
  --pre-js ${CMAKE_SOURCE_DIR}/backends/web/program.js)
set_target_properties(soridora PROPERTIES
  SUFFIX ".js"
  LINK_DEPENDS ${CMAKE_SOURCE_DIR}/backends/web/program.js
  RUNTIME_OUTPUT_DIRECTORY ${SORIDORA_WEB_DIR}
  # Debian's emscripten runs its JavaScript optimizer on node, which finds
  # acorn only among Debian's node modules.
  CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
# A page of our own: emscripten's HTML output goes through a minifier that
# Debian's package lacks.
add_custom_command(OUTPUT ${SORIDORA_WEB_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/backends/web/index.html ${SORIDORA_WEB_DIR}/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/backends/web/index.html)
add_custom_target(page ALL DEPENDS ${SORIDORA_WEB_DIR}/index.html)
