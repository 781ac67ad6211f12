// The command the end-to-end probes share to print every port of every device and wire as the core reads it
// back: the drawing stores no port positions, so the checkers of the saved drawings take them from here.
#pragma once

// "LINKPORTS": asks for a tag, then prints "[ports TAG] HANDLE port_i x y" for each port, "[ports TAG] HANDLE
// unreadable" for a device whose data cannot be read.
void ProbePrintPorts();
