#pragma once
// The session with the game server: the one TCP connection of the client, reached through gI().
//
// connect() starts an attempt on a connect thread guarded by a watchdog (20 s); once the socket is
// open the connect thread writes the key request (-27, empty, unscrambled), and a sender and a
// receiver thread serve the connection. The watchdog gives the attempt up unless the key answer
// has arrived within its time, and afterwards keeps watching the connection: a frame that stops
// halfway, with no byte for the watchdog's time, ends it the same way (the connection failed).
// It measures with the game clock (gdx::Clock) and looks at it every few milliseconds. The receiver derives the frame key from the server's
// answer; from then on every frame byte is scrambled with a rolling index per direction, except
// the length and payload of the server's bulk frames. Received messages wait in a queue of 1000
// until the render thread hands them, one per update() (more in the burst that lets the local
// player's own shot result through), to the message handler; the dispatch gate
// `receiveSynchronized` holds them back while an animation plays.
//
// Threads: connect(), close(), update() and the dispatch run on the render thread (close() may
// also be called by the session's own threads); sendMessage() from any thread. The connect,
// watchdog, sender and receiver threads never touch game state: the connection events (connected,
// failed, lost) are posted to the render thread, and an event of an attempt is dropped when a
// later attempt has started by the time it runs. Every thread belongs to one attempt and stops
// acting once that attempt is closed, given up or replaced.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CLib/mVector.h"
#include "codec/Scrambler.h"
#include "network/ISession.h"
#include "network/ISessionSocket.h"
#include "network/MessageQueue.h"

namespace codec {
class InputStream;
class OutputStream;
}  // namespace codec

class Session_ME : public ISession, public std::enable_shared_from_this<Session_ME> {
public:
    // Protocol constants.
    static constexpr int8_t KEY_COMMAND = -27;
    static constexpr size_t QUEUE_CAPACITY = 1000;
    static constexpr int BURST_MAX = 16;
    // A connection lost within this time of the socket opening counts as a failed connection.
    static constexpr int64_t LOSS_GRACE_MILLIS = 500;

    // The outgoing list: requests in the order they were handed over, drained by the sender
    // thread once the key is known. Any thread.
    class Sender {
    public:
        void AddMessage(std::shared_ptr<Message> message);
        void removeAllMessage();
        // Takes the head off the list, or null.
        std::shared_ptr<Message> takeFirst();

        mVector<std::shared_ptr<Message>> sendingMessage;
    };

    static Session_ME* gI();

    // ISession.
    bool isConnected() override { return connected; }
    void setHandler(IMessageHandler* handler) override { messageHandler = handler; }
    // The port as decimal text (16-bit); a text that does not parse starts nothing.
    void connect(const std::string& host, const std::string& port) override;
    void sendMessage(std::shared_ptr<Message> message) override;

    // Starts a connection attempt and returns at once; ignored while connected or connecting.
    void connect(const std::string& host, int port);
    // Closes the connection without reporting anything; the reason code is only logged (0 an old
    // socket on connect, 1 lost, 2 connect failed, 1111 exit, 1534 game reset).
    void close(int reason);

    // Render thread, once per frame and per extra logic tick: dispatches received messages.
    static void update();

    // Session flags, read from any thread.
    std::atomic<bool> connected{false};
    std::atomic<bool> connecting{false};
    // True until the first connection of the run has sent its key request.
    std::atomic<bool> start{true};
    std::atomic<bool> getKeyComplete{false};

    Sender sender;

    // Receiver of messages and connection events (MessageHandler, wired at start-up).
    static IMessageHandler* messageHandler;
    // Received messages waiting for the render thread.
    static MessageQueue recieveMsg;
    // The dispatch gate: above 0 nothing is dispatched except through the burst.
    static std::atomic<int32_t> receiveSynchronized;
    // The current attempt was given up by its watchdog.
    static std::atomic<bool> isCancel;

