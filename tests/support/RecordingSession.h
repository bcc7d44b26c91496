#pragma once
// A session for tests of the request API: it counts as connected and keeps every request instead
// of sending it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "network/ISession.h"
#include "network/Message.h"

namespace vk2test {

class RecordingSession : public ISession {
public:
    bool isConnected() override { return true; }
    void setHandler(IMessageHandler*) override {}
    void connect(const std::string&, const std::string&) override {}
    void sendMessage(std::shared_ptr<Message> m) override { sent.push_back(std::move(m)); }
    // The commands sent so far, in order.
    std::vector<int> commands() const {
        std::vector<int> out;
        for (const auto& m : sent) out.push_back(m->command);
        return out;
    }
    // The requests sent so far as "command:b,b,..." (payload bytes as signed numbers), and forgets
    // them.
    std::vector<std::string> takeRequests() {
        std::vector<std::string> out;
        for (const auto& m : sent) {
            std::string line = std::to_string(m->command) + ":";
            for (uint8_t b : m->getData()) line += std::to_string(int(int8_t(b))) + ",";
            out.push_back(line);
        }
        sent.clear();
        return out;
    }
    std::vector<std::shared_ptr<Message>> sent;
};

}  // namespace vk2test
