// SDL and its mixer, opened on their first call rather than when the program starts.
//
// The desktop build does not link them: each SDL function the engine and the app call has a
// stand-in here, under SDL's own declaration, that opens the library on its first call, looks
// the function up and calls it. A headless run opens no window, no offscreen context and no
// sound device, so it never loads them, nor the dozens of libraries they bring (X11, Wayland,
// PulseAudio, the mixer's codecs), whose loading was most of a headless run's start-up. A
// window or a sound device opens them once, on the main thread, and pays it then.
//
// A function used anywhere in the engine or the app must have its stand-in here; a missing one
// is a link error naming it. When a library cannot be opened, its functions answer as SDL does
// on a failure (an error code, a null handle) and SDL_GetError says which library and why.
//
// The browser build compiles SDL into the program and keeps the plain calls.

#if !defined(__EMSCRIPTEN__)

#include <cstring>
#include <dlfcn.h>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

namespace {

enum class Library { Sdl, Mixer };

// Why a library could not be opened, for SDL_GetError.
std::string& OpenError() {
    static std::string error;
    return error;
}

void* Handle(Library library) {
    // The names SDL 2 and its mixer have kept for their whole major version.
    static void* const sdl = [] {
        void* handle = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            OpenError() = std::string("SDL is not installed: ") + ::dlerror();
        return handle;
    }();
    if (library == Library::Sdl)
        return sdl;
    static void* const mixer = [] {
        void* handle = sdl ? ::dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL) : nullptr;
        if (sdl && !handle) {
            // SDL itself is there: its error is what SDL_GetError (and Mix_GetError) reports.
            std::string why = std::string("SDL_mixer is not installed: ") + ::dlerror();
            using SetError = int (*)(const char*, ...);
            void* symbol = ::dlsym(sdl, "SDL_SetError");
            SetError setError = nullptr;
            std::memcpy(&setError, &symbol, sizeof setError);
            if (setError)
                setError("%s", why.c_str());
        }
        return handle;
    }();
    return mixer;
}

// The library's own function `name`, of the type of its declaration; null without the library.
template <typename Function>
Function Real(Library library, const char* name) {
    void* handle = Handle(library);
    void* symbol = handle ? ::dlsym(handle, name) : nullptr;
    Function function = nullptr;
    static_assert(sizeof function == sizeof symbol);
    std::memcpy(&function, &symbol, sizeof function);
    return function;
}

}  // namespace

// Looked up once, on the first call of the stand-in it is written in.
#define QT_REAL(library, name) \
    static const auto real = Real<decltype(&::name)>(Library::library, #name)

extern "C" {

// ---- SDL ----------------------------------------------------------------------------------

const char* SDL_GetError(void) {
    QT_REAL(Sdl, SDL_GetError);
    return real ? real() : OpenError().c_str();
}

int SDL_InitSubSystem(Uint32 flags) {
    QT_REAL(Sdl, SDL_InitSubSystem);
    return real ? real(flags) : -1;
}

void SDL_QuitSubSystem(Uint32 flags) {
    QT_REAL(Sdl, SDL_QuitSubSystem);
    if (real)
        real(flags);
}

Uint32 SDL_WasInit(Uint32 flags) {
    QT_REAL(Sdl, SDL_WasInit);
    return real ? real(flags) : 0;
}

SDL_bool SDL_SetHint(const char* name, const char* value) {
    QT_REAL(Sdl, SDL_SetHint);
    return real ? real(name, value) : SDL_FALSE;
}

SDL_bool SDL_SetHintWithPriority(const char* name, const char* value, SDL_HintPriority priority) {
    QT_REAL(Sdl, SDL_SetHintWithPriority);
    return real ? real(name, value, priority) : SDL_FALSE;
}

SDL_bool SDL_ResetHint(const char* name) {
    QT_REAL(Sdl, SDL_ResetHint);
    return real ? real(name) : SDL_FALSE;
}

const char* SDL_GetCurrentVideoDriver(void) {
    QT_REAL(Sdl, SDL_GetCurrentVideoDriver);
    return real ? real() : nullptr;
}

const char* SDL_GetCurrentAudioDriver(void) {
    QT_REAL(Sdl, SDL_GetCurrentAudioDriver);
    return real ? real() : nullptr;
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    QT_REAL(Sdl, SDL_CreateWindow);
    return real ? real(title, x, y, w, h, flags) : nullptr;
}

void SDL_DestroyWindow(SDL_Window* window) {
    QT_REAL(Sdl, SDL_DestroyWindow);
    if (real)
        real(window);
}

SDL_Window* SDL_GetWindowFromID(Uint32 id) {
    QT_REAL(Sdl, SDL_GetWindowFromID);
    return real ? real(id) : nullptr;
}

void SDL_GetWindowSize(SDL_Window* window, int* w, int* h) {
    QT_REAL(Sdl, SDL_GetWindowSize);
    if (real)
        real(window, w, h);
}

void SDL_GetWindowSizeInPixels(SDL_Window* window, int* w, int* h) {
    QT_REAL(Sdl, SDL_GetWindowSizeInPixels);
    if (real)
        real(window, w, h);
}

int SDL_GetWindowDisplayIndex(SDL_Window* window) {
    QT_REAL(Sdl, SDL_GetWindowDisplayIndex);
    return real ? real(window) : -1;
}

int SDL_GetDisplayDPI(int displayIndex, float* ddpi, float* hdpi, float* vdpi) {
    QT_REAL(Sdl, SDL_GetDisplayDPI);
    return real ? real(displayIndex, ddpi, hdpi, vdpi) : -1;
}

int SDL_GL_LoadLibrary(const char* path) {
    QT_REAL(Sdl, SDL_GL_LoadLibrary);
    return real ? real(path) : -1;
}

void SDL_GL_ResetAttributes(void) {
    QT_REAL(Sdl, SDL_GL_ResetAttributes);
    if (real)
        real();
}

int SDL_GL_SetAttribute(SDL_GLattr attr, int value) {
    QT_REAL(Sdl, SDL_GL_SetAttribute);
    return real ? real(attr, value) : -1;
}

SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
    QT_REAL(Sdl, SDL_GL_CreateContext);
    return real ? real(window) : nullptr;
}

void SDL_GL_DeleteContext(SDL_GLContext context) {
    QT_REAL(Sdl, SDL_GL_DeleteContext);
    if (real)
        real(context);
}

int SDL_GL_MakeCurrent(SDL_Window* window, SDL_GLContext context) {
    QT_REAL(Sdl, SDL_GL_MakeCurrent);
    return real ? real(window, context) : -1;
}

void SDL_GL_GetDrawableSize(SDL_Window* window, int* w, int* h) {
    QT_REAL(Sdl, SDL_GL_GetDrawableSize);
    if (real)
        real(window, w, h);
}

int SDL_GL_SetSwapInterval(int interval) {
    QT_REAL(Sdl, SDL_GL_SetSwapInterval);
    return real ? real(interval) : -1;
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    QT_REAL(Sdl, SDL_GL_SwapWindow);
    if (real)
        real(window);
}

int SDL_PollEvent(SDL_Event* event) {
    QT_REAL(Sdl, SDL_PollEvent);
    return real ? real(event) : 0;
}

int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
    QT_REAL(Sdl, SDL_WaitEventTimeout);
    return real ? real(event, timeout) : 0;
}

