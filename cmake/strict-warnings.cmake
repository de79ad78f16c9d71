# Warnings in the program's own code fail its build: every executable and library defined in a folder of this
# source tree gets the same warning set with -Werror, whatever folder adds it later (tests, benchmarks, the
# probe). Code of other projects built alongside (GoogleTest, added from /usr/src) lives outside the tree and
# keeps its own flags; its headers are included as system headers, so they do not warn into ours either.
# The options are for the C and C++ compilers only: the resource compiler does not know them.
set(LANXI_WARNING_OPTIONS -Wall -Wextra -Wno-missing-field-initializers -Werror)

function(lanxi_strict_warnings dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_compile_options(${target} PRIVATE
        "$<$<COMPILE_LANGUAGE:C,CXX>:${LANXI_WARNING_OPTIONS}>")
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${sub}" NORMALIZE inside)
    if(inside)
      lanxi_strict_warnings(${sub})
    endif()
  endforeach()
endfunction()
