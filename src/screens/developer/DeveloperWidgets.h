#pragma once
// The drawn controls of the developer's windows, which the templates name by class:
// TEditorRadio a radio member (event 12) and TEditorCheckBox a check box (event 4), each
// labelled with its tag; TEditorButton a framed button showing its text, announcing its
// event number when clicked. Their values are read truly, unlike the native controls'.

#include <cstdint>
#include <string>

#include "framework/Control.h"
#include "framework/StaticText.h"

// The tag's text without trailing blanks, its first letter capitalised.
std::string TagLabel(std::int32_t tag);

class TEditorRadio : public TControl {
    KV_DECLARE_CLASS(TEditorRadio)

public:
    TEditorRadio();
    TEditorRadio(const TEditorRadio& other) = default;
    void Draw(const Rect& area) override;
};

class TEditorCheckBox : public TControl {
    KV_DECLARE_CLASS(TEditorCheckBox)

public:
    TEditorCheckBox();
    TEditorCheckBox(const TEditorCheckBox& other) = default;
    void Draw(const Rect& area) override;
};

class TEditorButton : public TStaticText {
    KV_DECLARE_CLASS(TEditorButton)

public:
    TEditorButton() = default;
    TEditorButton(const TEditorButton& other) = default;
    void Draw(const Rect& area) override;
};
