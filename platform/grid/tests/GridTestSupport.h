#pragma once
// A handler whose rules a test sets case by case, and which writes every event it hears
// into a log as "before(1,2)", "validate(1,2:typed)", "after(1,2)", "leave(1,2)",
// "enter(1,2)", "click(1,2)", "up(L,1,2)" and "select(1,toggle)", the cells being those the
// grid names.

#include <functional>
#include <string>
#include <vector>

#include "grid/Grid.h"

namespace vesk::grid::testing {

inline std::string cellName(int r, int c) { return std::to_string(r) + "," + std::to_string(c); }

struct ScriptedHandler : GridHandler {
    std::vector<std::string> log;
    std::function<void(Grid&, int, int, bool&)> onBefore;
    std::function<void(Grid&, int, int, Verdict&)> onValidate;
    std::function<void(Grid&, int, int)> onAfter;
    std::function<void(Grid&)> onLeave;

    void beforeEdit(Grid& g, int r, int c, bool& cancel) override {
        log.push_back("before(" + cellName(r, c) + ")");
        if (onBefore) onBefore(g, r, c, cancel);
    }
    void validateEdit(Grid& g, int r, int c, Verdict& v) override {
        log.push_back("validate(" + cellName(r, c) + ":" + g.editText() + ")");
        if (onValidate) onValidate(g, r, c, v);
    }
    void afterEdit(Grid& g, int r, int c) override {
        log.push_back("after(" + cellName(r, c) + ")");
        if (onAfter) onAfter(g, r, c);
    }
    void leaveCell(Grid& g) override {
        log.push_back("leave(" + cellName(g.row(), g.col()) + ")");
        if (onLeave) onLeave(g);
    }
    void enterCell(Grid& g) override { log.push_back("enter(" + cellName(g.row(), g.col()) + ")"); }
    void click(Grid& g) override { log.push_back("click(" + cellName(g.mouseRow(), g.mouseCol()) + ")"); }
    void mouseUp(Grid&, MouseButton b, int r, int c) override {
        const char* name = b == MouseButton::Left ? "L" : b == MouseButton::Right ? "R" : "M";
        log.push_back(std::string("up(") + name + "," + cellName(r, c) + ")");
    }
    void selectRow(Grid&, int r, RowSelect how) override {
        log.push_back("select(" + std::to_string(r) + (how == RowSelect::Toggle ? ",toggle)" : ",add)"));
    }
};

inline std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items) out += (out.empty() ? "" : " ") + s;
    return out;
}

}  // namespace vesk::grid::testing
