# pelmorant_library(NAME SOURCES ... DEPENDS ...)
#
# One subsystem of src/ as its own static library pm_NAME. Its headers are
# reached as "NAME/header.h" through an include folder that holds only this
# subsystem (a link to src/NAME), so a source file sees the headers of its
# own subsystem and of the libraries it depends on, and nothing else: an
# include that points upward in the layering does not build.
function(pelmorant_library name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPENDS" ${ARGN})
  set(view ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${view})
  if(NOT EXISTS ${view}/${name})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${name} ${view}/${name} SYMBOLIC)
  endif()
  add_library(pm_${name} STATIC ${L_SOURCES})
  target_include_directories(pm_${name} PUBLIC ${view})
  foreach(dep ${L_DEPENDS})
    target_link_libraries(pm_${name} PUBLIC pm_${dep})
  endforeach()
endfunction()
