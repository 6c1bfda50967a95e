# Warnings on for every target of the project (errors in CI); sanitizers and
# fuzzing instrumentation when asked for.
option(SORIDORA_WERROR "Treat warnings as errors (CI)" OFF)

function(soridora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${SORIDORA_WERROR}>:-Werror>)
  if(SORIDORA_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(SORIDORA_FUZZ)
    # The hottest loop of the program uninstrumented (tests/fuzz/hot_functions.txt).
    set(hot_functions ${CMAKE_SOURCE_DIR}/tests/fuzz/hot_functions.txt)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link
      -fsanitize-coverage-ignorelist=${hot_functions} -fsanitize-ignorelist=${hot_functions})
    get_target_property(sources ${target} SOURCES)
    set_source_files_properties(${sources} PROPERTIES OBJECT_DEPENDS ${hot_functions})
  endif()
endfunction()
