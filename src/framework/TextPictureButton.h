#pragma once
// TTextPictureButton: an up-down picture button with a caption drawn over its picture. The
// caption is centred with its baseline a quarter of the text height below the middle, in
// the standard text style of its size (framework/TextStyles.h), over a shadow one pixel
// right and down; while the button is pressed the whole caption moves one pixel right and
// down with the pressed picture.

#include <cstdint>
#include <string>

#include "framework/UpDownPictureButton.h"

class TTextPictureButton : public TUpDownPictureButton {
    KV_DECLARE_CLASS(TTextPictureButton)

public:
    TTextPictureButton() = default;
    TTextPictureButton(const TTextPictureButton& other) = default;

    // The picture placed at the back of the superview, then the caption, its size in
    // points and the colour codes of the caption and its shadow.
    void ITextPictureButton(TView* superview, Point location, Point size, std::int16_t pictureId,
                            const std::string& caption, std::int16_t captionSize, std::int16_t captionColor,
                            std::int16_t shadowColor);

    // The picture as TPicture draws it, then the shadow and the caption.
    void Draw(const Rect& area) override;

    const std::string& GetCaption() const { return fCaption; }
    // A new caption, its size and the colour codes of the caption and its shadow.
    void SetCaption(const std::string& caption, std::int16_t captionSize, std::int16_t captionColor,
                    std::int16_t shadowColor, bool redraw);

protected:
    std::string fCaption;
    std::int16_t fCaptionSize = 0;
    std::int16_t fCaptionColor = 0;
    std::int16_t fShadowColor = 0;
};
