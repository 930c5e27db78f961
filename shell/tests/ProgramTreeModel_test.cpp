// The program tree's nodes: built from the simulation, kept in step by record name.
#include <gtest/gtest.h>

#include "TreeFixtures.h"
#include "shell/ProgramTreeModel.h"
#include "simulation/Defaults.h"

namespace vesk::shell {
namespace {

// A simulation whose names look like the tree's own nodes.
Simulation lookAlikes() {
    Simulation sim;
    sim.SimulationName = "herd.vsks";
    sim.MetricUnits = sim.DryMatterBasis = sim.CalorieUnits = true;
    testing::addLookAlikes(sim);
    return sim;
}

std::vector<std::string> texts(const TreeNode* node) {
    std::vector<std::string> out;
    if (node)
        for (const auto& c : node->children) out.push_back(c.text);
    return out;
}

TEST(ProgramTreeModel, BuiltFromTheSimulation) {
    const Simulation sim = lookAlikes();
    ProgramTreeModel tree;
    EXPECT_TRUE(tree.empty());
    tree.rebuild(sim, ProgramSettings{});
    const TreeNode& root = tree.root();
    EXPECT_EQ(root.text, "herd.vsks");
    EXPECT_EQ(texts(&root), (std::vector<std::string>{"Parameters", "Feeds", "Mixes", "Groups"}));
    EXPECT_EQ(texts(&root.children[0]),
              (std::vector<std::string>{"Metric Units", "Dry Matter Basis", "Level 2 Solution", "Calorie Units"}));
    // Mix components appear under their mix only.
    EXPECT_EQ(texts(&root.children[1]), (std::vector<std::string>{"Parameters", "Corn Basis"}));
    EXPECT_EQ(texts(tree.find({TreeNodeKind::Mix, "Groups", -1})), std::vector<std::string>{"Hay  -  45%"});
    EXPECT_EQ(texts(tree.find({TreeNodeKind::Group, "Level A", -1})),
              (std::vector<std::string>{"Description", "Production", "Management & Environment", "Ration"}));
    // Root, Feeds and Groups open; the rest closed.
    EXPECT_TRUE(root.expanded);
    EXPECT_FALSE(root.children[0].expanded);
    EXPECT_TRUE(root.children[1].expanded);
    EXPECT_FALSE(root.children[2].expanded);
    EXPECT_TRUE(root.children[3].expanded);
    // Nodes are found by kind and record, never by text.
    EXPECT_EQ(tree.findFirst(TreeNodeKind::Parameters)->children.size(), 4u);
    EXPECT_EQ(tree.find({TreeNodeKind::Feed, "Parameters", -1})->text, "Parameters");
    EXPECT_EQ(tree.find({TreeNodeKind::GroupPage, "Ration", 3})->text, "Ration");
    EXPECT_EQ(tree.find({TreeNodeKind::Group, "Groups", -1}), nullptr);
}

TEST(ProgramTreeModel, IncrementalChangesByRecordName) {
    const Simulation sim = lookAlikes();
    ProgramTreeModel tree;
    tree.rebuild(sim, ProgramSettings{});
    ProgramTreeModel::Placement at;

    ASSERT_TRUE(tree.insertFeed("Barley", "", "Parameters", at));
    EXPECT_EQ(at.parent.kind, TreeNodeKind::Feeds);
    EXPECT_EQ(at.index, 0);
    ASSERT_TRUE(tree.insertFeed("Oats", "Parameters", "", at));
    EXPECT_EQ(at.index, 2);
    ASSERT_TRUE(tree.insertFeed("Straw", "", "", at));
    EXPECT_EQ(texts(tree.findFirst(TreeNodeKind::Feeds)),
              (std::vector<std::string>{"Barley", "Parameters", "Oats", "Corn Basis", "Straw"}));

    ASSERT_TRUE(tree.rename({TreeNodeKind::Feed, "Barley", -1}, "Feeds"));
    EXPECT_NE(tree.find({TreeNodeKind::Feed, "Feeds", -1}), nullptr);
    ASSERT_TRUE(tree.remove({TreeNodeKind::Feed, "Feeds", -1}));
    EXPECT_EQ(tree.find({TreeNodeKind::Feed, "Feeds", -1}), nullptr);

    // A group renamed carries its page nodes along.
    ASSERT_TRUE(tree.rename({TreeNodeKind::Group, "Level A", -1}, "Level B"));
    EXPECT_NE(tree.find({TreeNodeKind::GroupPage, "Level B", 2}), nullptr);
    EXPECT_EQ(tree.find({TreeNodeKind::GroupPage, "Level A", 2}), nullptr);
    ASSERT_TRUE(tree.insertGroup("Heifers", "Level B", "", at));
    EXPECT_EQ(at.index, 1);
    EXPECT_EQ(texts(tree.findFirst(TreeNodeKind::Groups)), (std::vector<std::string>{"Level B", "Heifers", "Ration"}));

    // Unknown neighbours and targets change nothing; the caller rebuilds.
    EXPECT_FALSE(tree.insertGroup("Ghost", "nobody", "", at));
    EXPECT_FALSE(tree.insertFeed("Ghost", "", "nobody", at));
    EXPECT_FALSE(tree.remove({TreeNodeKind::Group, "nobody", -1}));
    EXPECT_FALSE(tree.rename({TreeNodeKind::Feed, "nobody", -1}, "x"));
    EXPECT_EQ(tree.find({TreeNodeKind::Group, "Ghost", -1}), nullptr);

    tree.clear();
    EXPECT_TRUE(tree.empty());
    EXPECT_FALSE(tree.insertFeed("Barley", "", "", at));
}

}  // namespace
}  // namespace vesk::shell
