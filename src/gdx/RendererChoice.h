#pragma once
// Which of SDL's renderers a window draws with when its GL driver rasterises on the processor: the
// driver's accelerated renderer or SDL's own software one, whichever drew a few representative
// frames faster on this machine (gdx/RendererProbe.h). The choice is kept in the player's data
// folder as a few "key=value" lines, so that later starts on the same driver take it without timing
// again; a different driver (an update, another machine sharing the folder) times again. A value
// type; used by the window's start on the render thread.

#include <optional>
#include <string>

namespace gdx {

class FileHandle;

struct RendererChoice {
    // SDL's name of its software renderer, the other candidate.
    static constexpr const char* kSoftware = "software";

    // What the GL driver calls itself (renderer and version), which the choice holds for.
    std::string driver;
    // The accelerated candidate's SDL name ("opengl", ...) and the chosen renderer's (it or
    // kSoftware).
    std::string accelerated;
    std::string renderer;
    // The fastest timed frame of each candidate, in milliseconds.
    double acceleratedMs = 0;
    double softwareMs = 0;

    // The faster of the two; the software renderer on a tie (it keeps no GL driver's memory).
    static RendererChoice decide(std::string driver, std::string accelerated, double acceleratedMs,
                                 double softwareMs);

    // The choice kept in `file` when it holds one for `driver` and `accelerated`; nullopt when the
    // file is missing or unreadable, is for another driver, or names a renderer that is neither
    // candidate (the file is outside input: nothing else in it is trusted).
    static std::optional<RendererChoice> load(const FileHandle& file, const std::string& driver,
                                              const std::string& accelerated);
    // Writes the choice (atomically); false when it cannot be written.
    bool save(const FileHandle& file) const;

    // One line for the diagnostics: the choice and both timings.
    std::string describe() const;
};

}  // namespace gdx
