# ks_layer(<target> FOLDERS <src-relative folders...> [LINKS <lower layers...>] [PRIVATE_LINKS ...])
#
# One layer of the game: an object library built from the sources of its folders. A layer sees
# only its own headers and those of the layers it links: each target gets an include root in
# the build tree that holds links to its own folders alone, so `#include "shell/app.h"` from a
# lower layer fails to compile instead of passing review. Object libraries keep components that
# only register themselves by type name from being dropped by the linker; every program links
# each layer it uses directly.
function(ks_layer target)
  cmake_parse_arguments(LAYER "" "" "FOLDERS;LINKS;PRIVATE_LINKS" ${ARGN})
  set(root ${PROJECT_BINARY_DIR}/include-roots/${target})
  set(sources)
  foreach(folder IN LISTS LAYER_FOLDERS)
    file(GLOB folder_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  list(FILTER sources EXCLUDE REGEX ".*/shell/main\\.cpp$")
  add_library(${target} OBJECT ${sources})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ks_options ${LAYER_LINKS} PRIVATE ${LAYER_PRIVATE_LINKS})
endfunction()
