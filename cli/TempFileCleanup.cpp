#include "TempFileCleanup.h"

#include "OutputCommitter.h"
#include "TextFile.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>

#include <signal.h>
#include <unistd.h>

namespace sorvinta::cli {

namespace {

// The temporary files that exist right now, in storage that never grows, so
// that a signal handler can read it. A slot's word holds its state and a count
// of its uses: the handler removes a path only when the word was the same
// before and after copying it, so a slot given to another file meanwhile is
// never read half-written.
class TempFileSlots final : public TempFileRegistry {
public:
    int remember(const char* path) noexcept override {
        const std::size_t length = std::strlen(path);
        if (length >= sizeof(Slot::path))
            return -1;
        for (int i = 0; i < SlotCount; ++i) {
            Slot& slot = slots_[i];
            std::uint32_t word = slot.word.load(std::memory_order_relaxed);
            if (state(word) != Free ||
                !slot.word.compare_exchange_strong(word, nextUse(word) | Writing,
                                                   std::memory_order_acquire))
                continue;
            std::memcpy(slot.path, path, length + 1);
            slot.word.store(nextUse(word) | InUse, std::memory_order_release);
            return i;
        }
        return -1; // more files than slots: such a file is simply left behind
    }

    void forget(int token) noexcept override {
        Slot& slot = slots_[token];
        const std::uint32_t word = slot.word.load(std::memory_order_relaxed);
        slot.word.store((word & ~StateMask) | Free, std::memory_order_release);
    }

    // Async-signal-safe: atomics, memcpy and unlink only.
    void removeAll() noexcept {
        char path[sizeof(Slot::path)];
        for (Slot& slot : slots_) {
            const std::uint32_t before = slot.word.load(std::memory_order_acquire);
            if (state(before) != InUse)
                continue;
            std::memcpy(path, slot.path, sizeof path);
            std::atomic_thread_fence(std::memory_order_acquire);
            if (slot.word.load(std::memory_order_relaxed) == before)
                ::unlink(path);
        }
    }

private:
    static constexpr std::uint32_t StateMask = 3, Free = 0, Writing = 1, InUse = 2;
    // Every output on its way, the one being written and a few to spare.
    static constexpr int SlotCount = static_cast<int>(OutputCommitter::DefaultInFlight) + 8;

    static std::uint32_t state(std::uint32_t word) { return word & StateMask; }
    static std::uint32_t nextUse(std::uint32_t word) { return (word & ~StateMask) + 4; }

    struct Slot {
        std::atomic<std::uint32_t> word{Free};
        char path[PATH_MAX];
    };
    static_assert(std::atomic<std::uint32_t>::is_always_lock_free);

    Slot slots_[SlotCount];
};

TempFileSlots tempFiles;

constexpr int CleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeTempFilesAndDie(int signalNumber) {
    tempFiles.removeAll();
    // Dying of the signal itself tells the parent what stopped the program; it
    // is blocked while the handler runs and arrives as soon as the handler returns.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigemptyset(&fallback.sa_mask);
    ::sigaction(signalNumber, &fallback, nullptr);
    ::raise(signalNumber);
}

bool ignoredAtStart(int signalNumber) {
    struct sigaction current {};
    return ::sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

} // namespace

void InstallTempFileCleanup() {
    SetTempFileRegistry(&tempFiles);
    struct sigaction cleanup {};
    cleanup.sa_handler = removeTempFilesAndDie;
    ::sigemptyset(&cleanup.sa_mask);
    for (int signalNumber : CleanedSignals)
        ::sigaddset(&cleanup.sa_mask, signalNumber); // one cleanup at a time
    for (int signalNumber : CleanedSignals) {
        if (!ignoredAtStart(signalNumber))
            ::sigaction(signalNumber, &cleanup, nullptr);
    }
}

} // namespace sorvinta::cli
