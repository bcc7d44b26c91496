#pragma once
// Folder prefixes of the game's resource files; a caller joins one with a file name and passes the
// result to CCanvas::getClassPathConfig. Constants; any thread.

#include <string>

class CONFIG {
public:
    static inline const std::string PATH_GUI = "gui/";
    static inline const std::string PATH_MAP = "map/";
    static inline const std::string PATH_ITEM = "item/";
    static inline const std::string PATH_EFFECT = "effect/";
};
