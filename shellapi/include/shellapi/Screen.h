#pragma once

#include <string>
#include <string_view>

class QWidget;

namespace vesk::shell {

// How a screen plugs into the shell
// ---------------------------------
// 1. Implement vesk::shell::Screen (below) for your screen: a headless presenter plus a thin
//    Qt view; widget() returns the view.
// 2. Give your library a factory with the signature of ScreenFactory (ScreenRegistry.h), e.g.
//      std::unique_ptr<vesk::shell::Screen> makeGroupsScreen(vesk::shell::AppState&,
//                                                            vesk::shell::ScreenHost&);
//    Link your library to vesk_shell_api, never to the shell, and announce it in its
//    CMakeLists.txt with
//      set_property(GLOBAL APPEND PROPERTY VESK_SCREEN_LIBRARIES <your target>)
//    the shell's composition root then links it.
// 3. In shell/qt/src/RegisterScreens.cpp replace the one line of your screen kind
//      registry.add(ScreenKind::Groups, frameFactory(ScreenKind::Groups));
//    by
//      registry.add(ScreenKind::Groups, makeGroupsScreen);
//    and add your header to the include block of your kind there. Nothing else of the shell
//    changes: menu, toolbar and tree then reach your screen.
//
// The screen manager creates every main screen once at start-up and keeps it until exit. It calls
//   refill()   records -> screen: when the switcher refills (Feeds, Groups, Options before they
//              are shown), after a load, New, or the all-inputs screen's Return;
//   enter()    the screen has become current and is shown (its activation);
//   leave()    the screen stops being current (its deactivation); by default it stores;
//   store()    screen -> records: before a save, before the all-inputs screen, and at exit
//              before the settings and default simulation are written (every kind);
//   endEntries() before each store() and leave(): an entry still open in a grid is ended as
//              Return would; when the screen refuses it, the shell's command stops there;
//   beforeViewChange(s) / viewChanged(s)  around a View toggle of s, on the current screen
//              where it shows s;
//   currentPage(), showPage(p), showRecord(name)  for tree clicks, menus and the status bar;
//   jobAtWork()  before anything outside the screens changes the simulation (Add Feeds' Add, the
//              all-inputs window, a View toggle): a job that works on it meanwhile refuses the change;
//   stopJob()  at exit, before anything is stored: a job that leaving the screen stops is stopped;
//   recordsChangedBeside()  after Add Feeds' Add, on the screen shown.
// Tests build the state with vesk::shell::Program (Program.h) and a ScriptedPrompts, and a
// MainWindow with a registry holding their factory.
// A screen reaches the shell (switcher, tree, status bar, other screens) through ScreenHost.

// The screens the shell knows. The first six are the main screens switched by MoveTo.
enum class ScreenKind {
    Parameters,  // simulation parameters
    Feeds,       // feeds editor
    Groups,      // animal group editor
    Options,
    Optimizer,
    Reports,
    MixFeeds,  // mix editor: opened from the Feeds screen over the screen area
    Inputs,    // all-inputs window: a separate top-level window modal to the whole program
};

inline constexpr ScreenKind kMainScreens[] = {ScreenKind::Parameters, ScreenKind::Feeds,
                                              ScreenKind::Groups,     ScreenKind::Options,
                                              ScreenKind::Optimizer,  ScreenKind::Reports};

// The switcher's target text of a screen ("Parameters", "Feeds", ..., "MixFeeds", "Inputs").
constexpr std::string_view screenTarget(ScreenKind kind) {
    switch (kind) {
        case ScreenKind::Parameters: return "Parameters";
        case ScreenKind::Feeds: return "Feeds";
        case ScreenKind::Groups: return "Groups";
        case ScreenKind::Options: return "Options";
        case ScreenKind::Optimizer: return "Optimizer";
        case ScreenKind::Reports: return "Reports";
        case ScreenKind::MixFeeds: return "MixFeeds";
        case ScreenKind::Inputs: return "Inputs";
    }
    return {};
}

// The four View toggles.
enum class ViewSetting { Units, Basis, SolutionLevel, EnergyUnits };

// One screen of the main window. The shell owns it; its widget lives exactly as long as the screen
// (the screen is the widget, or owns it). The shell reparents the widget into its screen area
// (the Inputs widget becomes a top-level window) and deletes every screen before its own widgets.
class Screen {
public:
    virtual ~Screen() = default;

    virtual ScreenKind kind() const = 0;
    // The view the shell shows; created with the screen, hidden until shown by the shell.
    virtual QWidget* widget() = 0;

    // Records -> screen (SetUp, SetUpFeeds, SetUpInputs, SetUpOptions).
    virtual void refill() {}
    // Screen -> records (RetrieveData, RetrieveFeedData, RetrieveInputs, the options, the
    // optimizer's bounds). Must do nothing harmful when nothing was edited.
    virtual void store() {}
    // The screen became current and is in front (activation); screens that refill themselves on
    // activation (parameters, optimizer, reports) call refill() here.
    virtual void enter() {}
    // The screen is no longer current (deactivation).
    virtual void leave() { store(); }
    // Ends an entry still open in the screen's grids as Return would, before the shell stores or
    // leaves the screen. False when the screen refused it: it then shows the entry and says why,
    // and the command that asked (a save, quitting, another screen) goes no further.
    virtual bool endEntries() { return true; }

    // A View toggle is about to switch s while this screen is current and shows s (units:
    // parameters, feeds, groups; basis: parameters, groups; level and energy: parameters,
    // groups, reports). Store what the switch would lose; return false to keep the setting
    // (e.g. the ration-page warning answered Cancel).
    virtual bool beforeViewChange(ViewSetting) {
        store();
        return true;
    }
    // s was switched: show the records in the new units, basis or level.
    virtual void viewChanged(ViewSetting) { refill(); }

    // The page shown by the screen's tab control, or -1 without one (groups: 0 description,
    // 1 production, 2 management & environment, 3 ration; options: 0..3; optimizer: 0..1).
    virtual int currentPage() const { return -1; }
    // Turns the tab control to a page (tree clicks, the Options menu, View > Optimizer).
    virtual void showPage(int /*page*/) {}
    // Shows another record of the screen's kind as the user's choice would (the group editor's
    // group list); used by tree clicks while the screen is current.
    virtual void showRecord(const std::string& /*name*/) {}

    // A job of the screen's that works on the simulation while the user can still act elsewhere
    // (an optimizer run, a report being made): what it is, as the start of the box that refuses a
    // change from outside meanwhile ("The optimizer is running ..."); empty while none works.
    virtual std::string jobAtWork() const { return {}; }
    // The program ends: a job that leaving the screen would stop (an optimizer run) stops now, as
    // it does then, before the screen is stored and the simulation written.
    virtual void stopJob() {}
    // The simulation's feeds were changed from outside while the screen is shown (the Add Feeds
    // dialog beside the main window): a screen that lists them shows them again, what it shows
    // stored first into the records it was filled from.
    virtual void recordsChangedBeside() {}
};

}  // namespace vesk::shell
