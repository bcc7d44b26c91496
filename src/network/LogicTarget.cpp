/*
 * Keeps one callback pointer that each Scope replaces and later restores, so scopes must end in
 * reverse order.
 */
#include "network/LogicTarget.h"

#include "network/GameLogicHandler.h"

IGameLogicHandler* LogicTarget::target_ = nullptr;

IGameLogicHandler& LogicTarget::current() {
    return target_ ? *target_ : *GameLogicHandler::gI();
}

LogicTarget::Scope::Scope(IGameLogicHandler& target) : previous_(target_) {
    target_ = &target;
}

LogicTarget::Scope::~Scope() {
    target_ = previous_;
}
