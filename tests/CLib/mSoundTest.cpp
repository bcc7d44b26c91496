/*
 * Tests the sound tables and single clips without making any noise. Setup writes a small resource
 * folder and installs a silent audio service before init builds one music slot and three effect
 * slots from it. A slot exists even when its file does not, so clip ids stay aligned with table
 * positions and a missing clip is merely silent. Volume and the tables are static, which is why
 * teardown resets them between tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "CLib/RMS.h"
#include "CLib/SoundSystem.h"
#include "CLib/mSound.h"
#include "base/DeviceFacts.h"
#include "gdx/Audio.h"
#include "gdx/Files.h"
#include "gdx/Gdx.h"
#include "support/TempStorage.h"

namespace fs = std::filesystem;

namespace {

// Sound tables over a silent audio service and a resource folder holding effects 0 and 2 only.
class mSoundTest : public testing::Test {
protected:
    void SetUp() override {
        storage_ = std::make_unique<vk2test::TempStorage>("msound");
        const fs::path sound = storage_->root() / "res" / "res" / "sound";
        fs::create_directories(sound);
        // Four bytes of header are enough here: the tests ask whether a clip was found, not
        // whether it can be decoded.
        for (const char* name : {"0.wav", "2.wav"}) std::ofstream(sound / name) << "RIFF";
        audio_ = std::make_unique<gdx::Audio>(gdx::Audio::Mode::Silent);
        // The global holds a plain pointer; the fixture keeps ownership and must outlive its use.
        gdx::Gdx::audio = audio_.get();
        base::DeviceFacts::kind = base::DeviceFacts::IOS;
        base::DeviceFacts::keypad = true;
    }
    void TearDown() override {
        // The clips are dropped while the audio service they were made from still exists; the
        // global pointer is cleared next and the folder removed last.
        mSound::reset();
        gdx::Gdx::reset();
        storage_.reset();
    }

    std::unique_ptr<vk2test::TempStorage> storage_;
    std::unique_ptr<gdx::Audio> audio_;
};

TEST_F(mSoundTest, InitBuildsTheTablesAndMissingFilesStaySilent) {
    mSound::init();
    ASSERT_EQ(mSound::music.size(), 1u);
    ASSERT_EQ(mSound::sound.size(), 3u);
    EXPECT_TRUE(mSound::music[0]->isLoop);
    EXPECT_FALSE(mSound::music[0]->hasAudio()) << "no music file";
    EXPECT_TRUE(mSound::sound[0]->hasAudio());
    EXPECT_FALSE(mSound::sound[1]->hasAudio());
    EXPECT_TRUE(mSound::sound[2]->hasAudio());
    EXPECT_FALSE(mSound::sound[0]->isLoop);
    EXPECT_FALSE(mSound::sound[0]->isPlaying()) << "an effect never reports playing";
}

TEST_F(mSoundTest, IdsWithoutAClipPlayNothing) {
    mSound::init();
    EXPECT_NO_THROW(mSound::playSound(2, 0.5f, 1));
    EXPECT_NO_THROW(mSound::playSound(1, 0.5f, 1)) << "clip whose file is missing";
    // The table has three entries, so 3 is the first id past its end.
    EXPECT_NO_THROW(mSound::playSound(3, 0.5f, 1)) << "beyond the table";
    EXPECT_NO_THROW(mSound::playSound(-1, 0.5f, 1));
    mSound::isSound = false;
    EXPECT_NO_THROW(mSound::playSound(0, 1.0f, 1));
}

TEST_F(mSoundTest, ClipsWithoutAnAudioServiceOrOggNamesHaveNoAudio) {
    SoundSystem ogg("0.ogg", false);
    EXPECT_FALSE(ogg.hasAudio());
    // Cleared before the next clip is built, so that its constructor meets no service at all.
    gdx::Gdx::audio = nullptr;
    SoundSystem none("0", false);
    EXPECT_FALSE(none.hasAudio());
    EXPECT_NO_THROW(none.play(1.0f));
    EXPECT_NO_THROW(none.stop());
}

TEST_F(mSoundTest, SetVolumeSavesTheSettingAndScalesIt) {
    EXPECT_EQ(mSound::volumeSound, 0.0f) << "silent until a setting is applied";
    // The setting is a percentage and the volume a fraction, so 50 becomes 0.5; the number stored
    // under "sound" is the unscaled setting.
    struct Case {
        int setting;
        float volume;
    } cases[] = {{100, 1.0f}, {50, 0.5f}, {0, 0.0f}};
    for (const auto& c : cases) {
        mSound::setVolume(c.setting);
        EXPECT_FLOAT_EQ(mSound::volumeSound, c.volume);
        EXPECT_EQ(RMS::loadRMSInt("sound"), c.setting);
    }
}

}  // namespace
