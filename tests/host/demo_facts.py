# What the demo's saved drawing holds, read by ezdxf: the device blocks by name, the wires of the plan linked at
# both ends to devices that exist and list them back, each from an output port to an input port, the system
# diagram's blocks right of the plan, and the edited property.
import sys

import ezdxf

sys.path.insert(0, sys.path[0])
from link_records import link_records, lists_wire, port_entries  # noqa: E402

PLAN_RIGHT = 30000.0


def main():
    space = ezdxf.readfile(sys.argv[1]).modelspace()
    devices = {e.dxf.handle.upper(): e for e in space.query("INSERT") if e.has_xdata("Valmo")}
    plan = sorted(e.dxf.name for e in devices.values() if e.dxf.insert.x < PLAN_RIGHT)
    diagram = sorted(e.dxf.name for e in devices.values() if e.dxf.insert.x > PLAN_RIGHT)
    print("plan devices " + " ".join(plan))
    print("diagram blocks %d" % len(diagram))
    for wire in space.query("LWPOLYLINE"):
        if not wire.has_xdata("Valmo") or wire.get_points("xy")[0][0] > PLAN_RIGHT:
            continue
        ends = [handles for _, _, _, handles in port_entries(wire).values()]
        linked = all(len(h) == 1 and h[0] in devices and lists_wire(devices[h[0]], wire) for h in ends) and len(ends) == 2
        kinds = sorted(kind for _, _, kind in link_records(wire))
        direction = "from an output to an input" if kinds == [0, 1] else "between ports of kinds %s" % kinds
        print("plan wire %s, %s" % ("linked at both ends" if linked else "with a free end", direction))
    numbered = [e.dxf.name for e in devices.values() if e.has_xdata("DevProp-序号") and "SW-01" in str(e.get_xdata("DevProp-序号"))]
    print("numbered " + " ".join(numbered))


main()
