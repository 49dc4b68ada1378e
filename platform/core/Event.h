// Events hold their listeners by handle, so code removes exactly what it
// added and leaves the listeners the scene gave. Each listener carries a label
// ("StartPtableApp.ChangeLang") that the scene dump shows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pt {

using ListenerId = std::uint64_t;

template <typename... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    ListenerId Add(std::string label, Handler handler) {
        ListenerId id = ++lastId_;
        listeners_.push_back({id, std::move(label), std::move(handler)});
        return id;
    }
    // Returns false when the handle is not (or no longer) attached.
    bool Remove(ListenerId id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->id == id) {
                listeners_.erase(it);
                return true;
            }
        }
        return false;
    }
    void Clear() { listeners_.clear(); }
    size_t Count() const { return listeners_.size(); }

    // Calls every listener in the order added. A copy is taken first, so a
    // handler may add or remove listeners safely.
    void Invoke(Args... args) const {
        auto snapshot = listeners_;
        for (auto& l : snapshot) l.handler(args...);
    }

    std::vector<std::string> Labels() const {
        std::vector<std::string> out;
        for (auto& l : listeners_) out.push_back(l.label);
        return out;
    }

  private:
    struct Listener {
        ListenerId id;
        std::string label;
        Handler handler;
    };
    std::vector<Listener> listeners_;
    ListenerId lastId_ = 0;
};

}  // namespace pt
