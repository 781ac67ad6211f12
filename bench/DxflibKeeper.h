// The peer reader of the DXF benchmarks: dxflib (Debian's libdxflib-dev) reading a file and keeping in memory all
// it hands over, as a reader of the drawing would keep it: every entity with its attributes, the inserts' attribute
// records and every extended-data item.
#pragma once

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <string>
#include <utility>
#include <vector>

class DxflibKeeper : public DL_CreationAdapter {
 public:
  struct Polyline {
    DL_PolylineData data;
    std::vector<DL_VertexData> vertices;
    DL_Attributes attributes;
  };
  struct Insert {
    DL_InsertData data;
    std::vector<DL_AttributeData> attributes;
    DL_Attributes properties;
  };
  struct Hatch {
    DL_HatchData data;
    std::vector<DL_HatchEdgeData> edges;
  };
  // An extended-data item and the entity it follows (by the count of entities before it).
  struct XData {
    size_t entity;
    std::string value;
  };

  void addLayer(const DL_LayerData& data) override { layers.push_back(data); }
  void addBlock(const DL_BlockData& data) override { blocks.push_back(data); }
  void addLine(const DL_LineData& data) override { lines.emplace_back(data, getAttributes()); }
  void addArc(const DL_ArcData& data) override { arcs.emplace_back(data, getAttributes()); }
  void addCircle(const DL_CircleData& data) override { circles.emplace_back(data, getAttributes()); }
  void addPolyline(const DL_PolylineData& data) override { polylines.push_back(Polyline{data, {}, getAttributes()}); }
  void addVertex(const DL_VertexData& data) override {
    if (!polylines.empty()) polylines.back().vertices.push_back(data);
  }
  void addText(const DL_TextData& data) override { texts.emplace_back(data, getAttributes()); }
  void addInsert(const DL_InsertData& data) override { inserts.push_back(Insert{data, {}, getAttributes()}); }
  void addAttribute(const DL_AttributeData& data) override {
    if (!inserts.empty()) inserts.back().attributes.push_back(data);
  }
  void addHatch(const DL_HatchData& data) override { hatches.push_back(Hatch{data, {}}); }
  void addHatchEdge(const DL_HatchEdgeData& data) override {
    if (!hatches.empty()) hatches.back().edges.push_back(data);
  }
  void addXDataApp(const std::string& app) override { keep(app); }
  void addXDataString(int, const std::string& text) override { keep(text); }
  void addXDataReal(int, double value) override { keep(std::to_string(value)); }
  void addXDataInt(int, int value) override { keep(std::to_string(value)); }

  size_t entities() const {
    return lines.size() + arcs.size() + circles.size() + polylines.size() + texts.size() + inserts.size() +
           hatches.size();
  }

  // Reads the file; false when dxflib cannot.
  bool read(const std::string& file) {
    DL_Dxf dxf;
    return dxf.in(file, this);
  }

  std::vector<DL_LayerData> layers;
  std::vector<DL_BlockData> blocks;
  std::vector<std::pair<DL_LineData, DL_Attributes>> lines;
  std::vector<std::pair<DL_ArcData, DL_Attributes>> arcs;
  std::vector<std::pair<DL_CircleData, DL_Attributes>> circles;
  std::vector<Polyline> polylines;
  std::vector<std::pair<DL_TextData, DL_Attributes>> texts;
  std::vector<Insert> inserts;
  std::vector<Hatch> hatches;
  std::vector<XData> xdata;

 private:
  void keep(std::string item) { xdata.push_back(XData{entities(), std::move(item)}); }
};
