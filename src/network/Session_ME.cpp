#include "network/Session_ME.h"

#include <charconv>
#include <chrono>
#include <exception>

#include "coreLG/CCanvas.h"
#include "gdx/Application.h"
#include "gdx/Gdx.h"
#include "model/CRes.h"
#include "model/CrashLog.h"
#include "model/Language.h"
#include "model/QuickShot.h"
#include "network/IMessageHandler.h"
#include "network/Message.h"
#include "network/SessionSocket.h"

namespace {

void postToApp(std::function<void()> task) {
    if (gdx::Gdx::app)
        gdx::Gdx::app->postRunnable(std::move(task));
    else
        task();
}

const char* flag(bool b) {
    return b ? "true" : "false";
}

}  // namespace

std::shared_ptr<Session_ME> Session_ME::instance;
std::mutex Session_ME::instanceMutex;
IMessageHandler* Session_ME::messageHandler = nullptr;
MessageQueue Session_ME::recieveMsg(Session_ME::QUEUE_CAPACITY);
std::atomic<int32_t> Session_ME::receiveSynchronized{0};
std::atomic<bool> Session_ME::isCancel{false};
ISessionSocket::Factory Session_ME::socketFactory = SessionSocket::factory();
std::function<void(std::function<void()>)> Session_ME::postToRenderThread = postToApp;
std::atomic<int32_t> Session_ME::watchdogMillis{20000};
std::atomic<int32_t> Session_ME::connectFailDelayMillis{500};

Session_ME::Session_ME() = default;

Session_ME::~Session_ME() {
    // Threads still running hold the session themselves, so this runs only once they have ended
    // or were let go by reset(); a joinable thread here is the one destroying us.
    for (Worker& w : workers_)
        if (w.thread.joinable()) w.thread.detach();
}

Session_ME* Session_ME::gI() {
    std::lock_guard lock(instanceMutex);
    if (!instance) instance = std::make_shared<Session_ME>();
    return instance.get();
}

// ---- Outgoing list ----

void Session_ME::Sender::AddMessage(std::shared_ptr<Message> message) {
    sendingMessage.addElement(std::move(message));
}

void Session_ME::Sender::removeAllMessage() {
    sendingMessage.removeAllElements();
}

std::shared_ptr<Message> Session_ME::Sender::takeFirst() {
    auto head = sendingMessage.firstElement();
    // Removed by identity, so a list emptied in between loses nothing it should not.
    if (head) sendingMessage.removeElement(head);
    return head;
}

void Session_ME::sendMessage(std::shared_ptr<Message> message) {
    if (message) sender.AddMessage(std::move(message));
}

// ---- Connecting and closing ----

void Session_ME::connect(const std::string& host, const std::string& port) {
    int value = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (ec != std::errc() || end != port.data() + port.size() || value < -32768 || value > 32767) {
        CRes::warn("connect: not a port: " + port);
        return;
    }
    connect(host, value);
}

void Session_ME::connect(const std::string& host, int port) {
    CRes::out(std::string("==========================> connect to  ") + flag(connected) + " _ " +
              flag(connecting));
    bool closeOld = false;
    {
        std::lock_guard lock(stateMutex_);
        if (connected || connecting) return;
        closeOld = attempt_ && attempt_->socket && attempt_->socket->getState() == 1;
    }
    CRes::out("==========================> connect to  " + host + " _ " + std::to_string(port));
    if (closeOld) close(0);

    auto a = std::make_shared<Attempt>();
    a->host = host;
    a->port = port;
    {
        std::lock_guard lock(stateMutex_);
        if (connected || connecting) return;
        // Requests queued while no connection was open belong to no server: they are dropped.
        if (attempt_) attempt_->over = true;
        sender.removeAllMessage();
        getKeyComplete = false;
        a->id = ++attemptCounter_;
        attempt_ = a;
        // Set here rather than on the connect thread, so that a second connect() right after this
        // one is ignored as intended.
        isCancel = false;
        connecting = true;
        connected = true;
    }
    startWorker("vk2-connect", [self = shared_from_this(), a] { self->runConnect(a); });
}

