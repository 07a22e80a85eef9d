// The floor of windowed play: a 1280x720 SDL window with a vsync renderer
// that clears and presents every frame and does nothing else. Run by
// scripts/measure-window.sh beside the game; it prints, in the game's own
// words, when its first frame was presented and how many it presented, so
// the script reads both programs the same way.
//   idle_window [--seconds S] [--size WxH]
// Stops after S seconds (default: until the window closes or SIGTERM).
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

/// "HH:MM:SS.mmm", the clock the game's log lines carry.
void PrintStamped(const char* message) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  std::printf("%02d:%02d:%02d.%03ld [info] %s\n", local.tm_hour, local.tm_min, local.tm_sec, now.tv_nsec / 1000000,
              message);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = -1.0;
  int width = 1280;
  int height = 720;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--seconds") == 0) {
      seconds = std::atof(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--size") == 0 && std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2) {
      std::fprintf(stderr, "idle_window: --size expects WxH\n");
      return 2;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "idle_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Idle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  SDL_Renderer* renderer = window != nullptr
                               ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                               : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "idle_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer, &info);
  std::fprintf(stderr, "idle_window: %dx%d, %s renderer\n", width, height, info.name);
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  long frames = 0;
  bool open = true;
  while (open) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
      open = open && e.type != SDL_QUIT;
    }
    SDL_SetRenderDrawColor(renderer, 40, 60, 80, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (++frames == 1) {
      PrintStamped("First frame presented");
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (seconds > 0.0 && elapsed >= seconds) {
      break;
    }
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  char line[128];
  std::snprintf(line, sizeof line, "Presented %ld frames in %.2f s", frames, elapsed);
  PrintStamped(line);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
