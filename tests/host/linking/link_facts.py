# Reads a saved drawing with ezdxf and prints the cabling links it holds, with every way they break the rules of
# the link records. Port positions, which the drawing does not hold, come from a file of "HANDLE port_i x y" lines
# (as the plug-in read them from each device). Output, one fact a line:
#   device H NAME x y angle    a device block (a block reference with "Valmo" data)
#   wire H x0 y0 x1 y1 LAYER   a wire (a lightweight polyline with "Valmo" data), start, end and layer
#   link A.port_i B.port_j     a link recorded four times, once each (device first)
#   stale H.port_i X           a device's port lists X, which is not in the drawing (an erased wire)
#   fault TEXT                 anything else: a record missing or doubled, a count off, a wire end off its port...
# Usage: link_facts.py DRAWING PORTS
import math
import os
import sys

import ezdxf
import ezdxf.bbox

# The shared readers of the link records stand beside the host tests.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from link_records import items, link_records, port_entries, read_ports  # noqa: E402

TOLERANCE = 0.01


def wire_end(wire, port):
    points = wire.get_points("xy")
    return points[0] if port == "port_0" else points[-1]


def check_port(owner, port, entry, entities, faults, facts):
    """The rules of one port entry of one entity; the links it holds go to facts."""
    kind, capacity, count, handles = entry
    live = [h for h in handles if h in entities]
    for handle in set(handles):
        if handles.count(handle) > 1:
            faults.append("%s.%s lists %s %d times" % (owner.dxf.handle, port, handle, handles.count(handle)))
    if count != len(set(live)) or len(set(live)) > capacity:
        faults.append("%s.%s count %d capacity %d live %d" % (owner.dxf.handle, port, count, capacity, len(live)))
    for handle in sorted(set(handles) - set(live)):
        if owner.dxftype() == "INSERT":
            facts.append("stale %s.%s %s" % (owner.dxf.handle, port, handle))
        else:
            faults.append("wire %s.%s names %s, which is gone" % (owner.dxf.handle, port, handle))
    for handle in sorted(set(live)):
        check_link(owner, port, kind, entities[handle], entities, faults, facts)


def check_link(owner, port, kind, other, entities, faults, facts):
    """One link seen from one end: the other three records, once each, and the kinds."""
    here, there = owner.dxf.handle, other.dxf.handle
    if owner.dxftype() == other.dxftype():
        faults.append("%s and %s are both %s" % (here, there, owner.dxftype()))
    mine = [r for r in link_records(owner) if r[0] == there]
    if len(mine) != 1:
        faults.append("%s holds %d records of %s" % (here, len(mine), there))
        return
    _, other_port, other_kind = mine[0]
    other_entry = port_entries(other).get(other_port)
    if other_entry is None or other_entry[0] != other_kind or other_entry[3].count(here) != 1:
        faults.append("%s.%s does not list %s.%s once" % (there, other_port, here, port))
    theirs = [r for r in link_records(other) if r[0] == here]
    if theirs != [(here, port, kind)]:
        faults.append("%s holds records %s of %s.%s" % (there, theirs, here, port))
    ends = sorted([(owner.dxftype() != "INSERT", here, port), (other.dxftype() != "INSERT", there, other_port)])
    facts.append("link %s.%s %s.%s" % (ends[0][1], ends[0][2], ends[1][1], ends[1][2]))


def check_records_listed(entity, entities, faults):
    """Every link record names an entity that one of this entity's ports lists."""
    listed = set(h for entry in port_entries(entity).values() for h in entry[3])
    for handle, _, _ in link_records(entity):
        if handle not in listed:
            faults.append("%s records %s, which no port of it lists" % (entity.dxf.handle, handle))


def check_geometry(links, entities, positions, faults):
    """Each wire end lies on the position of the device port it is linked to."""
    for link in links:
        device_port, wire_port = link.split()[1:]
        device, port = device_port.split(".")
        wire, end = wire_port.split(".")
        at = positions.get((device, port))
        if at is None:
            faults.append("no position for %s" % device_port)
            continue
        point = wire_end(entities[wire], end)
        if math.dist(point, at) > TOLERANCE:
            faults.append("%s at %.2f,%.2f is off %s at %.2f,%.2f" % (wire_port, *point, device_port, *at))


def check_ports_on_edges(devices, positions, faults):
    """Every port of a device sits on the edge of the device's extents, wherever the device went."""
    for device in devices:
        box = ezdxf.bbox.extents([device])
        x0, y0, x1, y1 = box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y
        for (handle, port), (x, y) in positions.items():
            if handle != device.dxf.handle:
                continue
            inside = x0 - TOLERANCE <= x <= x1 + TOLERANCE and y0 - TOLERANCE <= y <= y1 + TOLERANCE
            on_edge = min(abs(x - x0), abs(x - x1), abs(y - y0), abs(y - y1)) <= TOLERANCE
            if not (inside and on_edge):
                faults.append("%s.%s at %.2f,%.2f is off the edge of its device" % (handle, port, x, y))


def main():
    doc = ezdxf.readfile(sys.argv[1])
    positions = read_ports(sys.argv[2])
    entities = {e.dxf.handle.upper(): e for e in doc.modelspace() if e.has_xdata("Valmo")}
    devices = [e for e in entities.values() if e.dxftype() == "INSERT"]
    wires = [e for e in entities.values() if e.dxftype() == "LWPOLYLINE"]
    facts, faults = [], []
    for d in devices:
        facts.append("device %s %s %.2f %.2f %.1f" % (d.dxf.handle, d.dxf.name, d.dxf.insert.x, d.dxf.insert.y,
                                                     d.dxf.rotation))
    for w in wires:
        start, end = wire_end(w, "port_0"), wire_end(w, "port_1")
        facts.append("wire %s %.2f %.2f %.2f %.2f %s" % (w.dxf.handle, *start, *end, w.dxf.layer))
    for entity in entities.values():
        for port, entry in sorted(port_entries(entity).items()):
            check_port(entity, port, entry, entities, faults, facts)
        check_records_listed(entity, entities, faults)
    links = sorted(set(f for f in facts if f.startswith("link ")))
    check_geometry(links, entities, positions, faults)
    check_ports_on_edges(devices, positions, faults)
    others = [f for f in facts if not f.startswith("link ")]
    for fact in others + links + ["fault " + f for f in faults]:
        print(fact)


main()
