#pragma once
// The minister windows (templates 8900, 9600, 9700) and the report books they open
// (8930, 8940, 8950, 8960, 8990, 9610, 9710, 9720).
//
// A minister window is a floating window (TRearFloatWindow) holding one minister view over
// the minister's desk picture; invisible click zones on the desk open the minister's books
// or leave for another screen. A book is a small floating window of user value 99 holding
// one TBookView: two pages turned by the corners "lcor" and "rcor".

#include <cstdint>

#include "framework/PictureViews.h"
#include "framework/View.h"
#include "framework/Window.h"

class TRearFloatWindow : public TFloatWindow {
    KV_DECLARE_CLASS(TRearFloatWindow)

public:
    TRearFloatWindow() = default;
    TRearFloatWindow(const TRearFloatWindow& other) = default;
};

class TMinisterView : public TView {
    KV_DECLARE_CLASS(TMinisterView)

public:
    TMinisterView() = default;
    TMinisterView(const TMinisterView& other) = default;
};

class TForeignMinisterView : public TMinisterView {
    KV_DECLARE_CLASS(TForeignMinisterView)

public:
    TForeignMinisterView() = default;
    TForeignMinisterView(const TForeignMinisterView& other) = default;
};

class TDefenseMinisterView : public TMinisterView {
    KV_DECLARE_CLASS(TDefenseMinisterView)

public:
    TDefenseMinisterView() = default;
    TDefenseMinisterView(const TDefenseMinisterView& other) = default;
};

class TInteriorMinisterView : public TMinisterView {
    KV_DECLARE_CLASS(TInteriorMinisterView)

public:
    TInteriorMinisterView() = default;
    TInteriorMinisterView(const TInteriorMinisterView& other) = default;
};

class TBookView : public TNoHilitePicture {
    KV_DECLARE_CLASS(TBookView)

public:
    TBookView() = default;
    TBookView(const TBookView& other) = default;
};

#define KV_DIPLOMACY_BOOK(Name)                     \
    class Name : public TBookView {                 \
        KV_DECLARE_CLASS(Name)                      \
                                                    \
    public:                                         \
        Name() = default;                           \
        Name(const Name& other) = default;          \
    };
KV_DIPLOMACY_BOOK(TExportsView)
KV_DIPLOMACY_BOOK(TMerchantMarineView)
KV_DIPLOMACY_BOOK(TMiniDealBookView)
KV_DIPLOMACY_BOOK(TForeignNotesView)
KV_DIPLOMACY_BOOK(TDefenseNotesView)
KV_DIPLOMACY_BOOK(TInteriorNotesView)
KV_DIPLOMACY_BOOK(TTreasuriesView)
#undef KV_DIPLOMACY_BOOK
