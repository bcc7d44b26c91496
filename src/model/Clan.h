#pragma once
// A clan as the server describes it: id, name, master, members, funds, level, slogan, icon, items.
// Shared (std::shared_ptr) by the lists that show clans and the icon cache. Render thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class mImage;

class Clan {
public:
    int16_t id = 0;
    std::string name;
    // Name of the clan master.
    std::string master;
    // Members and member limit.
    int32_t count = 0;
    int32_t max = 0;
    // Clan funds in xu and in luong.
    int32_t money = 0;
    int32_t money2 = 0;
    int8_t level = 0;
    // Progress in the clan level, in percent.
    int8_t percen = 0;
    std::string slogan;
    // The clan's icon; absent until it has arrived.
    std::shared_ptr<mImage> icon;
    std::string date;
    // Names of the clan's items and their remaining times, same order.
    std::vector<std::string> item;
    std::vector<int32_t> time;
    int32_t cup = 0;
    int32_t exp = 0;
    int32_t nextExp = 0;
};
