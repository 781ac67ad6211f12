// Sabrin's entry point for the host: the one application object takes every application message.
#include "TolvaneApp.h"

IMPLEMENT_ARX_ENTRYPOINT(CTolvaneApp)
