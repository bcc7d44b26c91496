#pragma once
// A session for tests of the request API: it counts as connected and keeps every request instead
// of sending it.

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
    std::vector<std::shared_ptr<Message>> sent;
};

}  // namespace vk2test
