# The web page's platform (emcmake cmake): the program in a page, as static files in
# SORIDORA_WEB_DIR: index.html and the program's script and code, named by
# the build (soridora.BUILD.js and soridora.BUILD.wasm, BUILD from their
# digest) so that a page of one build never loads another's, with what
# installing it and using it without a network need (manifest, icons,
# service worker), and soridora.html, all of it in one file.
set(SORIDORA_WEB_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the web page's files go")
# The icons are drawn by the native build's make_icon, since this build's
# programs run only in a browser.
set(SORIDORA_MAKE_ICON "" CACHE FILEPATH "The native build's make_icon, which draws the page's icons")
if(NOT EXISTS "${SORIDORA_MAKE_ICON}")
  message(FATAL_ERROR "SORIDORA_MAKE_ICON must name the native build's make_icon (make web builds it)")
endif()
find_program(NODE node REQUIRED)

# The record button's animated GIFs, encoded as the window encodes them:
# giflib's encoder, compiled from Debian's source package of the giflib the
# native build links (make web fetches and unpacks it).  The page keeps a
# recording in memory, without files or streams, whose C++ library would
# take half as much again of the page.
set(SORIDORA_GIFLIB_SOURCE "" CACHE PATH "giflib's unpacked source (make web fetches it)")
if(NOT EXISTS "${SORIDORA_GIFLIB_SOURCE}/egif_lib.c")
  message(FATAL_ERROR "SORIDORA_GIFLIB_SOURCE must name giflib's unpacked source (make web fetches it)")
endif()
enable_language(C)
set(giflib_encoder egif_lib.c gif_hash.c gifalloc.c gif_err.c openbsd-reallocarray.c)
list(TRANSFORM giflib_encoder PREPEND ${SORIDORA_GIFLIB_SOURCE}/)
add_library(giflib_encoder STATIC ${giflib_encoder})
target_include_directories(giflib_encoder SYSTEM PUBLIC ${SORIDORA_GIFLIB_SOURCE})
soridora_library(soridora_gif files files/gif_file.cpp files/gif_lzw.cpp)
target_link_libraries(soridora_gif PUBLIC soridora_look PRIVATE giflib_encoder)

soridora_library(soridora_page backends/web backends/web/page.cpp)
target_link_libraries(soridora_page PUBLIC soridora_backend_interface PRIVATE soridora_gif)

add_executable(soridora apps/web_main.cpp)
target_link_libraries(soridora PRIVATE soridora_page soridora_settings soridora_program soridora_choice_taps soridora_icon)
soridora_warnings(soridora)
# The page says its messages in the browser's language: the Japanese
# catalogue goes into the program as bytes, which page_messages.cpp reads,
# linked whole so that its gettext stands in for the C library's.
set(japanese_catalogue ${CMAKE_BINARY_DIR}/${SORIDORA_BUILD_LOCALE}/ja/LC_MESSAGES/soridora.mo)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/japanese_catalogue.cpp
  COMMAND ${CMAKE_COMMAND} -DINPUT=${japanese_catalogue} -DOUTPUT=${CMAKE_BINARY_DIR}/japanese_catalogue.cpp
          -DNAME=japanese_catalogue -P ${CMAKE_SOURCE_DIR}/cmake/embed_bytes.cmake
  DEPENDS ${japanese_catalogue} ${CMAKE_SOURCE_DIR}/cmake/embed_bytes.cmake)
add_library(soridora_page_messages OBJECT backends/web/page_messages.cpp ${CMAKE_BINARY_DIR}/japanese_catalogue.cpp)
soridora_warnings(soridora_page_messages)
target_link_libraries(soridora_page_messages PRIVATE soridora_page)
target_link_libraries(soridora PRIVATE soridora_page_messages)
# Speed before size, across the whole program, with link-time optimisation:
# the code runs first as V8's baseline compiler leaves it, and at -O2 the
# program goes from main() to its first key wait in 30 ms rather than 38 at
# -Oz (310 KiB, 130 KiB gzipped, against 288 and 123); -O3 is no faster
# than -O2, -Os slower.  The page is downloaded once; the service worker
# keeps it.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -flto -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -flto -DNDEBUG")

