#pragma once
// A private or team chat message: sender, text, and the message screen's read, replied and preview
// state. Owned by the inbox (std::shared_ptr); render thread.

#include <cstdint>
#include <string>

class MsgInfo {
public:
    int32_t fromID = 0;
    std::string fromName;
    std::string message;
    bool isRead = false;
    bool isReply = false;
    // The message screen's one-line preview and its width (-1: not measured yet).
    std::string preview;
    int32_t previewWidth = -1;
};
