#pragma once

#include <QLabel>
#include <QStaticText>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TColor.h"

// A transparent caption that sizes itself to its text and keeps its left edge.
// A press and release inside it is a click; a double-click counts once.
class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent = nullptr);

    void AdjustToCaption();

    std::string CaptionText() const;
    void SetCaptionText(const std::string& caption);
    void SetFontColor(TColor color);

    // Names the label for a screen reader from each caption it shows, where
    // the caption alone does not say what it means.
    using CaptionNaming = std::function<QString(const QString& caption)>;
    void SetAccessibleNaming(CaptionNaming naming);

    // While one lives, what the rules write into labels reaches Qt once, when
    // the last one ends: a Roll rewrites the tally up to ten times.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // Set from the layout.
    void setFontName(const QString& family);
    void setFontHeight(int height);
    void setFontBold(bool bold);
    void setTextColor(const QColor& color);
    void setCentred(bool centred);

signals:
    void clicked();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Hands what was written to Qt now, or when the batch ends.
    void Hand(bool alreadyQueued);
    void Commit();

    struct Fit {
        int left, right, advance;
    };
    // Per caption in the current font. A face shows one of a dozen captions:
    // a short list searched in order is as quick as a hash, which starts at 48 slots.
    template <typename T>
    using Kept = std::vector<std::pair<QString, T>>;
    Kept<Fit> fits_;
    Kept<QStaticText> staticTexts_;

    std::optional<std::string> pendingCaption_;
    std::optional<QColor> pendingColor_;
    CaptionNaming naming_;
    bool pressed_ = false;
};
