// The font rasteriser's code: the desktop links Debian's libstb for it, the
// browser build compiles it from the same header.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
