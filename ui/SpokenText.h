#pragma once

#include <QString>
#include <QStringList>

// What a screen reader says for the faces and the tally: their meaning in
// words, since on screen a ten and a one differ from the rest by colour alone.
namespace spoken {

// "Die 3: ten", "Die 5: one", "Die 2: 7", "Die 4: blank"; slots count from 1.
QString FaceName(int slot, const QString& caption);

// "8 successes", "1 success", "No successes", "Botch!".
QString TallyName(const QString& caption);

// A Roll's result as heard at once: the tally, then the faces in play.
// "8 successes: ten, 5, one, 7."
QString Result(const QString& tally, const QStringList& faces);

// What a ReRoll Tens with no ten showing says: it rolls nothing.
QString NoTens();

}  // namespace spoken
