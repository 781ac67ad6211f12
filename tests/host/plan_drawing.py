# A plan saved by an end-to-end run, read with ezdxf as the host tests' checkers read it: its cabling entities by
# handle, the port positions the probe printed for it, and the faults found in its link records and diagram.
import math

import ezdxf

from link_records import items, link_records, port_entries, read_ports

TOLERANCE = 0.01
PLAN, SYSTEM = "平面设备", "系统设备"


def text_of(entity, app, position=0):
    """The text item at the position among the application's texts, None without one."""
    texts = [v for c, v in items(entity, app) if c == 1000]
    return texts[position] if len(texts) > position else None


class PlanDrawing:
    def __init__(self, path, ports):
        self.doc = ezdxf.readfile(path)
        self.positions = read_ports(ports)
        self.entities = {e.dxf.handle.upper(): e for e in self.doc.modelspace() if e.has_xdata("Valmo")}
        self.faults = []

    def of(self, kind, diagram):
        """The cabling entities of the DXF kind that carry the diagram's marker (PLAN or SYSTEM)."""
        return [e for e in self.entities.values() if e.dxftype() == kind and e.has_xdata(diagram)]

    def fault(self, text):
        self.faults.append(text)

    def print_faults(self):
        for text in self.faults:
            print("fault " + text)

    @staticmethod
    def listed(wire, end):
        """The handles the wire's end lists."""
        entry = port_entries(wire).get(end)
        return entry[3] if entry else []

    def linked(self, wire, end):
        """The (device, port, port kind) that the wire's end is linked to, checked from both sides; None when it
        lists no device, or when the link breaks a rule (a fault)."""
        entry = port_entries(wire).get(end)
        if entry is None or not entry[3]:
            return None
        if len(entry[3]) != 1 or entry[2] != 1:
            self.fault("wire %s.%s lists %s with count %d" % (wire.dxf.handle, end, entry[3], entry[2]))
            return None
        device = self.entities.get(entry[3][0])
        if device is None:
            self.fault("wire %s.%s names %s, which is not a device" % (wire.dxf.handle, end, entry[3][0]))
            return None
        return self.check_link(wire, end, entry[0], device)

    def check_link(self, wire, end, kind, device):
        """The other three records of one link, once each, with the kinds of the ports they name; the wire's end on
        the device's port. The (device, port, port kind) when the wire records the link, else None."""
        here, there = wire.dxf.handle, device.dxf.handle
        mine = [r for r in link_records(wire) if r[0] == there]
        if len(mine) != 1:
            self.fault("wire %s holds %d records of %s" % (here, len(mine), there))
            return None
        _, port, port_kind = mine[0]
        entry = port_entries(device).get(port)
        if entry is None or entry[0] != port_kind or entry[3].count(here) != 1 or entry[2] != len(entry[3]):
            self.fault("%s.%s does not list wire %s once" % (there, port, here))
        theirs = [r for r in link_records(device) if r[0] == here]
        if theirs != [(here, end, kind)]:
            self.fault("%s holds records %s of wire %s.%s" % (there, theirs, here, end))
        at = self.positions.get((there, port))
        point = wire.get_points("xy")[0 if end == "port_0" else -1]
        if at is None or math.dist(point, at) > TOLERANCE:
            self.fault("wire %s.%s at %.2f,%.2f is off %s.%s at %s" % (here, end, *point, there, port, at))
        return device, port, port_kind

    def check_block(self, block, name, scale, what):
        """The block reference is of the named symbol at the scale, not turned."""
        scales = (block.dxf.xscale, block.dxf.yscale, block.dxf.zscale)
        if block.dxf.name != name or any(abs(s - scale) > TOLERANCE for s in scales) or block.dxf.rotation:
            self.fault("%s: %s scale %s angle %s" % (what, block.dxf.name, scales, block.dxf.rotation))

    def plan_of(self, block):
        """The plan device that the system block names, which names the block back and has its DevId; None when the
        block names no plan device (a fault)."""
        plan = self.entities.get((text_of(block, "平面图句柄") or "").upper())
        if plan is None or not plan.has_xdata(PLAN):
            self.fault("system block %s names plan %s" % (block.dxf.handle, text_of(block, "平面图句柄")))
            return None
        if (text_of(plan, "系统图句柄") or "").upper() != block.dxf.handle.upper():
            self.fault("plan %s names system block %s" % (plan.dxf.handle, text_of(plan, "系统图句柄")))
        if text_of(plan, "DevId") != text_of(block, "DevId"):
            self.fault("system block %s has another DevId than plan %s" % (block.dxf.handle, plan.dxf.handle))
        return plan