    // Settings and seams. The socket factory makes the connection (mSocket by default); the poster
    // hands a task to the render thread (Gdx::app->postRunnable, or runs it at once when no
    // application runs); the watchdog time-out and the pause after a failed connect.
    static ISessionSocket::Factory socketFactory;
    static std::function<void(std::function<void()>)> postToRenderThread;
    static std::atomic<int32_t> watchdogMillis;
    static std::atomic<int32_t> connectFailDelayMillis;

    // Closes the session, waits for its threads and restores every static (tests).
    static void reset();
    // Closes the session and waits for every thread it started, a connect under way included, so
    // that none outlives the game's statics (application exit).
    static void shutdown(int reason);

    Session_ME();
    ~Session_ME() override;
    Session_ME(const Session_ME&) = delete;
    Session_ME& operator=(const Session_ME&) = delete;

private:
    // One connection attempt and, once open, its connection. Its threads hold it; `over` tells
    // them that the attempt was closed, given up or replaced.
    struct Attempt {
        uint64_t id = 0;
        std::string host;
        int port = 0;
        std::atomic<bool> over{false};
        std::atomic<bool> connectDone{false};
        // The connect thread has reported what came of the connect (the success posted, or
        // nothing to report); a lost connection is reported only after it.
        std::atomic<bool> connectReported{false};
        // The key answer arrived; from then on the watchdog looks for frames that stop halfway.
        std::atomic<bool> keyReceived{false};
        // The receiver has read part of a frame, the last byte at lastByteAt (game clock).
        std::atomic<bool> midFrame{false};
        std::atomic<int64_t> lastByteAt{0};
        // Set under the session's state lock by the connect thread.
        std::shared_ptr<ISessionSocket> socket;
        std::shared_ptr<codec::InputStream> in;
        std::shared_ptr<codec::OutputStream> out;
        int64_t timeConnected = 0;
        // The write direction's key and index (curW), under the session's write lock.
        std::optional<codec::Scrambler> writeKey;
        // Wakes the attempt's sleeping threads (sender, watchdog, the pause after a failure).
        std::mutex sleepMutex;
        std::condition_variable wake;

        void sleepFor(int32_t millis, const std::function<bool()>& until);
        void notify();
    };

    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    enum class ConnectResult { Open, Failed, Abandoned };

    // The threads of an attempt (Session_METhreads.cpp).
    void startWorker(const char* name, std::function<void()> body);
    void runConnect(std::shared_ptr<Attempt> a);
    ConnectResult doConnect(const std::shared_ptr<Attempt>& a);
    void runWatchdog(std::shared_ptr<Attempt> a);
    // Ends the attempt as a failed connection (isCancel set, failure reported) unless it is over.
    void giveUp(const std::shared_ptr<Attempt>& a, const std::string& why);
    void runSender(std::shared_ptr<Attempt> a);
    void runReceiver(std::shared_ptr<Attempt> a);
    void onRecieveMsg(const std::shared_ptr<Attempt>& a, std::shared_ptr<Message> message);
    void connectionLost(const std::shared_ptr<Attempt>& a, bool keyRefused);
    // Writes one frame while holding the write lock; errors are logged and the message is lost.
    void doSendMessage(const std::shared_ptr<Attempt>& a, const Message& message);

    bool isCurrent(const std::shared_ptr<Attempt>& a) const;
    // Posts a connection event of attempt `attemptId` to the render thread.
    void postEvent(uint64_t attemptId, std::function<void()> event);
    void dispatchOne(const std::shared_ptr<Message>& message);
    void joinWorkers();

    mutable std::mutex stateMutex_;  // attempt_, the attempt's socket and streams, the flags' transitions
    std::shared_ptr<Attempt> attempt_;
    std::atomic<uint64_t> attemptCounter_{0};
    std::mutex writeMutex_;  // one frame at a time on the socket
    std::mutex workersMutex_;
    std::vector<Worker> workers_;

    static std::shared_ptr<Session_ME> instance;
    static std::mutex instanceMutex;
};
