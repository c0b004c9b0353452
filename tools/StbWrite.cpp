// The PNG writer of the asset generators (kept apart from the engine's stb translation unit).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
