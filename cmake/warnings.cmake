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
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()
