#pragma once
// Owning handles for SDL objects, so every exit path frees what it made.
#include <SDL.h>

#include <memory>

namespace engine {

struct SdlDeleter {
    void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
    void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
    void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
    void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
    void operator()(SDL_RWops* p) const { SDL_RWclose(p); }
};

template <class T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

}  // namespace engine
