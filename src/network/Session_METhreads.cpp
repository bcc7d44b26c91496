// The threads of a connection attempt: connect, watchdog, sender and receiver.

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <exception>

#include "codec/CodecError.h"
#include "codec/FrameReader.h"
#include "codec/FrameWriter.h"
#include "codec/InputStream.h"
#include "coreLG/CCanvas.h"
#include "gdx/Clock.h"
#include "model/CRes.h"
#include "model/CrashLog.h"
#include "network/IMessageHandler.h"
#include "network/Message.h"
#include "network/Session_ME.h"

namespace {

int64_t nowMillis() {
    return gdx::Clock::current()->wallMillis();
}

// The connect thread runs at the lowest priority the platform offers; the sender and receiver it
// starts inherit it (on Linux a thread's nice value is per thread and copied to its children).
void lowerPriority() {
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 19);
}

}  // namespace

void Session_ME::Attempt::sleepFor(int32_t millis, const std::function<bool()>& until) {
    std::unique_lock lock(sleepMutex);
    wake.wait_for(lock, std::chrono::milliseconds(millis), [&] { return over.load() || until(); });
}

void Session_ME::Attempt::notify() {
    std::lock_guard lock(sleepMutex);
    wake.notify_all();
}

void Session_ME::startWorker(const char* name, std::function<void()> body) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread t([name, done, body = std::move(body)] {
        pthread_setname_np(pthread_self(), name);
        try {
            body();
        } catch (const std::exception& e) {
            CRes::warn(std::string("throw Exception!!!!! ") + e.what());
        }
        *done = true;
    });
    std::lock_guard lock(workersMutex_);
    // Threads of earlier attempts that have ended are joined here, so the list stays short.
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (*it->done) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
    workers_.push_back(Worker{std::move(t), std::move(done)});
}

// ---- Connect thread ----

void Session_ME::runConnect(std::shared_ptr<Attempt> a) {
    lowerPriority();
    startWorker("vk2-watchdog", [self = shared_from_this(), a] { self->runWatchdog(a); });
    CRes::out("1 do connect host =========> " + a->host + " __ " + std::to_string(a->port));

    ConnectResult result = ConnectResult::Failed;
    try {
        result = doConnect(a);
    } catch (const std::exception& e) {
        CRes::out(std::string("connect failed: ") + e.what());
    }
    a->connectDone = true;
    a->notify();
    {
        // Set however the report ends: the receiver waits for it before it reports a loss.
        struct Reported {
            Attempt& a;
            ~Reported() {
                a.connectReported = true;
                a.notify();
            }
        } reported{*a};
        if (result == ConnectResult::Open) {
            postEvent(a->id, [] {
                if (messageHandler) messageHandler->onConnectOK();
                CCanvas::endDlg();
            });
        }
    }
    if (result != ConnectResult::Failed) return;

    a->sleepFor(connectFailDelayMillis, [] { return false; });
    {
        std::lock_guard lock(stateMutex_);
        // Given up by the watchdog, closed or replaced in the meantime: the attempt says no more.
        if (isCancel || !isCurrent(a)) return;
    }
    close(2);
    postEvent(a->id, [] {
        if (messageHandler) messageHandler->onConnectionFail();
    });
}

Session_ME::ConnectResult Session_ME::doConnect(const std::shared_ptr<Attempt>& a) {
    CRes::out("Handshake at " + a->host + ", " + std::to_string(a->port));
    std::shared_ptr<ISessionSocket> socket;
    if (socketFactory)
        socket = socketFactory(a->host, a->port);
    else
        CRes::warn("no socket factory installed");

    {
        std::lock_guard lock(stateMutex_);
        if (!isCurrent(a)) {
            // The watchdog gave up on this attempt, or the game closed it: a socket that opens
            // now is closed at once and nothing is reported.
            if (socket) socket->close();
            return ConnectResult::Abandoned;
        }
        if (!socket || !socket->isOpen()) return ConnectResult::Failed;
        socket->setKeepAlive(true);
        a->in = socket->getInputStream();
        a->out = socket->getOutputStream();
        if (!a->in || !a->out) {
            socket->close();
            return ConnectResult::Failed;
        }
        a->socket = socket;
        // Taken before the receiver starts, so that a connection lost at once is timed right.
        a->timeConnected = nowMillis();
    }

    startWorker("vk2-send", [self = shared_from_this(), a] { self->runSender(a); });
    startWorker("vk2-recv", [self = shared_from_this(), a] { self->runReceiver(a); });
    doSendMessage(a, Message(KEY_COMMAND));

    std::lock_guard lock(stateMutex_);
    // Given up by the watchdog or closed while the socket was being set up: no success to report.
    if (!isCurrent(a)) return ConnectResult::Abandoned;
    connecting = false;
    start = false;
    return ConnectResult::Open;
}

