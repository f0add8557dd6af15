#pragma once
// One export record's text, appended piece by piece through a pointer into room reserved ahead.
// An XML record is about a hundred short pieces per order, and QString's append checks sharing
// and room out of line for each of them.
#include <QLatin1String>
#include <QString>
#include <QStringView>

#include <algorithm>

namespace Export {

class RecordText {
public:
    explicit RecordText(qsizetype expected) { Reserve(expected); }

    RecordText& operator+=(QStringView piece)
    {
        std::copy_n(piece.utf16(), piece.size(), Grow(piece.size()));
        return *this;
    }
    RecordText& operator+=(QLatin1String piece)
    {
        std::copy_n(reinterpret_cast<const uchar*>(piece.data()), piece.size(), Grow(piece.size()));
        return *this;
    }
    RecordText& operator+=(char16_t ch)
    {
        *Grow(1) = ch;
        return *this;
    }
    RecordText& operator+=(QChar ch) { return *this += ch.unicode(); }
    RecordText& operator+=(QLatin1Char ch) { return *this += char16_t(ch.unicode()); }

    RecordText& Fill(char16_t ch, qsizetype count)
    {
        if (count > 0)
            std::fill_n(Grow(count), count, ch);
        return *this;
    }

    qsizetype Size() const { return size_; }
    QStringView View() const { return QStringView(data_, size_); }
    void Chop(qsizetype n) { size_ -= std::min(n, size_); }
    // The text written so far; the builder is empty afterwards.
    QString Take()
    {
        text_.resize(size_);
        size_ = 0;
        data_ = nullptr;
        return std::move(text_);
    }

private:
    char16_t* Grow(qsizetype n)
    {
        if (size_ + n > text_.size())
            Reserve(std::max(2 * text_.size(), size_ + n));
        char16_t* at = data_ + size_;
        size_ += n;
        return at;
    }
    void Reserve(qsizetype room)
    {
        text_.resize(room);
        data_ = reinterpret_cast<char16_t*>(text_.data());
    }

    QString text_;
    char16_t* data_ = nullptr;
    qsizetype size_ = 0;
};

} // namespace Export
