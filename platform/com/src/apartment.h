// What the rest of the COM library asks about the calling thread's initialisation.
#pragma once

bool PfComIsInitialized();
