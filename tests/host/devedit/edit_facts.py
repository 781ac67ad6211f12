# Reads the plan saved before and after the designer edited the core switch, its wire and the symbol 新设备, and
# prints every way the edited one differs from what the designer asked for.
# Output: "record NAME VALUE SHOWN" for each property record of the switch, "text T X Y" for each label beside it,
# "point KIND X Y" for each connection point of 新设备; one "fault TEXT" line for each thing found wrong.
# Usage: edit_facts.py BEFORE AFTER
import math
import sys

import ezdxf
import ezdxf.bbox

PREFIX = "DevProp-"
SWITCH = "核心交换机"
SYMBOL = "新设备"
AT = (5000.0, 5000.0)
BESIDE = 3000.0
ASKED = {"状态": "拆除", "序号": "A-01", "安装位置": "网络中心三楼", "楼层": "地下一层"}
LABELS = ["48", "S48C", "交换机", "地下一层"]
INPUT_APP, OUTPUT_APP = "输入连接点", "输出连接点"
# A circle and a cross, red for inputs, by block for outputs.
MARKER = {INPUT_APP: [("CIRCLE", 10), ("LINE", 10), ("LINE", 10)],
          OUTPUT_APP: [("CIRCLE", 0), ("LINE", 0), ("LINE", 0)]}
# The preview frames the symbol's 12 units in 257 of its 270 x 316 pixels about its centre; the test clicks 30,110
# and 240,206.
CLICKED_INPUT, CLICKED_OUTPUT, CLICK_TOLERANCE = (-4.90, 2.24), (4.90, -2.24), 0.15
faults = []


def fault(text):
    faults.append(text)


def devices(doc, kind):
    return [e for e in doc.modelspace() if e.dxftype() == kind and e.has_xdata("Valmo")]


def one(found, what):
    if len(found) != 1:
        fault("%d %s in the drawing" % (len(found), what))
        return None
    return found[0]


def records(entity):
    """{property name: [(code, value), ...]} of every "DevProp-" application, without the application name."""
    found = {}
    for app in entity.xdata.data:
        if app.startswith(PREFIX):
            found[app[len(PREFIX):]] = [(t.code, t.value) for t in entity.get_xdata(app) if t.code != 1001]
    return found


def value_of(items):
    return items[1][1] if len(items) > 1 else None


def shown(items):
    return len(items) > 5 and items[5][1] == "T"


def same_item(a, b):
    if a[0] != b[0]:
        return False
    if a[0] == 1040:
        return math.isclose(a[1], b[1], rel_tol=1e-9, abs_tol=1e-6)
    return a[1] == b[1]


def check_switch_records(before, after):
    old, new = records(before), records(after)
    for name, items in sorted(new.items()):
        print("record %s %s %s" % (name, value_of(items), "shown" if shown(items) else "hidden"))
        if len(items) != 16 or items[0] != (1000, name):
            fault("record %s holds %s" % (name, items))
    for name, value in ASKED.items():
        if value_of(new.get(name, [])) != value:
            fault("%s holds %s, not %s" % (name, value_of(new.get(name, [])), value))
    if not shown(new.get("楼层", [])):
        fault("楼层 is not shown")
    values = set(value_of(items) for items in new.values()) - {"", None}
    for name in sorted(values & set(new)):
        fault("a record is named after the value %s" % name)
    check_kept(old, new)


def check_kept(old, new):
    """Every record placement wrote is still there; what the designer did not touch is as it was: the items of the
    other properties, and the style of the edited ones (the floor's label also moved and is shown). Placement keeps
    the serial as one text, which the dialog replaces by a whole record."""
    changed = {name: {1} for name in ASKED}
    changed["楼层"] = {1, 2, 3, 5}
    for name, items in old.items():
        if name == "序号" and len(items) == 1:
            continue
        kept = new.get(name)
        if kept is None:
            fault("record %s is gone" % name)
            continue
        differ = [i for i in range(max(len(items), len(kept))) if i >= len(items) or i >= len(kept)
                  or not same_item(items[i], kept[i])]
        if set(differ) - changed.get(name, set()):
            fault("record %s changed from %s to %s" % (name, items, kept))
    added = set(new) - set(old) - set(ASKED)
    if added:
        fault("records %s added" % sorted(added))


