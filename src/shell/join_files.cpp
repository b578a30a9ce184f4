#include "shell/join_files.h"

#include "shell/codec.h"
#include "shell/files.h"
#include "shell/statement_file.h"
#include "statement/text.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace shell {

namespace fs = std::filesystem;

namespace {

// encodeAnsi one character at a time, each character's bytes remembered: the code page has no
// shift states, so a text's bytes are its characters' bytes in turn.
class CachedAnsiEncoder {
public:
    // The bytes of `text`, valid until the next call.
    std::string_view encode(std::u16string_view text) {
        if (text.size() * 2 > m_capacity) {
            m_capacity = text.size() * 2;
            m_buffer.reset(new char[m_capacity]);
        }
        char* o = m_buffer.get();
        const char16_t asIs = m_asciiAsIs ? 0x80 : 0; // characters below this are their byte
        for (const char16_t c : text) {
            if (c < asIs) {
                *o++ = char(c);
                continue;
            }
            const Block* block = m_known[c >> 8].get();
            std::uint32_t bytes = block ? (*block)[c & 0xFF] : 0;
            if (bytes - 1 >= Irregular - 1) { // not known, or irregular
                bytes = bytes == 0 ? learn(c) : bytes;
                if (bytes == Irregular) {
                    // Whatever encodeAnsi makes of it, as it makes it of the whole text.
                    m_irregular = encodeAnsi(text);
                    return m_irregular;
                }
            }
            // Both bytes are stored (the room holds two per unit); the count says which count.
            const char pair[2] = {char(bytes & 0xFF), char(bytes >> 8 & 0xFF)};
            std::memcpy(o, pair, 2);
            o += bytes >> 16;
        }
        return {m_buffer.get(), std::size_t(o - m_buffer.get())};
    }

private:
    // One or two bytes, and their count above them; a surrogate or a character of more bytes
    // is Irregular.
    static constexpr std::uint32_t Irregular = 0xFFFFFFFF;
    std::uint32_t learn(char16_t c) {
        std::uint32_t bytes = Irregular;
        if (c < 0xD800 || c > 0xDFFF) {
            const std::string one = encodeAnsi(std::u16string_view(&c, 1));
            if (one.size() == 1)
                bytes = 1u << 16 | std::uint8_t(one[0]);
            else if (one.size() == 2)
                bytes = 2u << 16 | std::uint32_t(std::uint8_t(one[1])) << 8 | std::uint8_t(one[0]);
        }
        std::unique_ptr<Block>& block = m_known[c >> 8];
        if (!block)
            block = std::make_unique<Block>();
        return (*block)[c & 0xFF] = bytes;
    }
    // By a character's high byte, made when first needed: a text uses few of them.
    using Block = std::array<std::uint32_t, 0x100>;
    std::array<std::unique_ptr<Block>, 0x100> m_known;
    // Whether the code page keeps every ASCII character as its one byte.
    // (Every character gives at least one byte: if all of them give their own, each does.)
    bool m_asciiAsIs = [] {
        std::u16string ascii(0x80, u'\0');
        std::string bytes(0x80, '\0');
        for (char16_t c = 0; c < 0x80; ++c) {
            ascii[c] = c;
            bytes[c] = char(c);
        }
        return encodeAnsi(ascii) == bytes;
    }();
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacity = 0;
    std::string m_irregular;
};

// Encodes pieces of text and writes them to a file on a thread of its own, while the caller
// makes the next pieces; on the caller's thread for a small file or when no other thread can
// be started.
class PieceWriter {
public:
    // `ownThread`: worth a thread of its own (a small file is not).
    PieceWriter(AtomicFileWriter& file, bool ownThread) : m_file(file) {
        try {
            if (ownThread)
                m_thread = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            // Written on the caller's thread then.
        }
    }
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;
    ~PieceWriter() { stop(); }

