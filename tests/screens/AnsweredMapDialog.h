#pragma once
// A close-up map whose developer questions get the answer the test gives, at once: the
// view manager's text query would wait for its window to be dismissed.

#include <string>
#include <vector>

#include "screens/map/MapDialog.h"

class TAnsweredMapDialog : public TMapDialog {
public:
    void AskDeveloperText(const std::string& prompt, std::string& text) override {
        fPrompts.push_back(prompt);
        text = fAnswer;
    }
    void ShowDeveloperMessage(const std::string& text) override { fMessages.push_back(text); }
    std::string fAnswer;
    std::vector<std::string> fPrompts;
    std::vector<std::string> fMessages;
};
