#pragma once
// Three small views templates may name: the strip of a city's workforce and treasury, the
// cluster of a production row holding numbers for its owner, and the picture that ends
// its window's modal run with its own tag.

#include <cstdint>

#include "framework/PictureButton.h"
#include "framework/ToggleButton.h"

class TCity;

class TCityBarCluster : public TUberCluster {
    KV_DECLARE_CLASS(TCityBarCluster)

public:
    TCityBarCluster() = default;
    TCityBarCluster(const TCityBarCluster& other) = default;

    // "trea" (when present) gets the owner's cash and is hidden; "untr", "trai" and
    // "prof" the workers of each grade in the city's whole workforce.
    virtual void ShowCity(TCity* city);
};

class TProductionCluster : public TUberCluster {
    KV_DECLARE_CLASS(TProductionCluster)

public:
    TProductionCluster() = default;
    TProductionCluster(const TProductionCluster& other) = default;

    // Needs "valu" ("Nil Pointer" when missing), then the cluster's handling.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;

    virtual void SetFirstShort(std::int16_t value) { fFirst = value; }
    virtual void SetLongPair(std::int32_t first, std::int32_t second) {
        fPair[0] = first;
        fPair[1] = second;
    }
    virtual void SetSecondShort(std::int16_t value) { fSecond = value; }

    std::int16_t fFirst = 0;
    std::int16_t fSecond = 0;
    std::int32_t fPair[2] = {0, 0};
};

class TClosePicture : public TPictureButton {
    KV_DECLARE_CLASS(TClosePicture)

public:
    TClosePicture() = default;
    TClosePicture(const TClosePicture& other) = default;

    // The framework's release, then the window is dismissed with this picture's tag.
    bool HandleMouseUp(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;
};
