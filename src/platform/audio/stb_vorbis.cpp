// stb's Ogg Vorbis decoder, built once here; vorbis_file.cpp uses its declarations.
#include <stb_vorbis.h>
