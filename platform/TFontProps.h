#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

// The font settings a layout gives each control: a family and a height in
// pixels (negative, as character height, or positive; both taken as pixels).
namespace font_props {

inline void SetName(QWidget* w, const QString& family) {
    QFont f = w->font();
    f.setFamily(family);  // missing faces fall back through the application's substitutions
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
