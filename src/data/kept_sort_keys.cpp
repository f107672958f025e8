#include "data/kept_sort_keys.h"

#include "platform/parallel_tasks.h"
#include "platform/text_compare.h"

#include <QLocale>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// True when the kept part is the text of part (null: none). A part that
// shares the kept characters is that text: the kept copy holds them, so no
// other text can lie at that address, and shared characters are never
// changed in place.
bool SameText(const QString& kept, const QString* part) {
    if (!part) return kept.isEmpty();
    if (kept.constData() == part->constData() && kept.size() == part->size()) return true;
    return QStringView(kept) == QStringView(*part);
}

void AppendText(std::u16string& out, const QString* text) {
    if (text) out.append(reinterpret_cast<const char16_t*>(text->constData()), static_cast<std::size_t>(text->size()));
}

// Copies stretches of bytes, joining a copy that goes on where the last one
// ended (on both sides) to it, so that keys lying one after another in both
// buffers go in one memcpy.
class StretchCopier {
public:
    ~StretchCopier() { Flush(); }
    void Copy(char* to, const char* from, std::size_t size) {
        if (size_ > 0 && to == to_ + size_ && from == from_ + size_) {
            size_ += size;
            return;
        }
        Flush();
        to_ = to;
        from_ = from;
        size_ = size;
    }
    void Flush() {
        if (size_ > 0) std::memcpy(to_, from_, size_);
        size_ = 0;
    }

private:
    char* to_ = nullptr;
    const char* from_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace

void KeptSortKeys::Update(int count, const std::function<SortKeyTextParts(int)>& partsOf) {
    const QString locale = QLocale().name();
    if (locale != locale_) {
        sources_.clear();
        keys_.reset();
        locale_ = locale;
    }
    const std::shared_ptr<const SortKeyBytes> old = keys_;  // the keys of sources_
    const int kept = std::min(count, static_cast<int>(sources_.size()));
    try {
        sources_.resize(static_cast<std::size_t>(count));
        auto made = std::make_shared<SortKeyBytes>();
        // Until the keys are gathered, starts[i + 1] holds the size of key i.
        made->starts.assign(static_cast<std::size_t>(count) + 1, 0);
        std::uint32_t* sizes = made->starts.data() + 1;

        // A thread makes at least this many keys (some 2 ms of work).
        constexpr int kKeysPerTask = 2048;
        constexpr int kAhead = 8;
        const int tasks = std::clamp(count / kKeysPerTask, 1, ParallelTaskCount());
        const auto begin = [count, tasks](int task) {
            return static_cast<int>(static_cast<qint64>(count) * task / tasks);
        };
        // The keys a task made, one after another, for the indexes in remade.
        struct TaskKeys {
            std::string bytes;
            std::vector<int> remade;
            std::uint64_t size = 0;  // of all keys of the task's indexes
        };
        std::vector<TaskKeys> taskKeys(static_cast<std::size_t>(tasks));
        // Writers are made here, on the thread that owns the locale; each task
        // uses its own.
        std::vector<IgnoreCaseSortKeyWriter> writers(static_cast<std::size_t>(tasks));
        RunInParallel(tasks, [&](int task) {
            const IgnoreCaseSortKeyWriter& writer = writers[static_cast<std::size_t>(task)];
            TaskKeys& own = taskKeys[static_cast<std::size_t>(task)];
            std::u16string joined;  // keeps its room between texts
            const int end = begin(task + 1);
            for (int i = begin(task); i < end; ++i) {
                // The texts lie apart in memory: the strings of later indexes
                // are asked for early, and their characters a little later.
                if (i + 2 * kAhead < end) {
                    const SortKeyTextParts later = partsOf(i + 2 * kAhead);
                    __builtin_prefetch(later.head);
                    __builtin_prefetch(later.tail);
                }
                if (i + kAhead < end) {
                    const SortKeyTextParts next = partsOf(i + kAhead);
                    if (next.head) __builtin_prefetch(next.head->constData());
                    if (next.tail) __builtin_prefetch(next.tail->constData());
                }
                const SortKeyTextParts parts = partsOf(i);
                Source& source = sources_[static_cast<std::size_t>(i)];
                // Comparing the texts costs far less than making a key.
                if (i < kept && source.spaced == parts.spaced && SameText(source.head, parts.head) &&
                    SameText(source.tail, parts.tail)) {
                    sizes[i] = static_cast<std::uint32_t>(old->Size(i));
                    own.size += sizes[i];
                    continue;
                }
                joined.clear();
                AppendText(joined, parts.head);
                if (parts.spaced) joined += u' ';
                AppendText(joined, parts.tail);
                const std::size_t start = own.bytes.size();
                writer.Append(QStringView(joined.data(), static_cast<qsizetype>(joined.size())), own.bytes);
                sizes[i] = static_cast<std::uint32_t>(own.bytes.size() - start);
                own.size += sizes[i];
                own.remade.push_back(i);
                source.head = parts.head ? *parts.head : QString();
                source.tail = parts.tail ? *parts.tail : QString();
                source.spaced = parts.spaced;
            }
        });

        const bool remade =
            std::any_of(taskKeys.begin(), taskKeys.end(), [](const TaskKeys& own) { return !own.remade.empty(); });
        if (old && old->Count() == count && !remade) return;

        // Gathered into one buffer, each task copying its own indexes' keys.
        std::vector<std::uint64_t> offsets(static_cast<std::size_t>(tasks) + 1, 0);
        for (int task = 0; task < tasks; ++task)
            offsets[task + 1] = offsets[task] + taskKeys[static_cast<std::size_t>(task)].size;
        if (offsets.back() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("sort keys too large");
        made->bytes = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(offsets.back()));
        RunInParallel(tasks, [&](int task) {
            const TaskKeys& own = taskKeys[static_cast<std::size_t>(task)];
            std::uint32_t* starts = made->starts.data();
            char* const bytes = made->bytes.get();
            auto offset = static_cast<std::uint32_t>(offsets[task]);
            const char* newKey = own.bytes.data();
            auto nextRemade = own.remade.begin();
            StretchCopier copier;
            for (int i = begin(task), end = begin(task + 1); i < end; ++i) {
                const std::uint32_t size = starts[i + 1];
                if (nextRemade != own.remade.end() && *nextRemade == i) {
                    copier.Copy(bytes + offset, newKey, size);
                    newKey += size;
                    ++nextRemade;
                } else {
                    copier.Copy(bytes + offset, old->Data(i), size);
                }
                offset += size;
                starts[i + 1] = offset;
            }
        });
        keys_ = std::move(made);
    } catch (...) {
        // Texts may have been taken in without their keys.
        Clear();
        throw;
    }
}

void KeptSortKeys::Clear() {
    sources_.clear();
    keys_.reset();
    locale_.clear();
}
