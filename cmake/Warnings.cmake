# Project-wide warning flags, applied to our own targets only.
function(vk2_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
