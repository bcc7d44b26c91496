# Checks that the lower layers include no header above them: every `#include "..."` in a file of a
# checked library must name a header of that library or of a checked library it links.
#
#   cmake -DLAYERS_FILE=<file> -P IncludeCheck.cmake
#
# The layers file sets ROOTS (the folders quoted includes are resolved against, in order), LAYERS
# (the checked libraries) and, for each library L, LAYER_<L>_SOURCES (its source files, absolute)
# and LAYER_<L>_USES (the checked libraries it may include, itself left out).
#
# A library's headers are the headers among its sources, the header beside each of its .cpp files,
# and every header of a folder whose .cpp files all belong to it (so a folder such as gdx/ owns its
# header-only files, while model/ lends the protocol library only the files it names). A quoted
# include that resolves to no file is a violation too: the lower layers have nothing generated.

cmake_minimum_required(VERSION 3.25)

if(NOT LAYERS_FILE)
  message(FATAL_ERROR "IncludeCheck: LAYERS_FILE is not set")
endif()
include(${LAYERS_FILE})

foreach(layer IN LISTS LAYERS)
  set(members)
  set(dirs)
  foreach(src IN LISTS LAYER_${layer}_SOURCES)
    list(APPEND members ${src})
    get_filename_component(dir ${src} DIRECTORY)
    list(APPEND dirs ${dir})
    if(src MATCHES "\\.cpp$")
      string(REGEX REPLACE "\\.cpp$" ".h" header ${src})
      if(EXISTS ${header})
        list(APPEND members ${header})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(dir IN LISTS dirs)
    file(GLOB dir_cpp ${dir}/*.cpp)
    set(owned TRUE)
    foreach(cpp IN LISTS dir_cpp)
      if(NOT cpp IN_LIST LAYER_${layer}_SOURCES)
        set(owned FALSE)
        break()
      endif()
    endforeach()
    if(owned)
      file(GLOB dir_headers ${dir}/*.h)
      list(APPEND members ${dir_headers})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES members)
  set(MEMBERS_${layer} ${members})
endforeach()

set(violations 0)
set(checked 0)
foreach(layer IN LISTS LAYERS)
  set(allowed ${MEMBERS_${layer}})
  foreach(used IN LISTS LAYER_${layer}_USES)
    list(APPEND allowed ${MEMBERS_${used}})
  endforeach()
  foreach(file IN LISTS MEMBERS_${layer})
    math(EXPR checked "${checked} + 1")
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    get_filename_component(file_dir ${file} DIRECTORY)
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" name "${line}")
      set(resolved "")
      foreach(root IN LISTS ROOTS file_dir)
        if(EXISTS ${root}/${name})
          get_filename_component(resolved ${root}/${name} ABSOLUTE)
          break()
        endif()
      endforeach()
      if(NOT resolved OR NOT resolved IN_LIST allowed)
        set(uses "${LAYER_${layer}_USES}")
        if(NOT uses)
          set(uses "none")
        endif()
        # One unwrapped line per include, so that tools and tests can match it.
        message(NOTICE "${layer}: ${file} includes \"${name}\", which is not a header of ${layer} "
                       "or of the checked libraries it links (${uses})")
        math(EXPR violations "${violations} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "IncludeCheck: ${violations} include(s) reach above their layer")
endif()
list(JOIN LAYERS ", " names)
message(STATUS "IncludeCheck: ${checked} files of ${names} include only their own layers")
