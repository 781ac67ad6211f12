# What the README's first session leaves in the saved drawing, read by ezdxf: the plan's devices by name and place,
# each plan wire with its links (both ends listing a device that lists the wire back) and the points its ends lie
# on, the system diagram's blocks and wires right of the plan, and the numbered device.
#   session_facts.py DRAWING
import sys

import ezdxf

sys.path.insert(0, sys.path[0])
from link_records import lists_wire, port_entries  # noqa: E402

PLAN_RIGHT = 30000.0


def point(p):
    return "%g,%g" % (round(p[0], 1), round(p[1], 1))


def main():
    space = ezdxf.readfile(sys.argv[1]).modelspace()
    devices = {e.dxf.handle.upper(): e for e in space.query("INSERT") if e.has_xdata("Valmo")}
    plan = [e for e in devices.values() if e.dxf.insert.x < PLAN_RIGHT]
    for name in sorted({e.dxf.name for e in plan}):
        print("plan %s at %s" % (name, " ".join(sorted(point(e.dxf.insert) for e in plan if e.dxf.name == name))))
    wires = [w for w in space.query("LWPOLYLINE") if w.has_xdata("Valmo")]
    for wire in wires:
        points = wire.get_points("xy")
        if points[0][0] > PLAN_RIGHT:
            continue
        ends = [handles for _, _, _, handles in port_entries(wire).values()]
        linked = len(ends) == 2 and all(len(h) == 1 and h[0] in devices and lists_wire(devices[h[0]], wire) for h in ends)
        names = sorted(devices[h[0]].dxf.name for h in ends if len(h) == 1 and h[0] in devices)
        print("plan wire %s to %s, %s" % (point(points[0]), point(points[-1]),
                                           "linked at both ends: " + " ".join(names) if linked else "not linked"))
    print("diagram blocks %d" % sum(1 for e in devices.values() if e.dxf.insert.x > PLAN_RIGHT))
    print("diagram wires %d" % sum(1 for w in wires if w.get_points("xy")[0][0] > PLAN_RIGHT))
    numbered = [e.dxf.name for e in devices.values()
                if e.has_xdata("DevProp-序号") and "SW-01" in str(e.get_xdata("DevProp-序号"))]
    print("numbered " + " ".join(numbered))


main()
