// Text written in pieces and held until it is known that it should be written at all.
#pragma once


#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Text held in pieces of a fixed size, so that growing it never copies what it holds.
class TextChunks {
public:
    void append(std::string_view bytes) {
        while (!bytes.empty()) {
            if (m_chunks.empty() || m_chunks.back().size() == ChunkSize) {
                m_chunks.emplace_back();
                m_chunks.back().reserve(ChunkSize);
            }
            Chunk& last = m_chunks.back();
            const std::size_t n = std::min(bytes.size(), ChunkSize - last.size());
            last.append(bytes.substr(0, n));
            bytes.remove_prefix(n);
        }
    }
    void writeTo(std::ostream& out) const {
        for (const Chunk& chunk : m_chunks)
            out.write(chunk.data(), std::streamsize(chunk.size()));
    }
    // Passes the pieces in order to `f`; stops at the first that it refuses (returns false).
    template <typename F>
    bool forEach(F f) const {
        for (const Chunk& chunk : m_chunks)
            if (!f(std::string_view(chunk.data(), chunk.size())))
                return false;
        return true;
    }

private:
    // 8 MiB pieces; the string's terminating NUL completes the piece.
    static constexpr std::size_t ChunkSize = (std::size_t(8) << 20) - 1;
    using Chunk = std::string;
    std::vector<Chunk> m_chunks;
};

} // namespace cli
