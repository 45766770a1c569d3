# The sources of each layer, taken from its folder: a file's folder decides its library.
# Shared by the program's build and the fuzzing build (which takes the core and the
# command line). Paths are relative to the project root.
get_filename_component(calorvex_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
foreach(layer core cli chart gui)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${calorvex_root} ${calorvex_root}/src/${layer}/*.cpp)
  list(SORT sources)
  string(TOUPPER ${layer} LAYER)
  set(CALORVEX_${LAYER}_SOURCES ${sources})
endforeach()
