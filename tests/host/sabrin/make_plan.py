# Writes the floor plan of the command plug-in's end-to-end run: the outer walls of a 14000 x 8000 floor and a
# partition on layer "WALL" (yellow by layer, one wall red of its own), the floor's two dimensions on layer "DIM"
# (cyan) in a style for the 1:100 sheet, drawn into their blocks as ezdxf does, and a room name in white on
# layer "0".
# Usage: make_plan.py DRAWING
import sys

import ezdxf

doc = ezdxf.new("R2004")
doc.layers.add("WALL", color=2)
doc.layers.add("DIM", color=4)
doc.dimstyles.new("PLAN", dxfattribs={"dimscale": 100, "dimdec": 0})
space = doc.modelspace()
for start, end in (((0, 0), (14000, 0)), ((14000, 0), (14000, 8000)), ((0, 8000), (0, 0))):
    space.add_line(start, end, dxfattribs={"layer": "WALL"})
space.add_line((14000, 8000), (0, 8000), dxfattribs={"layer": "WALL", "color": 1})
space.add_line((0, 4000), (6000, 4000), dxfattribs={"layer": "WALL"})
space.add_text("机房", dxfattribs={"layer": "0", "height": 300, "insert": (10500, 4000)})
space.add_linear_dim(base=(0, -1000), p1=(0, 0), p2=(14000, 0), dimstyle="PLAN",
                     dxfattribs={"layer": "DIM"}).render()
space.add_linear_dim(base=(-1000, 0), p1=(0, 0), p2=(0, 8000), angle=90, dimstyle="PLAN",
                     dxfattribs={"layer": "DIM"}).render()
doc.saveas(sys.argv[1])
