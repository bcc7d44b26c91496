#pragma once
// Which of SDL's renderers a window draws with when its GL driver rasterises on the processor: the
// driver's accelerated renderer or SDL's own software one, whichever drew a few representative
// frames faster on this machine (gdx/RendererProbe.h). The choice is kept in the player's data
// folder as a few "name=value" lines under the digest of what decides the driver
// (gdx/RendererKey.h), so that later starts with the same digest take it without timing again and,
// when it is the software renderer, without loading the GL driver at all; another digest (an update,
// another display or machine sharing the folder) times again, and so does a file kept before the
// digest was, which holds none. A value type; used by the window's start on the render thread.

#include <optional>
#include <string>

namespace gdx {

class FileHandle;

struct RendererChoice {
    // SDL's name of its software renderer, the other candidate.
    static constexpr const char* kSoftware = "software";

    // The digest of the facts the choice holds for (RendererKey::digest()).
    std::string key;
    // What the GL driver calls itself (renderer and version) when it was timed.
    std::string driver;
    // The accelerated candidate's SDL name ("opengl", ...) and the chosen renderer's (it or
    // kSoftware).
    std::string accelerated;
    std::string renderer;
    // The fastest timed frame of each candidate, in milliseconds.
    double acceleratedMs = 0;
    double softwareMs = 0;

    // The faster of the two; the software renderer on a tie (it keeps no GL driver's memory).
    static RendererChoice decide(std::string key, std::string driver, std::string accelerated,
                                 double acceleratedMs, double softwareMs);

    // The choice kept in `file` when it holds one for `key`; nullopt when the file is missing or
    // unreadable, holds no digest or another, or names candidates the window would not make (an
    // accelerated renderer that is not one of SDL's GL renderers, a chosen one that is neither
    // candidate): the file is outside input, nothing else in it is trusted.
    static std::optional<RendererChoice> load(const FileHandle& file, const std::string& key);
    // Whether the choice was timed on the GL driver that calls itself `glDriver`.
    bool timedOn(const std::string& glDriver) const;
    // Writes the choice (atomically); false when it cannot be written.
    bool save(const FileHandle& file) const;

    // One line for the diagnostics: the choice and both timings.
    std::string describe() const;

    // A value on one line of the kept file or of the key's facts: control characters (a driver
    // string could hold a line break) become spaces.
    static std::string oneLine(std::string text);
};

}  // namespace gdx
