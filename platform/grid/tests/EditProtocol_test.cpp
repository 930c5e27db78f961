// The edit protocol on the headless grid, case by case: what each user action raises, in
// which order, and what the cell and the editor hold afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "GridTestSupport.h"
#include "grid/Grid.h"

namespace vesk::grid {
namespace {

using testing::joined;
using testing::ScriptedHandler;

// A 4 x 3 grid: row 0 and column 0 fixed; data cells (1..3, 1..2) hold "r.c".
struct Fixture {
    std::shared_ptr<document::FixedMetrics> metrics = std::make_shared<document::FixedMetrics>();
    Grid grid{metrics, 4, 3, 1, 1};
    ScriptedHandler handler;
    Fixture() {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) grid.setText(r, c, std::to_string(r) + "." + std::to_string(c));
        grid.setHandler(&handler);
    }
};

struct EditCase {
    const char* name;
    std::function<void(ScriptedHandler&)> rules;
    std::function<void(Grid&)> user;  // starts on cell (1,1)
    const char* events;
    const char* cell11;      // text of (1,1) afterwards
    bool editorOpen;         // afterwards
    const char* editText;    // afterwards, when the editor is open
};

class EditProtocol : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditProtocol, RaisesTheEventsInOrderAndLeavesTheCell) {
    const EditCase& k = GetParam();
    Fixture f;
    if (k.rules) k.rules(f.handler);
    k.user(f.grid);
    EXPECT_EQ(joined(f.handler.log), k.events);
    EXPECT_EQ(f.grid.text(1, 1), k.cell11);
    EXPECT_EQ(f.grid.editing(), k.editorOpen);
    if (k.editorOpen) {
        EXPECT_EQ(f.grid.editText(), k.editText);
    }
}

