if(VK2_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # The test runs start the sanitized executables over a thousand times. As position-independent
  # executables each carried some three million relative relocations that the loader applied at every
  # start; position-dependent ones carry none. lld links them in a third of the time of ld.bfd.
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -no-pie")
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld VK2_HAVE_LLD)
  if(VK2_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
