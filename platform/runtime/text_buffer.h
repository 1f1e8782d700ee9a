#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>

namespace vestaro {

// A growing run of UTF-16 characters in memory of its own: the texts of a long report, a few dozen
// megabytes written once. Past a couple of megabytes the memory asks for huge pages, so that touching
// it for the first time costs a few page faults instead of thousands; cleared, it keeps its memory
// for the next text. Never copied: views into it stay good until it is cleared or grows.
class TextBuffer {
public:
    TextBuffer() = default;
    ~TextBuffer();
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    qsizetype size() const { return size_; }
    const QChar* data() const { return reinterpret_cast<const QChar*>(data_); }
    // The characters from `from`, n of them (clamped to the text).
    QStringView view(qsizetype from, qsizetype n) const;

    // Empty, the memory kept.
    void clear() { size_ = 0; }
    // Room for n characters in all. Throws std::bad_alloc.
    void reserve(qsizetype n);
    void append(QStringView text);

private:
    struct Mapping {
        char16_t* data = nullptr;
        size_t bytes = 0;
    };
    static Mapping map(size_t bytes);
    static void unmap(const Mapping& mapping);

    char16_t* data_ = nullptr;
    qsizetype size_ = 0;
    qsizetype capacity_ = 0;
    size_t mapped_ = 0;  // bytes of the memory data_ starts
};

}  // namespace vestaro
