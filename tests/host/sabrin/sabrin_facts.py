# Reads the drawings saved by the command plug-in's end-to-end run with ezdxf and prints what the designer would
# check, one fact a line, and "fault TEXT" for every rule the cabling records break.
#   plan DRAWING PORTS     the plan's devices ("device X,Y"), its wires by the devices at their ends ("wire X,Y X,Y",
#                          "-" for an end linked to nothing) and the system diagram ("system-blocks N",
#                          "system-wires N"); port positions come from a file of "HANDLE port_i x y" lines
#   restored BEFORE AFTER  every entity of BEFORE with the same colour and layer in AFTER ("compared N"), none with
#                          "oldCor" or "oldLayer", the dimensions' layers ("dimension LAYER") and layer "hideEnt"
#   greyed BEFORE AFTER   every entity of BEFORE grey (253) in AFTER, its colour before recorded under "oldCor"
#                          ("greyed N"); "fault" for each that is not
#   hidden DRAWING         each dimension's layer and the layer recorded under "oldLayer" ("dimension LAYER OLD"),
#                          and layer "hideEnt"
#   layers DRAWING         the current layer ("current NAME"), each layer's state ("layer NAME locked frozen off", a
#                          word "-" when not) and the lines drawn below the floor ("line LAYER x0,y0 x1,y1")
import math
import os
import sys

import ezdxf

# The shared readers of the link records stand beside the host tests.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from link_records import items, link_records, port_entries, read_ports  # noqa: E402

TOLERANCE = 0.01
BLOCK = "接入交换机"
SCALE = 150.0
PLAN, SYSTEM = "平面设备", "系统设备"


def text_of(entity, app, position=0):
    texts = [v for c, v in items(entity, app) if c == 1000]
    return texts[position] if len(texts) > position else None


def place(entity):
    at = entity.dxf.insert
    return "%d,%d" % (round(at.x), round(at.y))


class Plan:
    def __init__(self, path, ports):
        self.doc = ezdxf.readfile(path)
        self.positions = read_ports(ports)
        self.entities = {e.dxf.handle.upper(): e for e in self.doc.modelspace() if e.has_xdata("Valmo")}
        self.faults = []

    def of(self, kind, diagram):
        return [e for e in self.entities.values() if e.dxftype() == kind and e.has_xdata(diagram)]

    def fault(self, text):
        self.faults.append(text)

    def device_at(self, wire, end):
        """The place of the device the wire's end is linked to, checked from both sides; "-" when none."""
        entry = port_entries(wire).get(end)
        if entry is None or not entry[3]:
            return "-"
        if len(entry[3]) != 1 or entry[2] != 1:
            self.fault("wire %s.%s lists %s with count %d" % (wire.dxf.handle, end, entry[3], entry[2]))
            return "?"
        device = self.entities.get(entry[3][0])
        if device is None:
            self.fault("wire %s.%s names %s, which is not in the drawing" % (wire.dxf.handle, end, entry[3][0]))
            return "?"
        self.check_link(wire, end, entry[0], device)
        return place(device)

    def check_link(self, wire, end, kind, device):
        """The other three records of one link, once each; the wire's end on the device's port."""
        here, there = wire.dxf.handle, device.dxf.handle
        mine = [r for r in link_records(wire) if r[0] == there]
        if len(mine) != 1:
            self.fault("wire %s holds %d records of %s" % (here, len(mine), there))
            return
        _, port, port_kind = mine[0]
        entry = port_entries(device).get(port)
        if entry is None or entry[0] != port_kind or entry[3].count(here) != 1:
            self.fault("%s.%s does not list wire %s once" % (there, port, here))
        if [r for r in link_records(device) if r[0] == here] != [(here, end, kind)]:
            self.fault("%s does not record wire %s.%s once" % (there, here, end))
        at = self.positions.get((there, port))
        point = wire.get_points("xy")[0 if end == "port_0" else -1]
        if at is None or math.dist(point, at) > TOLERANCE:
            self.fault("wire %s.%s at %.2f,%.2f is off %s.%s at %s" % (here, end, *point, there, port, at))

    def check_no_dangling(self):
        """No port entry or link record names an entity the drawing no longer holds (an erased device)."""
        handles = set(e.dxf.handle.upper() for e in self.doc.modelspace())
        for entity in self.entities.values():
            named = [h for entry in port_entries(entity).values() for h in entry[3]]
            named += [r[0] for r in link_records(entity)]
            for gone in sorted(set(named) - handles):
                self.fault("%s names %s, which is not in the drawing" % (entity.dxf.handle, gone))

    def check_device(self, device):
        scales = (device.dxf.xscale, device.dxf.yscale, device.dxf.zscale)
        if device.dxf.name != BLOCK or any(abs(s - SCALE) > TOLERANCE for s in scales) or device.dxf.rotation:
            self.fault("device %s: %s scale %s angle %s" % (place(device), device.dxf.name, scales,
                                                            device.dxf.rotation))
        if not text_of(device, "DevId") or not port_entries(device) or not text_of(device, "Valmo"):
            self.fault("device %s lacks its data" % place(device))

    def check_diagram(self, devices):
        """Each plan device and its system block name each other; each system wire joins two blocks whose plan
        devices a plan wire joins the same way."""
        plan_of = {}
        for block in self.of("INSERT", SYSTEM):
            plan = self.entities.get((text_of(block, "平面图句柄") or "").upper())
            if plan is None or not plan.has_xdata(PLAN):
                self.fault("system block %s names plan %s" % (block.dxf.handle, text_of(block, "平面图句柄")))
                continue
            plan_of[block.dxf.handle] = plan
            if (text_of(plan, "系统图句柄") or "").upper() != block.dxf.handle.upper():
                self.fault("plan %s names system block %s" % (place(plan), text_of(plan, "系统图句柄")))
            if text_of(plan, "DevId") != text_of(block, "DevId"):
                self.fault("system block %s has another DevId than plan %s" % (block.dxf.handle, place(plan)))
        if sorted(p.dxf.handle for p in plan_of.values()) != sorted(d.dxf.handle for d in devices):
            self.fault("%d system blocks for %d plan devices" % (len(plan_of), len(devices)))
        plan_pairs = set()
        for wire in self.of("LWPOLYLINE", PLAN):
            ends = [port_entries(wire).get(end, (0, 0, 0, []))[3] for end in ("port_0", "port_1")]
            if all(len(e) == 1 for e in ends):
                plan_pairs.add((ends[0][0], ends[1][0]))
        for wire in self.of("LWPOLYLINE", SYSTEM):
            ends = [port_entries(wire).get(end, (0, 0, 0, []))[3] for end in ("port_0", "port_1")]
            blocks = [plan_of.get(self.entities.get(e[0]).dxf.handle) if len(e) == 1 and e[0] in self.entities
                      else None for e in ends]
            if None in blocks or (blocks[0].dxf.handle.upper(), blocks[1].dxf.handle.upper()) not in plan_pairs:
                self.fault("system wire %s joins no pair of wired plan devices" % wire.dxf.handle)


