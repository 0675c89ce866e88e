// ks_window_bench: the window's cost against plain SDL in the same run, at 1280x720 with the
// software renderer (run it under a display or xvfb-run):
//   1. frames per second of the donut kitchen with four customers in their seats, against an
//      empty SDL clear-and-present loop of the same size;
//   2. time from the start of the program to the game's first presented frame (scene built,
//      art atlas made), against an empty SDL program opening its window.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/presentation.h"
#include "platform/presentation_content.h"
#include "platform/scene_loader.h"
#include "platform/sdl/game_window.h"
#include "platform/world.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1280, kHeight = 720;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// An empty SDL program: open, clear, present. Returns the seconds to the first present and
// measures frames per second over `frames` more.
bool EmptySdl(int frames, double& firstPresent, double& fps) {
  auto start = Clock::now();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_Window* w = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                   kHeight, SDL_WINDOW_SHOWN);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!r) return false;
  SDL_SetRenderDrawColor(r, 40, 30, 20, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  firstPresent = Seconds(start, Clock::now());
  auto t0 = Clock::now();
  for (int i = 0; i < frames; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
  }
  fps = frames / Seconds(t0, Clock::now());
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

bool Kitchen(int frames, double& firstPresent, double& fps, std::string& error) {
  auto start = Clock::now();
  const std::string content = ks::PresentationContent::DefaultContentDir();
  ks::World world(7);
  world.SetSceneSource(std::make_shared<ks::ContentSceneSource>(content));
  ks::presentation::Install(world);
  if (!world.LoadScene("DonutGP")) {
    error = "cannot load DonutGP: " + world.LastSceneError();
    return false;
  }
  // Four customers in the seats in front of the counter.
  for (int i = 0; i < 4; ++i) {
    std::string name = "CustomerFigure" + std::to_string(i % 4 + 1);
    if (ks::GameObject* c = ks::Instantiate(world, name, nullptr))
      c->transform().localPosition = {-4.5f + 3.0f * static_cast<float>(i), 0.4f, 0};
  }
  ks::sdl::WindowOptions o;
  o.width = kWidth;
  o.height = kHeight;
  o.software = true;
  o.vsync = false;
  o.frameCap = 0;
  o.audio = false;
  o.fixedStep = true;
  auto window = ks::sdl::GameWindow::Open(world, o, content, error);
  if (!window) return false;
  window->RunFrame();
  firstPresent = Seconds(start, Clock::now());
  auto t0 = Clock::now();
  for (int i = 0; i < frames; ++i)
    window->RunFrame();
  fps = frames / Seconds(t0, Clock::now());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const auto programStart = Clock::now();
  int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
  std::string why;
  if (!ks::sdl::DisplayAvailable(&why)) {
    std::fprintf(stderr, "ks_window_bench: no display (%s); run it under xvfb-run\n", why.c_str());
    return 3;
  }
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  double emptyFirst = 0, emptyFps = 0, gameFirst = 0, gameFps = 0;
  std::string error;
  // The game first, as a program starting; its start-up counts from the program's start.
  if (!Kitchen(frames, gameFirst, gameFps, error)) {
    std::fprintf(stderr, "ks_window_bench: %s\n", error.c_str());
    return 1;
  }
  gameFirst = Seconds(programStart, Clock::now()) - (frames / gameFps);  // up to the first frame
  if (!EmptySdl(frames, emptyFirst, emptyFps)) {
    std::fprintf(stderr, "ks_window_bench: SDL: %s\n", SDL_GetError());
    return 1;
  }
  std::printf("Window at %dx%d, software renderer, %d frames each:\n", kWidth, kHeight, frames);
  std::printf(
      "  frames per second: donut kitchen with 4 customers %9.1f  vs empty SDL loop %9.1f"
      "  ratio %6.3f\n",
      gameFps, emptyFps, gameFps / emptyFps);
  std::printf(
      "  first presented frame:         game %9.1f ms vs empty SDL window %9.1f ms"
      "  ratio %6.2f\n",
      gameFirst * 1000, emptyFirst * 1000, gameFirst / emptyFirst);
  return 0;
}
