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
import os
import sys

import ezdxf

# The shared readers of saved plans stand beside the host tests.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from link_records import items, link_records, port_entries  # noqa: E402
from plan_drawing import PLAN, SYSTEM, PlanDrawing, text_of  # noqa: E402

BLOCK = "接入交换机"
SCALE = 150.0


def place(entity):
    at = entity.dxf.insert
    return "%d,%d" % (round(at.x), round(at.y))


class Plan(PlanDrawing):
    def device_at(self, wire, end):
        """The place of the device the wire's end is linked to, checked from both sides; "-" when none, "?" when the
        link breaks a rule."""
        link = self.linked(wire, end)
        if link is not None:
            return place(link[0])
        return "?" if self.listed(wire, end) else "-"

    def check_no_dangling(self):
        """No port entry or link record names an entity the drawing no longer holds (an erased device)."""
        handles = set(e.dxf.handle.upper() for e in self.doc.modelspace())
        for entity in self.entities.values():
            named = [h for entry in port_entries(entity).values() for h in entry[3]]
            named += [r[0] for r in link_records(entity)]
            for gone in sorted(set(named) - handles):
                self.fault("%s names %s, which is not in the drawing" % (entity.dxf.handle, gone))

    def check_device(self, device):
        self.check_block(device, BLOCK, SCALE, "device " + place(device))
        if not text_of(device, "DevId") or not port_entries(device) or not text_of(device, "Valmo"):
            self.fault("device %s lacks its data" % place(device))

    def check_diagram(self, devices):
        """Each plan device and its system block name each other; each system wire joins two blocks whose plan
        devices a plan wire joins the same way."""
        plan_of = {}
        for block in self.of("INSERT", SYSTEM):
            plan = self.plan_of(block)
            if plan is not None:
                plan_of[block.dxf.handle] = plan
        if sorted(p.dxf.handle for p in plan_of.values()) != sorted(d.dxf.handle for d in devices):
            self.fault("%d system blocks for %d plan devices" % (len(plan_of), len(devices)))
        plan_pairs = set()
        for wire in self.of("LWPOLYLINE", PLAN):
            ends = [self.listed(wire, end) for end in ("port_0", "port_1")]
            if all(len(e) == 1 for e in ends):
                plan_pairs.add((ends[0][0], ends[1][0]))
        for wire in self.of("LWPOLYLINE", SYSTEM):
            ends = [self.listed(wire, end) for end in ("port_0", "port_1")]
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
    d.print_faults()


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
