#pragma once
// The game-logic callback target of the server message being handled. The dispatcher hands its target
// to the handlers of a message family for the length of one message (a Scope); code deep inside a
// handler reaches it through current(), which falls back to the game's own handler when no message
// is being handled. Render thread.

class IGameLogicHandler;

class LogicTarget {
public:
    static IGameLogicHandler& current();

    // Points the callbacks at `target` for as long as it lives; scopes nest.
    class Scope {
    public:
        explicit Scope(IGameLogicHandler& target);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        IGameLogicHandler* previous_;
    };

private:
    static IGameLogicHandler* target_;
};
