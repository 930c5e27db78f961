// Rendering the reports screen's selection: group reports per group in list order, the page
// breaks and headers between groups, orientation changes, the whole-herd part and failures.
// Report procedures are stand-ins that open and write the way every report does.

#include <gtest/gtest.h>

#include <set>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ReportFixtures.h"
#include "reports/Report.h"
#include "reports/ReportRenderer.h"

namespace vesk::reports {
namespace {

using document::ReportDocument;
using testing::ReportWorld;

// "<caption> of <group>", opened as a portrait report.
GroupReportProcedure portraitReport(const std::string& caption) {
    return [caption](ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp) {
        Report::Guarded("PortraitReport", [&] {
            Report::RestoreOrientation(ctx, vp);
            Report::CheckSpace(ctx, vp, 5, nullptr, true);
            vp.AddParagraph(caption + " of " + g.Name);
        });
    };
}

GroupReportProcedure landscapeReport(const std::string& caption) {
    return [caption](ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp) {
        Report::Guarded("LandscapeReport", [&] {
            Report::RestoreOrientation(ctx, vp);
            Report::TurnToLandscape(ctx, vp);
            Report::CheckSpace(ctx, vp, 5, nullptr, true);
            vp.AddParagraph(caption + " of " + g.Name);
            Report::EndLandscapeReport(ctx);
        });
    };
}

// "<caption> over A, B", a herd report in its own orientation.
HerdReportProcedure herdReport(const std::string& caption, int orientation) {
    return
        [caption, orientation](ReportContext& ctx, ReportDocument& vp, const AnimalGroupCollection& groups) {
            Report::Guarded("HerdReport", [&] {
                if (vp.PageCount() == 1 && vp.CurrentY() == vp.MarginTop() && ctx.SavedOrientation == 0) {
                    vp.DiscardDocument();
                    vp.setOrientation(orientation);
                    vp.StartDocument();
                }
                std::string names;
                for (const auto& g : groups) names += (names.empty() ? "" : ", ") + g->Name;
                vp.AddParagraph(caption + " over " + names);
            });
        };
}

ReportCatalogue fakeCatalogue() {
    ReportCatalogue c = ReportCatalogue::standard();
    for (const char* caption :
         {"Maintenance Requirements", "Growth Requirements", "Predicted Dry Matter Intake"})
        c.setGroupProcedure(caption, portraitReport(caption));
    c.setGroupProcedure("Mineral Requirements", landscapeReport("Mineral Requirements"));
    c.setHerdProcedure("Inputs Summary", herdReport("Inputs Summary", 1));
    c.setHerdProcedure("Whole Herd Analysis", herdReport("Whole Herd Analysis", 0));
    c.setHerdProcedure("Simulation Comments", herdReport("Simulation Comments", 0));
    return c;
}

// Three fed groups A, B, C run at Level 2, listed as the screen lists them, nothing ticked.
struct RenderWorld : ReportWorld {
    ReportRenderer r{ctx, vp, engine, prompts, fakeCatalogue()};
    std::vector<std::string> herdRuns;  // the groups each whole-herd computation got

    RenderWorld() {
        for (const char* n : {"A", "B", "C"}) addGroup(n, "Lactating Dairy Cow");
        runAll(false);
        for (const auto& g : sim.AnimalGroupsCollection)
            if (g->TotalDMFed > 0) r.selection.groups.push_back({g->Name, false});
        for (const auto& c : r.catalogue().groupCaptions(false))
            r.selection.groupComponents.push_back({c, false});
        for (const auto& c : r.catalogue().herdCaptions()) r.selection.herdComponents.push_back({c, false});
        r.wholeHerdComp = [this](const AnimalGroupCollection& groups, const FeedCollection& feeds) {
            std::string names;
            for (const auto& g : groups) names += g->Name;
            herdRuns.push_back(names + "/" + std::to_string(feeds.count()));
        };
    }

