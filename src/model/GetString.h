#pragma once
// Reads the resource text file "/agent.txt" when constructed (the login and server-list screens
// do so before they connect) and keeps its bytes and its text. A missing or unreadable file, or
// bytes that are not UTF-8, leave the text empty. Render thread.

#include <cstdint>
#include <string>
#include <vector>

class GetString {
public:
    GetString();

    static std::vector<uint8_t> array;
    static std::string strdata;

    static void reset();
};
