#pragma once
// Unbounded first-in-first-out queue for many producers and one consumer, without locks (a linked list with
// a stub node: producers swing the head with one exchange, the consumer alone walks the tail).
//
// Push: any thread. TryPop and Count: the one consumer thread (the mail pump's, the main thread). A letter
// whose producer is between its exchange and its link is not yet visible; it shows up on the next TryPop.
#include <atomic>
#include <cstddef>
#include <optional>
#include <utility>

namespace BaseSpace {

template <class T>
class MpscQueue {
public:
    MpscQueue() : head_(new Node()), tail_(head_.load(std::memory_order_relaxed)) {}
    ~MpscQueue() {
        Node* node = tail_;
        while (node != nullptr) {
            Node* next = node->next.load(std::memory_order_acquire);
            delete node;
            node = next;
        }
    }
    MpscQueue(const MpscQueue&) = delete;
    MpscQueue& operator=(const MpscQueue&) = delete;

    void Push(T value) {
        Node* node = new Node();
        node->value.emplace(std::move(value));
        count_.fetch_add(1, std::memory_order_relaxed);
        Node* previous = head_.exchange(node, std::memory_order_acq_rel);
        previous->next.store(node, std::memory_order_release);
    }

    bool TryPop(T& out) {
        Node* tail = tail_;
        Node* next = tail->next.load(std::memory_order_acquire);
        if (next == nullptr) return false;
        out = std::move(*next->value);
        next->value.reset();  // `next` is the new stub
        tail_ = next;
        delete tail;
        count_.fetch_sub(1, std::memory_order_relaxed);
        return true;
    }

    // Letters pushed and not yet taken (a push still linking counts already).
    size_t Count() const { return count_.load(std::memory_order_relaxed); }

private:
    struct Node {
        std::atomic<Node*> next{nullptr};
        std::optional<T> value;
    };
    std::atomic<Node*> head_;  // newest node; producers
    Node* tail_;               // stub before the oldest letter; consumer only
    std::atomic<size_t> count_{0};
};

}  // namespace BaseSpace
