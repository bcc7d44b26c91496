#pragma once
// Version of the client build; the game's own build texts live in the application object.
#define VK2_CLIENT_VERSION "2.3.0"
