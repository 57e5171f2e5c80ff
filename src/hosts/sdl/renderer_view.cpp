#include "hosts/sdl/renderer_view.hpp"

#include <stdexcept>
#include <string>

#include "hosts/picture/frame_convert.hpp"
#include "hosts/picture/notice_label.hpp"
#include "hosts/picture/picture_fit.hpp"

namespace rr {

RendererView::RendererView(SDL_Renderer* renderer, bool integer_scale)
    : renderer_(renderer), integer_scale_(integer_scale) {
    make_textures();
    if (!picture_) {
        // The error text is copied before the clean-up can change it. The renderer is destroyed by
        // hand because a constructor that throws never runs the destructor.
        const std::string reason = SDL_GetError();
        SDL_DestroyRenderer(renderer_);
        throw std::runtime_error("cannot create the screen texture: " + reason);
    }
}

RendererView::~RendererView() {
    // Textures go first: destroying the renderer frees its remaining textures, and these pointers
    // would then dangle.
    if (enlarged_) SDL_DestroyTexture(enlarged_);
    if (picture_) SDL_DestroyTexture(picture_);
    SDL_DestroyRenderer(renderer_);
}

void RendererView::make_textures() {
    if (enlarged_) SDL_DestroyTexture(enlarged_);
    if (picture_) SDL_DestroyTexture(picture_);
    enlarged_ = nullptr;
    // Together with the null pointer this makes enlarged() build a new texture at its next use.
    enlarged_factor_ = 0;
    picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 screen_width, screen_height);
    if (picture_) SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
}

// Keeps one texture and remakes it only when the factor changes, as after a resize. A nullptr, for
// want of render targets or of the texture itself, sends redraw to the direct copy.
SDL_Texture* RendererView::enlarged(int factor) {
    if (!SDL_RenderTargetSupported(renderer_)) return nullptr;
    if (enlarged_ && enlarged_factor_ == factor) return enlarged_;
    if (enlarged_) SDL_DestroyTexture(enlarged_);
    enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  screen_width * factor, screen_height * factor);
    enlarged_factor_ = enlarged_ ? factor : 0;
    if (enlarged_) SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
    return enlarged_;
}

void RendererView::upload(const ShownFrame& frame) {
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture_, nullptr, &locked, &pitch) != 0) return;
    // The texture is ARGB8888, the layout convert_frame writes; SDL keeps its rows 4-byte aligned.
    convert_frame(frame.pixels.data(), frame.paused ? dimmed(frame.palette) : frame.palette,
                  static_cast<std::uint32_t*>(locked),
                  pitch / static_cast<int>(sizeof(std::uint32_t)));
    SDL_UnlockTexture(picture_);
}

void RendererView::show(const ShownFrame& frame, std::span<const RowBand>) {
    redraw(frame);
}

void RendererView::redraw(const ShownFrame& frame) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const PictureFit fit = fit_picture(w, h, integer_scale_);
    const SDL_Rect box{fit.box.x, fit.box.y, fit.box.w, fit.box.h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (!frame.blank) {
        upload(frame);
        SDL_Texture* through = nullptr;
        if (fit.box.w != screen_width * fit.factor) through = enlarged(fit.factor);
        if (through && SDL_SetRenderTarget(renderer_, through) == 0) {
            SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, through, nullptr, &box);
        } else {
            SDL_RenderCopy(renderer_, picture_, nullptr, &box);
        }
    }
    if (frame.paused) {
        SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255);
        for (const Box& b : paused_label(fit.box)) {
            const SDL_Rect rect{b.x, b.y, b.w, b.h};
            SDL_RenderFillRect(renderer_, &rect);
        }
    }
    if (!frame.notice.empty()) {
        const NoticeLabel notice = notice_label(fit.box, frame.notice);
        const SDL_Rect band{notice.band.x, notice.band.y, notice.band.w, notice.band.h};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &band);
        SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255);
        for (const Box& b : notice.ink) {
            const SDL_Rect rect{b.x, b.y, b.w, b.h};
            SDL_RenderFillRect(renderer_, &rect);
        }
    }
    SDL_RenderPresent(renderer_);
}

void RendererView::reset_device(const ShownFrame& frame) {
    // Both textures may be gone with the device; the picture is then filled again from the frame.
    make_textures();
    redraw(frame);
}

} // namespace rr
