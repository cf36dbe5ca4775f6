/*
 * Guards the sender list with one mutex and pumps the senders in registration order from a
 * snapshot.
 */
#include "basespace/SimpleMail.h"

#include "engine/core/Guard.h"

void SimpleMailManager::Register(BaseSpace::Senderable* sender) {
    std::lock_guard lock(mutex_);
    for (auto* s : senders)
        if (s == sender) return;
    senders.push_back(sender);
}

void SimpleMailManager::UnRegister(BaseSpace::Senderable* sender) {
    std::lock_guard lock(mutex_);
    for (auto it = senders.begin(); it != senders.end(); ++it)
        if (*it == sender) {
            senders.erase(it);
            return;
        }
}

void SimpleMailManager::Update() {
    std::vector<BaseSpace::Senderable*> walk;
    {
        std::lock_guard lock(mutex_);
        // Copied so handlers run unlocked: one that first posts a new payload type re-enters
        // Register, which would deadlock on the held mutex_; that new sender waits for the next
        // pump.
        walk = senders;
    }
    engine::Guard("Mail handler failed: ", [&] {
        for (auto* sender : walk)
            sender->Update();
    });
}

size_t SimpleMailManager::SenderCount() const {
    std::lock_guard lock(mutex_);
    return senders.size();
}
