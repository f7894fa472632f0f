# The browser build's view of the host: the header-only libraries the game
# uses, each linked into a folder of its own so the compiler never sees the
# host's system headers, and the native build whose tools made the assets.

set(ZORVANE_WEB_SITE "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the page and everything it loads are put")
set(ZORVANE_HOST_BUILD "${PROJECT_SOURCE_DIR}/build/dev" CACHE PATH
    "A native build of this tree: its tools made the models, and its game binary draws the icons")

set(host_headers ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${host_headers})
foreach(entry glm)
  if(NOT EXISTS /usr/include/${entry})
    message(FATAL_ERROR "/usr/include/${entry} is missing; run `make deps`")
  endif()
  file(CREATE_LINK /usr/include/${entry} ${host_headers}/${entry} SYMBOLIC)
endforeach()
foreach(header stb_truetype.h stb_image.h stb_image_write.h)
  file(CREATE_LINK /usr/include/stb/${header} ${host_headers}/${header} SYMBOLIC)
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${host_headers})

# The game's coroutines hand over to each other by symmetric transfer, which
# WebAssembly does as a tail call (Chromium 112, Firefox 121, Safari 18.2 on).
add_compile_options(-mtail-call)
# Float-to-int conversions, sign extension and memory copies as single
# instructions rather than guarded sequences and library loops; every browser
# with tail calls has them.
add_compile_options(-mnontrapping-fptoint -msign-ext -mbulk-memory)
add_link_options(-mnontrapping-fptoint -msign-ext -mbulk-memory)

# The native build's web assets (fonts cut to the game's glyphs, trimmed
# models, the manifest's icons); a native build without fontTools has only
# its full assets, which serve as they are, with icons drawn here.
if(EXISTS ${ZORVANE_HOST_BUILD}/web-assets/assets AND EXISTS ${ZORVANE_HOST_BUILD}/web-assets/icons)
  set(ZORVANE_WEB_ASSETS ${ZORVANE_HOST_BUILD}/web-assets/assets)
  set(ZORVANE_WEB_ICONS ${ZORVANE_HOST_BUILD}/web-assets/icons)
else()
  message(STATUS "No web assets in ${ZORVANE_HOST_BUILD}/web-assets: the page gets the full fonts and models")
  set(ZORVANE_WEB_ASSETS ${ZORVANE_HOST_BUILD}/assets)
  set(ZORVANE_WEB_ICONS "")
endif()

# Built for size: what the page downloads before its first frame is the budget.
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -DNDEBUG" CACHE STRING "" FORCE)
add_compile_options(-flto)
add_link_options(-flto)
# No run-time type information: every class with virtual functions would
# bring its mangled name (up to 200 bytes for a lambda held in a
# std::function) and a type record into the program's data, which the page
# downloads whole before its first frame. Nothing asks for them: a component
# is found by the class it was added as (ComponentAs), and a std::function
# is never asked for its target.
add_compile_options(-fno-rtti)
