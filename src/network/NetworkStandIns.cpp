/*
 * Holds the image hook, which is empty initially and after reset().
 */
#include "network/NetworkStandIns.h"

#include "model/CRes.h"

std::function<void(int16_t, std::shared_ptr<Image>)> NetworkStandIns::onGetImage;

void NetworkStandIns::reset() {
    onGetImage = nullptr;
}
