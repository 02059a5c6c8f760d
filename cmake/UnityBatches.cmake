# Sources are compiled in batches: one translation unit includes up to N
# sources of one folder, so the headers they share are parsed and their inline
# code generated once a batch rather than once a file. A batch never spans two
# folders, and a file keeps its batch when another leaves it, so touching one
# source rebuilds one batch.
#
# Files that still define a file-local name that a neighbour of theirs defines
# too are listed in cmake/UnityAlone.txt and compiled on their own. Give such a
# name a unique spelling (or share one definition) and take the file off the list.
option(ZYL_UNITY "Compile the sources in batches of one folder" ON)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/UnityAlone.txt ZYL_UNITY_ALONE REGEX "^[^#]")

function(zyl_unity_batches target batch)
  if(NOT ZYL_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # GCC takes a source included by its batch for a header, and a header's
  # class deriving from a file-local one would differ between the sources that
  # include it. A batched source is compiled once, in one batch, so that
  # warning says nothing here.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  get_target_property(srcs ${target} SOURCES)
  foreach(src IN LISTS srcs)
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    get_filename_component(dir ${rel} DIRECTORY)
    string(MAKE_C_IDENTIFIER "${target}_${dir}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    if(rel IN_LIST ZYL_UNITY_ALONE)
      set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    else()
      math(EXPR n "${count_${key}} / ${batch}")
      set_source_files_properties(${src} PROPERTIES UNITY_GROUP "${key}_${n}")
    endif()
    math(EXPR count_${key} "${count_${key}} + 1")
  endforeach()
endfunction()
