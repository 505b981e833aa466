// Preloaded into the program by the pad tests: the game-pad library's calls
// see one controller whose buttons (bit i: controller button i) and six axes
// are read from the file VEK_PAD_STATE names at every update.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
static char fake;
static unsigned buttons;
static int axes[6];
static void load(void) {
    const char* path = getenv("VEK_PAD_STATE");
    FILE* f = path ? fopen(path, "r") : NULL;
    if (!f) return;
    unsigned b;
    int a[6];
    if (fscanf(f, "%u %d %d %d %d %d %d", &b, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5]) == 7) {
        buttons = b;
        for (int i = 0; i < 6; ++i) axes[i] = a[i];
    }
    fclose(f);
}
void SDL_GameControllerUpdate(void) { load(); }
int SDL_NumJoysticks(void) { return 1; }
int SDL_IsGameController(int i) { return i == 0; }
int32_t SDL_JoystickGetDeviceInstanceID(int i) { return 7; }
void* SDL_GameControllerOpen(int i) { return &fake; }
int SDL_GameControllerGetAttached(void* c) { return 1; }
void SDL_GameControllerClose(void* c) {}
uint8_t SDL_GameControllerGetButton(void* c, int b) { return b >= 0 && b < 32 && (buttons >> b) & 1; }
int16_t SDL_GameControllerGetAxis(void* c, int a) { return a >= 0 && a < 6 ? (int16_t)axes[a] : 0; }
int SDL_GameControllerRumble(void* c, uint16_t l, uint16_t h, uint32_t ms) { return 0; }
