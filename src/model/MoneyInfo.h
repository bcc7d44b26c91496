#pragma once
// A top-up option: its id ("napWeb" for the web top-up row), caption and SMS body. Owned by the
// top-up list (std::shared_ptr); render thread.

#include <string>

class MoneyInfo {
public:
    std::string id;
    std::string info;
    // Body of the SMS to send; "" for the web top-up row.
    std::string smsContent;
    std::string smsTo;
    std::string strInfo;
};
