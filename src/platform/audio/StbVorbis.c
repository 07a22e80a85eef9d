/* The code of stb_vorbis (Debian's libstb-dev ships it in the header), built
   once here, as C, without the project's warnings: it is not our code. */
#include <stb/stb_vorbis.h>