def check_labels(doc, switch):
    """The shown labels beside the switch, each drawn once: its model, type and port count, and the floor to the
    right of the symbol, where the designer clicked; all of them in the switch's label group."""
    texts = [e for e in doc.modelspace() if e.dxftype() in ("TEXT", "MTEXT", "ATTRIB")
             and math.dist(e.dxf.insert.vec2, AT) <= BESIDE]
    for text in texts:
        print("text %s %.1f %.1f" % (text.plain_text(), text.dxf.insert.x, text.dxf.insert.y))
    if sorted(t.plain_text() for t in texts) != sorted(LABELS):
        fault("the labels beside the switch are %s" % sorted(t.plain_text() for t in texts))
    floor = [t.dxf.insert for t in texts if t.plain_text() == "地下一层"]
    box = ezdxf.bbox.extents([switch])
    if floor and not (floor[0].x > box.extmax.x and box.extmin.y <= floor[0].y <= box.extmax.y):
        fault("the floor's label at %.1f,%.1f is not right of the symbol" % (floor[0].x, floor[0].y))
    group = doc.groups.get(switch.dxf.handle)
    grouped = sorted(e.dxf.handle for e in group) if group is not None else []
    if grouped != sorted(t.dxf.handle for t in texts):
        fault("the switch's label group holds %s" % grouped)
    for attrib in switch.attribs:
        fault("the switch holds an attribute %s" % attrib.dxf.tag)


def check_wire(before, after):
    """Red on TW-光缆 with the count x section 4x2.5; its line type and weight as they were."""
    if after.dxf.color != 1 or after.dxf.layer != "TW-光缆":
        fault("the wire is colour %d on %s" % (after.dxf.color, after.dxf.layer))
    for attribute in ("linetype", "lineweight"):
        if before.dxf.get(attribute) != after.dxf.get(attribute):
            fault("the wire's %s changed from %s to %s" % (attribute, before.dxf.get(attribute),
                                                            after.dxf.get(attribute)))
    cable_size = records(after).get("规格", [])
    if value_of(cable_size) != "4x2.5":
        fault("the wire's 规格 holds %s" % value_of(cable_size))


def points(record, app):
    """The (x, y) points of a connection point application: pairs of texts."""
    if not record.has_xdata(app):
        return []
    texts = [t.value for t in record.get_xdata(app) if t.code == 1000]
    return [(float(texts[i]), float(texts[i + 1])) for i in range(0, len(texts) - 1, 2)]


def check_symbol(doc):
    """新设备 has one input point near its upper left corner and one output point near its lower right, where the
    preview was clicked (the symbol is 12 x 6 about its base point); the marker blocks are in the drawing."""
    record = doc.blocks.get(SYMBOL).block_record
    for app, expected in ((INPUT_APP, CLICKED_INPUT), (OUTPUT_APP, CLICKED_OUTPUT)):
        found = points(record, app)
        for x, y in found:
            print("point %s %.3f %.3f" % (app, x, y))
        if len(found) != 1 or math.dist(found[0], expected) > CLICK_TOLERANCE:
            fault("%s holds %s %s" % (SYMBOL, app, found))
        if app not in doc.blocks:
            fault("no marker block %s" % app)
        elif sorted((e.dxftype(), e.dxf.color) for e in doc.blocks.get(app)) != MARKER[app]:
            fault("the marker block %s holds %s" % (app, [(e.dxftype(), e.dxf.color) for e in doc.blocks.get(app)]))


def main():
    old, new = ezdxf.readfile(sys.argv[1]), ezdxf.readfile(sys.argv[2])
    switches = [[e for e in devices(doc, "INSERT") if e.dxf.name == SWITCH] for doc in (old, new)]
    before, after = one(switches[0], "switches placed"), one(switches[1], "switches edited")
    if before is not None and after is not None:
        check_switch_records(before, after)
        check_labels(new, after)
    wires = [one(devices(doc, "LWPOLYLINE"), "wires") for doc in (old, new)]
    if None not in wires:
        check_wire(*wires)
    check_symbol(new)
    if new.header.get("$PDMODE") != 3:
        fault("$PDMODE is %s" % new.header.get("$PDMODE"))
    for text in faults:
        print("fault " + text)


main()
