# Shared compile settings: strict warnings, no fused multiply-add (so runs repeat across machines),
# and the sanitizers in the dev build (float-cast-overflow too: GCC leaves it out of "undefined", and a huge
# number read from content must not become an integer silently).
function(holdout_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -ffp-contract=off)
  if(HOLDOUT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 at -O3 reports a false overlap in std::string's operator+ ("n" + std::to_string(i)), which
  # stopped the release build of the tests; later GCCs no longer do.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

if(HOLDOUT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
endif()
