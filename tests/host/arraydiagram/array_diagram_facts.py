# Reads the drawing saved after a rectangle array of 3 rows of 4 switches, wired along rows, and its system diagram,
# and prints every way it differs from what the designer asked for. Port positions, which the drawing does not
# hold, come from a file of "HANDLE port_i x y" lines (as the plug-in read them from each device).
# Output: "count KIND N" for the plan devices, plan wires, system blocks and system wires; one "fault TEXT" line for
# each thing found wrong.
# Usage: array_diagram_facts.py DRAWING PORTS
import math
import os
import sys

import ezdxf.bbox

# The shared readers of saved plans stand beside the host tests.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from plan_drawing import PLAN, SYSTEM, TOLERANCE, PlanDrawing, text_of  # noqa: E402

BLOCK = "接入交换机"
WIRE_TYPE = "超五类双绞线"
SCALE = 100.0
PLAN_XS = [750.0, 2250.0, 3750.0, 5250.0]
PLAN_YS = [500.0, 1500.0, 2500.0]
# The diagram's grid: base point 10000,0, cells of the largest block (1200 x 600) widened by the typed spacing
# (300 between columns, 400 between rows) and half a cell.
SYSTEM_X0, SYSTEM_DX = 10600.0, 1800.0
SYSTEM_Y0, SYSTEM_DY = 300.0, 1600.0
PREVIEW = "TWVALMOCUSENTITY"
# (row, column) pairs of neighbours along the rows: the pairs the wires join, on the plan and on the diagram.
ROW_NEIGHBOURS = set(((r, c), (r, c + 1)) for r in range(len(PLAN_YS)) for c in range(len(PLAN_XS) - 1))


def near(a, b):
    return math.dist(a, b) <= TOLERANCE


def linked(d, wire, end):
    """The (device, port, port kind) that the wire's end is linked to; a fault when it is linked to none."""
    if not d.listed(wire, end):
        d.fault("wire %s.%s is linked to nothing" % (wire.dxf.handle, end))
    return d.linked(wire, end)


def grid_index(values, value):
    found = [i for i, v in enumerate(values) if abs(v - value) <= TOLERANCE]
    return found[0] if found else None


def check_plan_devices(d):
    """{handle: (row, column)} of the plan's switches, each on its own place of the grid, at the scale product."""
    places = {}
    for device in d.of("INSERT", PLAN):
        at = device.dxf.insert
        place = (grid_index(PLAN_YS, at.y), grid_index(PLAN_XS, at.x))
        if None in place or place in places.values():
            d.fault("plan device %s at %.2f,%.2f" % (device.dxf.handle, at.x, at.y))
            continue
        places[device.dxf.handle] = place
        d.check_block(device, BLOCK, SCALE, "plan device %s" % device.dxf.handle)
    if len(places) != len(PLAN_XS) * len(PLAN_YS):
        d.fault("%d plan devices on the grid" % len(places))
    return places


def on_right_edge(device, at):
    box = ezdxf.bbox.extents([device])
    return abs(at[0] - box.extmax.x) <= TOLERANCE and box.extmin.y - TOLERANCE <= at[1] <= box.extmax.y + TOLERANCE


def check_plan_wires(d, places):
    """Each wire from a right-edge port of a switch to the input of the next in its row, one for each pair."""
    pairs = set()
    for wire in d.of("LWPOLYLINE", PLAN):
        check_wire_type(d, wire)
        start, end = linked(d, wire, "port_0"), linked(d, wire, "port_1")
        if start is None or end is None:
            continue
        (source, port, _), (target, input_port, input_kind) = start, end
        if not on_right_edge(source, d.positions.get((source.dxf.handle, port), (math.nan, math.nan))):
            d.fault("wire %s leaves %s.%s, off its right edge" % (wire.dxf.handle, source.dxf.handle, port))
        if input_port != "port_0" or input_kind != 0:
            d.fault("wire %s ends at %s.%s of kind %d" % (wire.dxf.handle, target.dxf.handle, input_port, input_kind))
        pairs.add((places.get(source.dxf.handle), places.get(target.dxf.handle)))
    if pairs != ROW_NEIGHBOURS or len(d.of("LWPOLYLINE", PLAN)) != len(ROW_NEIGHBOURS):
        d.fault("plan wires join %s" % sorted(pairs, key=str))


def check_wire_type(d, wire):
    if text_of(wire, "Valmo", 1) != WIRE_TYPE:
        d.fault("wire %s is of type %s" % (wire.dxf.handle, text_of(wire, "Valmo", 1)))


def check_system_blocks(d, places):
    """{system handle: plan handle}: each plan switch copied once onto the diagram's grid (its column there its place
    in its row, its row the plan's), both naming the other."""
    plan_of = {}
    for block in d.of("INSERT", SYSTEM):
        handle = block.dxf.handle
        plan = d.plan_of(block)
        if plan is None:
            continue
        if plan.dxf.handle not in places:
            d.fault("system block %s names plan %s, off the grid" % (handle, plan.dxf.handle))
            continue
        d.check_block(block, BLOCK, SCALE, "system block %s" % handle)
        plan_of[handle] = plan.dxf.handle
        row, column = places[plan.dxf.handle]
        at = block.dxf.insert
        if not near((at.x, at.y), (SYSTEM_X0 + SYSTEM_DX * column, SYSTEM_Y0 + SYSTEM_DY * row)):
            d.fault("system block of plan %d,%d at %.2f,%.2f" % (row, column, at.x, at.y))
    if sorted(plan_of.values()) != sorted(places) or len(d.of("INSERT", SYSTEM)) != len(places):
        d.fault("%d system blocks for %d plan devices" % (len(plan_of), len(places)))
    return plan_of


def check_system_wires(d, places, plan_of):
    """Each system wire from the parent's first output "port_1" (kind 1) to the child's "port_0", bent once."""
    pairs = set()
    for wire in d.of("LWPOLYLINE", SYSTEM):
        check_wire_type(d, wire)
        points = wire.get_points("xy")
        if len(points) != 4 or not near(points[0], points[1]):
            d.fault("system wire %s runs %s" % (wire.dxf.handle, points))
        start, end = linked(d, wire, "port_0"), linked(d, wire, "port_1")
        if start is None or end is None:
            continue
        (parent, port, kind), (child, input_port, _) = start, end
        if (port, kind) != ("port_1", 1) or input_port != "port_0":
            d.fault("system wire %s from %s kind %d to %s" % (wire.dxf.handle, port, kind, input_port))
        pairs.add(tuple(places.get(plan_of.get(b.dxf.handle)) for b in (parent, child)))
    if pairs != ROW_NEIGHBOURS or len(d.of("LWPOLYLINE", SYSTEM)) != len(ROW_NEIGHBOURS):
        d.fault("system wires join %s" % sorted(pairs, key=str))


def check_no_preview(d):
    saved = [e.dxf.handle for e in d.doc.entitydb.values() if e.dxftype() == PREVIEW]
    if saved:
        d.fault("layout previews saved: %s" % saved)


def main():
    d = PlanDrawing(sys.argv[1], sys.argv[2])
    places = check_plan_devices(d)
    check_plan_wires(d, places)
    plan_of = check_system_blocks(d, places)
    check_system_wires(d, places, plan_of)
    check_no_preview(d)
    for kind, diagram, name in (("INSERT", PLAN, "plan-devices"), ("LWPOLYLINE", PLAN, "plan-wires"),
                                ("INSERT", SYSTEM, "system-blocks"), ("LWPOLYLINE", SYSTEM, "system-wires")):
        print("count %s %d" % (name, len(d.of(kind, diagram))))
    d.print_faults()


main()
