/*
 * Passes both requests on to the platform layer; without an application object, ending does
 * nothing.
 */
#include "app/MIDlet.h"

#include "CLib/mSystem.h"
#include "gdx/Application.h"
#include "gdx/Gdx.h"

void MIDlet::notifyDestroyed() {
    if (gdx::Gdx::app != nullptr) gdx::Gdx::app->exit();
}

void MIDlet::platformRequest(const std::string& url) {
    mSystem::openUrl(url);
}
