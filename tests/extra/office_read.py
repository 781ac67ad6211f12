"""Reads what the Office wrappers saved, with independent readers, one "key=value" line per fact (UTF-8).

office_read.py xlsx FILE   values, fonts, formats, fills, borders, merges, widths, protection and charts (openpyxl)
office_read.py docx FILE   paragraphs with their runs' fonts, tables, headers, title, pictures (python-docx) and the
                           package's comments
"""
import sys
import zipfile


def xlsx(path):
    import openpyxl

    book = openpyxl.load_workbook(path)
    print("sheets=" + "|".join(book.sheetnames))
    print("structure_locked=%s" % bool(book.security and book.security.lockStructure))
    for sheet in book.worksheets:
        prefix = sheet.title + "!"
        print(prefix + "protected=%s" % bool(sheet.protection.sheet))
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None:
                    continue
                at = prefix + cell.coordinate
                print(at + ".value=%r" % (cell.value,))
                font = cell.font
                print(at + ".font=%s|%s|bold=%s|italic=%s" % (font.name, font.sz, bool(font.b), bool(font.i)))
                print(at + ".format=" + cell.number_format)
                if cell.fill is not None and cell.fill.fill_type:
                    print(at + ".fill=%s|%s" % (cell.fill.fill_type, cell.fill.fgColor.rgb))
                if cell.alignment.horizontal:
                    print(at + ".align=" + cell.alignment.horizontal)
        for cell_range in sheet.merged_cells.ranges:
            print(prefix + "merged=" + str(cell_range))
        for letter, dimension in sorted(sheet.column_dimensions.items()):
            if dimension.width:
                print(prefix + "width.%s=%.1f" % (letter, dimension.width))
        for row in sheet.iter_rows():
            for cell in row:
                border = cell.border
                sides = [border.left.style, border.right.style, border.top.style, border.bottom.style]
                if any(sides):
                    print(prefix + cell.coordinate + ".border=" + "|".join(str(s) for s in sides))
        for chart in sheet._charts:
            title = ""
            if chart.title is not None and chart.title.tx is not None and chart.title.tx.rich is not None:
                title = "".join(r.t for p in chart.title.tx.rich.p for r in (p.r or []))
            refs = [s.val.numRef.f for s in chart.series]
            kind = chart.tagname + ("/" + chart.barDir if hasattr(chart, "barDir") else "")
            print(prefix + "chart=%s|%s|%s" % (kind, title, ",".join(refs)))


def docx(path):
    import docx as python_docx

    document = python_docx.Document(path)
    for index, paragraph in enumerate(document.paragraphs):
        print("p%d=%s" % (index, paragraph.text))
        for run in paragraph.runs:
            if run.text:
                print("p%d.run=%s|%s|%s|bold=%s|italic=%s" % (index, run.text, run.font.name,
                                                             run.font.size.pt if run.font.size else None,
                                                             bool(run.bold), bool(run.italic)))
    # What each comment covers, read in document order: texts, and "[picture]" for a drawing.
    w = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
    open_anchors = {}
    for element in document.element.body.iter():
        if element.tag == w + "commentRangeStart":
            open_anchors[element.get(w + "id")] = ""
        elif element.tag == w + "commentRangeEnd":
            print("comment%s.anchor=%s" % (element.get(w + "id"), open_anchors.pop(element.get(w + "id"), None)))
        elif element.tag == w + "t" or element.tag == w + "drawing":
            for key in open_anchors:
                open_anchors[key] += element.text or "" if element.tag == w + "t" else "[picture]"
    for index, table in enumerate(document.tables):
        print("table%d=%s" % (index, "|".join(cell.text for row in table.rows for cell in row.cells)))
    for index, section in enumerate(document.sections):
        header = "|".join(p.text for p in section.header.paragraphs if p.text)
        if header:
            print("section%d.header=%s" % (index, header))
    if document.core_properties.title:
        print("title=" + document.core_properties.title)
    for shape in document.inline_shapes:
        print("picture=%dx%d" % (shape.width.emu // 9525, shape.height.emu // 9525))
    with zipfile.ZipFile(path) as package:
        if "word/comments.xml" in package.namelist():
            print("comments.xml=" + package.read("word/comments.xml").decode("utf-8"))


if __name__ == "__main__":
    {"xlsx": xlsx, "docx": docx}[sys.argv[1]](sys.argv[2])
