#include "port/plat/sdl/SdlDevices.h"

namespace plat::sdl {

SdlDisplay::SdlDisplay(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer) {}

SdlDisplay::~SdlDisplay() {
    if (tileTexture_) SDL_DestroyTexture(tileTexture_);
    if (canvasTexture_) SDL_DestroyTexture(canvasTexture_);
}

bool SdlDisplay::init(std::string& error) {
    // Whole-factor scaling with square pixels: sample the nearest texel.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    canvasTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                       kWidth, kHeight);
    if (!canvasTexture_) {
        error = std::string("Unable to make the screen's texture: ") + SDL_GetError();
        return false;
    }
    SDL_SetTextureBlendMode(canvasTexture_, SDL_BLENDMODE_NONE);
    upload(); // the texture starts with the blank canvas, not with whatever memory held
    return true;
}

pixel::Point SdlDisplay::windowSize() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
    return pixel::Point{w, h};
}

pixel::Point SdlDisplay::windowToOutput(pixel::Point window) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const pixel::Point out = windowSize();
    if (ww <= 0 || wh <= 0 || (ww == out.x && wh == out.y)) return window;
    return pixel::Point{static_cast<int>(static_cast<std::int64_t>(window.x) * out.x / ww),
                        static_cast<int>(static_cast<std::int64_t>(window.y) * out.y / wh)};
}

void SdlDisplay::render() {
    const pixel::Point size = windowSize();
    const pixel::Rect c = layout().canvas;
    const SDL_Rect to{c.left, c.top, c.width(), c.height()};
    // The background shows only where the canvas leaves room.
    if (c.left <= 0 && c.top <= 0 && c.right >= size.x && c.bottom >= size.y) {
        SDL_RenderCopy(renderer_, canvasTexture_, nullptr, &to);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (tileTexture_) {
        for (int y = 0; y < size.y; y += tileHeight())
            for (int x = 0; x < size.x; x += tileWidth()) {
                const SDL_Rect to{x, y, tileWidth(), tileHeight()};
                SDL_RenderCopy(renderer_, tileTexture_, nullptr, &to);
            }
    }
    SDL_RenderCopy(renderer_, canvasTexture_, nullptr, &to);
}

void SdlDisplay::upload() {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(canvasTexture_, nullptr, &pixels, &pitch) != 0) return;
    pixel::ConvertToXrgb(canvas(), colourTable(), static_cast<std::uint32_t*>(pixels),
                         static_cast<std::size_t>(pitch) / sizeof(std::uint32_t));
    SDL_UnlockTexture(canvasTexture_);
}

void SdlDisplay::doPresent() {
    upload();
    render();
    SDL_RenderPresent(renderer_);
}

void SdlDisplay::redraw() {
    render();
    SDL_RenderPresent(renderer_);
}

void SdlDisplay::doSetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

bool SdlDisplay::doSetFullScreen(bool on) {
    if (on) {
        // SDL takes a full-screen window for as large as the desktop at once, but the
        // window system may leave it as it was (no window manager acts on the request):
        // the canvas would then be laid out for a size the window does not have, scaled up
        // and cut off. So the window is first made to cover the desktop itself.
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_Rect desktop;
        const int index = SDL_GetWindowDisplayIndex(window_);
        if (index >= 0 && SDL_GetDisplayBounds(index, &desktop) == 0) {
            SDL_SetWindowPosition(window_, desktop.x, desktop.y);
            SDL_SetWindowSize(window_, desktop.w, desktop.h);
        }
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            restoreWindowed();
            return false;
        }
    } else {
        if (SDL_SetWindowFullscreen(window_, 0) != 0) return false;
        restoreWindowed();
    }
    redraw();
    return true;
}

void SdlDisplay::restoreWindowed() {
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
}

void SdlDisplay::backgroundChanged() {
    if (tileTexture_) SDL_DestroyTexture(tileTexture_);
    tileTexture_ = nullptr;
    if (!hasBackground()) return;
    tileTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC,
                                     tileWidth(), tileHeight());
    if (!tileTexture_) return; // the window shows black around the canvas
    SDL_SetTextureBlendMode(tileTexture_, SDL_BLENDMODE_NONE);
    SDL_UpdateTexture(tileTexture_, nullptr, tilePixels().data(),
                      tileWidth() * static_cast<int>(sizeof(std::uint32_t)));
}

} // namespace plat::sdl