// ---- Watchdog ----

void Session_ME::runWatchdog(std::shared_ptr<Attempt> a) {
    // Looked at every few milliseconds of real time, measured on the game clock (which tests move).
    constexpr int32_t kLookMillis = 10;
    const int64_t started = nowMillis();
    while (!a->keyReceived) {
        a->sleepFor(kLookMillis, [&a] { return a->keyReceived.load(); });
        if (a->over) return;
        if (a->keyReceived) break;
        if (nowMillis() - started >= watchdogMillis) {
            giveUp(a, a->connectDone ? "no key answer after " + std::to_string(watchdogMillis.load()) + " ms"
                                     : "no connection after " + std::to_string(watchdogMillis.load()) + " ms");
            return;
        }
    }
    // Connected: a frame begun must go on arriving.
    while (!a->over) {
        a->sleepFor(kLookMillis, [] { return false; });
        if (a->over) return;
        if (a->midFrame && nowMillis() - a->lastByteAt >= watchdogMillis) {
            giveUp(a, "a frame stopped halfway, nothing for " + std::to_string(watchdogMillis.load()) + " ms");
            return;
        }
    }
}

void Session_ME::giveUp(const std::shared_ptr<Attempt>& a, const std::string& why) {
    std::shared_ptr<ISessionSocket> socket;
    {
        std::lock_guard lock(stateMutex_);
        if (!isCurrent(a) || !connected) return;
        socket = a->socket;
        isCancel = true;
        connecting = false;
        connected = false;
        a->over = true;
    }
    a->notify();
    if (socket) {
        try {
            socket->close();
        } catch (const std::exception&) {
            // The attempt is given up either way.
        }
    }
    recieveMsg.clear();
    CRes::out("connect watchdog: " + why);
    postEvent(a->id, [] {
        if (messageHandler) messageHandler->onConnectionFail();
    });
}

// ---- Sender ----

void Session_ME::runSender(std::shared_ptr<Attempt> a) {
    while (connected && !a->over) {
        if (getKeyComplete) {
            while (!a->over) {
                const auto message = sender.takeFirst();
                if (!message) break;
                doSendMessage(a, *message);
            }
        }
        a->sleepFor(10, [] { return false; });
    }
}

void Session_ME::doSendMessage(const std::shared_ptr<Attempt>& a, const Message& message) {
    std::lock_guard lock(writeMutex_);
    if (a->over || !a->out) return;
    // Only the plain command is logged: never a scrambled byte, a key byte or a payload.
    CRes::out("Client send cmd: " + std::to_string(message.command));
    try {
        const auto bytes = codec::FrameWriter::frame(message.command, message.getData(),
                                                     a->writeKey ? &*a->writeKey : nullptr);
        a->out->write(bytes.data(), bytes.size());
        a->out->flush();
    } catch (const std::exception& e) {
        // The message is lost; a broken connection is noticed by the receiver.
        CRes::warn("send cmd " + std::to_string(message.command) + " failed: " + e.what());
    }
}

// ---- Receiver ----

