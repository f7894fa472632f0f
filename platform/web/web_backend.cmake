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

# The page's side of the back end's calls, as JavaScript libraries beside
# their C++ (platform/web/*.js), linked into the program.
file(GLOB web_js_libraries CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/*.js)
foreach(library ${web_js_libraries})
  target_link_options(zorvane_web_platform INTERFACE "SHELL:--js-library ${library}")
endforeach()
set(ZORVANE_WEB_JS_LIBRARIES ${web_js_libraries} CACHE INTERNAL "")