const EditCase kEditCases[] = {
    {"TypedTextReachesTheCell", nullptr,
     [](Grid& g) {
         g.beginEdit("7");
         g.commitEdit();
     },
     "before(1,1) validate(1,1:7) after(1,1)", "7", false, ""},
    {"EditorStartsOnTheCellsText", nullptr, [](Grid& g) { g.beginEdit(); },
     "before(1,1)", "1.1", true, "1.1"},
    {"CancelInBeforeEditKeepsTheCellClosed",
     [](ScriptedHandler& h) { h.onBefore = [](Grid&, int, int, bool& cancel) { cancel = true; }; },
     [](Grid& g) {
         g.beginEdit("7");
         g.commitEdit();
     },
     "before(1,1)", "1.1", false, ""},
    {"BeforeEditRewritesTheCellAndTheEditorReadsTheRewrite",
     [](ScriptedHandler& h) {
         h.onBefore = [](Grid& g, int r, int c, bool&) { g.setText(r, c, "12.5"); };
     },
     [](Grid& g) {
         g.setText(1, 1, "12.5 %");
         g.beginEdit();
     },
     "before(1,1)", "12.5", true, "12.5"},
    {"ChoiceListTakesTheItemTheFirstKeyStarts",
     [](ScriptedHandler& h) {
         h.onBefore = [](Grid& g, int, int, bool&) { g.setChoiceList("True|False"); };
     },
     [](Grid& g) {
         g.beginEdit("f");
         g.commitEdit();
     },
     "before(1,1) validate(1,1:False) after(1,1)", "False", false, ""},
    {"RefusalThatKeepsTheTypedText",
     [](ScriptedHandler& h) {
         h.onValidate = [](Grid&, int, int, Verdict& v) { v = Verdict::RefuseKeepEditing; };
     },
     [](Grid& g) {
         g.beginEdit("abc");
         g.commitEdit();
     },
     "before(1,1) validate(1,1:abc)", "1.1", true, "abc"},
    {"RefusalThatDropsTheEntry",
     [](ScriptedHandler& h) {
         h.onValidate = [](Grid&, int, int, Verdict& v) { v = Verdict::RefuseDropEntry; };
     },
     [](Grid& g) {
         g.beginEdit("-1");
         g.commitEdit();
     },
     "before(1,1) validate(1,1:-1)", "1.1", false, ""},
    {"RefusedThenCorrectedEntryIsAcceptedOnTheSecondTry",
     [](ScriptedHandler& h) {
         h.onValidate = [](Grid& g, int, int, Verdict& v) {
             if (g.editText() == "abc") v = Verdict::RefuseKeepEditing;
         };
     },
     [](Grid& g) {
         g.beginEdit("abc");
         g.commitEdit();
         g.setEditText("5");
         g.commitEdit();
     },
     "before(1,1) validate(1,1:abc) validate(1,1:5) after(1,1)", "5", false, ""},
    {"AfterEditRewritesItsOwnCell",
     [](ScriptedHandler& h) {
         h.onAfter = [](Grid& g, int r, int c) { g.setText(r, c, g.text(r, c) + ".00"); };
     },
     [](Grid& g) {
         g.beginEdit("7");
         g.commitEdit();
     },
     "before(1,1) validate(1,1:7) after(1,1)", "7.00", false, ""},
    {"EscapeLeavesTheOldTextAndRaisesNothingMore", nullptr,
     [](Grid& g) {
         g.beginEdit("9");
         g.cancelEdit();
     },
     "before(1,1)", "1.1", false, ""},
    {"MovingAwayCommitsTheEditBeforeLeavingTheCell", nullptr,
     [](Grid& g) {
         g.beginEdit("4");
         g.navigate(Move::Enter);
     },
     "before(1,1) validate(1,1:4) after(1,1) leave(1,1) enter(2,1)", "4", false, ""},
    {"ARefusalThatKeepsTheEditorOpenBlocksTheMove",
     [](ScriptedHandler& h) {
         h.onValidate = [](Grid&, int, int, Verdict& v) { v = Verdict::RefuseKeepEditing; };
     },
     [](Grid& g) {
         g.beginEdit("x");
         g.navigate(Move::Next);
         g.moveTo(3, 2);
     },
     "before(1,1) validate(1,1:x) validate(1,1:x)", "1.1", true, "x"},
    {"ARefusalThatDropsTheEntryBlocksTheMove",
     [](ScriptedHandler& h) {
         h.onValidate = [](Grid&, int, int, Verdict& v) { v = Verdict::RefuseDropEntry; };
     },
     [](Grid& g) {
         g.beginEdit("x");
         g.navigate(Move::Enter);
         g.beginEdit("y");
         g.moveTo(3, 2);
         g.navigate(Move::Enter);  // no entry open: the move is made
     },
     "before(1,1) validate(1,1:x) before(1,1) validate(1,1:y) leave(1,1) enter(2,1)", "1.1", false, ""},
    {"CodeChangesRaiseNoHandler", nullptr,
     [](Grid& g) {
         g.setText(1, 1, "code");
         g.setCellBackColour(1, 0, rgb(255, 255, 0));
         g.setCellBold(0, 0, 0, 2, true);
         g.setRows(6);
         g.autoSize(0, 2);
         g.recordFilled();
     },
     "", "code", false, ""},
    {"FixedCellsNeverOpenAnEditor", nullptr,
     [](Grid& g) {
         g.setCurrent(0, 1);
         g.beginEdit("x");
     },
     "leave(1,1) enter(0,1)", "1.1", false, ""},
    {"ANotEditableGridRaisesNoEditEvent", nullptr,
     [](Grid& g) {
         g.setEditable(false);
         g.beginEdit("x");
     },
     "", "1.1", false, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, EditProtocol, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EditProtocol, ValidateEditSeesTheOldTextAndMayWriteOtherCells) {
    Fixture f;
    std::string oldText;
    f.handler.onValidate = [&](Grid& g, int r, int c, Verdict&) {
        oldText = g.text(r, c);
        g.setText(r, c + 1, "30.00");  // the pair cell keeps the total at 100
    };
    f.grid.beginEdit("70");
    EXPECT_EQ(f.grid.commitEdit(), Verdict::Accept);
    EXPECT_EQ(oldText, "1.1");
    EXPECT_EQ(f.grid.text(1, 1), "70");
    EXPECT_EQ(f.grid.text(1, 2), "30.00");
}

// A handler's own writes are part of the entry's step, never a refill: the cell shown again as a
// refused entry stays open keeps the entry.
TEST(EditProtocol, AHandlerWritingTheEntrysCellKeepsTheEntry) {
    Fixture f;
    f.handler.onValidate = [](Grid& g, int r, int c, Verdict& v) {
        g.setText(r, c, "1.10");
        v = Verdict::RefuseKeepEditing;
    };
    f.grid.beginEdit("bad");
    EXPECT_EQ(f.grid.commitEdit(), Verdict::RefuseKeepEditing);
    EXPECT_TRUE(f.grid.editing());
    EXPECT_EQ(f.grid.editText(), "bad");
    EXPECT_EQ(f.grid.text(1, 1), "1.10");
}

TEST(EditProtocol, LeaveCellSeesTheOldCellOnUserAndCodeMoves) {
    Fixture f;
    std::vector<std::string> seen;
    f.handler.onLeave = [&](Grid& g) {
        seen.push_back(g.text(g.row(), g.col()));
        g.setText(g.row(), g.col(), g.text(g.row(), g.col()) + " %");  // reformat on leaving
    };
    f.grid.moveTo(2, 2);       // user
    f.grid.setCurrent(3, 1);   // code
    f.grid.setCurrent(3, 1);   // no move, no event
    EXPECT_EQ(joined(f.handler.log), "leave(1,1) enter(2,2) leave(2,2) enter(3,1)");
    EXPECT_EQ(seen, (std::vector<std::string>{"1.1", "2.2"}));
    EXPECT_EQ(f.grid.text(1, 1), "1.1 %");
    EXPECT_EQ(f.grid.text(2, 2), "2.2 %");
}

TEST(EditProtocol, CodeMoveEndsAnOpenEditAsTheUserWouldAndDropsARefusedEntry) {
    Fixture f;
    f.handler.onValidate = [](Grid&, int, int, Verdict& v) { v = Verdict::RefuseKeepEditing; };
    f.grid.beginEdit("bad");
    f.grid.setCurrent(2, 1);
    EXPECT_FALSE(f.grid.editing());
    EXPECT_EQ(f.grid.text(1, 1), "1.1");
    EXPECT_EQ(f.grid.row(), 2);
}

TEST(EditProtocol, ChoiceListIsClearedForEachEditAndSplitIntoItems) {
    Fixture f;
    f.handler.onBefore = [](Grid& g, int, int c, bool&) {
        if (c == 1) g.setChoiceList("Grass Forage|Legume Forage||Mineral");
    };
    ASSERT_TRUE(f.grid.beginEdit());
    EXPECT_EQ(f.grid.choices(), (std::vector<std::string>{"Grass Forage", "Legume Forage", "", "Mineral"}));
    f.grid.cancelEdit();
    EXPECT_EQ(f.grid.choiceList(), "");
    f.grid.moveTo(1, 2);
    ASSERT_TRUE(f.grid.beginEdit("z"));  // no item starts with z: free text stays the cell's
    EXPECT_EQ(f.grid.choiceList(), "");
    EXPECT_EQ(f.grid.editText(), "z");
}

TEST(EditProtocol, TypedKeyOnAChoiceListWithoutAMatchKeepsTheCellText) {
    Fixture f;
    f.handler.onBefore = [](Grid& g, int, int, bool&) { g.setChoiceList("True|False"); };
    ASSERT_TRUE(f.grid.beginEdit("q"));
    EXPECT_EQ(f.grid.editText(), "1.1");
}

TEST(EditProtocol, TickBoxToggleRunsTheProtocolWithTheNewState) {
    Fixture f;
    f.grid.setCellCheck(1, 1, Check::Checked);
    EXPECT_TRUE(f.grid.toggleCheck());
    EXPECT_EQ(joined(f.handler.log), "before(1,1) validate(1,1:False) after(1,1)");
    EXPECT_EQ(f.grid.cellCheck(1, 1), Check::Unchecked);
    EXPECT_FALSE(f.grid.beginEdit("x")) << "a tick box is toggled, never typed into";

    f.handler.log.clear();
    f.handler.onBefore = [](Grid&, int, int, bool& cancel) { cancel = true; };
    EXPECT_FALSE(f.grid.toggleCheck());
    EXPECT_EQ(f.grid.cellCheck(1, 1), Check::Unchecked);

    f.grid.moveTo(1, 2);
    f.handler.log.clear();
    EXPECT_FALSE(f.grid.toggleCheck()) << "no box in the cell";
    EXPECT_EQ(joined(f.handler.log), "");
}

TEST(EditProtocol, MouseUpNamesTheCellUnderThePointerAndLeftClicksFollow) {
    Fixture f;
    f.grid.mouseUp(MouseButton::Left, 2, 0);
    f.grid.mouseUp(MouseButton::Right, 3, 0);
    f.grid.mouseUp(MouseButton::Left, -1, -1);
    EXPECT_EQ(joined(f.handler.log), "up(L,2,0) click(2,0) up(R,3,0) up(L,-1,-1) click(-1,-1)");
    EXPECT_EQ(f.grid.mouseRow(), -1);
}

TEST(EditProtocol, AfterEditMayShrinkTheGridUnderAPendingMove) {
    Fixture f;
    f.handler.onAfter = [](Grid& g, int, int) { g.setRows(2); };
    f.grid.beginEdit("1");
    EXPECT_FALSE(f.grid.navigate(Move::Enter));
    EXPECT_EQ(f.grid.row(), 1);
}

// ---- refusals: why an entry was refused stands as long as the user must know it, and is told
// again each time a key meets it.

// What a view hears of refusals: each notice with the refusal that stood as it came ("-" when none),
// and whether it asked for the user to be brought back.
struct RefusalListener : GridListener {
    Grid* grid = nullptr;
    std::vector<std::string> told;
    ~RefusalListener() override {
        if (grid) grid->dropListener(this);
    }
    void gridChanged(unsigned changes) override {
        if (changes & Attention) told.push_back("attention");
        if (changes & Refusal) told.push_back(grid->refusal().empty() ? "-" : grid->refusal());
    }
    void gridDetached(Grid&) override { grid = nullptr; }
};

struct RefusalFixture : Fixture {
    RefusalListener heard;
    RefusalFixture() {
        heard.grid = &grid;
        grid.setListener(&heard);
        // Entries other than numbers are refused, with why; "x" closes the editor as it is refused.
        handler.onValidate = [](Grid& g, int, int, Verdict& v) {
            if (g.editText() == "x") {
                g.refuse("x is dropped.");
                v = Verdict::RefuseDropEntry;
            } else if (g.editText().find_first_not_of("0123456789") != std::string::npos) {
                g.refuse(g.editText() + " is not a number.");
                v = Verdict::RefuseKeepEditing;
            }
        };
    }
};

struct RefusalCase {
    const char* name;
    std::function<void(Grid&)> user;  // starts on cell (1,1), editor closed
    const char* told;                 // the notices, joined
    const char* standing;             // refusal() afterwards
    bool editorOpen;
};

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, StandWhileTheUserMustKnowThemAndAreToldEachTime) {
    const RefusalCase& k = GetParam();
    RefusalFixture f;
    k.user(f.grid);
    EXPECT_EQ(joined(f.heard.told), k.told);
    EXPECT_EQ(f.grid.refusal(), k.standing);
    EXPECT_EQ(f.grid.editing(), k.editorOpen);
}

