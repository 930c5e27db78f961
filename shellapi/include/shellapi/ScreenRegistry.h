#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "shellapi/AppState.h"
#include "shellapi/Screen.h"
#include "shellapi/ScreenHost.h"

class QWidget;

namespace vesk::shell {

// Builds one screen; called once at start-up, in the order Parameters, Feeds, Groups, Options,
// Optimizer, Reports, MixFeeds, Inputs.
using ScreenFactory = std::function<std::unique_ptr<Screen>(AppState&, ScreenHost&)>;

// The disclaimer the splash and About windows show.
inline constexpr const char* kDisclaimer =
    "Vesk is the property of its authors and is licensed, not sold, for use in evaluating and "
    "formulating cattle rations. It is provided as is, without warranty of any kind, express or "
    "implied; its results are predictions and do not replace the judgement of a qualified "
    "nutritionist.";

// Windows shown outside the screen manager. Empty hooks are skipped.
struct ShellHooks {
    // The modal splash window at start-up over the main window, which it shows first (not when a
    // second instance was admitted); returns when it has closed.
    std::function<void(AppState&, QWidget* mainWindow)> splash;
    // Help > About, modal.
    std::function<void(AppState&, QWidget* mainWindow)> about;
    // The update check: at start-up (silent on failure) and from Help > Check for update.
    std::function<void(AppState&, QWidget* mainWindow, bool atStartUp)> updateCheck;
    // Opens a document of the program's folder (the quick guide, the model manual) and says so,
    // naming the file, when nothing opens it.
    std::function<void(AppState&, QWidget* mainWindow, const std::string& fileName)> openDocument;
    // Opens a web address (the program's web page) in the web browser and says so, naming the
    // address, when no browser can be started.
    std::function<void(AppState&, QWidget* mainWindow, const std::string& address)> openAddress;
};

// Which factory builds which screen. The shell fills it through registerScreens() and asks it
// for every kind; a kind without a factory gets an empty frame.
class ScreenRegistry {
public:
    void add(ScreenKind kind, ScreenFactory factory) { factories_[kind] = std::move(factory); }
    const ScreenFactory* find(ScreenKind kind) const {
        auto it = factories_.find(kind);
        return it == factories_.end() ? nullptr : &it->second;
    }

    ShellHooks hooks;

private:
    std::map<ScreenKind, ScreenFactory> factories_;
};

// An empty frame of a kind: a titled, blank page, so navigation works before the real screen
// exists.
ScreenFactory frameFactory(ScreenKind kind);

// Fills the registry with every screen the program has (shell/qt/src/RegisterScreens.cpp).
void registerScreens(ScreenRegistry& registry);

}  // namespace vesk::shell