    static void tick(std::vector<ListEntry>& list, std::initializer_list<const char*> captions) {
        for (const char* c : captions) {
            bool found = false;
            for (auto& e : list)
                if (e.caption == c) e.selected = found = true;
            if (!found) list.push_back({c, true});  // a caption the catalogue does not know
        }
    }
    void groups(std::initializer_list<const char*> names) { tick(r.selection.groups, names); }
    void reports(std::initializer_list<const char*> captions) { tick(r.selection.groupComponents, captions); }
    void herd(std::initializer_list<const char*> captions) { tick(r.selection.herdComponents, captions); }

    const document::Journal& render() {
        EXPECT_TRUE(r.CreateDoc(false, false, ""))
            << (prompts.messages().empty() ? "" : prompts.lastMessage().text);
        return vp.journal();
    }
};

std::vector<std::string> headerCentres(const document::Journal& j) {
    std::vector<std::string> out;
    for (const auto& p : j.pages()) out.push_back(p.header[1]);
    return out;
}
std::vector<int> orientations(const document::Journal& j) {
    std::vector<int> out;
    for (const auto& p : j.pages()) out.push_back(p.orientation);
    return out;
}

// ---------------------------------------------------------------- the catalogue

TEST(ReportCatalogue, ListsBothLevelsInListOrder) {
    const auto c = ReportCatalogue::standard();
    const std::vector<std::string> levelOne = {"One Page Summary",
                                               "Mix Feeds Report",
                                               "Min/Vit Feed Report",
                                               "Summary Report",
                                               "Diet Summary",
                                               "Feeds Summary",
                                               "Maintenance Requirements",
                                               "Growth Requirements",
                                               "Target Weights",
                                               "Lactation Requirements",
                                               "Pregnancy Requirements",
                                               "Body Reserves",
                                               "Mineral Requirements",
                                               "Predicted Dry Matter Intake",
                                               "Biological Values"};
    EXPECT_EQ(c.groupCaptions(true), levelOne);
    const auto levelTwo = c.groupCaptions(false);
    ASSERT_EQ(levelTwo.size(), 24u);
    EXPECT_EQ(levelTwo[4], "Diet Evaluation");
    EXPECT_EQ(levelTwo[7], "Mineral Balances");
    EXPECT_EQ(levelTwo[15], "Amino Acid Supply and Requirements");
    EXPECT_EQ(levelTwo[22], "Carbohydrate Fermentability");
    EXPECT_EQ(levelTwo[23], "Biological Values");
    EXPECT_EQ(c.herdCaptions(),
              (std::vector<std::string>{"Inputs Summary", "Whole Herd Analysis", "Feed Requirements",
                                        "Group Excretion Analysis", "Simulation Comments"}));
}

TEST(ReportCatalogue, OrientationsAndTheReportsOfThisStep) {
    const auto c = ReportCatalogue::standard();
    std::vector<std::string> landscape;
    for (const auto& e : c.groupReports()) {
        if (e.orientation == 1) landscape.push_back(e.caption);
    }
    EXPECT_EQ(landscape,
              (std::vector<std::string>{"Feeds Summary", "Mineral Balances", "Mineral Requirements"}));
    // Every caption has its report.
    for (const auto& e : c.groupReports()) EXPECT_TRUE(e.procedure) << e.caption;
    for (const auto& e : c.herdReports()) EXPECT_TRUE(e.procedure) << e.caption;
    std::vector<int> herd;
    for (const auto& e : c.herdReports()) herd.push_back(e.orientation);
    EXPECT_EQ(herd, (std::vector<int>{1, 0, 1, 1, 0}));
    EXPECT_EQ(c.findGroupReport("summary report"), nullptr);
    ReportCatalogue copy = c;
    EXPECT_THROW(copy.setGroupProcedure("Summary", portraitReport("x")), std::invalid_argument);
    EXPECT_THROW(copy.setHerdProcedure("Summary Report", herdReport("x", 0)), std::invalid_argument);
}

// ---------------------------------------------------------------- group part

TEST(RenderDoc, EachGroupAfterTheFirstBeginsOnANewPageWithItsOwnHeader) {
    RenderWorld w;
    w.groups({"A", "B"});
    w.reports({"Maintenance Requirements"});
    const auto& j = w.render();
    EXPECT_EQ(j.pageOf("Maintenance Requirements of A"), 1);
    EXPECT_EQ(j.pageOf("Maintenance Requirements of B"), 2);
    EXPECT_EQ(headerCentres(j), (std::vector<std::string>{"Group Name :  A", "Group Name :  B"}));
    EXPECT_EQ(j.page(1).header[2], "Page 1");
    EXPECT_TRUE(w.vp.finished());
    EXPECT_TRUE(w.prompts.messages().empty());
}

TEST(RenderDoc, ListOrderDecidesNotTheOrderOfTicking) {
    RenderWorld w;
    w.groups({"C", "A"});
    w.reports({"Predicted Dry Matter Intake", "Growth Requirements", "Maintenance Requirements"});
    const auto& j = w.render();
    EXPECT_EQ(j.paragraphTexts(),
              (std::vector<std::string>{"Maintenance Requirements of A", "Growth Requirements of A",
                                        "Predicted Dry Matter Intake of A", "Maintenance Requirements of C",
                                        "Growth Requirements of C", "Predicted Dry Matter Intake of C"}));
    // Each report opens a page of its own: moving back to the top margin would write over the
    // line the report before it printed.
    EXPECT_EQ(j.pageOf("Growth Requirements of A"), 2);
    EXPECT_EQ(j.pageOf("Maintenance Requirements of C"), 4);
}

TEST(RenderDoc, OrientationSequences) {
    struct Case {
        const char* name;
        std::initializer_list<const char*> groups;
        std::initializer_list<const char*> reports;
        int startOrientation;
        std::vector<int> pages;               // orientation of each page
        std::vector<std::string> firstLines;  // "<text>@<page>"
    };
    const Case cases[] = {
        {"a landscape report alone restarts the empty portrait document",
         {"A"},
         {"Mineral Requirements"},
         0,
         {1},
         {"Mineral Requirements of A@1"}},
        {"a portrait report after a landscape one turns back on a new page",
         {"A"},
         {"Mineral Requirements", "Predicted Dry Matter Intake"},
         0,
         {1, 0},
         {"Mineral Requirements of A@1", "Predicted Dry Matter Intake of A@2"}},
        {"landscape then portrait across groups leaves no empty page",
         {"A", "B"},
         {"Maintenance Requirements", "Mineral Requirements"},
         0,
         {0, 1, 0, 1},
         {"Maintenance Requirements of A@1", "Mineral Requirements of A@2", "Maintenance Requirements of B@3",
          "Mineral Requirements of B@4"}},
        {"a landscape render keeps every report landscape",
         {"A", "B"},
         {"Maintenance Requirements", "Mineral Requirements"},
         1,
         {1, 1, 1, 1},
         {"Maintenance Requirements of A@1", "Mineral Requirements of A@2", "Maintenance Requirements of B@3",
          "Mineral Requirements of B@4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RenderWorld w;
        w.groups(c.groups);
        w.reports(c.reports);
        w.vp.setOrientation(c.startOrientation);
        const auto& j = w.render();
        EXPECT_EQ(orientations(j), c.pages);
        for (const auto& line : c.firstLines) {
            const auto at = line.find('@');
            EXPECT_EQ(j.pageOf(line.substr(0, at)), std::stoi(line.substr(at + 1))) << line;
        }
    }
}

TEST(RenderDoc, NoEmptyPageBetweenGroupsOfLandscapeReports) {
    RenderWorld w;
    w.groups({"A", "B"});
    w.reports({"Maintenance Requirements", "Mineral Requirements"});
    const auto& j = w.render();
    ASSERT_EQ(j.pages().size(), 4u);
    EXPECT_EQ(headerCentres(j), (std::vector<std::string>{"Group Name :  A", "Group Name :  A",
                                                          "Group Name :  B", "Group Name :  B"}));
    std::set<int> written;
    for (const auto& p : j.paragraphs())
        for (const auto& l : p.lines)
            if (l.text.find_first_not_of(' ') != std::string::npos) written.insert(l.page);
    EXPECT_EQ(written, (std::set<int>{1, 2, 3, 4}));
}

TEST(RenderDoc, EveryRenderStartsTheOrientationBookkeepingAfresh) {
    RenderWorld w;
    w.groups({"A"});
    w.reports({"Maintenance Requirements"});
    w.ctx.SavedOrientation = 1;
    w.ctx.OrientationChanged = true;  // as a failed earlier render might leave them
    const auto& j = w.render();
    EXPECT_EQ(j.pages().size(), 1u);
    EXPECT_EQ(w.ctx.SavedOrientation, 0);
    EXPECT_FALSE(w.ctx.OrientationChanged);
}

TEST(RenderDoc, CaptionsWithoutAReportWriteNothing) {
    RenderWorld w;
    w.r.catalogue() = ReportCatalogue::standard();
    w.r.catalogue().setGroupProcedure("Diet Evaluation", {});
    w.r.catalogue().setGroupProcedure("Mix Feeds Report", {});
    w.groups({"A", "B"});
    // Without a procedure, not spelled exactly, not a caption at all.
    w.reports({"Diet Evaluation", "Mix Feeds Report", "maintenance requirements", "Bogus"});
    w.herd({"feed requirements"});
    const auto& j = w.render();
    EXPECT_TRUE(j.paragraphs().empty());
    EXPECT_TRUE(j.tables().empty());
    EXPECT_EQ(j.pages().size(), 1u);
}

// ---------------------------------------------------------------- herd part

// The name the document goes by, which the PDF file printed without a printer is offered as.
TEST(RenderDoc, TheDocumentIsNamedAfterItsGroupOrReport) {
    struct Case {
        const char* name;
        std::initializer_list<const char*> groups, reports, herd;
        std::string simulation;
        const char* expected;
    } cases[] = {
        {"one group's one report", {"A"}, {"Maintenance Requirements"}, {}, "Spring.vsks", "A - Maintenance Requirements"},
        {"one group's reports", {"A"}, {"Maintenance Requirements", "Growth Requirements"}, {}, "Spring.vsks", "A"},
        {"one herd report", {"A", "B"}, {}, {"Whole Herd Analysis"}, "Spring.vsks", "Whole Herd Analysis"},
        {"two groups", {"A", "B"}, {"Maintenance Requirements"}, {}, "Spring.vsks", "Spring"},
        {"a group and the herd", {"A"}, {"Maintenance Requirements"}, {"Whole Herd Analysis"}, "Spring.vsks", "Spring"},
        {"two groups of an unnamed simulation", {"A", "B"}, {"Maintenance Requirements"}, {}, "", "Vesk Report"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderWorld w;
        w.sim.SimulationName = c.simulation;
        w.groups(c.groups);
        w.reports(c.reports);
        w.herd(c.herd);
        EXPECT_EQ(w.r.documentName(), c.expected);
        w.render();
        EXPECT_EQ(w.vp.DocumentName(), c.expected);
    }
}

TEST(RenderDoc, HerdReportsOnlyStartOnPageOne) {
    for (const char* caption : {"Whole Herd Analysis", "Inputs Summary"}) {
        SCOPED_TRACE(caption);
        RenderWorld w;
        w.groups({"A", "B"});
        w.herd({caption});
        const auto& j = w.render();
        ASSERT_EQ(j.pages().size(), 1u);
        EXPECT_EQ(j.pageOf(std::string(caption) + " over A, B"), 1);
        EXPECT_EQ(j.page(1).header[1], "Whole Herd Report");
        EXPECT_EQ(j.page(1).orientation, std::string(caption) == "Inputs Summary" ? 1 : 0);
    }
}

TEST(RenderDoc, HerdReportsFollowTheGroupReportsOnPagesOfTheirOwn) {
    RenderWorld w;
    w.groups({"A", "B"});
    w.reports({"Maintenance Requirements"});
    w.herd({"Inputs Summary", "Whole Herd Analysis", "Simulation Comments"});
    const auto& j = w.render();
    EXPECT_EQ(j.pageOf("Inputs Summary over A, B"), 3);
    EXPECT_EQ(j.pageOf("Whole Herd Analysis over A, B"), 4);
    EXPECT_EQ(j.pageOf("Simulation Comments over A, B"), 5);
    EXPECT_EQ(orientations(j), (std::vector<int>{0, 0, 1, 0, 0}));
    EXPECT_EQ(headerCentres(j),
              (std::vector<std::string>{"Group Name :  A", "Group Name :  B", "Whole Herd Report",
                                        "Whole Herd Report", "Whole Herd Report"}));
    EXPECT_TRUE(w.r.WholeHerdReport());
}

TEST(RenderDoc, TheHerdPartRunsTheModelAgainAndLeavesOutGroupsThatFail) {
    RenderWorld w;
    // B evaluated when the screen was set up; its ration has since gone.
    ReportWorld::feed(w.group("B"), {});
    w.group("A").MEAllowableMilk = -1;  // a stale result the new run replaces
    const float bResult = w.group("B").MEAllowableMilk;
    w.groups({"A", "B", "C"});
    w.reports({"Maintenance Requirements"});
    w.herd({"Whole Herd Analysis"});
    const auto& j = w.render();
    // B's report came from its stored results; the herd saw only the groups that ran.
    EXPECT_EQ(j.pageOf("Maintenance Requirements of B"), 2);
    EXPECT_EQ(j.pageOf("Whole Herd Analysis over A, C"), 4);
    EXPECT_EQ(w.herdRuns, (std::vector<std::string>{"AC/" + std::to_string(w.sim.FeedsCollection.count())}));
    ASSERT_EQ(w.r.SelectedGroups().count(), 2);
    EXPECT_EQ(w.r.SelectedGroups().item(1).get(), &w.group("A"));
    EXPECT_GT(w.group("A").MEAllowableMilk, 0);
    EXPECT_EQ(w.group("B").MEAllowableMilk, bResult);
}

TEST(RenderDoc, GroupReportsReadTheStoredResultsAndTheHerdRunComesAfterThem) {
    RenderWorld w;
    w.group("A").MEAllowableMilk = -1;  // stored result, as the screen's set-up left it
    std::vector<float> seen;
    w.r.catalogue().setGroupProcedure("Growth Requirements",
                                      [&](ReportContext&, const AnimalGroupClass& g, ReportDocument&) {
                                          seen.push_back(g.MEAllowableMilk);
                                      });
    w.groups({"A"});
    w.reports({"Growth Requirements"});
    w.render();
    EXPECT_EQ(seen, (std::vector<float>{-1}));
    EXPECT_GT(w.group("A").MEAllowableMilk, 0);
}

TEST(RenderDoc, AHerdReportUsesAnEmptyLaterPageInItsOwnOrientation) {
    // The group part ends on an untouched second page: the herd report turns it landscape
    // rather than leave it empty.
    RenderWorld w;
    w.r.catalogue().setGroupProcedure("Growth Requirements",
                                      [](ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp) {
                                          Report::CheckSpace(ctx, vp, 5, nullptr, true);
                                          vp.AddParagraph("Growth of " + g.Name);
                                          vp.NewPage();
                                      });
    w.groups({"A"});
    w.reports({"Growth Requirements"});
    w.herd({"Inputs Summary"});
    const auto& j = w.render();
    EXPECT_EQ(orientations(j), (std::vector<int>{0, 1}));
    EXPECT_EQ(j.pageOf("Inputs Summary over A"), 2);
    EXPECT_EQ(j.page(2).header[1], "Whole Herd Report");
}

TEST(RenderDoc, WithoutHerdReportsTheHerdComputationStillRunsAndWritesNothing) {
    RenderWorld w;
    w.groups({"A", "C"});
    w.reports({"Maintenance Requirements"});
    const auto& j = w.render();
    EXPECT_EQ(w.herdRuns.size(), 1u);
    EXPECT_EQ(j.pages().size(), 2u);
    EXPECT_EQ(j.paragraphs().size(), 2u);
}

TEST(RenderDoc, WhenNoSelectedGroupRunsThereIsNoHerdPart) {
    RenderWorld w;
    ReportWorld::feed(w.group("A"), {});
    w.groups({"A"});
    w.reports({"Maintenance Requirements"});
    w.herd({"Whole Herd Analysis", "Inputs Summary"});
    const auto& j = w.render();
    EXPECT_TRUE(w.herdRuns.empty());
    EXPECT_EQ(w.r.SelectedGroups().count(), 0);
    EXPECT_EQ(j.paragraphTexts(), (std::vector<std::string>{"Maintenance Requirements of A"}));
}

// ---------------------------------------------------------------- creating the document

TEST(CreateDoc, PreviewPrinterAndExport) {
    RenderWorld w;
    std::vector<bool> previews;
    document::DocumentHooks hooks;
    hooks.endDocument = [&](ReportDocument& doc, const document::FinishedDocument&) {
        previews.push_back(doc.Preview());
    };
    w.vp.setHooks(hooks);
    w.groups({"A"});
    w.reports({"Maintenance Requirements"});
    const auto file = std::filesystem::temp_directory_path() / "vesk-render-test.rtf";
    std::filesystem::remove(file);
    EXPECT_TRUE(w.r.CreateDoc(false, false, ""));
    EXPECT_TRUE(w.r.CreateDoc(true, false, ""));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(w.r.CreateDoc(false, true, file.string()));
    EXPECT_EQ(previews, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(w.vp.ExportFileName(), "");
    std::ifstream in(file);
    const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);
    EXPECT_NE(rtf.find("Maintenance Requirements of A"), std::string::npos);
    std::filesystem::remove(file);
}

struct FailureCase {
    const char* name;
    std::function<void(RenderWorld&)> arrange;
    const char* where;  // object.procedure in the message
    const char* number;
};

TEST(CreateDoc, AFailureStopsTheRenderWithItsMessageAndTheProgramGoesOn) {
    const FailureCase cases[] = {
        {"a report's run-time error",
         [](RenderWorld& w) {
             w.r.catalogue().setGroupProcedure(
                 "Growth Requirements", [](ReportContext&, const AnimalGroupClass&, ReportDocument&) {
                     Report::Guarded("GrowthReport",
                                     [] { throw basic::VbError(11, "x", "Division by zero"); });
                 });
         },
         "ReportsCode.GrowthReport", "Error Number :   11\r\nError Description :  Division by zero"},
        {"a report without its own trap",
         [](RenderWorld& w) {
             w.r.catalogue().setGroupProcedure("Growth Requirements",
                                               [](ReportContext&, const AnimalGroupClass&, ReportDocument&) {
                                                   throw std::runtime_error("no such row");
                                               });
         },
         "frmReports.RenderDoc", "Error Number :   51\r\nError Description :  no such row"},
        {"the whole-herd computation",
         [](RenderWorld& w) {
             w.r.wholeHerdComp = [](const AnimalGroupCollection&, const FeedCollection&) {
                 throw basic::VbError(6);
             };
         },
         "frmReports.RenderDoc", "Error Number :   6\r\nError Description :  Overflow"},
        {"a listed group that is gone",
         [](RenderWorld& w) {
             w.r.selection.groups.push_back({"Gone", true});
         },
         "frmReports.RenderDoc",
         "Error Number :   5\r\nError Description :  The animal group \"Gone\" is not in the simulation."},
        {"an export that cannot be written", [](RenderWorld&) {}, "frmReports.CreateDoc", "Error Number :  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RenderWorld w;
        std::vector<std::string> log;
        w.r.logEvent = [&](const std::string& line) { log.push_back(line); };
        w.groups({"A", "B"});
        w.reports({"Maintenance Requirements", "Growth Requirements"});
        w.herd({"Whole Herd Analysis"});
        const float before = w.group("A").MEAllowableMilk;
        c.arrange(w);
        const bool exporting = std::string(c.name) == "an export that cannot be written";
        EXPECT_FALSE(w.r.CreateDoc(false, exporting, "/nonexistent-folder/sub/report.rtf"));
        ASSERT_EQ(w.prompts.messages().size(), 1u);
        const auto m = w.prompts.lastMessage();
        EXPECT_EQ(m.title, "Un-Recoverable Error");
        EXPECT_EQ(m.icon, ui::Icon::Critical);
        EXPECT_EQ(m.text.rfind(std::string("An un-recoverable error has occured in ") + c.where + "\r\n", 0),
                  0u)
            << m.text;
        EXPECT_NE(m.text.find(c.number), std::string::npos) << m.text;
        EXPECT_EQ(log, (std::vector<std::string>{std::string("Un-Recoverable Error in ") + c.where}));
        // Nothing half-built is kept; the simulation is as it was.
        EXPECT_FALSE(w.vp.building());
        EXPECT_FALSE(w.vp.finished());
        EXPECT_EQ(w.vp.ExportFileName(), "");
        EXPECT_EQ(w.sim.AnimalGroupsCollection.count(), 4);
        EXPECT_EQ(w.group("A").MEAllowableMilk, before);
        EXPECT_FALSE(w.r.building());
        // The next render works once the cause is gone.
        w.r.catalogue() = fakeCatalogue();
        w.r.wholeHerdComp = nullptr;
        std::erase_if(w.r.selection.groups, [](const ListEntry& e) { return e.caption == "Gone"; });
        EXPECT_TRUE(w.r.CreateDoc(false, false, ""));
        EXPECT_EQ(w.vp.journal().pageOf("Whole Herd Analysis over A, B"), 5);
    }
}

TEST(CreateDoc, ABuildNeverStartsInsideAnother) {
    RenderWorld w;
    w.groups({"A"});
    w.reports({"Maintenance Requirements", "Growth Requirements"});
    std::vector<bool> nested;
    // A click on View Report while the page-space check lets events through.
    w.ctx.pumpEvents = [&] {
        EXPECT_TRUE(w.r.building());
        nested.push_back(w.r.CreateDoc(false, false, ""));
    };
    EXPECT_TRUE(w.r.CreateDoc(false, false, ""));
    EXPECT_EQ(nested.size(), 10u);
    for (bool b : nested) EXPECT_FALSE(b);
    EXPECT_EQ(w.vp.journal().paragraphTexts(),
              (std::vector<std::string>{"Maintenance Requirements of A", "Growth Requirements of A"}));
    EXPECT_FALSE(w.r.building());
}

TEST(CreateDoc, ListsRefilledWhileEventsRunDoNotChangeTheRenderUnderWay) {
    RenderWorld w;
    w.groups({"A", "B"});
    w.reports({"Maintenance Requirements"});
    w.herd({"Whole Herd Analysis"});
    // The screen is set up again while the page-space check lets events through.
    w.ctx.pumpEvents = [&] {
        w.r.selection.groups.clear();
        w.r.selection.groupComponents.clear();
        w.r.selection.herdComponents.clear();
    };
    const auto& j = w.render();
    EXPECT_EQ(j.pageOf("Maintenance Requirements of A"), 1);
    EXPECT_EQ(j.pageOf("Maintenance Requirements of B"), 2);
    EXPECT_EQ(j.pageOf("Whole Herd Analysis over A, B"), 3);
}

}  // namespace
}  // namespace vesk::reports
