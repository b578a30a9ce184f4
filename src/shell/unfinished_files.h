// The unfinished files of the AtomicFileWriters alive, for a handler that removes them when
// the process is stopped (Ctrl-C, kill, the console closed): destructors do not run then, and
// a half-written file of tens of MB would stay behind. Fixed slots, as such a handler may not
// allocate.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstring>
#include <string>

namespace shell {

template <typename Char, std::size_t PathMax>
class UnfinishedFiles {
public:
    static constexpr std::size_t Slots = 8;

    // A slot for `path`, or -1 when none is free (the file is then not removed).
    int remember(const std::basic_string<Char>& path) {
        if (path.size() >= PathMax)
            return -1;
        for (std::size_t i = 0; i < Slots; ++i) {
            bool taken = false;
            if (m_taken[i].compare_exchange_strong(taken, true)) {
                std::memcpy(m_paths[i], path.c_str(), (path.size() + 1) * sizeof(Char));
                m_ready[i] = true;
                return int(i);
            }
        }
        return -1;
    }
    void forget(int& slot) {
        if (slot < 0)
            return;
        m_ready[slot] = false;
        m_taken[slot] = false;
        slot = -1;
    }
    // Calls `remove` for each path remembered; safe in a signal handler.
    template <typename Remove>
    void removeAll(Remove remove) {
        for (std::size_t i = 0; i < Slots; ++i)
            if (m_ready[i].load())
                remove(m_paths[i]);
    }

private:
    Char m_paths[Slots][PathMax];
    std::atomic<bool> m_taken[Slots];
    std::atomic<bool> m_ready[Slots];
};

} // namespace shell
