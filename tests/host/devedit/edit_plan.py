# Writes the plan that the editing test starts from: points shown as crosses ($PDMODE 3), a layer for optical fibre
# "TW-光缆", and a symbol "新设备" (a 12 x 6 box with a circle, centred on its base point) that has no connection
# points yet, placed once at 9000,5000 at the scale product 100.
# Usage: edit_plan.py DRAWING
import sys

import ezdxf

doc = ezdxf.new("R2004")
doc.header["$PDMODE"] = 3
doc.layers.add("TW-光缆", color=3)
symbol = doc.blocks.new("新设备")
symbol.add_lwpolyline([(-6, -3), (6, -3), (6, 3), (-6, 3)], close=True)
symbol.add_circle((0, 0), 2)
doc.modelspace().add_blockref("新设备", (9000, 5000), dxfattribs={"xscale": 100, "yscale": 100, "zscale": 100})
doc.saveas(sys.argv[1])