namespace {

// The receiver's view of the connection's bytes: notes for the watchdog that a frame has begun and
// when its last byte came.
class WatchedInput : public codec::InputStream {
public:
    WatchedInput(std::shared_ptr<codec::InputStream> in, std::atomic<bool>& midFrame, std::atomic<int64_t>& lastByteAt)
        : in_(std::move(in)), midFrame_(midFrame), lastByteAt_(lastByteAt) {}
    size_t read(uint8_t* dst, size_t n) override {
        const size_t got = in_->read(dst, n);
        if (got > 0) {
            lastByteAt_ = nowMillis();
            midFrame_ = true;
        }
        return got;
    }
    size_t available() override { return in_->available(); }

private:
    std::shared_ptr<codec::InputStream> in_;
    std::atomic<bool>& midFrame_;
    std::atomic<int64_t>& lastByteAt_;
};

}  // namespace

void Session_ME::runReceiver(std::shared_ptr<Attempt> a) {
    const codec::FrameReader reader(true);
    WatchedInput in(a->in, a->midFrame, a->lastByteAt);
    std::optional<codec::Scrambler> readKey;  // the read direction's key and index (curR)
    bool keyRefused = false;
    while (connected && !a->over) {
        codec::Frame frame;
        codec::FrameReader::Status status;
        try {
            status = reader.read(in, readKey ? &*readKey : nullptr, frame);
            a->midFrame = false;
        } catch (const std::exception& e) {
            CRes::out(std::string("exception ") + e.what());
            break;
        }
        if (status == codec::FrameReader::Status::End) {
            CRes::out("====> Session readMessage() method  EOF exception ");
            break;
        }
        if (status == codec::FrameReader::Status::BadLength) {
            CRes::out("====> bulk frame " + std::to_string(frame.command) + " with a length out of range");
            break;
        }
        CRes::out("Receive message " + std::to_string(frame.command));

        try {
            if (frame.command == KEY_COMMAND) {
                auto key = codec::Scrambler::keyFromAnswer(frame.payload);
                if (!key) {
                    // No key can come of it (a count below 1 or above 127, or missing bytes).
                    CRes::out("====> key answer refused");
                    keyRefused = true;
                    break;
                }
                {
                    std::lock_guard lock(writeMutex_);
                    if (a->over) break;
                    a->writeKey.emplace(*key);
                }
                readKey.emplace(std::move(*key));
                getKeyComplete = true;
                a->keyReceived = true;
                a->notify();
            } else {
                onRecieveMsg(a, std::make_shared<Message>(frame.command, std::move(frame.payload)));
            }
        } catch (const std::exception& e) {
            CrashLog::record(e, "Tin " + std::to_string(frame.command));
        }
        std::this_thread::yield();
    }
    connectionLost(a, keyRefused);
}

void Session_ME::onRecieveMsg(const std::shared_ptr<Attempt>& a, std::shared_ptr<Message> message) {
    const int8_t command = message->command;
    // Waits while the queue is full; only the end of this connection, whose close() empties the
    // queue anyway, lets the message go.
    if (!recieveMsg.put(std::move(message), [&a] { return !a->over.load(); }))
        CRes::out("message " + std::to_string(command) + " dropped: connection closed");
}

void Session_ME::connectionLost(const std::shared_ptr<Attempt>& a, bool keyRefused) {
    // The connect thread posts the success once the key request is out; a receiver that meets the
    // end of the stream first waits for that, so the game never hears of a loss before (or
    // instead of) the connection it ends. The connect thread has nothing left that could block.
    {
        std::unique_lock lock(a->sleepMutex);
        a->wake.wait(lock, [&a] { return a->connectReported.load(); });
    }
    bool lost = false;
    {
        std::lock_guard lock(stateMutex_);
        // Ended by close(), the watchdog or a later attempt: nothing to report.
        if (!connected || !isCurrent(a)) return;
        lost = !keyRefused && nowMillis() - a->timeConnected > LOSS_GRACE_MILLIS;
    }
    // Closed before the event is posted, so that the render thread finds the session idle.
    close(1);
    if (lost) {
        postEvent(a->id, [] {
            if (messageHandler) messageHandler->onDisconnected();
        });
    } else {
        postEvent(a->id, [] {
            if (messageHandler) messageHandler->onConnectionFail();
        });
    }
}
