#pragma once
// A headless backend for one test: a back buffer of the given size, a throw-away data folder, and a
// listener whose render runs whatever the test hands to frame(). The backend installs the Gdx
// globals for the fixture's lifetime and removes them again.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gdx/ApplicationConfig.h"
#include "gdx/ApplicationListener.h"
#include "gdx/HeadlessApplication.h"
#include "gdx/Pixmap.h"

namespace vk2test {

class HeadlessFixture {
public:
    explicit HeadlessFixture(int width = 32, int height = 32, gdx::ApplicationConfig config = {});
    ~HeadlessFixture();
    HeadlessFixture(const HeadlessFixture&) = delete;
    HeadlessFixture& operator=(const HeadlessFixture&) = delete;

    gdx::HeadlessApplication& app() { return *app_; }
    // Runs one frame; its render calls draw (when given). Returns what step() returns.
    bool frame(const std::function<void()>& draw = {});
    // The back buffer as it is now.
    gdx::Pixmap capture() const;
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // What the listener answers to an input script's waits and status lines (Unknown and empty
    // while not set).
    std::function<gdx::ScriptWait(const std::string&, const std::vector<std::string>&)> scriptWait;
    std::function<std::string()> statusLine;

private:
    class Listener final : public gdx::ApplicationListener {
    public:
        explicit Listener(HeadlessFixture& fixture) : fixture_(fixture) {}
        void render() override {
            if (draw) draw();
        }
        gdx::ScriptWait scriptWait(const std::string& condition, const std::vector<std::string>& args) override {
            return fixture_.scriptWait ? fixture_.scriptWait(condition, args) : gdx::ScriptWait::Unknown;
        }
        std::string statusLine() override { return fixture_.statusLine ? fixture_.statusLine() : std::string(); }
        std::function<void()> draw;

    private:
        HeadlessFixture& fixture_;
    };

    std::filesystem::path dataDir_;
    Listener listener_{*this};
    std::unique_ptr<gdx::HeadlessApplication> app_;
};

}  // namespace vk2test