def plan(path, ports):
    d = Plan(path, ports)
    devices = d.of("INSERT", PLAN)
    for device in devices:
        d.check_device(device)
        print("device " + place(device))
    for wire in d.of("LWPOLYLINE", PLAN):
        print("wire %s %s" % (d.device_at(wire, "port_0"), d.device_at(wire, "port_1")))
    d.check_no_dangling()
    d.check_diagram(devices)
    print("system-blocks %d" % len(d.of("INSERT", SYSTEM)))
    print("system-wires %d" % len(d.of("LWPOLYLINE", SYSTEM)))
    for text in d.faults:
        print("fault " + text)


def restored(before_path, after_path):
    before, after = ezdxf.readfile(before_path), ezdxf.readfile(after_path)
    now = {e.dxf.handle: e for e in after.modelspace()}
    compared = 0
    for entity in before.modelspace():
        other = now.get(entity.dxf.handle)
        if other is None:
            print("fault %s %s is gone" % (entity.dxftype(), entity.dxf.handle))
            continue
        compared += 1
        was = (entity.dxf.get("color", 256), entity.dxf.layer)
        back = (other.dxf.get("color", 256), other.dxf.layer)
        if was != back:
            print("fault %s %s was %s, is %s" % (entity.dxftype(), entity.dxf.handle, was, back))
    print("compared %d" % compared)
    for entity in after.entitydb.values():
        for app in ("oldCor", "oldLayer"):
            if hasattr(entity, "has_xdata") and entity.has_xdata(app):
                print("fault %s %s keeps %s" % (entity.dxftype(), entity.dxf.handle, app))
    for dimension in after.modelspace().query("DIMENSION"):
        print("dimension " + dimension.dxf.layer)
    hidden = after.layers.get("hideEnt") if after.layers.has_entry("hideEnt") else None
    if hidden is not None:
        print("layer hideEnt " + state(hidden))


def greyed(before_path, after_path):
    before, after = ezdxf.readfile(before_path), ezdxf.readfile(after_path)
    now = {e.dxf.handle: e for e in after.modelspace()}
    count = 0
    for entity in before.modelspace():
        other = now.get(entity.dxf.handle)
        recorded = [v for c, v in items(other, "oldCor") if c == 1070] if other is not None else []
        if other is None or other.dxf.get("color", 256) != 253 or recorded != [entity.dxf.get("color", 256)]:
            print("fault %s %s not greyed over its colour %d: %s" % (entity.dxftype(), entity.dxf.handle,
                                                                    entity.dxf.get("color", 256), recorded))
            continue
        count += 1
    print("greyed %d" % count)


def hidden(path):
    doc = ezdxf.readfile(path)
    for dimension in doc.modelspace().query("DIMENSION"):
        print("dimension %s %s" % (dimension.dxf.layer, text_of(dimension, "oldLayer")))
    if doc.layers.has_entry("hideEnt"):
        print("layer hideEnt " + state(doc.layers.get("hideEnt")))


def state(layer):
    return "%s %s %s" % ("locked" if layer.is_locked() else "-", "frozen" if layer.is_frozen() else "-",
                         "off" if layer.is_off() else "-")


def layers(path):
    doc = ezdxf.readfile(path)
    print("current " + doc.header.get("$CLAYER", "0"))
    for layer in doc.layers:
        print("layer %s %s" % (layer.dxf.name, state(layer)))
    for line in doc.modelspace().query("LINE"):
        if line.dxf.start.y < -2000:
            print("line %s %d,%d %d,%d" % (line.dxf.layer, line.dxf.start.x, line.dxf.start.y, line.dxf.end.x,
                                           line.dxf.end.y))


def main():
    mode = sys.argv[1]
    if mode == "plan":
        plan(sys.argv[2], sys.argv[3])
    elif mode == "restored":
        restored(sys.argv[2], sys.argv[3])
    elif mode == "greyed":
        greyed(sys.argv[2], sys.argv[3])
    elif mode == "hidden":
        hidden(sys.argv[2])
    elif mode == "layers":
        layers(sys.argv[2])


main()
