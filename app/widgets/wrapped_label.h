#pragma once
// A label whose text wraps. QLabel lays its text out anew each time a layout asks its height for a
// width, and a page's layout asks each label several times whenever a sheet on the page changes
// height (each slice of a growing sheet); this one keeps the heights of the last widths asked
// while what it shows and how stays the same.

#include <QEvent>
#include <QLabel>
#include <array>
#include <limits>

namespace app {

class WrappedLabel : public QLabel {
public:
    explicit WrappedLabel(const QString& text = QString(), QWidget* parent = nullptr) : QLabel(text, parent)
    {
        setWordWrap(true);
    }

    int heightForWidth(int width) const override
    {
        const Shown shown = shownNow();
        if (!(shown == shown_)) {
            forget();
            shown_ = shown;
        }
        for (const Height& known : heights_)
            if (known.width == width) return known.height;
        const int height = QLabel::heightForWidth(width);
        heights_[next_] = Height{width, height};
        next_ = (next_ + 1) % heights_.size();
        return height;
    }

protected:
    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Polish:
        case QEvent::ContentsRectChange:
        case QEvent::LayoutDirectionChange:
        case QEvent::DynamicPropertyChange:
            forget();
            break;
        default:
            break;
        }
        return QLabel::event(event);
    }

private:
    // What the height depends on besides the font and the style, whose changes come as events.
    struct Shown {
        QString text;
        Qt::TextFormat format = Qt::AutoText;
        bool wraps = false;
        int margin = 0, indent = 0;
        Qt::Alignment alignment;
        bool operator==(const Shown& other) const
        {
            return text == other.text && format == other.format && wraps == other.wraps && margin == other.margin &&
                   indent == other.indent && alignment == other.alignment;
        }
    };
    struct Height {
        int width = std::numeric_limits<int>::min();  // none asked
        int height = 0;
    };

    Shown shownNow() const { return Shown{text(), textFormat(), wordWrap(), margin(), indent(), alignment()}; }
    void forget() const
    {
        heights_.fill(Height{});
        next_ = 0;
    }

    mutable Shown shown_;
    mutable std::array<Height, 4> heights_{};
    mutable std::size_t next_ = 0;
};

}  // namespace app
