#include "player/CPlayer.h"

#include "model/CRes.h"
#include "model/FilePack.h"

std::optional<std::vector<uint8_t>> CPlayer::fileData;
std::vector<int16_t> CPlayer::angleLock;
std::vector<int16_t> CPlayer::angleLockMain;

void CPlayer::init() {
    if (!fileData) return;
    const FilePack pack(*fileData);
    if (!pack.isLoaded()) {
        CRes::err("CPlayer.init: the character sprite pack does not open; dropped");
        fileData.reset();
    }
}

void CPlayer::reset() {
    fileData.reset();
    angleLock.clear();
    angleLockMain.clear();
}
