#include "ui/Prompts.h"

namespace vesk::ui {

Answer defaultAnswer(Buttons buttons, DefaultButton defaultButton) {
    const int n = static_cast<int>(defaultButton);
    switch (buttons) {
        case Buttons::OK:
            return Answer::OK;
        case Buttons::OKCancel:
            return n == 0 ? Answer::OK : Answer::Cancel;
        case Buttons::AbortRetryIgnore:
            return n == 0 ? Answer::Abort : n == 1 ? Answer::Retry : Answer::Ignore;
        case Buttons::YesNoCancel:
            return n == 0 ? Answer::Yes : n == 1 ? Answer::No : Answer::Cancel;
        case Buttons::YesNo:
            return n == 0 ? Answer::Yes : Answer::No;
        case Buttons::RetryCancel:
            return n == 0 ? Answer::Retry : Answer::Cancel;
    }
    return Answer::OK;
}

Answer closingAnswer(Buttons buttons) {
    switch (buttons) {
        case Buttons::OK: return Answer::OK;
        case Buttons::YesNo: return Answer::No;
        case Buttons::AbortRetryIgnore: return Answer::Abort;
        default: return Answer::Cancel;
    }
}

}  // namespace vesk::ui
