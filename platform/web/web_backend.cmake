# The browser's back end: the GLES renderer on WebGL2 (stb from the host's
# headers, the GL calls from the browser) and the page's frame loop, input,
# storage and hook.
file(GLOB gles_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/gles/*.cpp)
add_library(zorvane_gles STATIC ${gles_sources})
target_link_libraries(zorvane_gles PUBLIC zorvane_core)

file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/*.cpp)
add_library(zorvane_web_platform STATIC ${web_sources})
target_link_libraries(zorvane_web_platform PUBLIC zorvane_core zorvane_gles)

# The dumps the page's hook reports are the headless driver's.
file(GLOB headless_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/headless/*.cpp)
add_library(zorvane_headless STATIC ${headless_sources})
target_link_libraries(zorvane_headless PUBLIC zorvane_core)
