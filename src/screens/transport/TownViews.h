#pragma once
// The small views around towns and transport:
//
//   TTownNameDialog  the picture of the name window (7250): suggests a name for a new town
//                    in its edit field "name", ready to be typed over.
//   TTransportView   per commodity the power's supply (number views in the group "supp")
//                    and its allotment (in the group "tran"), and the capacity in "tota";
//                    closing writes the allotments back, each kept within 0..its supply.
//   TNewTownView     the goods a newly founded town gathers, one icon bar each, and its
//                    name; closing gives the town the name typed.
//   TRailheadDialog  the commodity a new railhead serves, chosen in the cluster "choi".
//
// Each looks its views up by the four-letter commodity tags.

#include <cstdint>

#include "framework/DialogView.h"
#include "framework/PictureViews.h"
#include "framework/View.h"

class TGreatPower;
class TTown;

class TTownNameDialog : public TNoHilitePicture {
    KV_DECLARE_CLASS(TTownNameDialog)

public:
    static constexpr std::int16_t kNameList = 7250;
    static constexpr std::int16_t kSuggestions = 8;
    static constexpr std::uint8_t kBackIndex = 80;

    TTownNameDialog() = default;
    TTownNameDialog(const TTownNameDialog& other) = default;

    // "name" gets one of the suggested names (entries 1..8 of list 7250), whole selected
    // and taking the keys; the back colour becomes index 80.
    void FinishCreate(std::int32_t context) override;
    // The picture, then a plain ground under the name field.
    void Draw(const Rect& area) override;
};

class TTransportView : public TView {
    KV_DECLARE_CLASS(TTransportView)

public:
    TTransportView() = default;
    TTransportView(const TTransportView& other) = default;

    virtual void Show(TGreatPower* power);
    // Writes the typed allotments back (each clamped to 0..the commodity's supply), then
    // closes.
    void Close() override;

    TGreatPower* fPower = nullptr;
};

class TNewTownView : public TView {
    KV_DECLARE_CLASS(TNewTownView)

public:
    static constexpr std::int16_t kBarStep = 32;

    TNewTownView() = default;
    TNewTownView(const TNewTownView& other) = default;

    virtual void Show(TTown* town);
    // The town takes the name typed (a name too long is refused and the town keeps its
    // own), then the view closes.
    void Close() override;

    TTown* fTown = nullptr;
};

// What a railhead dialog reports to: whether the mined goods may be chosen, and the choice.
class IRailheadReceiver {
public:
    virtual ~IRailheadReceiver() = default;
    virtual bool MineralsAvailable() const = 0;
    virtual void TakeCommodity(std::int16_t commodity) = 0;
};

class TRailheadDialog : public TDialogView {
    KV_DECLARE_CLASS(TRailheadDialog)

public:
    TRailheadDialog() = default;
    TRailheadDialog(const TRailheadDialog& other) = default;

    // "choi" selects cotton; without minerals coal, iron, gold and oil are disabled.
    virtual void Setup(IRailheadReceiver* receiver);
    // "okay": the receiver takes the chosen commodity (a choice that names none is a
    // failure). True when the command was this dialog's.
    virtual bool DoCommand(std::int32_t tag);

    IRailheadReceiver* fReceiver = nullptr;
};
