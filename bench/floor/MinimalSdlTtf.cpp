// The floor for an SDL app that shows text: the minimal SDL program plus
// SDL_ttf opening DejaVu Sans and drawing one line of text into the frame.
// The headless start-up of ptable is compared against this.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <string>

// Starts SDL and SDL_ttf, picks a software renderer on a surface or an accelerated one on a
// window, then draws and presents one line of text and tears everything down. Each start-up step
// that fails prints the library's error and returns 1, so a run that could not draw does not pass
// for a measurement.
int main(int argc, char** argv) {
    bool headless = false;
    std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0)
            headless = true;
        else if (std::strcmp(argv[i], "--font") == 0 && i + 1 < argc)
            font = argv[++i];
    }
    // The hint has to come before SDL_Init, which is where the video driver is chosen.
    if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "TTF_Init: %s\n", TTF_GetError());
        return 1;
    }
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (headless) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    } else {
        window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280,
                                  720, SDL_WINDOW_SHOWN);
        renderer = window ? SDL_CreateRenderer(window, -1,
                                               SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                          : nullptr;
    }
    if (!renderer) {
        std::fprintf(stderr, "renderer: %s\n", SDL_GetError());
        return 1;
    }
    TTF_Font* f = TTF_OpenFont(font.c_str(), 32);
    if (!f) {
        std::fprintf(stderr, "TTF_OpenFont: %s\n", TTF_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 16, 20, 36, 255);
    SDL_RenderClear(renderer);
    SDL_Surface* text =
        TTF_RenderUTF8_Blended(f, "Periodic Table of the Elements", SDL_Color{255, 255, 255, 255});
    if (!text) {
        std::fprintf(stderr, "TTF_RenderUTF8_Blended: %s\n", TTF_GetError());
        return 1;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, text);
    if (!texture) {
        std::fprintf(stderr, "SDL_CreateTextureFromSurface: %s\n", SDL_GetError());
        return 1;
    }
    // Takes the size from the rendered text so it is copied unscaled; the text surface must
    // therefore live until here.
    SDL_Rect dst{40, 40, text->w, text->h};
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(text);
    TTF_CloseFont(f);
    // The software renderer draws into surface, so it is destroyed before the surface is freed.
    SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
