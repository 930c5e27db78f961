#pragma once

#include "simulation/ShellServices.h"

namespace vesk::shell {

// The shell services of a ProgramContext built before the main window exists: it forwards to the
// main window once that has attached itself, and does nothing before (or after) that.
class ShellRelay : public ShellServices {
public:
    void setTarget(ShellServices* target) { target_ = target; }
    ShellServices* target() const { return target_; }

    void SetStatusBar(const std::string& location, const std::string& status) override {
        if (target_) target_->SetStatusBar(location, status);
    }
    void RetrieveCurrentInputs() override {
        if (target_) target_->RetrieveCurrentInputs();
    }
    std::string MoveTo(const std::string& target) override { return target_ ? target_->MoveTo(target) : "OK"; }
    void SimParametersSetUp() override {
        if (target_) target_->SimParametersSetUp();
    }
    void SetUpTree() override {
        if (target_) target_->SetUpTree();
    }
    void RemoveGroupFromTree(const std::string& name) override {
        if (target_) target_->RemoveGroupFromTree(name);
    }
    void StartUp() override {
        if (target_) target_->StartUp();
    }
    bool MainWindowVisible() const override { return target_ && target_->MainWindowVisible(); }
    WindowPlacement MainWindowPlacement() const override {
        return target_ ? target_->MainWindowPlacement() : WindowPlacement{};
    }
    void SetAutoSaveChecked(bool checked) override {
        if (target_) target_->SetAutoSaveChecked(checked);
    }

private:
    ShellServices* target_ = nullptr;
};

}  // namespace vesk::shell
