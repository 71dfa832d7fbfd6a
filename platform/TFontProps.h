#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

// The font settings a layout gives each control: a family and a height in
// pixels (negative, as character height, or positive; both taken as pixels).
namespace font_props {

// The family asked for if it is installed, else the first installed one of
// its substitutes (QFont::insertSubstitutions), else the family as asked.
// Qt would find the same face, but only after fontconfig has searched for
// fallbacks of the missing family, once for every size.
QString Resolved(const QString& family);

inline void SetName(QWidget* w, const QString& family) {
    QFont f = w->font();
    f.setFamily(Resolved(family));
    w->setFont(f);
}

inline void SetHeight(QWidget* w, int height) {
    QFont f = w->font();
    f.setPixelSize(height < 0 ? -height : height);
    w->setFont(f);
}

inline void SetBold(QWidget* w, bool bold) {
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

}  // namespace font_props
