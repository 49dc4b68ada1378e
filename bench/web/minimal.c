/* The floor of the page figures: an SDL2 page that opens the same kind of
   window and renderer as the app, draws one frame and marks it, from the same
   wasm libraries and link flags where they matter. */
#include <SDL.h>
#include <emscripten.h>

int main(void) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SDL_Log("SDL_Init failed: %s", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          1280, 720, SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : NULL;
    if (!renderer) {
        SDL_Log("no renderer: %s", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 22, 33, 58, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    EM_ASM({
        performance.mark("ptable-first-frame");
        window.floorFirstFrame = performance.now();
    });
    return 0;
}