const RefusalCase kRefusalCases[] = {
    {"KeptOpenEntryToldAgainByEveryKeyThatMeetsIt",
     [](Grid& g) {
         g.beginEdit("abc");
         g.navigate(Move::Enter);
         g.navigate(Move::Next);
         g.moveTo(2, 2);
     },
     "abc is not a number. abc is not a number. abc is not a number.", "abc is not a number.", true},
    {"TakenEntryWithdrawsIt",
     [](Grid& g) {
         g.beginEdit("abc");
         g.commitEdit();
         g.setEditText("12");
         g.navigate(Move::Enter);
     },
     "abc is not a number. -", "", false},
    {"EscapeWithdrawsIt",
     [](Grid& g) {
         g.beginEdit("abc");
         g.commitEdit();
         g.cancelEdit();
     },
     "abc is not a number. -", "", false},
    {"DroppedEntryStandsUntilTheNextEntry",
     [](Grid& g) {
         g.beginEdit("x");
         g.commitEdit();
     },
     "x is dropped.", "x is dropped.", false},
    {"DroppedEntryWithdrawnByAMove",
     [](Grid& g) {
         g.beginEdit("x");
         g.commitEdit();
         g.navigate(Move::Down);
     },
     "x is dropped. -", "", false},
    {"DroppedEntryWithdrawnAsTheNextEntryBegins",
     [](Grid& g) {
         g.beginEdit("x");
         g.commitEdit();
         g.beginEdit("7");
     },
     "x is dropped. -", "", true},
    {"CodeMoveDropsARefusedEntryAndItsRefusal",
     [](Grid& g) {
         g.beginEdit("abc");
         g.commitEdit();
         g.setCurrent(3, 2);
     },
     "abc is not a number. abc is not a number. -", "", false},
    {"ReadOnlyCellRefusesTypingAndTickingByItself",
     [](Grid& g) {
         g.setCellReadOnly(1, 1, 1, 2, true);
         g.setCellCheck(1, 2, Check::Checked);
         g.beginEdit("7");
         g.moveTo(1, 2);
         g.toggleCheck();
     },
     "This cell is read-only. - This cell is read-only.", "This cell is read-only.", false},
    {"RefillOfTheEntrysCellDropsItWithItsRefusal",
     [](Grid& g) {
         g.beginEdit("abc");
         g.commitEdit();
         g.setText(1, 1, "9");
     },
     "abc is not a number. -", "", false},
    {"RefillOfOtherCellsLeavesTheEntryAndItsRefusal",
     [](Grid& g) {
         g.beginEdit("abc");
         g.commitEdit();
         g.setText(1, 2, "9");
         g.setText(2, 1, "9");
     },
     "abc is not a number.", "abc is not a number.", true},
    {"ClearingTheGridDropsTheEntryWithItsRefusal",
     [](Grid& g) {
         g.beginEdit("abc");
         g.commitEdit();
         g.clear();
     },
     "abc is not a number. -", "", false},
    {"RefusalToldAtOnceWhileTheGridIsNotRedrawn",
     [](Grid& g) {
         g.setRedraw(false);
         g.beginEdit("abc");
         g.commitEdit();
     },
     "abc is not a number.", "abc is not a number.", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, Refusals, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Refusals, ReadOnlyCellRaisesNoEditEventAndIsShaded) {
    Fixture f;
    f.grid.setCellReadOnly(2, 1, 3, 2, true);
    f.grid.setCellBackColour(3, 2, rgb(255, 0, 0));
    f.grid.setCurrent(2, 1);
    f.handler.log.clear();
    EXPECT_FALSE(f.grid.beginEdit("7"));
    EXPECT_EQ(joined(f.handler.log), "");
    EXPECT_EQ(f.grid.text(2, 1), "2.1");
    EXPECT_EQ(f.grid.shownBackColour(2, 1), f.grid.fixedBackColour());
    EXPECT_EQ(f.grid.shownBackColour(3, 2), rgb(255, 0, 0)) << "a colour of its own stays";
    EXPECT_EQ(f.grid.shownBackColour(1, 1), f.grid.backColour());
    f.grid.setCellReadOnly(2, 1, 2, 1, false);
    EXPECT_TRUE(f.grid.beginEdit("7"));
}

// An action that uses what the grid shows ends the open entry first, and stops when it is refused.
TEST(Refusals, EndEntryTakesAnOpenEntryOrStopsTheActionAtARefusedOne) {
    RefusalFixture f;
    EXPECT_TRUE(f.grid.endEntry()) << "no entry open";
    f.grid.beginEdit("42");
    EXPECT_TRUE(f.grid.endEntry());
    EXPECT_EQ(f.grid.text(1, 1), "42");
    EXPECT_EQ(f.grid.row(), 1) << "ended where it was, without a move";

    f.heard.told.clear();
    f.grid.beginEdit("5x");
    EXPECT_FALSE(f.grid.endEntry());
    EXPECT_TRUE(f.grid.editing());
    EXPECT_EQ(f.grid.editText(), "5x");
    EXPECT_EQ(f.grid.text(1, 1), "42");
    EXPECT_EQ(joined(f.heard.told), "5x is not a number. attention");

    f.grid.cancelEdit();
    f.grid.beginEdit("x");
    EXPECT_FALSE(f.grid.endEntry()) << "an entry dropped as refused stops the action too";
    EXPECT_EQ(f.grid.text(1, 1), "42");
}

// An entry held as refused is refused again with the same text without the handler being asked,
// and still brings the user back; a text changed, a new entry or the release asks again.
TEST(Refusals, AHeldRefusalIsNotAskedAgainForTheSameText) {
    RefusalFixture f;
    const auto asked = [&] {
        return static_cast<int>(std::count_if(f.handler.log.begin(), f.handler.log.end(),
                                              [](const std::string& e) { return e.rfind("validate", 0) == 0; }));
    };
    f.grid.beginEdit("5x");
    ASSERT_EQ(f.grid.commitEdit(), Verdict::RefuseKeepEditing);
    ASSERT_EQ(asked(), 1);
    f.grid.holdRefusal();
    f.heard.told.clear();
    EXPECT_FALSE(f.grid.endEntry());
    EXPECT_EQ(asked(), 1);
    EXPECT_EQ(joined(f.heard.told), "attention");
    f.grid.setEditText("5y");
    EXPECT_FALSE(f.grid.endEntry());
    EXPECT_EQ(asked(), 2);
    f.grid.setEditText("5x");
    f.grid.releaseRefusal();
    EXPECT_FALSE(f.grid.endEntry());
    EXPECT_EQ(asked(), 3);
    f.grid.holdRefusal();
    f.grid.cancelEdit();
    f.grid.beginEdit("5x");
    EXPECT_FALSE(f.grid.endEntry());
    EXPECT_EQ(asked(), 4) << "a new entry is asked about";
}

struct MoveCase {
    Move move;
    int fromRow, fromCol, toRow, toCol;
};

class Navigation : public ::testing::TestWithParam<MoveCase> {};

// Data cells of the fixture are rows 1..3, columns 1..2; a page is two rows.
TEST_P(Navigation, MovesAsASpreadsheetDoes) {
    const MoveCase& k = GetParam();
    Fixture f;
    f.grid.setCurrent(k.fromRow, k.fromCol);
    // Tab leaves the grid where no move is left to make.
    EXPECT_EQ(f.grid.canMove(k.move, 2), k.toRow != k.fromRow || k.toCol != k.fromCol);
    f.grid.navigate(k.move, 2);
    EXPECT_EQ(f.grid.row(), k.toRow);
    EXPECT_EQ(f.grid.col(), k.toCol);
}

INSTANTIATE_TEST_SUITE_P(Moves, Navigation,
                         ::testing::Values(MoveCase{Move::Up, 1, 1, 1, 1}, MoveCase{Move::Down, 1, 1, 2, 1},
                                           MoveCase{Move::Down, 3, 1, 3, 1}, MoveCase{Move::Left, 1, 1, 1, 1},
                                           MoveCase{Move::Right, 1, 2, 1, 2}, MoveCase{Move::Next, 1, 1, 1, 2},
                                           MoveCase{Move::Next, 1, 2, 2, 1}, MoveCase{Move::Next, 3, 2, 3, 2},
                                           MoveCase{Move::Previous, 2, 1, 1, 2},
                                           MoveCase{Move::Previous, 1, 1, 1, 1}, MoveCase{Move::Enter, 2, 2, 3, 2},
                                           MoveCase{Move::BackEnter, 2, 2, 1, 2},
                                           MoveCase{Move::RowStart, 2, 2, 2, 1}, MoveCase{Move::RowEnd, 2, 1, 2, 2},
                                           MoveCase{Move::First, 3, 2, 1, 1}, MoveCase{Move::Last, 1, 1, 3, 2},
                                           MoveCase{Move::PageDown, 1, 1, 3, 1},
                                           MoveCase{Move::PageUp, 2, 2, 1, 2}));

// The grid keeps no row selection: rows chosen by keys are handed to the screen's rules, the
// row left and the row reached for an extending move.
TEST(Navigation, RowsChosenByKeysGoToTheScreen) {
    Fixture f;
    EXPECT_TRUE(f.grid.selectCurrentRow());
    EXPECT_TRUE(f.grid.extendRowSelection(Move::Down));
    EXPECT_TRUE(f.grid.extendRowSelection(Move::Down));
    EXPECT_TRUE(f.grid.extendRowSelection(Move::Down));  // at the last row: no move, no new row
    EXPECT_EQ(joined(f.handler.log), "select(1,toggle) select(1,add) leave(1,1) enter(2,1) select(2,add) "
                                     "select(2,add) leave(2,1) enter(3,1) select(3,add) select(3,add)");
    f.handler.log.clear();
    f.grid.beginEdit("4");
    EXPECT_FALSE(f.grid.selectCurrentRow()) << "an open entry takes the keys";
    EXPECT_FALSE(f.grid.extendRowSelection(Move::Up));
    EXPECT_EQ(joined(f.handler.log), "before(3,1)");
    Fixture empty;
    empty.grid.setRows(1);
    EXPECT_FALSE(empty.grid.canMove(Move::Next));
    EXPECT_FALSE(empty.grid.selectCurrentRow());
}

TEST(Navigation, UserCannotMoveOntoFixedCellsOrOutside) {
    Fixture f;
    EXPECT_FALSE(f.grid.moveTo(0, 1));
    EXPECT_FALSE(f.grid.moveTo(1, 0));
    EXPECT_FALSE(f.grid.moveTo(4, 1));
    EXPECT_EQ(f.grid.row(), 1);
    EXPECT_EQ(joined(f.handler.log), "");
}

}  // namespace
}  // namespace vesk::grid
