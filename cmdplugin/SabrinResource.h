// Sabrin's resource ids.
#pragma once

// The icon put on the host's frame (one 32 x 32 image).
#define IDI_SABRIN 220
