/*
 * Exercises sound effects and music from loading to playback, on a dummy output, in silent mode
 * and with no usable driver. The fixture writes one small generated WAV into a fresh temporary
 * folder as both the effect and the music file, beside a text file that cannot be decoded. A test
 * creates an Audio, gets clips from it through internal handles and checks what they report. The
 * driver variable is set before the Audio is created, since SDL reads it while opening the output.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "gdx/Audio.h"
#include "gdx/Files.h"
#include "gdx/Music.h"
#include "gdx/Sound.h"

namespace gdx {
namespace {

namespace fs = std::filesystem;

// Low byte first, as WAV requires; bits above the lowest 16 are dropped. 22050 is 0x5622 and is
// stored as 22 56.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A tiny mono 16-bit PCM WAV: a quiet square wave of 0.1 s.
std::vector<uint8_t> squareWave() {
    const uint32_t rate = 22050;
    const uint32_t samples = rate / 10;
    std::vector<uint8_t> wav;
    for (char c : std::string("RIFF")) wav.push_back(static_cast<uint8_t>(c));
    // The RIFF size excludes its own tag and size field: 2205 samples make 4410 data bytes, so
    // 4446 is written for a file of 4454 bytes.
    put32(wav, 36 + samples * 2);
    for (char c : std::string("WAVEfmt ")) wav.push_back(static_cast<uint8_t>(c));
    put32(wav, 16);
    put16(wav, 1);  // PCM
    put16(wav, 1);  // mono
    put32(wav, rate);
    put32(wav, rate * 2);
    put16(wav, 2);
    put16(wav, 16);
    for (char c : std::string("data")) wav.push_back(static_cast<uint8_t>(c));
    put32(wav, samples * 2);
    // The level flips after 50 samples: 0 to 49 hold 0xFC00, which is -1024 as a signed sample, 50
    // to 99 hold 1024, and so on.
    for (uint32_t i = 0; i < samples; ++i) {
        put16(wav, (i / 50) % 2 ? 0x0400 : 0xFC00);
    }
    return wav;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vk2-audio-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and the real folder
        // name is known only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        files_ = std::make_unique<Files>(base_ / "res", base_ / "data", base_ / "ext");
        // Resources are read-only to the game, so the test writes them through an absolute handle.
        files_->absolute((base_ / "res/sound/0.wav").string()).writeBytes(squareWave());
        // These are WAV bytes under an .mp3 name, so the music tests need a loader that accepts
        // them despite the extension.
        files_->absolute((base_ / "res/music/0.mp3").string()).writeBytes(squareWave());
        files_->absolute((base_ / "res/sound/bad.wav").string()).writeString("not a sound");
    }
    void TearDown() override { fs::remove_all(base_); }

    fs::path base_;
    std::unique_ptr<Files> files_;
};

// ctest runs with SDL_AUDIODRIVER=dummy: a real mixer on an output that plays nowhere.
TEST_F(AudioTest, EffectsPlayOnTheMixer) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio audio(Audio::Mode::Device);
    ASSERT_FALSE(audio.isSilent());
    std::unique_ptr<Sound> boom = audio.newSound(files_->internal("sound/0.wav"));

    long first = boom->play(0.5f);
    long second = boom->play(1.0f);  // instances overlap on different channels
    EXPECT_GE(first, 0);
    EXPECT_GE(second, 0);
    EXPECT_NE(first, second);
    boom->pause();
    boom->resume();
    boom->stop();
    EXPECT_GE(boom->loop(2.0f), 0);  // volumes are clamped
    boom->dispose();
    EXPECT_EQ(boom->play(1.0f), -1);  // disposed: nothing plays
    boom->dispose();

    EXPECT_THROW(audio.newSound(files_->internal("sound/bad.wav")), AudioError);
    EXPECT_THROW(audio.newSound(files_->internal("sound/missing.wav")), FileError);
}

TEST_F(AudioTest, OnlyOneMusicPlaysAtATime) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio audio(Audio::Mode::Device);
    ASSERT_FALSE(audio.isSilent());
    auto a = audio.newMusic(files_->internal("music/0.mp3"));
    auto b = audio.newMusic(files_->internal("music/0.mp3"));
    a->setLooping(true);
    a->setVolume(0.3f);
    a->play();
    EXPECT_TRUE(a->isPlaying());
    a->pause();
    EXPECT_FALSE(a->isPlaying());
    a->play();  // continues
    EXPECT_TRUE(a->isPlaying());

    b->play();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    a->stop();  // not the current track: leaves b alone
    EXPECT_TRUE(b->isPlaying());
    b->stop();
    EXPECT_FALSE(b->isPlaying());
    // The volume survives pausing, losing the output to b and stopping. The comparison is exact,
    // so a value rounded to integer steps and back, such as 38/128 = 0.296875, would fail.
    EXPECT_EQ(a->getVolume(), 0.3f);

    EXPECT_THROW(audio.newMusic(files_->internal("sound/bad.wav")), AudioError);
}

TEST_F(AudioTest, ClipsOutliveTheirAudio) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<Sound> sound;
    std::unique_ptr<Music> music;
    {
        // The Audio is destroyed at the end of this block while both clips live on, so they must
        // themselves keep whatever playback needs.
        Audio audio(Audio::Mode::Device);
        sound = audio.newSound(files_->internal("sound/0.wav"));
        music = audio.newMusic(files_->internal("music/0.mp3"));
    }
    EXPECT_GE(sound->play(1.0f), 0);
    music->play();
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioTest, SilentAudioAcceptsEverythingAndStillChecksFiles) {
    Audio audio(Audio::Mode::Silent);
    EXPECT_TRUE(audio.isSilent());
    auto sound = audio.newSound(files_->internal("sound/0.wav"));
    EXPECT_EQ(sound->play(1.0f), -1);
    EXPECT_EQ(sound->loop(1.0f), -1);
    sound->pause();
    sound->stop();
    sound->dispose();

    auto music = audio.newMusic(files_->internal("music/0.mp3"));
    music->play();
    EXPECT_FALSE(music->isPlaying());
    music->stop();

    EXPECT_THROW(audio.newSound(files_->internal("sound/missing.wav")), FileError);
    EXPECT_THROW(audio.newMusic(files_->internal("music/missing.mp3")), FileError);
}

TEST_F(AudioTest, NoOutputMeansSilence) {
    // An unusable driver must turn Device mode silent rather than make the constructor throw.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Audio audio(Audio::Mode::Device);
    EXPECT_TRUE(audio.isSilent());
    EXPECT_EQ(audio.newSound(files_->internal("sound/0.wav"))->play(1.0f), -1);
}

}  // namespace
}  // namespace gdx
