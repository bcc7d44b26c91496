#pragma once
// Folder prefixes of the game's resource files; a caller joins one with
// CCanvas::getClassPathConfig and a file name. Constants; any thread.

#include <string_view>

class CONFIG {
public:
    static constexpr std::string_view PATH_GUI = "gui/";
    static constexpr std::string_view PATH_MAP = "map/";
    static constexpr std::string_view PATH_ITEM = "item/";
    static constexpr std::string_view PATH_EFFECT = "effect/";
};