# Asyncify lets key waits and pauses block while the browser goes on; the
# program's stack at a wait is a few dozen frames deep.  Asyncify instruments
# every function that might be on the stack at a wait, which for anything
# that makes an indirect call or allocates is nearly all of them; these never
# are (they call nothing of the program's and never wait), and leaving them
# alone takes a sixth off the page (172 KB against 212 KB).
set(asyncify_never_waits
  # The C and C++ libraries.
  "operator new*" "__cxxabiv1::*" "__cxa_*" "__dynamic_cast"
  "strtof" "snprintf" "printf_core" "__vfprintf_internal" "fmt_fp" "out" "pad" "scanexp" "__shgetc"
  "std::__2::basic_*"
  "std::__2::ios_base*" "std::__2::__next_prime*"
  "std::__2::vector*" "std::__2::__vector_base*" "std::__2::__split_buffer*"
  "std::__2::to_string*" "std::__2::__throw*" "std::__2::system_error*" "std::__2::*error_category*"
  "std::__2::__libcpp_refstring*" "std::logic_error*" "std::runtime_error*" "std::length_error*"
  "std::out_of_range*" "std::overflow_error*" "std::terminate*"
  # The screen model, the trace and the key queue: they draw, write and queue.
  "soridora::Trace::*" "soridora::Screen::*" "soridora::Surface::*" "soridora::KeyQueue::*"
  # The record button's GIF, and giflib around its codes.
  "soridora::GifRecording::*" "soridora::Look::*" "EGif*")
list(JOIN asyncify_never_waits "\n" asyncify_never_waits)
file(WRITE ${CMAKE_BINARY_DIR}/asyncify-never-waits.txt "${asyncify_never_waits}\n")
target_link_options(soridora PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sASYNCIFY_REMOVE=@${CMAKE_BINARY_DIR}/asyncify-never-waits.txt
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web,worker
  --pre-js ${CMAKE_SOURCE_DIR}/backends/web/program.js)
set_target_properties(soridora PROPERTIES
  SUFFIX ".js"
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/backends/web/program.js;${CMAKE_BINARY_DIR}/asyncify-never-waits.txt"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/program
  # Debian's emscripten runs its JavaScript optimizer on node, which finds
  # acorn only among Debian's node modules.
  CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
# A page of our own: emscripten's HTML output goes through a minifier that
# Debian's package lacks.  The page's files are finished after the link: the
# link's soridora.js and soridora.wasm go into the page's folder under the
# build's names (tools/web_bundle.mjs).
set(page_sources index.html service-worker.js soridora.webmanifest)
list(TRANSFORM page_sources PREPEND ${CMAKE_SOURCE_DIR}/backends/web/)
set(page_files index.html soridora.html service-worker.js soridora.webmanifest icon-192.png icon-512.png)
list(TRANSFORM page_files PREPEND ${SORIDORA_WEB_DIR}/)
add_custom_command(OUTPUT ${page_files}
  COMMAND ${SORIDORA_MAKE_ICON} ${CMAKE_BINARY_DIR}/icons 192 512
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/icons/192x192/apps/soridora.png ${SORIDORA_WEB_DIR}/icon-192.png
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/icons/512x512/apps/soridora.png ${SORIDORA_WEB_DIR}/icon-512.png
  COMMAND ${NODE} ${CMAKE_SOURCE_DIR}/tools/web_bundle.mjs ${CMAKE_SOURCE_DIR}/backends/web ${CMAKE_BINARY_DIR}/program
          ${SORIDORA_WEB_DIR}
  DEPENDS soridora ${page_sources} ${CMAKE_SOURCE_DIR}/tools/web_bundle.mjs ${SORIDORA_MAKE_ICON}
  COMMENT "Finishing the page: its icons, the one file, the service worker")
add_custom_target(page ALL DEPENDS ${page_files})
# What the page costs to download, at every build.
add_custom_target(page_sizes ALL COMMAND ${NODE} ${CMAKE_SOURCE_DIR}/tools/web_bundle.mjs --sizes ${SORIDORA_WEB_DIR})
add_dependencies(page_sizes page)
