#include "TFontProps.h"

#include <QFontDatabase>
#include <QHash>

namespace font_props {

QString Resolved(const QString& family) {
    static QHash<QString, QString> resolved;  // installed fonts do not change while the program runs
    auto found = resolved.constFind(family);
    if (found != resolved.constEnd()) return *found;
    const QStringList installed = QFontDatabase::families();
    QString result = family;
    if (!installed.contains(family, Qt::CaseInsensitive)) {
        for (const QString& substitute : QFont::substitutes(family)) {
            if (installed.contains(substitute, Qt::CaseInsensitive)) {
                result = substitute;
                break;
            }
        }
    }
    resolved.insert(family, result);
    return result;
}

}  // namespace font_props
