# Reads the drawings the helpers' end-to-end run saved, with ezdxf, and prints one fact a line for the test to
# compare: the wires' vertices with their bulges and hop data, the devices' placement, the block categories, the
# scales on the model-space block, and the handles of entities whose DXF text changed between two saves.
import sys

import ezdxf


def wires(doc):
    for e in doc.modelspace().query("LWPOLYLINE"):
        if e.dxf.layer == "WALL":
            continue
        points = " ".join("%g,%g,%g" % (x, y, b) for x, y, b in e.get_points("xyb"))
        hops = e.get_xdata("DrawArcNum") if e.has_xdata("DrawArcNum") else []
        data = " ".join("%d:%s" % (code, ",".join("%g" % v for v in value) if isinstance(value, tuple) else value)
                        for code, value in hops)
        print("wire %s | hops %s" % (points, data or "none"))


def devices(doc, handles):
    for handle in handles:
        e = doc.entitydb[handle]
        print("device %s %s at %g,%g rotation %g invisible %d" % (handle, e.dxf.name, e.dxf.insert.x, e.dxf.insert.y,
                                                                  e.dxf.rotation, e.dxf.invisible))


def categories(doc):
    root = doc.rootdict
    if "VALMO_BLOCKSORT" not in root:
        print("categories none")
        return
    for name, record in root["VALMO_BLOCKSORT"].items():
        print("category %s: %s" % (name, " ".join("%d=%s" % (t.code, t.value) for t in record.tags)))


def scales(doc):
    space = doc.modelspace().block_record
    for app in ("绘图比例", "出图比例"):
        value = space.get_xdata(app) if space.has_xdata(app) else []
        print("scale %s %s" % (app, " ".join("%d=%s" % (code, v) for code, v in value) or "none"))


# The DXF text of each entity of the ENTITIES section by its handle.
def entity_texts(path):
    lines = open(path, encoding="gbk", errors="replace").read().splitlines()
    pairs = [(lines[i].strip(), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]
    texts, current, handle, inside = {}, [], None, False
    for code, value in pairs:
        if code == "2" and current == [("0", "SECTION")]:
            inside = value == "ENTITIES"
        if code == "0":
            if inside and handle and current:
                texts[handle] = current
            current, handle = [], None
        current.append((code, value))
        if code == "5" and handle is None:
            handle = value
    return texts


def changed(before, after):
    a, b = entity_texts(before), entity_texts(after)
    print("changed " + " ".join(sorted(h for h in a if a.get(h) != b.get(h))))


def main():
    kind, path = sys.argv[1], sys.argv[2]
    if kind == "changed":
        changed(path, sys.argv[3])
        return
    doc = ezdxf.readfile(path)
    wires(doc)
    devices(doc, sys.argv[3:])
    categories(doc)
    scales(doc)


main()
