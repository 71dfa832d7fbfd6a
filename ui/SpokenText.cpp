#include "SpokenText.h"

namespace spoken {

namespace {

// A face's caption as a word: the ten is drawn as "0".
QString FaceWord(const QString& caption) {
    QString face = caption.trimmed();
    if (face.isEmpty()) return QStringLiteral("blank");
    if (face == QLatin1String("0")) return QStringLiteral("ten");
    if (face == QLatin1String("1")) return QStringLiteral("one");
    return face;
}

}  // namespace

QString FaceName(int slot, const QString& caption) {
    return QStringLiteral("Die %1: %2").arg(slot).arg(FaceWord(caption));
}

QString TallyName(const QString& caption) {
    bool number = false;
    const int count = caption.toInt(&number);
    if (!number) return caption;  // "Botch!" says it all
    if (count == 0) return QStringLiteral("No successes");
    return caption + (count == 1 ? QStringLiteral(" success") : QStringLiteral(" successes"));
}

QString Result(const QString& tally, const QStringList& faces) {
    QStringList words;
    for (const QString& face : faces)
        if (!face.trimmed().isEmpty()) words << FaceWord(face);
    return TallyName(tally) + QStringLiteral(": ") + words.join(QStringLiteral(", ")) + QLatin1Char('.');
}

QString NoTens() { return QStringLiteral("No tens to reroll."); }

}  // namespace spoken
