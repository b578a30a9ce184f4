#include "shell/process_stats.h"

#include "statement/large_memory.h"

#include <mutex>
#include <vector>

#include <sys/mman.h>
#include <sys/resource.h>

namespace shell {

std::uint64_t peakMemoryBytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    // Linux gives kibibytes.
    return std::uint64_t(usage.ru_maxrss) * 1024;
}

namespace {

constexpr std::size_t LargePage = std::size_t(2) << 20;

std::size_t roundedToLargePages(std::size_t bytes) {
    return (bytes + LargePage - 1) / LargePage * LargePage;
}

// Blocks freed lately, kept for a block of the same size: loading a statement again then
// writes into pages the system has already provided, instead of having every page provided
// and cleared anew.
class FreedBlocks {
public:
    void* take(std::size_t length) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it) {
            if (it->length == length) {
                void* block = it->block;
                m_kept -= length;
                m_blocks.erase(it);
                return block;
            }
        }
        return nullptr;
    }
    void put(void* block, std::size_t length) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_blocks.push_back({block, length});
        m_kept += length;
        while (m_kept > MaxKept) {
            munmap(m_blocks.front().block, m_blocks.front().length);
            m_kept -= m_blocks.front().length;
            m_blocks.erase(m_blocks.begin());
        }
    }

private:
    static constexpr std::size_t MaxKept = std::size_t(512) << 20;
    struct Block {
        void* block;
        std::size_t length;
    };
    std::mutex m_mutex;
    std::vector<Block> m_blocks; // oldest first
    std::size_t m_kept = 0;
};

// Never destroyed: blocks may be freed while the program ends.
FreedBlocks& freedBlocks() {
    static FreedBlocks* blocks = new FreedBlocks;
    return *blocks;
}

void* mapLarge(std::size_t bytes) {
    const std::size_t length = roundedToLargePages(bytes);
    if (length < bytes)
        return nullptr;
    if (void* block = freedBlocks().take(length))
        return block;
    void* block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return nullptr;
#ifdef MADV_HUGEPAGE
    // Only advice: without large pages the block works the same.
    madvise(block, length, MADV_HUGEPAGE);
#endif
    return block;
}

void unmapLarge(void* block, std::size_t bytes) { freedBlocks().put(block, roundedToLargePages(bytes)); }

} // namespace

void useLargePagesForTables() { statement::setLargeMemorySource({mapLarge, unmapLarge}); }

} // namespace shell