Uint64 SDL_GetPerformanceCounter(void) {
    QT_REAL(Sdl, SDL_GetPerformanceCounter);
    return real ? real() : 0;
}

Uint64 SDL_GetPerformanceFrequency(void) {
    QT_REAL(Sdl, SDL_GetPerformanceFrequency);
    // Never zero: callers divide by it.
    return real ? real() : 1;
}

SDL_RWops* SDL_RWFromConstMem(const void* mem, int size) {
    QT_REAL(Sdl, SDL_RWFromConstMem);
    return real ? real(mem, size) : nullptr;
}

// ---- SDL_mixer ----------------------------------------------------------------------------

int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    QT_REAL(Mixer, Mix_OpenAudio);
    return real ? real(frequency, format, channels, chunksize) : -1;
}

void Mix_CloseAudio(void) {
    QT_REAL(Mixer, Mix_CloseAudio);
    if (real)
        real();
}

int Mix_AllocateChannels(int numchans) {
    QT_REAL(Mixer, Mix_AllocateChannels);
    return real ? real(numchans) : 0;
}

int Mix_ReserveChannels(int num) {
    QT_REAL(Mixer, Mix_ReserveChannels);
    return real ? real(num) : 0;
}

Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
    QT_REAL(Mixer, Mix_LoadWAV_RW);
    return real ? real(src, freesrc) : nullptr;
}

void Mix_FreeChunk(Mix_Chunk* chunk) {
    QT_REAL(Mixer, Mix_FreeChunk);
    if (real)
        real(chunk);
}

int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    QT_REAL(Mixer, Mix_PlayChannel);
    return real ? real(channel, chunk, loops) : -1;
}

int Mix_HaltChannel(int channel) {
    QT_REAL(Mixer, Mix_HaltChannel);
    return real ? real(channel) : 0;
}

int Mix_Playing(int channel) {
    QT_REAL(Mixer, Mix_Playing);
    return real ? real(channel) : 0;
}

int Mix_Volume(int channel, int volume) {
    QT_REAL(Mixer, Mix_Volume);
    return real ? real(channel, volume) : 0;
}

void Mix_Pause(int channel) {
    QT_REAL(Mixer, Mix_Pause);
    if (real)
        real(channel);
}

void Mix_Resume(int channel) {
    QT_REAL(Mixer, Mix_Resume);
    if (real)
        real(channel);
}

}  // extern "C"

#endif  // !__EMSCRIPTEN__
