// Data the game cannot use. A loader that finds a file on the disc damaged
// stops the game with one line that names the file (its disc path), the
// record or chunk and what is wrong, and the program leaves with
// kDataErrorStatus: no assertion banner, no abort. Assertions stay for the
// program's own mistakes.
#pragma once

// The exit status of a data error (the status of the program's other refusals).
constexpr int kDataErrorStatus = 2;

// Receives the finished line, without its line end. The default prints it
// on standard error and leaves with kDataErrorStatus; a test may install
// one that throws. A sink that returns leaves all the same.
typedef void (*bDataErrorFunctionType)(const char* text);
extern bDataErrorFunctionType bDataErrorFunction;

// Stops the game on bad data: "zyl: data error in FILE, WHERE: WHAT".
// `file` null names the file being loaded (bDataFileScope); `where` (the
// record or chunk, e.g. "chunk 0x00034600") may be null.
[[noreturn]] void bDataError(const char* file, const char* where, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// The same for a chunk: WHERE is "chunk 0xIDIDIDID".
[[noreturn]] void bDataErrorInChunk(const char* file, unsigned int chunkId, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Names the file whose chunks load while the scope lives, so that a chunk
// loader, which sees only its chunk, can name the file it came in. Scopes nest.
class bDataFileScope {
public:
    explicit bDataFileScope(const char* file);
    ~bDataFileScope();
    bDataFileScope(const bDataFileScope&) = delete;
    bDataFileScope& operator=(const bDataFileScope&) = delete;

private:
    const char* mOuter;
};
// The file of the innermost scope, or null.
const char* bDataFileBeingLoaded();
// The same for a warning's text: "an unnamed file" outside every scope.
const char* bDataFileBeingLoadedName();
