// The sharing modes of the MS C runtime's file openings (the drawing database takes them when it reads a file).
#pragma once

#define _SH_DENYRW 0x10
#define _SH_DENYWR 0x20
#define _SH_DENYRD 0x30
#define _SH_DENYNO 0x40