void Session_ME::close(int reason) {
    CRes::out("==========================> Clean network " + std::to_string(reason));
    std::shared_ptr<Attempt> a;
    std::shared_ptr<ISessionSocket> socket;
    {
        std::lock_guard lock(stateMutex_);
        connected = false;
        connecting = false;
        a = attempt_;
        if (a) {
            a->over = true;
            socket = a->socket;
        }
    }
    if (a) {
        // Wakes the attempt's sleeping threads; a blocked read ends when the socket closes.
        a->notify();
        if (socket) {
            try {
                socket->close();
            } catch (const std::exception& e) {
                CRes::warn(std::string("close: ") + e.what());
            }
        }
        std::lock_guard lock(writeMutex_);
        a->writeKey.reset();
    }
    recieveMsg.clear();
}

bool Session_ME::isCurrent(const std::shared_ptr<Attempt>& a) const {
    return !a->over && attempt_ == a;
}

void Session_ME::postEvent(uint64_t attemptId, std::function<void()> event) {
    auto self = shared_from_this();
    postToRenderThread([self, attemptId, event = std::move(event)] {
        // A later attempt has started: this event is about a connection the game no longer has.
        if (self->attemptCounter_ != attemptId) return;
        {
            // So is a session that reset() has replaced.
            std::lock_guard lock(instanceMutex);
            if (instance != self) return;
        }
        try {
            event();
        } catch (const std::exception& e) {
            CrashLog::record(e, "Ket noi");
        }
    });
}

// ---- Dispatch on the render thread ----

void Session_ME::dispatchOne(const std::shared_ptr<Message>& message) {
    if (!messageHandler) return;
    try {
        messageHandler->onMessage(*message);
    } catch (const std::exception& e) {
        CrashLog::record(e, "Tin " + std::to_string(message->command));
    }
}

void Session_ME::update() {
    Session_ME* s = gI();
    if (!s->start && s->connecting) {
        bool waitingForSocket = false;
        {
            std::lock_guard lock(s->stateMutex_);
            waitingForSocket = s->attempt_ && !s->attempt_->socket;
        }
        if (waitingForSocket) {
            CCanvas::startWaitDlgWithoutCancel(Language::connecting(), 11111);
            return;
        }
    }

    QuickShot::tick();

    // The burst: while the local shot prediction waits, its result may pass the gate, and so may
    // the messages 100 before it while the gate is open.
    for (int taken = 0; QuickShot::pending && taken < BURST_MAX; ++taken) {
        const auto head = recieveMsg.peek();
        if (!head) break;
        if (head->command == 100 && receiveSynchronized <= 0) {
            if (recieveMsg.pollIf(head)) s->dispatchOne(head);
        } else if (QuickShot::isMyFire(*head)) {
            CCanvas::lockNotify = false;
            CCanvas::tNotify = 0;
            if (recieveMsg.pollIf(head)) s->dispatchOne(head);
        } else {
            break;
        }
    }

    if (receiveSynchronized > 0) return;
    if (const auto message = recieveMsg.poll()) s->dispatchOne(message);
}

// ---- Reset ----

void Session_ME::joinWorkers() {
    // Every thread ends within a few milliseconds of close() except a connect thread blocked in
    // the socket's connect, which only a cancel of the connect wakes; after a bounded wait such a
    // thread is let go. It holds the session and its attempt, and the attempt is over, so it acts
    // on nothing. A thread started by one being joined (the connect thread starts the others) is
    // joined too.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        std::vector<Worker> workers;
        {
            std::lock_guard lock(workersMutex_);
            workers.swap(workers_);
        }
        if (workers.empty()) return;
        for (Worker& w : workers) {
            while (!*w.done && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (*w.done)
                w.thread.join();
            else
                w.thread.detach();
        }
    }
}

void Session_ME::shutdown(int reason) {
    std::shared_ptr<Session_ME> s;
    {
        std::lock_guard lock(instanceMutex);
        s = instance;
    }
    if (!s) return;
    // A connect thread blocked in the socket's connect cannot be woken otherwise.
    SessionSocket::cancelConnects();
    s->close(reason);
    s->joinWorkers();
}

void Session_ME::reset() {
    std::shared_ptr<Session_ME> old;
    {
        std::lock_guard lock(instanceMutex);
        old.swap(instance);
    }
    if (old) {
        old->close(-1);
        old->joinWorkers();
    }
    messageHandler = nullptr;
    recieveMsg.clear();
    receiveSynchronized = 0;
    isCancel = false;
    socketFactory = SessionSocket::factory();
    postToRenderThread = postToApp;
    watchdogMillis = 20000;
    connectFailDelayMillis = 500;
}