    void put(std::u16string_view piece) {
        if (!m_thread.joinable()) {
            m_file.write(m_encoder.encode(piece));
            return;
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_pieces.size() < MostWaiting || m_failure; });
        if (m_failure)
            return; // finish() tells
        std::u16string text;
        if (!m_spare.empty()) {
            text = std::move(m_spare.back());
            m_spare.pop_back();
        }
        text.assign(piece);
        m_pieces.push_back(std::move(text));
        m_changed.notify_all();
    }
    // Waits until every piece is written; passes on what went wrong on the thread.
    void finish() {
        stop();
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    static constexpr std::size_t MostWaiting = 4;

    void stop() {
        if (!m_thread.joinable())
            return;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    void run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return !m_pieces.empty() || m_done; });
            if (m_pieces.empty())
                return;
            std::u16string text = std::move(m_pieces.front());
            m_pieces.pop_front();
            lock.unlock();
            try {
                m_file.write(m_encoder.encode(text));
            } catch (...) {
                lock.lock();
                m_failure = std::current_exception();
                m_pieces.clear();
                m_changed.notify_all();
                return;
            }
            lock.lock();
            m_spare.push_back(std::move(text));
            m_changed.notify_all();
        }
    }

    AtomicFileWriter& m_file;
    CachedAnsiEncoder m_encoder;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::u16string> m_pieces;
    std::vector<std::u16string> m_spare;
    bool m_done = false;
    std::exception_ptr m_failure;
    std::thread m_thread; // last: it starts once the rest is ready
};

} // namespace

bool expandJoinInputs(const std::vector<NativePath>& paths, std::vector<NativePath>& files,
                      std::u16string& error) {
    for (const NativePath& path : paths) {
        std::error_code ec;
        const fs::path p = path.filesystem();
        if (fs::is_directory(p, ec)) {
            std::vector<NativePath> found;
            for (fs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec)) {
                NativePath name = NativePath::fromFilesystem(it->path());
                std::error_code fileEc;
                if (name.hasCsvExtension() && it->is_regular_file(fileEc))
                    found.push_back(std::move(name));
            }
            if (ec) {
                error = u"フォルダーを読めません: " + path.display();
                return false;
            }
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else if (fs::exists(p, ec)) {
            files.push_back(path);
        } else {
            error = u"ファイルが見つかりません: " + path.display();
            return false;
        }
    }
    return true;
}

statement::JoinSource readJoinSource(const NativePath& path) {
    statement::JoinSource source;
    source.name = path.fileName().display();
    if (!path.hasCsvExtension()) {
        source.readOk = false;
        source.readError = u"CSVファイルではありません";
        return source;
    }
    std::error_code ec;
    if (const auto bytes = fs::file_size(path.filesystem(), ec); !ec) {
        try {
            source.rows.reserveFor(std::size_t(std::min<std::uintmax_t>(bytes, SIZE_MAX)));
        } catch (const std::bad_alloc&) {
            source.rows.clear(); // the store grows as it fills instead
        }
    }
    StatementFile file = loadStatementFile(path, [&rows = source.rows](std::span<const std::u16string_view> cells) {
        rows.add(cells);
    });
    source.readOk = file.readOk;
    source.readError = std::move(file.readError);
    source.load = std::move(file.load);
    if (!source.readOk || !source.load.ok())
        source.rows.clear();
    return source;
}

std::vector<statement::JoinSource> readJoinSources(const std::vector<NativePath>& paths) {
    std::vector<statement::JoinSource> sources(paths.size());
    std::atomic<std::size_t> next{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    auto work = [&] {
        for (std::size_t i; (i = next++) < paths.size();) {
            try {
                sources[i] = readJoinSource(paths[i]);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureMutex);
                if (!failure)
                    failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    const std::size_t threads = std::min<std::size_t>(paths.size(), std::max(1u, std::thread::hardware_concurrency()));
    try {
        while (helpers.size() + 1 < threads)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads then.
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
    return sources;
}

bool writeJoinedStatementFile(const statement::JoinResult& result, const NativePath& path,
                              const std::vector<NativePath>& inputs, std::u16string& error) {
    std::error_code ec;
    if (fs::exists(path.filesystem(), ec)) {
        for (const NativePath& input : inputs) {
            std::error_code same;
            if (fs::equivalent(path.filesystem(), input.filesystem(), same)) {
                error = u"つなぐ明細のファイルには書き込めません: " + path.fileName().display();
                return false;
            }
        }
    }
    // Written piece by piece as it is made: the file is never held whole.
    AtomicFileWriter file(path);
    PieceWriter writer(file, result.rowCount() >= 20000);
    statement::writeJoinedStatement(result, [&](std::u16string_view piece) { writer.put(piece); });
    writer.finish();
    if (!file.commit()) {
        error = u"ファイルに書き込めません: " + path.display();
        return false;
    }
    return true;
}

} // namespace shell
