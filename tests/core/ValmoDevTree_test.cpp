// The system diagram's device trees on real plans: which devices become nodes (each once, whatever the links form),
// their grid columns and rows in the layout modes, the parent-link chain turned round, and the child lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SysDiagramTestSupport.h"
#include "ValmoDevNode.h"
#include "ValmoDevTree.h"
#include "ValmoEnt.h"
#include "ValmoPlanToSys.h"

namespace {

const char* const S = "接入交换机";  // port_0 in, port_1 to port_8 out
const char* const H = "核心交换机";  // port_0 and port_1 in, port_2 to port_9 out

// Joins a one-letter name and a kind into the device text MakePlan takes, so Dev('A', S) gives
// "A:接入交换机"; the letter is the key used afterwards in plan['A'] and in the expected places.
std::string Dev(char name, const char* kind) { return std::string(1, name) + ":" + kind; }

// The three ways Build starts a tree: from the roots found among a whole selection, from one
// picked device along its output side, or from one picked device along its input side with the
// chain reversed afterwards.
enum Diagram { kSelection, kChildLink, kParentLink };

struct TreeCase {
  const char* what;
  std::vector<std::string> devices;
  std::vector<std::string> links;
  Diagram diagram;
  char picked;
  // Layout mode handed to the builder before the build; kParentLink overwrites it with
  // VALMO_DEVTREE_MODE_CHAIN, so the value in such a case has no effect.
  int mode;
  const char* places;  // "A0,1": device A at column 0, row 1; devices without a node are left out
  int rows;
};

class DevTreeTest : public SysDiagramTest {
 protected:
  // Builds the case's tree as the builder does for its diagram; the builder's result.
  static int Build(CValmoPlanToSys& builder, const Plan& plan, const TreeCase& c) {
    // Goes in before the build call because the places are read straight afterwards, with no
    // separate layout step in between.
    builder.m_iMode = c.mode;
    switch (c.diagram) {
      case kSelection:
        return builder.initDevTree(plan.all());
      case kChildLink:
        return builder.buildDevTree(plan[c.picked], VALMO_DEVTREE_OUTPUT_SIDE);
      case kParentLink:
        builder.m_iMode = VALMO_DEVTREE_MODE_CHAIN;
        // The && skips the reversal when the build gives 0 and turns two non-zero results into
        // exactly 1, the value the table test compares with.
        return builder.buildDevTree(plan[c.picked], VALMO_DEVTREE_INPUT_SIDE) && builder.m_devTree.reverseSinglePath();
    }
    return 0;
  }
  static std::string Places(CValmoDevTree& tree, const Plan& plan) {
    // Sorted by letter, so the text does not depend on the order in which the tree returns its
    // nodes. Two nodes of one device would overwrite each other here and go unnoticed, which is
    // why ExpectSoundLists checks for them separately.
    std::map<char, std::string> byName;
    AcArray<CValmoDevNode*> nodes = tree.getAllDevNod();
    for (int i = 0; i < nodes.length(); ++i)
      byName[plan.nameOf(nodes[i]->getThisNodeObjId())] =
          std::to_string(nodes[i]->m_iCol) + "," + std::to_string(nodes[i]->m_iRow);
    std::string text;
    for (const auto& place : byName) text += (text.empty() ? "" : " ") + std::string(1, place.first) + place.second;
    return text;
  }
  // Every child list item holds a node, and every node stands for a different device.
  static void ExpectSoundLists(CValmoDevTree& tree, const char* what) {
    AcArray<CValmoDevNode*> nodes = tree.getAllDevNod();
    std::set<AcDbObjectId> devices;
    for (int i = 0; i < nodes.length(); ++i) {
      EXPECT_TRUE(devices.insert(nodes[i]->getThisNodeObjId()).second) << what << ": a device with two nodes";
      for (const strucLinkNode* item = nodes[i]->getChildeNodeHead(); item; item = item->next)
        EXPECT_NE(nullptr, item->node) << what << ": an item without a node";
    }
  }
};

TEST_F(DevTreeTest, TreesOfChainsDiamondsAndRingsTakeEachDeviceOnceInItsGridPlace) {
  const std::vector<std::string> chain4 = {Dev('A', S), Dev('B', S), Dev('C', S), Dev('D', S)};
  const std::vector<std::string> six = {Dev('A', S), Dev('B', S), Dev('C', S), Dev('D', S), Dev('E', S), Dev('F', S)};
  const std::vector<std::string> five = {Dev('A', S), Dev('B', S), Dev('C', S), Dev('D', S), Dev('E', S)};
  // In a link, "A1>B0" runs from port_1 of A to port_0 of B. The column is the distance from the
  // root; rows are handed out by subtree. In the stacked diamonds D hangs under B, and its
  // children E and F take rows 0 and 1, so C starts at row 2 and the plan needs 3 rows. In the
  // symmetric mode two leaves leave a free row between them for the parent: E3 and F5 put D on row
  // 4.
  const TreeCase cases[] = {
      {"a chain of four", chain4, {"A1>B0", "B1>C0", "C1>D0"}, kSelection, 0, 1, "A0,0 B1,0 C2,0 D3,0", 1},
      {"three leaves, then the next root's band",
       six,
       {"A1>B0", "A2>C0", "A3>D0", "E1>F0"},
       kSelection,
       0,
       1,
       "A0,0 B1,0 C1,1 D1,2 E0,3 F1,3",
       4},
      {"a diamond: the device reached twice is one node",
       {Dev('A', S), Dev('B', S), Dev('C', S), Dev('D', H)},
       {"A1>B0", "A2>C0", "B1>D0", "C1>D1"},
       kSelection,
       0,
       1,
       "A0,0 B1,0 C1,1 D2,0",
       2},
      {"stacked diamonds",
       {Dev('A', S), Dev('B', S), Dev('C', S), Dev('D', H), Dev('E', S), Dev('F', S), Dev('G', H)},
       {"A1>B0", "A2>C0", "B1>D0", "C1>D1", "D2>E0", "D3>F0", "E1>G0", "F1>G1"},
       kSelection,
       0,
       1,
       "A0,0 B1,0 C1,2 D2,0 E3,0 F3,1 G4,0",
       3},
      {"a ring is followed once round",
       {Dev('A', S), Dev('B', S), Dev('C', S)},
       {"A1>B0", "B1>C0", "C1>A0"},
       kChildLink,
       'A',
       1,
       "A0,0 B1,0 C2,0",
       1},
      {"an unlinked device is a root without a row",
       {Dev('A', S), Dev('B', S), Dev('C', S)},
       {"A1>B0"},
       kSelection,
       0,
       1,
       "A0,0 B1,0 C0,-1",
       1},
      {"child links from the middle of a chain",
       chain4,
       {"A1>B0", "B1>C0", "C1>D0"},
       kChildLink,
       'B',
       1,
       "B0,0 C1,0 D2,0",
       1},
      {"parent links turned round: the farthest upstream device first",
       chain4,
       {"A1>B0", "B1>C0", "C1>D0"},
       kParentLink,
       'C',
       1,
       "A0,0 B1,0 C2,0",
       1},
      {"symmetric: a root between its two leaves",
       {Dev('A', S), Dev('B', S), Dev('C', S)},
       {"A1>B0", "A2>C0"},
       kSelection,
       0,
       2,
       "A0,1 B1,0 C1,2",
       3},
      {"symmetric: a parent between its two leaves",
       chain4,
       {"A1>B0", "B1>C0", "B2>D0"},
       kSelection,
       0,
       2,
       "A0,1 B1,1 C2,0 D2,2",
       3},
      {"symmetric: a parent of three leaves on the middle one",
       five,
       {"A1>B0", "B1>C0", "B2>D0", "B3>E0"},
       kSelection,
       0,
       2,
       "A0,1 B1,1 C2,0 D2,1 E2,2",
       3},
      {"symmetric: a root of three leaves on the middle one",
       chain4,
       {"A1>B0", "A2>C0", "A3>D0"},
       kSelection,
       0,
       2,
       "A0,1 B1,0 C1,1 D1,2",
       3},
      {"symmetric: two roots, each between its leaves",
       six,
       {"A1>B0", "A2>C0", "D1>E0", "D2>F0"},
       kSelection,
       0,
       2,
       "A0,1 B1,0 C1,2 D0,4 E1,3 F1,5",
       6},
      {"the last-column mode lays out as upwards",
       six,
       {"A1>B0", "A2>C0", "A3>D0", "E1>F0"},
       kSelection,
       0,
       3,
       "A0,0 B1,0 C1,1 D1,2 E0,3 F1,3",
       4},
  };
  int index = 0;
  for (const TreeCase& c : cases) {
    // The postfix increment puts case 0 at y = 0, case 1 at kCaseSpacing, case 2 at twice that, so
    // that plans of different cases lie apart.
    const Plan plan = MakePlan(c.devices, c.links, AcGePoint3d(0, kCaseSpacing * index++, 0));
    CValmoPlanToSys builder;
    EXPECT_EQ(1, Build(builder, plan, c)) << c.what;
    EXPECT_EQ(c.places, Places(builder.m_devTree, plan)) << c.what;
    EXPECT_EQ(c.rows, builder.m_devTree.m_iRowNum) << c.what;
    ExpectSoundLists(builder.m_devTree, c.what);
  }
}

// Goes through the builder's own reverseDevTreeSingPath, where the table cases call
// reverseSinglePath on the tree. The build starts at C and follows inputs to B and A; after the
// reversal A is the root and C the last node.
TEST_F(DevTreeTest, APickedChainTurnedRoundEndsAtThePickedDeviceAsALeaf) {
  const Plan plan = MakePlan({Dev('A', S), Dev('B', S), Dev('C', S)}, {"A1>B0", "B1>C0"});
  CValmoPlanToSys builder;
  builder.m_bParentLink = 1;
  ASSERT_EQ(1, builder.buildDevTree(plan['C'], VALMO_DEVTREE_INPUT_SIDE));
  ASSERT_EQ(1, builder.reverseDevTreeSingPath());
  CValmoDevTree& tree = builder.m_devTree;
  ASSERT_EQ(1, tree.getAllDevNodHead().length());
  EXPECT_EQ('A', plan.nameOf(tree.getAllDevNodHead()[0]->getThisNodeObjId()));
  CValmoDevNode* picked = nullptr;
  ASSERT_EQ(1, tree.getNodeByObjId(plan['C'], picked));
  EXPECT_EQ(0, picked->getChildNodeNum());
  EXPECT_EQ(plan['B'], picked->getParentNodeObjId());
  AcArray<CValmoDevNode*> second = tree.getColDevNod(1);
  ASSERT_EQ(1, second.length());
  EXPECT_EQ(plan['B'], second[0]->getThisNodeObjId());
  // Three devices fill columns 0, 1 and 2 and the expected value is 2: m_iColumn holds the last
  // column's index here, not the number of columns.
  EXPECT_EQ(2, tree.m_iColumn);
}

TEST_F(DevTreeTest, SelectionsWithoutAFreeInputGiveNoTree) {
  // Each device's port_0 is fed by the other one, so neither qualifies as a root and the tree
  // calls below have nothing to start from.
  const Plan ring = MakePlan({Dev('A', S), Dev('B', S)}, {"A1>B0", "B1>A0"});
  CValmoDevTree tree;
  EXPECT_EQ(0, tree.getNoParentNodeCollect(ring.all()));
  EXPECT_EQ(0, tree.buildTree(VALMO_DEVTREE_OUTPUT_SIDE));
  EXPECT_EQ(0, tree.getNodeCollect(AcDbObjectId::kNull, VALMO_DEVTREE_OUTPUT_SIDE));
  AcArray<AcDbObjectId> twice = ring.all();
  twice.append(MakePlan({Dev('C', S)}, {}, AcGePoint3d(kCaseSpacing, 0, 0))['C']);
  twice.append(twice.last());
  CValmoDevNode self;
  self.setThisNodeObjId(twice.last());
  AcArray<AcDbObjectId> kids;
  // The order matters: A goes in, the node's own id is refused, and B behind it is not added,
  // which leaves a count of 1.
  kids.append(ring['A']);
  kids.append(twice.last());
  kids.append(ring['B']);
  EXPECT_EQ(0, self.addChildNode(kids)) << "its own id is refused";
  EXPECT_EQ(1, self.getChildNodeNum()) << "the ids before the refusal stay";
  // The same tree is used again after its failed calls. A and B still feed each other, so the one
  // root is C, although its id is in the array twice.
  EXPECT_EQ(1, tree.getNoParentNodeCollect(twice));
  EXPECT_EQ(1, tree.getAllDevNodHead().length()) << "a device selected twice is one root";
}

TEST_F(DevTreeTest, TheLargestPlanBlockSizesTheCells) {
  const Plan plan = MakePlan({Dev('A', S), Dev('B', H)}, {"A1>B0"});
  CValmoDevTree tree;
  ASSERT_EQ(1, tree.getNoParentNodeCollect(plan.all()));
  ASSERT_EQ(1, tree.buildTree(VALMO_DEVTREE_OUTPUT_SIDE));
  double width = 0, height = 0;
  EXPECT_EQ(1, tree.getMaxWidthAndHeightValueInTree(width, height));
  double w[2], h[2];
  ASSERT_EQ(1, CValmoEnt::getWidthAndHeightFromBlkRef(plan['A'], w[0], h[0]));
  ASSERT_EQ(1, CValmoEnt::getWidthAndHeightFromBlkRef(plan['B'], w[1], h[1]));
  // Width and height are compared separately: the widest block and the highest one need not be the
  // same, and the cell has to hold both.
  EXPECT_DOUBLE_EQ(std::max(w[0], w[1]), width);
  EXPECT_DOUBLE_EQ(std::max(h[0], h[1]), height);
}

// Child lists: refusals, the empty head item a trail query leaves, and lists walked past empty items.
TEST(DevNodeTest, ChildListsHoldOnlyNodes) {
  CValmoDevNode node;
  node.setThisNodeObjId(AcDbObjectId::kNull);
  EXPECT_EQ(0, node.addChildNode(AcDbObjectId::kNull)) << "an id that is not valid";
  // Asking an empty list for its trail returns an item with a null node instead of null, so code
  // that walks the list has to test node before using it.
  strucLinkNode* head = node.getChildNodeTrail();
  ASSERT_NE(nullptr, head);
  EXPECT_EQ(nullptr, head->node);
  AcArray<CValmoDevNode*> children;
  EXPECT_EQ(0, node.getAllChildNode(children)) << "an empty item is no child";
  EXPECT_EQ(0, children.length());
  CValmoDevNode* a = new CValmoDevNode;
  CValmoDevNode* b = new CValmoDevNode;
  EXPECT_EQ(1, node.appendChildNode(a));
  EXPECT_EQ(1, node.appendChildNode(b));
  EXPECT_EQ(2, node.getChildNodeNum()) << "the empty head item took the first child";
  EXPECT_EQ(1, node.getAllChildNode(children));
  ASSERT_EQ(2, children.length());
  EXPECT_EQ(a, children[0]);
  EXPECT_EQ(b, children[1]);
}

}  // namespace
